/*
 * Draws a part as a PNG picture: its records, the beam hazards, and the path she takes under a
 * given list of inputs. renderPart simulates the variant twice, first to learn which records
 * survive the variant's mask and colour steps, then to play the inputs, and lays both over the raw
 * map file so that dropped records show too. drawPart writes one such picture, while drawSheet
 * renders several, shrinks them and sets them in a grid. A surface from renderPart belongs to its
 * caller, who must destroy it.
 */
#include "viewer.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>

#include "engine/Files.h"
#include "level/mapLoader.h"
#include "level/objectFactory.h"
#include "level/physicsManager.h"

namespace prove {
namespace {

// The drawn window in part units, where x = 0 is the part's left edge: 200 units before it, kPad
// after its right edge, and y from -60 to 360.
constexpr double kLeft = -200, kTop = -60, kBottom = 360, kPad = 200;

// Polarity is tested before the type, so a red or blue Body takes its polarity's colour. Among the
// other bodies a height of 32 is tested before y < 0: one 32 high at y = -10 comes out green.
void colourOf(cairo_t* cr, const MapRecord& r, double alpha) {
    std::string p = r.name("polarity");
    if (p == "red") cairo_set_source_rgba(cr, 0.85, 0.2, 0.2, alpha);
    else if (p == "blue") cairo_set_source_rgba(cr, 0.2, 0.4, 0.9, alpha);
    else if (r.type == "Body" && r.height == 32) cairo_set_source_rgba(cr, 0.45, 0.6, 0.45, alpha);
    else if (r.type == "Body" && r.y < 0) cairo_set_source_rgba(cr, 0.4, 0.4, 0.55, alpha);
    else if (r.type == "Body" || r.type.find("Repeat") != std::string::npos)
        cairo_set_source_rgba(cr, 0.45, 0.45, 0.45, alpha);
    else if (r.type == "Checkpoint") cairo_set_source_rgba(cr, 0.1, 0.7, 0.2, alpha);
    else cairo_set_source_rgba(cr, 0.6, 0.3, 0.7, alpha);
}

std::string describe(const MapRecord& r) {
    std::string s = r.type;
    if (r.type == "Trigger") s = r.name("triggerName");
    for (const char* k : {"offMask", "onMask", "switchMask"})
        if (r.has(k)) s += std::string(" ") + k + "=" + std::to_string(static_cast<int>(r.number(k)));
    if (r.has("hide")) s += " hide";
    if (r.has("looped")) s += " looped";
    return s;
}

bool solid(const MapRecord& r) {
    return r.type == "Body" || r.type.find("Repeat") != std::string::npos;
}

// The beam hazards as the heroine meets them: a laser's beam to its length
// (cut at the first solid when it has `collide`), a wheel's rim at its start
// turn with its red and blue halves, a double wheel's kill circle.
void drawBeams(cairo_t* cr, const std::vector<MapRecord>& kept) {
    constexpr double kDeg = M_PI / 180;
    for (const MapRecord& r : kept) {
        const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        auto colour = [&](const std::string& p) {
            if (p == "red") cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, 0.9);
            else cairo_set_source_rgba(cr, 0.1, 0.3, 0.95, 0.9);
        };
        if (r.type == "Laser") {
            // Sine goes to x and cosine to y, and y grows downwards, so angle 0 points straight
            // down and 90 points right. Without a length the beam is 600 long.
            const double a = r.number("angle") * kDeg, length = r.number("length", 600);
            const double ex = cx + std::sin(a) * length, ey = cy + std::cos(a) * length;
            double f = 1;
            if (r.has("collide"))
                for (const MapRecord& b : kept) {
                    if (!solid(b)) continue;
                    // A Body counts in whole 64-unit tiles: a width of 150 gives 128, and one
                    // below 64 gives 0. The centre passed below comes from this trimmed width, so
                    // the left edge stays at b.x.
                    const double w = b.type == "Body" ? std::floor(b.width / 64) * 64 : b.width;
                    Bounds box;
                    physicsManager::getBounds(box, b.x + w / 2, b.y + b.height / 2, w, b.height);
                    auto hit = physicsManager::checkLineBoxCollision(cx, cy, ex, ey, box);
                    // The smallest fraction wins whatever order the solids come in. With a length
                    // of 600 and hits at 0.5 and 0.25, the beam is drawn 150 units long; with no
                    // hit f stays 1.
                    if (hit.hit) f = std::min(f, hit.fraction);
                }
            colour(r.name("polarity"));
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + (ex - cx) * f, cy + (ey - cy) * f);
            cairo_stroke(cr);
        } else if (r.type == "BigWheel") {
            // With `scale` the radius is half the record's width (a width of 176 gives scale 1 and
            // radius 88); without it the width is ignored.
            const double scale = r.has("scale") ? r.width * 0.5 / 88 : 1;
            const double radius = 88 * scale;
            cairo_set_line_width(cr, 3);
            if (r.has("alternate")) {
                cairo_set_source_rgba(cr, 0.6, 0.2, 0.7, 0.9);
                // Showing text leaves a current point behind, and cairo_arc would draw a line from
                // it to the rim; a new sub-path prevents that.
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
                cairo_stroke(cr);
                continue;
            }
            // At no turn the red half is the left one; the turn is clockwise.
            const double turn = (r.number("angle", 0) + (r.name("polarity") == "blue" ? 180 : 0)) * kDeg;
            colour("red");
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, radius, turn + M_PI / 2, turn + 3 * M_PI / 2);
            cairo_stroke(cr);
            colour("blue");
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, radius, turn - M_PI / 2, turn + M_PI / 2);
            cairo_stroke(cr);
        }
    }
}

}  // namespace

namespace {
cairo_surface_t* renderPart(const Variant& v, const Inputs& in) {
    // The records this variant keeps, from the real factory.
    std::vector<MapRecord> kept;
    double start = 0, end = 0;
    {
        // This Sim must end with its block, before play runs its own, since two may not live at
        // once. What is needed later is therefore copied out: the edges and the records.
        Sim sim(v);
        sim.readPartNow();
        start = sim.partStart();
        end = sim.partEnd();
        // Records up to 1000 units left of the part still count; those further back in the run-up
        // are left out. Subtracting start puts x in the part's own units, the same as in the map
        // file.
        for (const auto& o : objectFactory::pending())
            if (o->properties.x >= start - 1000) {
                MapRecord r = o->properties;
                r.x -= start;
                kept.push_back(r);
            }
    }
    std::vector<MapRecord> all;
    mapLoader::PartName pn = mapLoader::splitSuffixes(v.name());
    // The first line is not read as a record, and lines that don't parse are passed over. If the
    // file can't be read, `all` stays empty and just the beams and the path are drawn.
    if (auto lines = eng::files::readLines(pn.path, eng::files::Root::Resource))
        for (size_t i = 1; i < lines->size(); ++i)
            if (auto r = mapLoader::parseRecord((*lines)[i])) all.push_back(*r);
    const double width = end - start;
    Outcome o = play(v, in, frameLimit(v), true);

    // A part 960 wide gives a picture of 1360 by 460 pixels. The extra 40 rows at the top hold the
    // title, and the translation below moves y = -60 to pixel row 40 to clear them.
    const int W = static_cast<int>(width + kPad - kLeft), H = static_cast<int>(kBottom - kTop) + 40;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.93);
    cairo_paint(cr);
    cairo_translate(cr, -kLeft, -kTop + 40);
    // The part's extent and the screen's rows.
    cairo_set_source_rgba(cr, 0.8, 0.85, 0.9, 0.5);
    cairo_rectangle(cr, 0, 0, width, 320);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
    for (double x = 0; x <= width; x += 64) {
        cairo_move_to(cr, x, kTop);
        cairo_line_to(cr, x, kBottom);
    }
    cairo_stroke(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    // Finds the kept copy of a file record, or null if the variant dropped it. x gets a tolerance
    // because it had start added and taken away again, which can round; the other sizes are
    // compared exactly.
    auto keptHas = [&](const MapRecord& r) {
        for (const MapRecord& k : kept)
            if (k.type == r.type && std::fabs(k.x - r.x) < 1e-6 && k.y == r.y && k.width == r.width &&
                k.height == r.height)
                return &k;
        return static_cast<const MapRecord*>(nullptr);
    };
    for (const MapRecord& raw : all) {
        const MapRecord* k = keptHas(raw);
        // The match ignores the remaining fields, such as polarity, so the kept copy is preferred:
        // it shows the values this variant plays with.
        const MapRecord& r = k ? *k : raw;
        const double y0 = std::max(r.y, kTop), y1 = std::min(r.y + r.height, kBottom);
        if (r.type == "Trigger") {
            colourOf(cr, r, k ? 0.9 : 0.3);
            cairo_set_source_rgba(cr, 0.9, 0.5, 0.1, k ? 0.9 : 0.3);
            // A trigger is drawn as a vertical line at its x plus its offset: x = 500 with an
            // offset of 100 gives a line at 600.
            const double x = r.x + r.number("offset", 0);
            cairo_move_to(cr, x, kTop);
            cairo_line_to(cr, x, kBottom);
            cairo_stroke(cr);
            cairo_move_to(cr, x + 3, kTop + 12);
        } else {
            colourOf(cr, r, k ? 0.85 : 0.2);
            cairo_rectangle(cr, r.x, y0, r.width, y1 - y0);
            cairo_fill(cr);
            if (!k) {
                const double dash[] = {4, 3};
                cairo_set_dash(cr, dash, 2, 0);
                cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
                cairo_rectangle(cr, r.x, y0, r.width, y1 - y0);
                cairo_stroke(cr);
                // The dash pattern stays in the context until it is cleared, and would otherwise
                // break up the beams and the path drawn later.
                cairo_set_dash(cr, nullptr, 0, 0);
            }
            cairo_move_to(cr, r.x + 2, y0 + 11);
        }
        cairo_set_source_rgba(cr, 0, 0, 0, k ? 0.9 : 0.4);
        std::string label = describe(r) + (k ? "" : " (dropped)");
        cairo_show_text(cr, label.c_str());
    }
    drawBeams(cr, kept);
    // Her path, and where each input was given.
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, o.won ? 0.1 : 0.8, o.won ? 0.6 : 0.1, 0.1, 0.9);
    bool first = true;
    for (const auto& [x, y] : o.path) {
        // The path is in world units and starts back in the run-up, so points left of the window
        // are skipped. The first point that remains starts the line, hence the flag instead of an
        // index.
        if (x - start < kLeft) continue;
        if (first) cairo_move_to(cr, x - start, y);
        else cairo_line_to(cr, x - start, y);
        first = false;
    }
    cairo_stroke(cr);
    for (const Input& i : in) {
        // The path has one point a frame, so an input's frame is its index. Inputs given for after
        // the run ended have no point and get no mark; this also covers an empty path.
        if (i.frame < 0 || i.frame >= static_cast<int>(o.path.size())) continue;
        const auto& [x, y] = o.path[static_cast<size_t>(i.frame)];
        cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
        cairo_arc(cr, x - start, y, 3, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, x - start + 4, y - 4);
        // An Act's value is its letter, so a press is marked J, a release R and a switch S.
        char t[2] = {static_cast<char>(i.act), 0};
        cairo_show_text(cr, t);
    }
    // Back to plain pixels, so the title sits in the top band whatever the part's offset.
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, 8, 18);
    std::string title = v.label() + "   " + (o.won ? "proven: " + formatInputs(in) : std::string("no winning path"));
    cairo_show_text(cr, title.c_str());
    cairo_destroy(cr);
    return surf;
}

bool writePng(cairo_surface_t* surf, const std::string& pngPath) {
    const bool ok = cairo_surface_write_to_png(surf, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) std::fprintf(stderr, "partprove: cannot write %s\n", pngPath.c_str());
    return ok;
}
}  // namespace

bool drawPart(const Variant& v, const Inputs& in, const std::string& pngPath) {
    cairo_surface_t* surf = renderPart(v, in);
    const bool ok = writePng(surf, pngPath);
    cairo_surface_destroy(surf);
    return ok;
}

bool drawSheet(const std::vector<std::pair<Variant, Inputs>>& parts, const std::string& title,
               const std::string& pngPath) {
    // Every part at half size, three to a row, in the order given.
    constexpr double kScale = 0.5;
    constexpr int kColumns = 3, kGap = 12, kHead = 36;
    std::vector<cairo_surface_t*> shots;
    int cellW = 0, cellH = 0;
    // The cell size is that of the largest picture, so all of them must be rendered and held
    // before the sheet can be made.
    for (const auto& [v, in] : parts) {
        shots.push_back(renderPart(v, in));
        cellW = std::max(cellW, static_cast<int>(cairo_image_surface_get_width(shots.back()) * kScale));
        cellH = std::max(cellH, static_cast<int>(cairo_image_surface_get_height(shots.back()) * kScale));
    }
    // Rounds up: 7 pictures give (7 + 2) / 3 = 3 rows. With no parts there are 0 rows and the
    // sheet is just its heading and margins.
    const int rows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
    const int W = kColumns * (cellW + kGap) + kGap, H = kHead + rows * (cellH + kGap) + kGap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 20);
    cairo_move_to(cr, kGap, 26);
    cairo_show_text(cr, title.c_str());
    for (size_t i = 0; i < shots.size(); ++i) {
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        cairo_save(cr);
        // Moving before scaling keeps the offsets in sheet pixels. Picture 4 goes to column 1, row
        // 1, and the save and restore around it stop the offsets and scales from adding up.
        cairo_translate(cr, kGap + col * (cellW + kGap), kHead + row * (cellH + kGap));
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_surface(cr, shots[i], 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(shots[i]);
    }
    cairo_destroy(cr);
    const bool ok = writePng(sheet, pngPath);
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace prove
