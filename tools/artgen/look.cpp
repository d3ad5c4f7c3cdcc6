// Review mock-ups: a few screens put together from the generated pieces at
// the places the game puts them, to judge the look as a whole (not used by
// the game).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "artInventory.h"
#include "canvas.h"
#include "heroine.h"

namespace art {

namespace {

// Scans the art table from the front and returns a pointer into it, or nullptr when no entry has
// exactly this path. The pointer needs no freeing.
const artinv::ArtSpec* spec(const std::string& path) {
    for (const auto& a : artinv::kArt)
        if (path == a.path) return &a;
    return nullptr;
}

// Pairs the drawing registry with a cairo context, both borrowed, so a Board must not outlive
// either. Its methods are const but still paint on cr, and each later call paints over the earlier
// ones.
struct Board {
    const Registry& reg;
    cairo_t* cr;
    // Draws `path` (frame for sheets) with its top-left at (x, y), w x h units.
    void put(const std::string& path, double x, double y, double w = -1, double h = -1, int frame = 0,
             double alpha = 1) const {
        // The name is checked before any cairo state changes, so an unknown path prints a message
        // and leaves the mock-up untouched.
        const artinv::ArtSpec* a = spec(path);
        if (!a) {
            std::fprintf(stderr, "look: unknown %s\n", path.c_str());
            return;
        }
        // For a grid sheet the native size is one cell (fw x fh), for other kinds the whole image.
        double sw = a->kind == artinv::Kind::Grid ? a->fw : a->w, sh = a->kind == artinv::Kind::Grid ? a->fh : a->h;
        // A negative w or h is replaced on its own, so giving just one of them stretches the piece
        // along that axis.
        if (w < 0) w = sw;
        if (h < 0) h = sh;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The clip is set after the move but before the scaling, so it is measured in screen units
        // and cuts off whatever the drawing spills outside w x h.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        cairo_scale(cr, w / sw, h / sh);
        // The piece is drawn into a temporary group first, so alpha fades it as a whole. Without
        // the group, overlapping shapes inside one piece would show through each other.
        cairo_push_group(cr);
        Canvas c;
        c.cr = cr;
        c.W = sw;
        c.H = sh;
        // Kinds other than Grid get frame -1, so the frame argument has no effect on them.
        c.frame = a->kind == artinv::Kind::Grid ? frame : -1;
        // This is the same seed renderJob in main.cpp uses: the path hash, plus frame * 7919 for
        // grid cells. Keep the two in step, or random details here will differ from those in the
        // written images.
        c.rng = Rng(hashString(a->path) + (a->kind == artinv::Kind::Grid ? static_cast<uint64_t>(frame) * 7919 : 0));
        c.path = a->path;
        reg.at(path)(c);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    // Places a piece by its bottom edge: the top is baseY minus the height. With h = 388.5 and
    // baseY = 340 the top lies at -48.5. A negative h is passed on unchanged, so put falls back to
    // the native size.
    void bottomLeft(const std::string& path, double x, double baseY, double w = -1, double h = -1) const {
        const artinv::ArtSpec* a = spec(path);
        put(path, x, baseY - (h < 0 ? a->h : h), w, h);
    }
    void hero(HeroSheet s, int frame, double bx, double by, double yScale = 1) const {
        // 0.48 scale, reference point 8 units above the frame centre at the body position
        cairo_save(cr);
        // Transforms apply to the drawing in reverse order: frame point (87.5, 79.5) moves to the
        // origin, is scaled, and lands on (bx, by). The 175-unit frame becomes 84 units wide, so
        // bx = 100 covers x from 58 to 142. yScale stretches around by, which therefore stays
        // fixed.
        cairo_translate(cr, bx, by);
        cairo_scale(cr, 0.48, 0.48 * yScale);
        cairo_translate(cr, -87.5, -87.5 + 8);
        drawHeroFrame(cr, s, frame);
        cairo_restore(cr);
    }
};

// Starts a slab every 256 units while x is below to, so to limits where a slab starts, not where
// it ends. From -64.5 to 200 gives slabs at -64.5 and 191.5; from >= to draws nothing.
void levelStrip(const Board& b, double groundY, double from, double to) {
    for (double x = from; x < to; x += 256) b.put("sprites/ground_wide.png", x, groundY);
}

// The surface still belongs to the caller, who destroys it after this returns.
void save(cairo_surface_t* s, const std::string& dir, const char* name) {
    std::string p = dir + "/" + name;
    cairo_surface_write_to_png(s, p.c_str());
    std::printf("artgen: %s\n", p.c_str());
}

}  // namespace

// Needs a filled registry, since put looks up its drawings there. The folder is created first
// because the PNG writer does not make directories.
int makeLookSheets(const Registry& reg, const std::string& dir) {
    std::filesystem::create_directories(dir);
    const double S = 2;  // pixels per unit of the mock-ups
    // Visible x runs from -44.5 to 524.5 and y from 0 to 320, which puts the screen centre at x =
    // 240. The literals 240 and 524.5 further down depend on these values.
    const double W = 569, H = 320, L = -44.5;  // a 16:9 screen: FAR_LEFT -44.5
    auto screen = [&](const char* name, const std::function<void(const Board&)>& fn) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(W * S), static_cast<int>(H * S));
        cairo_t* cr = cairo_create(s);
        // Scaling comes before the shift so that L counts in units, not pixels. A point at x = 240
        // lands on pixel (240 + 44.5) * 2 = 569, the middle of the 1138-pixel image.
        cairo_scale(cr, S, S);
        cairo_translate(cr, -L, 0);
        Board b{reg, cr};
        // The callback runs right here, before the context is destroyed, so the scenes can safely
        // capture locals by reference.
        fn(b);
        cairo_destroy(cr);
        save(s, dir, name);
        cairo_surface_destroy(s);
    };
    screen("look_level_city.png", [&](const Board& b) {
        // Scenes are painted back to front, so the order of the calls decides what covers what.
        // The sky is stretched to W x H to fill the screen.
        b.put("sprites/bg/stars.png", L, 0, W, H);
        // A base of 340 is 20 units below the lower screen edge, so the bottom of the piece is
        // cropped.
        b.bottomLeft("sprites/bg/city/city_bkg.png", L - 100, 340);
        // The copies start at -44.5, 135.5, 315.5 and 495.5; the last is cut by the right edge at
        // 524.5.
        for (int i = 0; i < 4; ++i) b.bottomLeft("sprites/bg/city/building_1.png", L + i * 180, 340);
        b.bottomLeft("sprites/bg/city/building_4.png", L + 40, 340);
        b.bottomLeft("sprites/bg/city/building_3.png", 300, 340);
        b.bottomLeft("sprites/bg/city/green_highrise.png", 120, 340);
        b.bottomLeft("sprites/bg/city/building_close.png", 420, 360);
        levelStrip(b, 256, L - 20, 200);
        b.put("sprites/float_section_wide.png", 300, 200);
        b.put("sprites/float_section.png", 300 + 256, 200);
        // a conveyor of red on the floating slab
        for (int i = 0; i < 3; ++i) b.put("sprites/conveyor.png", 330 + i * 64, 184, 64, 16, 3);
        // laser turret on a pole, beam down to the ground
        b.put("sprites/laser_blue.png", 236, 60, 8, 196);
        // The beam drawn before this covers y from 60 to 256, ending on the ground line. The pole
        // ends at 40, where the turret begins.
        b.put("sprites/post1.png", 236, 0, 8, 40);
        b.put("sprites/turret.png", 232, 40);
        // The 64 x 64 sparks are centred on (240, 256), where the middle of the 8-unit beam meets
        // the ground.
        b.put("sprites/particle/sparks_bl.png", 208, 224, 64, 64, 3);
        // the coloured strip over a spring box
        b.put("sprites/platformLeft_blue.png", 92, 248);
        // The starts at 92, 108 and 140 leave 16 units for the left end and 32 for the middle
        // piece.
        b.put("sprites/platform_blue.png", 108, 248);
        b.put("sprites/platformRight_blue.png", 140, 248);
        b.put("sprites/springfeet.png", 105, 238);
        b.put("sprites/bomb_red.png", 380, 150);
        b.put("sprites/bomb_blue.png", 410, 160);
        b.put("sprites/kivexe.png", 170, 150, 32, 32, 2);
        b.put("sprites/coin.png", 460, 150);
        // Frame numbers given to hero count from 0, so 40 is the sheet's 41st frame.
        b.hero(HeroSheet::Blue, 40, 100, 170);
        b.put("sprites/UI/Pause Menu/pause_button.png", L, 0);
        b.put("sprites/ship.png", 470, 60, 42, 45, 2);
    });
    screen("look_level_forest.png", [&](const Board& b) {
        b.put("sprites/bg/forest/full_sky.jpg", L, -20);
        b.put("sprites/bg/forest/cloud_3.png", L, -20);
        // The size and frame arguments are spelled out with their default values just to reach
        // alpha.
        b.put("sprites/bg/forest/lightning_3.png", L + 300, -20, -1, -1, 0, 0.8);
        b.put("sprites/bg/forest/cloud_2.png", L, -20);
        b.put("sprites/bg/forest/top_cloud.png", L, -20);
        b.bottomLeft("sprites/bg/forest/trees_back_lit.png", L, 204);
        b.bottomLeft("sprites/bg/forest/trees_mid_dark.png", L, 219);
        b.bottomLeft("sprites/bg/forest/trees_front.png", L, 270);
        levelStrip(b, 250, L - 20, W);
        // The field's height is chosen to meet the ground: 120 + 130 = 250.
        b.put("sprites/laserField_red.png", 300, 120, 64, 130);
        b.put("sprites/bigWheel.png", 380, 20, 195, 195);
        // Her reference point is 32 units above the ground at 250. The boss and danger room
        // screens keep the same distance, so change it together with the ground height.
        b.hero(HeroSheet::Red, 5, 150, 218);
    });
    screen("look_level_airport.png", [&](const Board& b) {
        b.put("sprites/bg/stars.png", L, 0, W, H);
        b.bottomLeft("sprites/bg/forest/cloud_3.png", L, 180, 823.296, 219);
        b.bottomLeft("sprites/bg/airport/airport_city_tile.png", L, 250);
        b.bottomLeft("sprites/bg/airport/airport_bkglamps.png", L, 260);
        b.bottomLeft("sprites/bg/airport/airport_building2.png", L, 275);
        b.bottomLeft("sprites/bg/airport/airport_tower.png", 380, 275);
        b.bottomLeft("sprites/bg/airport/airport_building4.png", 150, 285);
        b.bottomLeft("sprites/bg/airport/airport_grassroad_tile.jpg", L, 290);
        b.bottomLeft("sprites/bg/airport/airport_runwaylights.png", L, 300);
        b.bottomLeft("sprites/bg/airport/airport_runwaylights.png", L + 256, 300);
        b.bottomLeft("sprites/bg/airport/airport_bottom_tile.jpg", L, 340);
        levelStrip(b, 270, 200, W);
        // a hoop at angle 0 centred on (150, 183): back rim behind her, front rim
        // centred 12 behind the turning point, the middle ring on the axis
        b.put("sprites/loop_booster_bl3.png", 150 - 7.5, 183 - 31);
        // put takes a corner, so half the width and height are subtracted from the wanted centre.
        // This ring is centred on x = 150 - 3 = 147.
        b.put("sprites/loop_booster_bl2.png", 150 - 3 - 8.75, 183 - 32.5);
        b.hero(HeroSheet::Blue, 29, 150, 183);
        // Drawn after the heroine so that the front rim passes over her; its centre is at x = 138.
        b.put("sprites/loop_booster_bl1.png", 150 - 12 - 15.75, 183 - 33);
        b.put("sprites/bullet.png", 300, 150, 16, 32, 1);
        b.put("sprites/bullet.png", 330, 140, 16, 32, 2);
        b.put("sprites/bullet.png", 360, 130, 16, 32, 6);
    });
    screen("look_boss.png", [&](const Board& b) {
        b.put("sprites/bg/industrial/OuterIndustrial_BKG.jpg", L, 0, W, H);
        b.bottomLeft("sprites/bg/industrial/OI_sec3.png", L, 280);
        b.bottomLeft("sprites/bg/industrial/OI_sec4.png", L + 417, 280);
        b.bottomLeft("sprites/bg/industrial/OI_fence.png", L, 245);
        b.put("sprites/bg/industrial/OI_treeline.png", L, 245 - 87, -1, -1, 0, 0);
        levelStrip(b, 250, L - 20, W);
        // The cannon goes first so that the base covers it where they overlap.
        b.put("sprites/boss/boss1/boss1_cannon.png", 240 - 30.5, 63 + 18 - 37.5 + 7);
        b.put("sprites/boss/boss1/boss1_base.png", 240 - 95, 63 - 30.5);
        // The beam is centred 65 left of the boss, at x = 175, and reaches the ground at 74 + 176
        // = 250.
        b.put("sprites/laser_red.png", 240 - 65 - 4, 74, 8, 176);
        b.put("sprites/UI/target_mid.png", 90, 290);
        b.put("sprites/UI/target_leftcap.png", 76, 290);
        b.put("sprites/UI/target_rightcap.png", 390, 290);
        b.put("sprites/UI/target.png", 330, 270);
        b.hero(HeroSheet::Red, 110, 120, 218);
        b.put("sprites/bomb_red.png", 200, 200);
    });
    screen("look_level_inner.png", [&](const Board& b) {
        // the hall wall pieces in their order: main, main, left indent, centre indent, right indent
        double x = -300;
        const char* walls[] = {"II_mainwall.jpg", "II_leftindentwall.jpg", "II_centerindentwall.jpg", "II_rightindentwall.jpg"};
        // These are the steps from one wall to the next, matched to walls by index; the pieces
        // themselves are drawn at native size. The walls start at -300, 180, 409 and 824, so the
        // last begins beyond the right edge.
        double widths[] = {480, 229, 415, 229};
        for (int i = 0; i < 4; ++i) {
            b.bottomLeft(std::string("sprites/bg/innerIndustrial/") + walls[i], x, 238);
            x += widths[i];
        }
        // This paints straight on the board's context, which already works in screen units. It
        // must come after the walls and before the machinery that stands in front of the dark
        // band.
        cairo_rectangle(b.cr, L, 238, W, 100);
        cairo_set_source_rgb(b.cr, 0.02, 0.02, 0.03);
        cairo_fill(b.cr);
        b.bottomLeft("sprites/bg/innerIndustrial/II_industrial_chunk1.png", L - 60, 300);
        b.bottomLeft("sprites/bg/innerIndustrial/II_industrial_chunk4.png", 300, 300);
        b.bottomLeft("sprites/bg/innerIndustrial/II_industrial_chunk3.png", 430, 300);
        levelStrip(b, 270, L - 20, W);
        b.put("sprites/vat/vat.png", 200, 270 - 245);
        b.hero(HeroSheet::Blue, 60, 110, 190);
    });
    screen("look_intro.png", [&](const Board& b) {
        b.bottomLeft("sprites/bg/intro/city_begin_game.jpg", L, 340);
        b.put("sprites/bg/intro/city_begin_game_top.jpg", L + 70, -20);
        b.bottomLeft("sprites/bg/intro/danger_room.jpg", L + 480, 340);
        b.put("sprites/bg/intro/winch_chain.png", 130, -60);
        b.put("sprites/bg/intro/winch_head.png", 130, 160);
        // Index 113 is the last of the 114 blue frames.
        b.hero(HeroSheet::Blue, 113, 170, 208 + 40);
    });
    screen("look_danger_room.png", [&](const Board& b) {
        // the tutorial's hall: room tiles, then the end tiles that overlap by one unit
        b.bottomLeft("sprites/bg/intro/danger_room.jpg", L - 200, 340);
        // The three end pieces start 169 units apart, at L + 280, L + 449 and L + 618.
        b.bottomLeft("sprites/bg/intro/city_intro_endtile.jpg", L + 280, 340);
        b.bottomLeft("sprites/bg/intro/city_intro_endtile.jpg", L + 449, 340);
        b.bottomLeft("sprites/bg/intro/city_danger_end.jpg", L + 618, 340);
        levelStrip(b, 270, L - 20, W);
        b.hero(HeroSheet::Red, 3, 150, 238);
        b.put("sprites/door.jpg", 320, 140);
        // a checkpoint waiting (white) and one taken in blue: beams bottom-centred
        // on the ground at scale 0.55, the emitter 6 below the ground line
        b.put("sprites/white_check.png", 230 - 21.45, 270 - 139.7, 42.9, 139.7, 5);
        b.put("sprites/checkpoint.png", 230 - 32, 270 + 6 - 32);
        // The beam size is 0.55 of 78 x 254, giving 42.9 x 139.7. Subtracting half the width and
        // the full height puts its bottom centre on (440, 270).
        b.put("sprites/blue_check.png", 440 - 21.45, 270 - 139.7, 42.9, 139.7, 3);
        b.put("sprites/checkpoint.png", 440 - 32, 270 + 6 - 32);
    });
    screen("look_title.png", [&](const Board& b) {
        b.put("sprites/bg/stars.png", L, 0, W, H);
        b.bottomLeft("sprites/bg/city/city_bkg.png", L, 340, 720, 388.5);
        // Subtracting 383.9 from the right screen edge, 524.5, aligns a piece of that width with
        // the edge.
        b.put("sprites/UI/Main Menu/buttons_title.png", 524.5 - 383.9, 0);
        b.bottomLeft("sprites/UI/Main Menu/kivexe.png", 90 - 91.6, 340);
        b.put("sprites/UI/Main Menu/leadachieve.png", 524.5 - 20 - 273.75, 270 - 14.53);
    });
    screen("look_loading.png", [&](const Board& b) {
        cairo_set_source_rgb(b.cr, 0, 0, 0);
        cairo_paint(b.cr);
        b.put("sprites/UI/Loading_screen.jpg", 240 - 200.6, -20);
        // Half units fall on whole pixels at two pixels per unit: x = 62.5 becomes pixel 214 and y
        // = 257.5 becomes 515, so the thin bar stays sharp.
        cairo_rectangle(b.cr, 62.5, 257.5, 200, 1);
        cairo_set_source_rgb(b.cr, 1, 1, 1);
        cairo_fill(b.cr);
    });
    screen("look_pause_and_results.png", [&](const Board& b) {
        b.put("sprites/bg/stars.png", L, 0, W, H);
        levelStrip(b, 256, L - 20, W);
        // The window is laid down first, and the other panels are placed around its centre (240,
        // 140), each shifted by its offset and then by half its size.
        b.put("sprites/UI/Story Mode/comm_window_blue.png", 240 - 207, 140 - 81);
        b.put("sprites/UI/Story Mode/level_end_vidbase.png", 240 - 118 - 65, 140 - 59);
        b.put("sprites/UI/Story Mode/stage_green_base.png", 240 - 118 - 39.6, 140 - 39.6);
        b.put("sprites/UI/Story Mode/level_end_textwindow.png", 240 + 70 - 119.5, 140 + 10 - 54.6);
        b.put("sprites/UI/Story Mode/congrats.png", 240 - 50, 140 - 68);
        b.put("sprites/UI/Story Mode/level_end_buttons.png", 240 + 11 - 207.7, 140 + 110 - 41.25);
    });
    screen("look_comm.png", [&](const Board& b) {
        b.put("sprites/bg/stars.png", L, 0, W, H);
        auto win = [&](double gx, double gy, bool red) {
            std::string k = red ? "red" : "blue";
            // The specs are looked up here for their sizes, because the lambda positions each
            // piece by its centre.
            const artinv::ArtSpec* f = spec("sprites/UI/Story Mode/comm_window_" + k + ".png");
            b.put(f->path, gx - f->w / 2, gy - f->h / 2);
            const artinv::ArtSpec* t = spec("sprites/UI/Story Mode/comm_txtwindow_" + k + ".png");
            // The red window mirrors the blue one: text left and portrait right. For the blue
            // window at (240, 86) the text is centred on (310, 98) and the portrait on (122, 86).
            double tx = red ? -70 : 70, ty = red ? -8 : 12;
            b.put(t->path, gx + tx - t->w / 2, gy + ty - t->h / 2);
            const artinv::ArtSpec* p = spec(red ? "sprites/UI/Story Mode/dorranpic.png" : "sprites/UI/Story Mode/teonisuitpic.png");
            b.put(p->path, gx + (red ? 118 : -118) - p->w / 2, gy - p->h / 2);
        };
        win(240, 86, false);
        win(245, 234, true);
    });
    // the heroine's sequences, frame by frame, at 1.5 pixels per unit
    auto strip = [&](const char* name, HeroSheet sheet, std::vector<std::pair<int, int>> seqs) {
        const int perRow = 12;
        int rows = 0;
        // Each pair holds a first frame, counted from 1, and a length. Every sequence starts a new
        // row, so lengths are rounded up to full rows: 19 frames take (19 + 11) / 12 = 2.
        for (auto& q : seqs) rows += (q.second + perRow - 1) / perRow;
        // 84 is the heroine's 175-unit frame at the 0.48 scale used by hero.
        const double cell = 84, sc = 1.5;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(perRow * cell * sc),
                                                        static_cast<int>(rows * cell * sc));
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.16, 0.18, 0.24);
        cairo_paint(cr);
        cairo_scale(cr, sc, sc);
        Board b{reg, cr};
        int row = 0;
        for (auto& q : seqs) {
            for (int i = 0; i < q.second; ++i) {
                int r = row + i / perRow, col = i % perRow;
                cairo_rectangle(cr, col * cell + 0.5, r * cell + 0.5, cell - 1, cell - 1);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
                cairo_stroke(cr);
                // The line sits at the same height in every cell, so foot positions can be
                // compared from frame to frame.
                cairo_rectangle(cr, col * cell, r * cell + 70, cell, 0.8);
                cairo_set_source_rgba(cr, 0.8, 0.95, 1, 0.4);
                cairo_fill(cr);
                // Subtracting 1 turns the 1-based sequence start into the 0-based index hero
                // expects: {20, 10} draws indices 19 to 28.
                b.hero(sheet, q.first - 1 + i, col * cell + 42, r * cell + 42 - 8);
            }
            // Must round exactly as the row count above does, or the last sequences would fall
            // outside the surface.
            row += (q.second + perRow - 1) / perRow;
        }
        cairo_destroy(cr);
        save(s, dir, name);
        cairo_surface_destroy(s);
    };
    // The sequences follow each other without gaps from 1 to 114 here, and from 1 to 107 for the
    // walk sheet.
    strip("look_heroine_blue.png", HeroSheet::Blue, {{1, 19}, {20, 10}, {30, 1}, {31, 24}, {55, 24}, {79, 24}, {103, 11}, {114, 1}});
    strip("look_heroine_walk.png", HeroSheet::Walk, {{1, 47}, {48, 30}, {78, 30}});
    return 0;
}

}  // namespace art
