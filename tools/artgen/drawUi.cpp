// Interface art. The buttons of the game are invisible rectangles laid over
// these images, so every label is drawn here, centred where its button's
// touch area falls on the image.
#include <algorithm>
#include <cmath>

#include "artInventory.h"
#include "canvas.h"
#include "heroine.h"

namespace art {

namespace {

constexpr double UI = artinv::UI;

// A row of angled plates carrying the labels of touch areas.
void plate(Canvas& c, double cx, double cy, double w, double h, const std::string& label, RGB accent,
           double size = 0) {
    c.labelPlate(cx, cy, w, h, label, accent, size > 0 ? size : h * 0.62);
}

void headerBar(Canvas& c, bool left, RGB accent, bool back) {
    // the menu pages' top bar: dark glass, angled lower edge, a bright rule
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    // Opaque over its whole box: the rows that scroll up out of view hide behind it.
    cairo_rectangle(cr, 0, 0, W, H);
    c.setVGrad(0, H, {0.04, 0.05, 0.10}, {0.01, 0.01, 0.03});
    cairo_fill(cr);
    cairo_new_path(cr);
    if (left) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, W, 0);
        cairo_line_to(cr, W, H * 0.55);
        cairo_line_to(cr, W * 0.30, H * 0.55);
        cairo_line_to(cr, W * 0.25, H);
        cairo_line_to(cr, 0, H);
    } else {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, W, 0);
        cairo_line_to(cr, W, H);
        cairo_line_to(cr, W * 0.25, H);
        cairo_line_to(cr, W * 0.15, H * 0.55);
        cairo_line_to(cr, 0, H * 0.55);
    }
    cairo_close_path(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    c.setVGrad(0, H, {0.10, 0.12, 0.20}, {0.03, 0.04, 0.08});
    cairo_fill(cr);
    cairo_append_path(cr, path);
    c.color(accent, 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_path_destroy(path);
    // thin red/blue rule along the top
    c.fillRect(0, 2, W / 2, 1.5, pal::red, 0.8);
    c.fillRect(W / 2, 2, W / 2, 1.5, pal::blue, 0.8);
    c.hatch(left ? W * 0.34 : W * 0.3, H * 0.18, W * 0.3, H * 0.2, 8, 2, accent, 0.15);
    if (back) {
        // the back button's touch area: 100 x 58 units at the top-left corner
        double bw = 100 * 0.95 - 10, bh = std::min(H - 10, 58 * 0.95 - 12);
        c.cutRect(5, 5, bw, bh, 8);
        c.setVGrad(5, 5 + bh, mix(accent, pal::night, 0.3), mix(accent, pal::night, 0.75));
        cairo_fill(cr);
        c.cutRect(5, 5, bw, bh, 8);
        c.color(mix(accent, pal::white, 0.4));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        double cy = 5 + bh / 2;
        cairo_move_to(cr, 14, cy);
        cairo_line_to(cr, 26, cy - 9);
        cairo_line_to(cr, 26, cy + 9);
        cairo_close_path(cr);
        c.color(pal::white);
        cairo_fill(cr);
        c.text(Font::Ui, 24, 31, cy, "BACK", 0, pal::white, 1.0, pal::ink);
    }
}

void titleText(Canvas& c, const std::string& s) {
    double size = c.fitSize(Font::Ui, c.H * 0.95, c.W * 0.94, s);
    c.glowDot(c.W / 2, c.H / 2, c.W * 0.35, pal::blue, 0.15);
    c.text(Font::Ui, size, c.W / 2 + 1.2, c.H / 2 + 1.2, s, 0.5, pal::red, 0, pal::ink, 0.8);
    c.text(Font::Ui, size, c.W / 2, c.H / 2, s, 0.5, pal::white, size * 0.05, pal::ink);
}

void volSegment(Canvas& c, int part) {
    // 0 cap left, 1 cap right, 2 end left, 3 end right, 4 mid
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    if (part <= 1) {
        cairo_save(cr);
        if (part == 1) {
            cairo_translate(cr, W, 0);
            cairo_scale(cr, -1, 1);
        }
        c.cutRect(W * 0.25, 1, W * 0.7, H - 2, 3);
        c.setVGrad(0, H, pal::steelLight, pal::steel);
        cairo_fill_preserve(cr);
        c.color(pal::ink);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        c.fillRect(W * 0.55, H * 0.3, W * 0.2, H * 0.4, pal::amber);
        cairo_restore(cr);
        return;
    }
    // a lit segment of the level bar
    double x0 = part == 2 ? W * 0.2 : 1, x1 = part == 3 ? W * 0.8 : W - 1;
    c.roundRect(x0, H * 0.25, x1 - x0, H * 0.5, 2);
    c.setVGrad(H * 0.25, H * 0.75, {1.0, 0.9, 0.55}, pal::amber);
    cairo_fill(cr);
    c.glowDot((x0 + x1) / 2, H / 2, W * 0.6, pal::amber, 0.3);
}

void onOff(Canvas& c, bool on) {
    double size = c.fitSize(Font::Ui, c.H * 0.85, c.W * 0.8, on ? "ON" : "OFF");
    RGB col = on ? pal::lime : RGB{1.0, 0.45, 0.35};
    c.roundRect(1, 1, c.W - 2, c.H - 2, c.H * 0.3);
    c.setVGrad(0, c.H, mix(col, pal::night, 0.35), mix(col, pal::night, 0.7));
    cairo_fill(c.cr);
    c.text(Font::Ui, size, c.W / 2, c.H / 2, on ? "ON" : "OFF", 0.5, pal::white, size * 0.05);
}

void modeTitle(Canvas& c, const std::string& name) {
    // the name of an endless mode, left-aligned as the tile places it
    double size = c.fitSize(Font::Ui, c.H * 1.05, c.W - 4, name);
    c.text(Font::Ui, size, 2, c.H / 2, name, 0, pal::white, size * 0.06, pal::ink);
}

void groundStrip(Canvas& c, double y, double w) {
    c.fillRect(0, y, w, c.H - y, {0.12, 0.14, 0.19});
    c.fillRect(0, y, w, 1.5, {0.8, 0.95, 1.0}, 0.8);
}

// Small illustrations of each endless mode, in the game's own look.
void modePicture(Canvas& c, int mode) {
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    c.vgrad(0, 0, W, H, {0.04, 0.05, 0.12}, {0.18, 0.10, 0.28});
    Rng r(static_cast<uint64_t>(mode) + 1);
    for (int i = 0; i < 30; ++i) c.fillRect(r.range(0, W), r.range(0, H * 0.6), 0.8, 0.8, pal::white, 0.6);
    double gy = H * 0.78;
    switch (mode) {
        case 0:  // random normal: running over rooftops
            groundStrip(c, gy, W);
            drawHeroStanding(cr, W * 0.45, gy, H * 0.5, false, 1, 1);
            break;
        case 1:  // gravity wave: upside down on the ceiling, coins between
            c.fillRect(0, 0, W, H * 0.18, {0.12, 0.14, 0.19});
            c.fillRect(0, H * 0.18, W, 1.5, {0.8, 0.95, 1.0}, 0.8);
            groundStrip(c, gy, W);
            cairo_save(cr);
            cairo_translate(cr, 0, H * 0.18);
            cairo_scale(cr, 1, -1);
            drawHeroStanding(cr, W * 0.35, 0, H * 0.4, true, 1, 1);
            cairo_restore(cr);
            for (int i = 0; i < 4; ++i) {
                c.circle(W * (0.5 + i * 0.12), H * 0.5, W * 0.03);
                c.color(pal::amber);
                cairo_fill(cr);
            }
            break;
        case 2:  // random hard: lasers
            groundStrip(c, gy, W);
            c.line(W * 0.6, 0, W * 0.6, gy, 3, pal::red, 0.9);
            c.line(W * 0.6, 0, W * 0.6, gy, 1, pal::white, 0.9);
            c.line(W * 0.85, 0, W * 0.85, gy, 3, pal::blue, 0.9);
            c.line(W * 0.85, 0, W * 0.85, gy, 1, pal::white, 0.9);
            drawHeroStanding(cr, W * 0.3, gy - H * 0.15, H * 0.45, false, 1, 2);
            break;
        case 3:  // super speed: streaks
            groundStrip(c, gy, W);
            for (int i = 0; i < 10; ++i)
                c.line(r.range(0, W * 0.5), r.range(H * 0.2, gy), r.range(W * 0.5, W), r.range(H * 0.2, gy), 0.8,
                       pal::white, 0.3);
            drawHeroStanding(cr, W * 0.6, gy, H * 0.5, true, 1, 4);
            break;
        case 4:  // switch: red and blue blocks
            for (int i = 0; i < 4; ++i) {
                bool red = i % 2 == 0;
                c.fillRect(W * (0.05 + i * 0.24), gy - i * H * 0.08, W * 0.2, H * 0.06, polar(red));
                c.polarMark(red, W * (0.15 + i * 0.24), gy - i * H * 0.08 + H * 0.03, H * 0.06, pal::white);
            }
            drawHeroStanding(cr, W * 0.55, gy - H * 0.2, H * 0.42, false, 1, 2);
            break;
        default:  // random insane: everything at once
            groundStrip(c, gy, W);
            for (int i = 0; i < 6; ++i) {
                bool red = i % 2 == 0;
                c.line(r.range(0, W), 0, r.range(0, W), gy, 2, polar(red), 0.8);
            }
            for (int i = 0; i < 5; ++i) {
                c.circle(r.range(0, W), r.range(H * 0.2, H * 0.6), W * 0.03);
                c.color(polar(i % 2 == 0));
                cairo_fill(cr);
            }
            drawHeroStanding(cr, W * 0.4, gy - H * 0.1, H * 0.45, true, 1, 5);
            break;
    }
    c.rect(0.75, 0.75, W - 1.5, H - 1.5);
    c.color(pal::steelLight, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void cautionStripes(Canvas& c, double x, double y, double w, double h) {
    c.fillRect(x, y, w, h, pal::amber);
    double sp = std::min(h * 0.9, 18.0);
    c.hatch(x, y, w, h, sp, sp * 0.45, pal::ink, 1);
}

void stageBase(Canvas& c, RGB col, RGB rim) {
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    c.cutRect(2, 2, W - 4, H - 4, W * 0.16);
    c.setVGrad(2, H - 2, mix(col, pal::white, 0.15), shade(col, 0.45));
    cairo_fill(cr);
    c.cutRect(2, 2, W - 4, H - 4, W * 0.16);
    c.color(rim);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    c.cutRect(6, 6, W - 12, H - 12, W * 0.12);
    c.color(pal::white, 0.2);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // letter row slot
    c.roundRect(8, H * 0.5 - 24.5 - 5, W - 16, 10, 3);
    c.color(pal::ink, 0.45);
    cairo_fill(cr);
}

void hudButton(Canvas& c, int icon /*0 pause 1 play 2 skip*/) {
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    c.cutRect(3, 3, W - 6, H - 6, 7);
    c.setVGrad(3, H - 3, {0.14, 0.17, 0.26}, {0.04, 0.05, 0.09}, 0.85, 0.85);
    cairo_fill_preserve(cr);
    c.color(pal::steelLight, 0.9);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    c.color(pal::white);
    double cx = icon == 2 ? W * 0.72 : W / 2, cy = H / 2;
    if (icon == 0) {
        c.roundRect(cx - 8, cy - 9, 5.5, 18, 1.5);
        c.roundRect(cx + 2.5, cy - 9, 5.5, 18, 1.5);
        cairo_fill(cr);
    } else if (icon == 1) {
        cairo_move_to(cr, cx - 6, cy - 10);
        cairo_line_to(cr, cx + 10, cy);
        cairo_line_to(cr, cx - 6, cy + 10);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(cr, cx - 10 + k * 9, cy - 8);
            cairo_line_to(cr, cx - 1 + k * 9, cy);
            cairo_line_to(cr, cx - 10 + k * 9, cy + 8);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        c.text(Font::Ui, 16, W * 0.38, cy, "SKIP", 0.5, pal::white, 0.8);
    }
}

void commWindow(Canvas& c, bool red) {
    // the radio window's frame: portrait bay on the heroine's left (blue) or
    // the brother's right (red), and a transparent middle for the text window
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    RGB col = polar(red);
    c.techPanel(2, 2, W - 4, H - 4, col, H * 0.18, 0.88);
    double px = red ? W / 2 + 118 - 57 : W / 2 - 118 - 57;
    c.cutRect(px, H / 2 - 54, 114, 108, 10);
    c.color(pal::ink, 0.7);
    cairo_fill_preserve(cr);
    c.color(col, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // the colour's mark sits on the top rim, inside the bevelled corner
    double markX = H * 0.18 + 20;
    c.polarMark(red, red ? markX : W - markX, 14, 10, col);
}

void textWindow(Canvas& c, RGB accent) {
    cairo_t* cr = c.cr;
    c.cutRect(1, 1, c.W - 2, c.H - 2, 8);
    c.setVGrad(0, c.H, {0.02, 0.03, 0.06}, {0.05, 0.06, 0.11}, 0.92, 0.92);
    cairo_fill_preserve(cr);
    c.color(accent, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double y = 6; y < c.H; y += 4) c.fillRect(4, y, c.W - 8, 0.5, accent, 0.05);
}

void whiteout(Canvas& c) {
    cairo_t* cr = c.cr;
    c.cutRect(2, 2, c.W - 4, c.H - 4, c.H * 0.18);
    c.color(pal::white, 0.95);
    cairo_fill(cr);
    (void)cr;
}

}  // namespace

void registerUi(Registry& r) {
    // ---- title page -------------------------------------------------------------
    r["sprites/UI/Main Menu/buttons_title.png"] = [](Canvas& c) {
        // image top-right at the screen's top-right; the three touch areas are
        // centred 200, 150 and 100 units left of its right edge
        cairo_t* cr = c.cr;
        double W = c.W;
        cairo_move_to(cr, W * 0.3, 0);
        cairo_line_to(cr, W, 0);
        cairo_line_to(cr, W, c.H);
        cairo_line_to(cr, W * 0.55, c.H);
        cairo_close_path(cr);
        c.setHGrad(W * 0.3, W, pal::night, {0.08, 0.10, 0.20}, 0, 0.75);
        cairo_fill(cr);
        struct B {
            double dx, y, w;
            const char* label;
            bool red;
        };
        const B buttons[] = {{200, 118, 200, "STORY", false}, {150, 170, 200, "OTHER MODES", true}, {100, 222, 160, "OPTIONS", false}};
        for (const B& b : buttons) {
            double cx = W - b.dx, cy = b.y;
            c.glowDot(cx, cy, b.w * 0.55, polar(b.red), 0.18);
            plate(c, cx, cy, b.w - 6, 38, b.label, polar(b.red), 28);
        }
    };
    r["sprites/UI/Main Menu/kivexe.png"] = [](Canvas& c) {
        // title art: the game's name over the heroine leaping, her other colour
        // trailing behind her; the bottom 20 units lie below a 3:2 screen. She
        // leaps over the menu's own floor: the picture draws none.
        cairo_t* cr = c.cr;
        double W = c.W, H = c.H;
        // The two glows are ovals that fade out inside the picture, so none of
        // its edges shows over the menu's sky and floor.
        for (int i = 0; i < 2; ++i) {
            double cx = W * (i ? 0.65 : 0.35), cy = H * (i ? 0.6 : 0.55), rx = W * 0.34, ry = W * 0.6;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx / ry, 1);
            c.glowDot(0, 0, ry, i ? pal::blue : pal::red, 0.3);
            cairo_restore(cr);
        }
        cairo_push_group(cr);
        // both figures keep clear of the picture's sides: a foot or a fist cut
        // at its edge would show as a straight line over the menu
        drawHeroStanding(cr, W * 0.40, H * 0.74, H * 0.39, true, 1, 5);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.45);
        drawHeroStanding(cr, W * 0.54, H * 0.72, H * 0.42, false, 1, 5);
        // the name, letters alternating in the two colours
        const char* letters = "KIVEXE";
        double size = W * 0.40, total = 0;
        for (int i = 0; i < 6; ++i) total += c.textWidth(Font::Ui, size, std::string(1, letters[i])) * 0.95;
        double x = (W - total) / 2;
        for (int i = 0; i < 6; ++i) {
            std::string s(1, letters[i]);
            double adv = c.textWidth(Font::Ui, size, s);
            c.text(Font::Ui, size, x, H * 0.16, s, 0, i % 2 ? pal::blue : pal::red, size * 0.05, pal::ink);
            x += adv * 0.95;
        }
    };
    r["sprites/UI/Main Menu/leadachieve.png"] = [](Canvas& c) {
        // leaderboards centred 212 units left of the right edge, achievements 60
        double y = c.H / 2;
        c.text(Font::Ui, 13.5, c.W - 212, y, "LEADERBOARDS", 0.5, pal::white, 0.8);
        c.text(Font::Ui, 13.5, c.W - 60, y, "ACHIEVEMENTS", 0.5, pal::white, 0.8);
        c.fillRect(c.W - 138, 2, 1, c.H - 4, pal::steelLight, 0.6);
    };

    // ---- options ----------------------------------------------------------------
    r["sprites/UI/Options/vol_glass.png"] = [](Canvas& c) {
        c.roundRect(1, 2, c.W - 2, c.H - 4, (c.H - 4) / 2);
        c.setVGrad(0, c.H, {0.10, 0.12, 0.18}, {0.02, 0.03, 0.05}, 0.9, 0.9);
        cairo_fill_preserve(c.cr);
        c.color(pal::steelLight, 0.8);
        cairo_set_line_width(c.cr, 1.2);
        cairo_stroke(c.cr);
        c.fillRect(12, c.H * 0.3, c.W - 24, 1, pal::white, 0.2);
        for (int i = 0; i <= 10; ++i) c.fillRect(24 + i * (c.W - 48) / 10, c.H - 6, 0.8, 3, pal::steelLight, 0.5);
    };
    r["sprites/UI/Options/vol_cap_left.png"] = [](Canvas& c) { volSegment(c, 0); };
    r["sprites/UI/Options/vol_cap_right.png"] = [](Canvas& c) { volSegment(c, 1); };
    r["sprites/UI/Options/vol_end_left.png"] = [](Canvas& c) { volSegment(c, 2); };
    r["sprites/UI/Options/vol_end_right.png"] = [](Canvas& c) { volSegment(c, 3); };
    r["sprites/UI/Options/vol_mid.png"] = [](Canvas& c) { volSegment(c, 4); };
    r["sprites/UI/Options/on_off_base.png"] = [](Canvas& c) {
        // ON sits 36 units left of the centre, OFF 32 right: both slots dim here
        c.roundRect(1, 1, c.W - 2, c.H - 2, c.H / 2 - 1);
        c.setVGrad(0, c.H, {0.10, 0.12, 0.18}, {0.02, 0.03, 0.05}, 0.9, 0.9);
        cairo_fill_preserve(c.cr);
        c.color(pal::steelLight, 0.8);
        cairo_set_line_width(c.cr, 1.2);
        cairo_stroke(c.cr);
        c.text(Font::Ui, 13, c.W / 2 - 36, c.H / 2, "ON", 0.5, pal::grey);
        c.text(Font::Ui, 13, c.W / 2 + 32, c.H / 2, "OFF", 0.5, pal::grey);
    };
    r["sprites/UI/Options/on.png"] = [](Canvas& c) { onOff(c, true); };
    r["sprites/UI/Options/off.png"] = [](Canvas& c) { onOff(c, false); };
    r["sprites/UI/Options/optionshead_left.png"] = [](Canvas& c) { headerBar(c, true, pal::amber, true); };
    r["sprites/UI/Options/optionshead_right.png"] = [](Canvas& c) { headerBar(c, false, pal::amber, false); };
    r["sprites/UI/Options/options_title.png"] = [](Canvas& c) { titleText(c, "OPTIONS"); };

    // ---- other modes --------------------------------------------------------------
    r["sprites/UI/Other Modes/othermodeshead_left.png"] = [](Canvas& c) { headerBar(c, true, pal::red, true); };
    r["sprites/UI/Other Modes/othermodeshead_right.png"] = [](Canvas& c) { headerBar(c, false, pal::red, false); };
    r["sprites/UI/Other Modes/othermodes_title.png"] = [](Canvas& c) { titleText(c, "OTHER MODES"); };
    const char* modes[] = {"random_normal", "gravity_wave", "random_hard", "super_speed", "switch", "random_insane"};
    const char* names[] = {"RANDOM - NORMAL", "GRAVITY WAVE", "RANDOM - HARD", "SUPER SPEED", "SWITCH", "RANDOM - INSANE"};
    for (int i = 0; i < 6; ++i) {
        std::string n = names[i];
        r[std::string("sprites/UI/Other Modes/") + modes[i] + ".png"] = [n](Canvas& c) { modeTitle(c, n); };
        r[std::string("sprites/UI/Other Modes/") + modes[i] + "_screen.png"] = [i](Canvas& c) { modePicture(c, i); };
    }
    r["sprites/UI/Other Modes/caution_bar.png"] = [](Canvas& c) {
        // Clear at its left end, which lies behind the tile frame and would
        // show through the picture's window.
        cautionStripes(c, c.W * 0.18, 0, c.W * 0.82, c.H);
        c.fillRect(c.W * 0.3, c.H * 0.2, c.W * 0.4, c.H * 0.6, pal::ink);
        c.text(Font::Ui, c.H * 0.5, c.W / 2, c.H / 2, "LOCKED", 0.5, pal::amber);
    };
    r["sprites/UI/Other Modes/caution_screen.png"] = [](Canvas& c) {
        cautionStripes(c, 0, 0, c.W, c.H);
        c.circle(c.W / 2, c.H / 2, c.H * 0.3);
        c.color(pal::ink);
        cairo_fill(c.cr);
        c.text(Font::Ui, c.H * 0.45, c.W / 2, c.H / 2, "?", 0.5, pal::amber);
    };
    r["sprites/UI/Other Modes/othermode_base.png"] = [](Canvas& c) {
        // the tile frame: see-through where the picture (centred 117 left of the
        // tile centre) and the title (from 45 left, 66 above) show through
        cairo_t* cr = c.cr;
        double W = c.W, H = c.H, cx = W / 2, cy = H / 2;
        c.cutRect(1, 1, W - 2, H - 2, 14);
        c.rect(cx - 117 - 50, cy - 3 - 44, 100, 88);
        c.rect(cx - 47, cy - 66 - 2, 240, 24);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // Opaque around the two windows: the caution bar slides down behind it when a mode is revealed.
        c.setVGrad(0, H, {0.10, 0.12, 0.20}, {0.03, 0.04, 0.08});
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        c.cutRect(1, 1, W - 2, H - 2, 14);
        c.color(pal::steelLight, 0.9);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        c.rect(cx - 117 - 50, cy - 3 - 44, 100, 88);
        c.color(pal::amber, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        c.fillRect(cx - 47, cy - 66 + 22, 240, 1.2, pal::amber, 0.7);
    };
    r["sprites/UI/Other Modes/othermode_buttons.png"] = [](Canvas& c) {
        // quit centred 135 left of the image centre, retry 69 right of it
        double cy = c.H / 2 + 8;
        plate(c, c.W / 2 - 135, cy, 110, 38, "QUIT", pal::red, 24);
        plate(c, c.W / 2 + 69, cy, 220, 38, "RETRY", pal::blue, 24);
    };

    // ---- pause --------------------------------------------------------------------
    r["sprites/UI/Pause Menu/pause_button.png"] = [](Canvas& c) { hudButton(c, 0); };
    r["sprites/UI/Pause Menu/play_button.png"] = [](Canvas& c) { hudButton(c, 1); };
    r["sprites/UI/Pause Menu/skip_button.png"] = [](Canvas& c) { hudButton(c, 2); };
    r["sprites/UI/Pause Menu/pause_menu.png"] = [](Canvas& c) {
        // retry, quit, continue centred 106 left, 0 and 106 right, 106 below the centre
        c.techPanel(2, 2, c.W - 4, c.H - 4, pal::steelLight, 22, 0.92);
        c.fillRect(16, 34, c.W - 32, 1, pal::steelLight, 0.5);
        c.fillRect(16, c.H - 44, c.W - 32, 1, pal::steelLight, 0.5);
        double cy = std::min(c.H / 2 + 106, c.H - 22);
        plate(c, c.W / 2 - 106, cy, 94, 28, "RETRY", pal::blue, 21);
        plate(c, c.W / 2, cy, 94, 28, "QUIT", pal::red, 21);
        plate(c, c.W / 2 + 106, cy, 94, 28, "CONTINUE", pal::lime, 21);
    };
    r["sprites/UI/Pause Menu/pause_title.png"] = [](Canvas& c) {
        double size = c.fitSize(Font::Ui, c.H * 1.1, c.W, "PAUSED");
        c.text(Font::Ui, size, c.W / 2, c.H / 2, "PAUSED", 0.5, pal::white, 0.9);
    };
    r["sprites/UI/Pause Menu/pause_option_titles.png"] = [](Canvas& c) {
        // rows of the sound and music sliders and the swap switch
        const double x = c.W - 4;
        c.text(Font::Ui, 15, x, 6.75 + 1, "SOUND", 1, pal::white, 0.8);
        c.text(Font::Ui, 15, x, 40.75, "MUSIC", 1, pal::white, 0.8);
        c.text(Font::Ui, 15, x, 88.75, "SWAP CONTROLS", 1, pal::white, 0.8);
    };

    // ---- level banner, unlock banner, story page ---------------------------------------
    r["sprites/UI/lvl_bottom_bar.jpg"] = [](Canvas& c) {
        c.vgrad(0, 0, c.W, c.H, {0.10, 0.12, 0.22}, {0.01, 0.01, 0.03});
        c.fillRect(0, 0, c.W, 1.5, pal::white, 0.7);
        c.fillRect(0, 4, c.W / 2, 1, pal::red, 0.8);
        c.fillRect(c.W / 2, 4, c.W / 2, 1, pal::blue, 0.8);
        c.hatch(0, c.H - 10, c.W, 10, 12, 3, pal::steelLight, 0.08);
    };
    r["sprites/UI/lvl_blur.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        cairo_save(cr);
        cairo_translate(cr, c.W / 2, c.H / 2);
        cairo_scale(cr, c.W / 2, c.H / 2);
        c.glowDot(0, 0, 1, pal::white, 0.85);
        cairo_restore(cr);
        c.setHGrad(0, c.W, pal::white, pal::white, 0, 0);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, c.W, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        c.rect(0, c.H / 2 - 1, c.W, 2);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    r["sprites/UI/white_spark.png"] = [](Canvas& c) {
        double m = c.W / 2;
        c.glowDot(m, m, m, pal::white, 1);
        c.line(0, m, c.W, m, 0.8, pal::white);
        c.line(m, 0, m, c.W, 0.8, pal::white);
    };
    r["sprites/UI/unlock_msg.png"] = [](Canvas& c) {
        c.techPanel(1, 1, c.W - 2, c.H - 2, pal::amber, 10, 0.92);
        c.polarMark(true, 16, c.H / 2, 12, pal::red);
        c.polarMark(false, c.W - 16, c.H / 2, 12, pal::blue);
    };
    r["sprites/UI/updown_arrows.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        double W = c.W, H = c.H;
        // The story page draws this under its header, which ends 13.3 units
        // below the image's top at 3:2 and wider: the up circle sits wholly
        // below that, so the header never cuts it off (the down circle
        // mirrors it).
        const double cy0 = 30, r = W * 0.40;
        c.fillRect(W / 2 - 1, cy0, 2, H - 2 * cy0, pal::steelLight, 0.4);
        for (int k = 0; k < 2; ++k) {
            double cy = k == 0 ? cy0 : H - cy0;
            double d = k == 0 ? -1 : 1;
            c.circle(W / 2, cy, r);
            c.color({0.08, 0.10, 0.18}, 0.9);
            cairo_fill_preserve(cr);
            c.color(pal::steelLight);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            cairo_move_to(cr, W / 2 - 8, cy - d * 4);
            cairo_line_to(cr, W / 2, cy + d * 6);
            cairo_line_to(cr, W / 2 + 8, cy - d * 4);
            c.color(pal::white);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    };
    r["sprites/UI/level_numbers.png"] = [](Canvas& c) {
        // Frame d shows digit d, frame 10 shows 0. The tile lays a number out
        // from pen points: each digit starts 14 units left of its frame's
        // centre and advances 22 units (16 for a 1). So each glyph fills its
        // own advance from that point, drawn wide with a small gap, and two
        // digits read as one number centred on the tile.
        const int digit = (c.frame + 1) % 10;
        const std::string d = std::to_string(digit);
        const double unit = 1024.0 / 480.0;  // source pixels per tile unit
        const double penLeft = c.W / 2 - 14 * unit;
        const double advance = (digit == 1 ? 16 : 22) * unit;
        const double size = c.H * 0.95;
        const double outline = size * 0.06;
        double inkLeft = 0, inkWidth = 0;
        c.inkExtent(Font::Ui, size, d, inkLeft, inkWidth);
        const double room = advance - 2 * unit - 2 * outline;
        const double sx = std::min(1.8, room / std::max(inkWidth, 1.0));
        const double cellCentre = penLeft + advance / 2;
        cairo_save(c.cr);
        cairo_translate(c.cr, cellCentre, 0);
        cairo_scale(c.cr, sx, 1);
        // text() places by advance; shift so the ink box itself is centred
        const double advanceW = c.textWidth(Font::Ui, size, d);
        c.text(Font::Ui, size, advanceW / 2 - inkLeft - inkWidth / 2, c.H / 2, d, 0.5, pal::white, outline, pal::ink);
        cairo_restore(c.cr);
    };
    r["sprites/UI/target_mid.png"] = [](Canvas& c) {
        // the boss energy bar: uniform along its length, it is stretched to the health
        c.setVGrad(2, c.H - 2, {1.0, 0.55, 0.45}, pal::redDeep);
        c.rect(0, 2, c.W, c.H - 4);
        cairo_fill(c.cr);
        c.fillRect(0, 4, c.W, 1.5, pal::white, 0.6);
        c.fillRect(0, 2, c.W, 0.8, pal::ink);
        c.fillRect(0, c.H - 2.8, c.W, 0.8, pal::ink);
    };
    r["sprites/UI/target_leftcap.png"] = [](Canvas& c) {
        c.cutRect(1, 1, c.W - 1, c.H - 2, 4);
        c.setVGrad(0, c.H, pal::steelLight, pal::steel);
        cairo_fill(c.cr);
    };
    r["sprites/UI/target_rightcap.png"] = [](Canvas& c) {
        c.cutRect(0, 1, c.W - 1, c.H - 2, 4);
        c.setVGrad(0, c.H, pal::steelLight, pal::steel);
        cairo_fill(c.cr);
    };
    r["sprites/UI/target.png"] = [](Canvas& c) {
        double size = c.fitSize(Font::Ui, c.H * 1.05, c.W - 4, "TARGET");
        c.text(Font::Ui, size, c.W / 2, c.H / 2, "TARGET", 0.5, pal::redLight, size * 0.06);
    };
    r["sprites/UI/target_brackets.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        bool left = c.frame == 0;
        cairo_save(cr);
        if (!left) {
            cairo_translate(cr, c.W, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 26, 4);
        cairo_line_to(cr, 8, 4);
        cairo_line_to(cr, 4, 10);
        cairo_line_to(cr, 4, 44);
        cairo_line_to(cr, 8, 50);
        cairo_line_to(cr, 26, 50);
        c.color(pal::ink);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        c.color(pal::steelLight);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_restore(cr);
    };

    r["sprites/UI/Story Mode/stage_base.png"] = [](Canvas& c) { stageBase(c, {0.30, 0.32, 0.38}, pal::steelLight); };
    r["sprites/UI/Story Mode/stage_green_base.png"] = [](Canvas& c) { stageBase(c, {0.12, 0.55, 0.25}, pal::lime); };
    r["sprites/UI/Story Mode/stage_gold_base.png"] = [](Canvas& c) { stageBase(c, {0.75, 0.55, 0.10}, {1.0, 0.9, 0.5}); };
    r["sprites/UI/Story Mode/gold_bars.png"] = [](Canvas& c) {
        // Two small stacks, one each side, so the level number in the middle stays readable.
        const double spots[][2] = {{0.09, 0.74}, {0.19, 0.74}, {0.14, 0.5}, {0.81, 0.74}, {0.91, 0.74}, {0.86, 0.5}};
        for (const auto& spot : spots) {
            double x = c.W * spot[0], y = c.H * spot[1];
            cairo_move_to(c.cr, x - 6.5, y + 5);
            cairo_line_to(c.cr, x + 6.5, y + 5);
            cairo_line_to(c.cr, x + 4.5, y - 4);
            cairo_line_to(c.cr, x - 4.5, y - 4);
            cairo_close_path(c.cr);
            c.setVGrad(y - 4, y + 5, {1.0, 0.95, 0.6}, {0.8, 0.55, 0.05});
            cairo_fill_preserve(c.cr);
            c.color({0.4, 0.25, 0.0});
            cairo_set_line_width(c.cr, 0.7);
            cairo_stroke(c.cr);
        }
    };
    const char letters[] = {'k', 'i', 'v', 'e', 'x'};
    for (char l : letters)
        for (bool red : {true, false})
            r[std::string("sprites/UI/Story Mode/") + l + (red ? "_red.png" : "_blue.png")] = [l, red](Canvas& c) {
                std::string s(1, l);
                c.text(Font::Ui, c.H * 1.1, c.W / 2, c.H / 2, s, 0.5, polar(red), 0.5, pal::ink);
            };
    r["sprites/UI/Story Mode/caution_door.png"] = [](Canvas& c) { cautionStripes(c, 0, 0, c.W, c.H); };
    r["sprites/UI/Story Mode/comm_window_blue.png"] = [](Canvas& c) { commWindow(c, false); };
    r["sprites/UI/Story Mode/comm_window_red.png"] = [](Canvas& c) { commWindow(c, true); };
    r["sprites/UI/Story Mode/comm_txtwindow_blue.png"] = [](Canvas& c) { textWindow(c, pal::blue); };
    r["sprites/UI/Story Mode/comm_txtwindow_red.png"] = [](Canvas& c) { textWindow(c, pal::red); };
    r["sprites/UI/Story Mode/comm_blue_whiteout.png"] = whiteout;
    r["sprites/UI/Story Mode/comm_red_whiteout.png"] = whiteout;
    r["sprites/UI/Story Mode/congrats.png"] = [](Canvas& c) {
        double size = c.fitSize(Font::Ui, c.H * 1.1, c.W - 4, "CONGRATULATIONS!");
        c.text(Font::Ui, size, c.W / 2, c.H / 2, "CONGRATULATIONS!", 0.5, pal::amber, size * 0.06);
    };
    r["sprites/UI/Story Mode/cutscene_button.png"] = [](Canvas& c) {
        plate(c, c.W / 2, c.H / 2, c.W - 6, c.H - 6, "CUTSCENES", pal::amber, 24);
    };
    r["sprites/UI/Story Mode/level_end_buttons.png"] = [](Canvas& c) {
        // retry 135 left of the image centre, quit 1 left, continue 134 right, 8 below
        double cy = c.H / 2 + 8;
        plate(c, c.W / 2 - 135, cy, 110, 38, "RETRY", pal::blue, 24);
        plate(c, c.W / 2 - 1, cy, 110, 38, "QUIT", pal::red, 24);
        plate(c, c.W / 2 + 134, cy, 110, 38, "CONTINUE", pal::lime, 24);
    };
    r["sprites/UI/Story Mode/level_end_deathbkg.png"] = [](Canvas& c) { textWindow(c, pal::steelLight); };
    r["sprites/UI/Story Mode/level_end_specialbkg.png"] = [](Canvas& c) { textWindow(c, pal::amber); };
    r["sprites/UI/Story Mode/level_end_textwindow.png"] = [](Canvas& c) { textWindow(c, pal::blue); };
    r["sprites/UI/Story Mode/level_end_vidbase.png"] = [](Canvas& c) {
        c.techPanel(1, 1, c.W - 2, c.H - 2, pal::steelLight, 12, 0.9);
    };
    r["sprites/UI/Story Mode/story_title.png"] = [](Canvas& c) { titleText(c, "STORY MODE"); };
    r["sprites/UI/Story Mode/storyhead_left.png"] = [](Canvas& c) { headerBar(c, true, pal::blue, true); };
    r["sprites/UI/Story Mode/storyhead_right.png"] = [](Canvas& c) { headerBar(c, false, pal::blue, false); };
    (void)UI;
}

}  // namespace art
