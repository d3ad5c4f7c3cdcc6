// Story panels, cut-out figures, the comm-window portraits, the cutscene
// gallery pictures and the loading picture. Panels are comic frames in the
// game's night palette: ink outlines, halftone shading, a rim light in the
// heroine's colour.
#include <algorithm>
#include <cmath>
#include <functional>

#include "artInventory.h"
#include "canvas.h"
#include "heroine.h"

namespace art {

namespace {

// Fills a registry that maps image paths to functions which paint onto a cairo canvas. A panel
// painter usually lays a setting such as nightCity or vatHall first, then puts figures, portraits
// or borrowed game sprites over it, so later calls cover earlier ones. registerPanel wraps such a
// painter: it seeds a random generator from the image path, runs the painter and, except for
// cutouts, adds the comic shading. registerStory adds all the entries, and nothing is painted
// until an entry is called. The painters share two globals, the registry pointer and the cutout
// flag, so panels must be painted one at a time.
const RGB kBossGlow{1.0, 0.62, 0.12};

// ---- settings ----------------------------------------------------------------------

void skyline(Canvas& c, double x0, double x1, double baseY, double minH, double maxH, RGB body, double litChance,
             Rng& r) {
    // Lays buildings side by side until x passes x1, so the last one may stick out beyond it.
    // Widths and gaps are shares of maxH, not of the canvas: with maxH = 100 a building is 12 to
    // 30 wide and the gap after it 0 to 4. maxH must be above zero, because x advances by nothing
    // else and the loop would not end.
    double x = x0;
    while (x < x1) {
        double w = r.range(maxH * 0.12, maxH * 0.3), h = r.range(minH, maxH);
        c.fillRect(x, baseY - h, w, h, body);
        // A pale strip down the left edge. The extra half unit keeps it visible on narrow
        // buildings: at w = 30 it is 1.7 wide.
        c.fillRect(x, baseY - h, w * 0.04 + 0.5, h, mix(body, {0.55, 0.60, 0.85}, 0.5), 0.5);
        // The lower limits do two jobs: windows stay visible on small canvases, and the two loops
        // below, which step by twice the window size, never get a step of zero. At w = 30 a window
        // is 2.4 by 3.12 with a gap of the same size beside it.
        double ww = std::max(1.0, w * 0.08), wh = std::max(1.2, ww * 1.3);
        // Windows start one window height under the roof and stop one above the foot. A lit window
        // costs a second random draw for its colour, warm in about seven cases of ten and blue
        // otherwise, so a change to litChance also shifts the buildings that follow.
        for (double y = baseY - h + wh; y < baseY - wh; y += wh * 2)
            for (double xx = x + ww; xx < x + w - ww; xx += ww * 2)
                if (r.uni() < litChance) c.fillRect(xx, y, ww, wh, r.uni() < 0.7 ? RGB{1.0, 0.8, 0.45} : RGB{0.5, 0.8, 1.0}, 0.8);
        // Whatever lies behind shows through this gap, so callers must paint the sky down to the
        // foot of the row first.
        x += w + r.range(0, maxH * 0.04);
    }
}

void stars(Canvas& c, int n, double maxY, Rng& r) {
    for (int i = 0; i < n; ++i) {
        // Squaring the draw makes small stars common and large ones rare: s = 0.5 gives a radius
        // of 0.6, s = 0.9 gives 1.27, and the upper limit is 1.5. These are canvas units and do
        // not grow with the image.
        double s = r.uni();
        c.circle(r.range(0, c.W), r.range(0, maxY), 0.3 + s * s * 1.2);
        c.color(pal::white, 0.3 + 0.7 * r.uni());
        cairo_fill(c.cr);
    }
}

// horizon is the y of the far row's foot; the near row and the street start 4 percent of the
// height lower. Callers here pass values from 0.55 to 0.85 of the height. The layers go from back
// to front: sky, stars, moon, far row, near row, street.
void nightCity(Canvas& c, double horizon, Rng& r) {
    // The sky's last colour reaches down to the street, so it shows in every
    // gap between the buildings of both rows.
    c.setVGrad(0, horizon, {0.02, 0.03, 0.09}, {0.28, 0.13, 0.32});
    c.rect(0, 0, c.W, horizon + c.H * 0.04);
    cairo_fill(c.cr);
    // The number of stars follows the width, 162 for a canvas 540 wide, and they keep to the upper
    // 60 percent of the sky.
    stars(c, static_cast<int>(c.W * 0.3), horizon * 0.6, r);
    // The halo goes down before the disc, which has a third of its radius, so the disc keeps a
    // sharp edge.
    c.glowDot(c.W * 0.78, horizon * 0.25, c.H * 0.12, {0.9, 0.9, 1.0}, 0.35);
    c.circle(c.W * 0.78, horizon * 0.25, c.H * 0.04);
    c.color({0.95, 0.95, 1.0});
    cairo_fill(c.cr);
    skyline(c, 0, c.W, horizon, c.H * 0.1, c.H * 0.35, {0.10, 0.10, 0.22}, 0.2, r);
    // Starting at -10 lets the image edge cut into the first building, so the near row does not
    // begin flush with the far one.
    skyline(c, -10, c.W, horizon + c.H * 0.04, c.H * 0.08, c.H * 0.3, {0.06, 0.06, 0.13}, 0.3, r);
    // A full canvas height is more than is left under the horizon, so no bare strip can remain at
    // the bottom; the rest falls outside the image.
    c.fillRect(0, horizon + c.H * 0.04, c.W, c.H, {0.03, 0.03, 0.06});
}

// The generator decides nothing but the lengths of the text rows on the consoles. The alarm is a
// layer put over the finished room and takes no random draws.
void labInterior(Canvas& c, Rng& r, bool alarm) {
    // the laboratory: cold white light, screens, the test chamber's window
    double W = c.W, H = c.H;
    c.vgrad(0, 0, W, H, {0.12, 0.16, 0.22}, {0.04, 0.05, 0.08});
    for (double x = 0; x < W; x += W / 8) c.fillRect(x, 0, 2, H, pal::ink, 0.5);
    // big window onto the chamber
    c.cutRect(W * 0.25, H * 0.12, W * 0.5, H * 0.45, H * 0.04);
    c.setVGrad(H * 0.12, H * 0.57, {0.20, 0.35, 0.55}, {0.06, 0.10, 0.20});
    cairo_fill(c.cr);
    c.fillRect(W * 0.25, H * 0.3, W * 0.5, H * 0.01, pal::red, 0.8);
    c.fillRect(W * 0.25, H * 0.45, W * 0.5, H * 0.01, pal::blue, 0.8);
    // consoles
    for (int i = 0; i < 5; ++i) {
        // Five consoles, each 14 percent of the width, start at 5, 24, 43, 62 and 81 percent, so
        // the last ends at 95 and leaves the same margin as the first.
        double x = W * (0.05 + i * 0.19);
        c.cutRect(x, H * 0.68, W * 0.14, H * 0.12, 4);
        c.color({0.05, 0.07, 0.10});
        cairo_fill(c.cr);
        c.fillRect(x + 4, H * 0.69, W * 0.14 - 8, H * 0.06, {0.3, 0.8, 1.0}, 0.45);
        // Rows of text as plain bars. Their pitch of 4 units is fixed while the screen is 6
        // percent of the height: at H = 360 the screen runs from 248 to 270 and the rows start at
        // 252, 256, 260 and 264. On a much lower canvas they would run out of the screen.
        for (int k = 0; k < 4; ++k) c.fillRect(x + 6, H * 0.7 + k * 4, r.range(10, W * 0.1), 1.5, pal::white, 0.5);
    }
    c.fillRect(0, H * 0.8, W, H * 0.2, {0.05, 0.055, 0.07});
    if (alarm) {
        // The red wash tints all that is painted so far, so a figure drawn after this call keeps
        // its own colours.
        c.fillRect(0, 0, W, H, pal::red, 0.18);
        c.glowDot(W * 0.1, H * 0.08, H * 0.2, pal::red, 0.7);
        c.glowDot(W * 0.9, H * 0.08, H * 0.2, pal::red, 0.7);
    }
}

void apartment(Canvas& c, Rng& r) {
    // her flat at night: a window onto the city, moonlight on the floor
    double W = c.W, H = c.H;
    c.fillRect(0, 0, W, H, {0.05, 0.06, 0.10});
    // The clip confines the city to the window, since nightCity paints the full width and down
    // past its horizon. It has to be undone before the frame is stroked, or the outer half of the
    // frame line would be cut away.
    cairo_save(c.cr);
    c.rect(W * 0.45, H * 0.1, W * 0.45, H * 0.55);
    cairo_clip(c.cr);
    // The copy shares the cairo context, so the clip holds for it too. Its size stays that of the
    // whole panel, so the window shows a section of a full-size city. With the horizon at 0.55 of
    // the height and the sill at 0.65, the near row's foot and a strip of street stay in view.
    Canvas w = c;
    nightCity(w, H * 0.55, r);
    cairo_restore(c.cr);
    // The two bars cross at the middle of the window, which spans 0.45 to 0.9 of the width and 0.1
    // to 0.65 of the height. The frame is stroked after them and covers their ends.
    c.fillRect(W * 0.67, H * 0.1, W * 0.012, H * 0.55, {0.03, 0.03, 0.05});
    c.fillRect(W * 0.45, H * 0.37, W * 0.45, H * 0.012, {0.03, 0.03, 0.05});
    c.rect(W * 0.45, H * 0.1, W * 0.45, H * 0.55);
    c.color({0.12, 0.12, 0.16});
    cairo_set_line_width(c.cr, H * 0.02);
    cairo_stroke(c.cr);
    // bed and lamp
    c.roundRect(W * 0.05, H * 0.62, W * 0.36, H * 0.16, H * 0.03);
    c.color({0.14, 0.16, 0.26});
    cairo_fill(c.cr);
    c.fillRect(0, H * 0.78, W, H * 0.22, {0.07, 0.07, 0.10});
    // The patch of moonlight starts as wide as the window, 0.45 to 0.9 of the width, and spreads
    // to 0.4 to 0.98 at the lower edge. If the window moves, the upper two corners must move with
    // it.
    cairo_move_to(c.cr, W * 0.45, H * 0.78);
    cairo_line_to(c.cr, W * 0.9, H * 0.78);
    cairo_line_to(c.cr, W * 0.98, H);
    cairo_line_to(c.cr, W * 0.4, H);
    cairo_close_path(c.cr);
    c.color({0.5, 0.5, 0.8}, 0.12);
    cairo_fill(c.cr);
}

void industrialNight(Canvas& c, Rng& r) {
    double W = c.W, H = c.H;
    c.vgrad(0, 0, W, H, {0.05, 0.05, 0.09}, {0.40, 0.20, 0.10});
    for (int i = 0; i < 10; ++i) {
        // The tower's position, width and height are drawn in this order. x is its left side, so a
        // tower may run off the right edge.
        double x = r.range(0, W), w = r.range(W * 0.04, W * 0.1), h = r.range(H * 0.3, H * 0.7);
        c.fillRect(x, H * 0.8 - h, w, h, {0.07, 0.06, 0.07});
        c.glowDot(x + w / 2, H * 0.8 - h, H * 0.02, pal::red, 0.9);
        // Smoke drifts up and to the left, and each puff is larger than the one before: the first
        // has a radius of 0.04 of the height, the sixth 0.115, and it sits 10 percent of the width
        // to the left and 20 percent of the height up. Towers painted later cover the smoke of
        // earlier ones.
        for (int k = 0; k < 6; ++k)
            c.glowDot(x + w / 2 - k * W * 0.02, H * 0.8 - h - k * H * 0.04, H * (0.04 + k * 0.015), {0.4, 0.35, 0.35}, 0.2);
    }
    c.fillRect(0, H * 0.8, W, H * 0.2, {0.04, 0.035, 0.04});
    for (double x = 0; x < W; x += W / 20) c.glowDot(x, H * 0.8, H * 0.03, pal::amber, 0.6);
}

// burst keeps the hall and the vat and changes the glass from green to orange, then adds the
// flash. The sparks use up random draws before the ceiling lamps do, so the lamps depend on the
// flag as well.
void vatHall(Canvas& c, Rng& r, bool burst) {
    double W = c.W, H = c.H;
    c.vgrad(0, 0, W, H, {0.08, 0.08, 0.10}, {0.02, 0.02, 0.03});
    for (double x = 0; x < W; x += W / 10) c.fillRect(x, 0, W * 0.01, H, pal::ink, 0.6);
    // the vat
    c.roundRect(W * 0.3, H * 0.25, W * 0.4, H * 0.6, W * 0.05);
    c.setHGrad(W * 0.3, W * 0.7, {0.35, 0.35, 0.4}, {0.12, 0.12, 0.15});
    cairo_fill(c.cr);
    c.fillRect(W * 0.34, H * 0.35, W * 0.32, H * 0.2, burst ? RGB{1.0, 0.6, 0.2} : RGB{0.4, 1.0, 0.5}, 0.75);
    if (burst) {
        c.glowDot(W * 0.5, H * 0.45, H * 0.5, {1.0, 0.7, 0.3}, 0.8);
        // Sparks start at the middle of the glass, which spans 0.34 to 0.66 of the width and 0.35
        // to 0.55 of the height, hence the point (0.5, 0.45). Their lengths are shares of the
        // height on both axes, so the burst stays round on a wide panel.
        for (int i = 0; i < 16; ++i) {
            double a = r.range(0, 2 * M_PI), d = r.range(H * 0.2, H * 0.6);
            c.line(W * 0.5, H * 0.45, W * 0.5 + std::cos(a) * d, H * 0.45 + std::sin(a) * d, H * 0.01, pal::white, 0.7);
        }
    }
    for (int i = 0; i < 6; ++i) c.glowDot(r.range(0, W), r.range(0, H * 0.3), H * 0.03, pal::amber, 0.6);
}

void stormForest(Canvas& c, Rng& r, bool flash) {
    double W = c.W, H = c.H;
    c.vgrad(0, 0, W, H, flash ? RGB{0.45, 0.45, 0.65} : RGB{0.04, 0.05, 0.09}, {0.10, 0.12, 0.18});
    for (int i = 0; i < 30; ++i)
        c.glowDot(r.range(0, W), r.range(0, H * 0.35), r.range(H * 0.1, H * 0.25), flash ? RGB{0.8, 0.8, 1.0} : RGB{0.14, 0.15, 0.24},
                  0.5);
    // The bolt is painted before the trees so that they hide its lower end. It stops just past 0.6
    // of the height, while the tops of the farthest trees lie between 0.25 and 0.5.
    if (flash) {
        double x = W * r.range(0.3, 0.7), y = 0;
        cairo_move_to(c.cr, x, y);
        // Each step goes down by 3 to 6 percent of the height and sideways by up to 3 percent of
        // the width, which gives a jagged line of about ten to twenty pieces. The path stays open
        // for the stroke after the loop.
        while (y < H * 0.6) {
            x += r.range(-W * 0.03, W * 0.03);
            y += r.range(H * 0.03, H * 0.06);
            cairo_line_to(c.cr, x, y);
        }
        c.glowStroke(H * 0.006, {0.9, 0.9, 1.0}, 1, H * 0.01);
    }
    // Three rows from far to near, each darker, lower and taller: the bases lie at 0.70, 0.82 and
    // 0.94 of the height and the trees are scaled by 1, 1.3 and 1.6.
    for (int layer = 0; layer < 3; ++layer) {
        RGB col = layer == 0 ? RGB{0.07, 0.10, 0.14} : layer == 1 ? RGB{0.04, 0.06, 0.08} : RGB{0.01, 0.02, 0.03};
        double base = H * (0.7 + layer * 0.12);
        // The row starts and ends 20 units outside the image, so trees are cut by its edges
        // instead of leaving a gap there.
        for (double x = -20; x < W + 20; x += r.range(W * 0.02, W * 0.05)) {
            double h = r.range(H * 0.2, H * 0.45) * (1 + layer * 0.3), w = h * 0.35;
            cairo_move_to(c.cr, x, base - h);
            cairo_line_to(c.cr, x + w / 2, base);
            cairo_line_to(c.cr, x - w / 2, base);
            cairo_close_path(c.cr);
            c.color(col);
            cairo_fill(c.cr);
        }
        // Ground in the row's own colour joins the trees into one silhouette and hides the feet of
        // the row behind.
        c.fillRect(0, base, W, H - base, col);
    }
    // rain
    c.color({0.7, 0.75, 0.9}, 0.18);
    cairo_set_line_width(c.cr, std::max(0.5, H * 0.002));
    // All the streaks go into one path with a single stroke, so crossing streaks do not add up to
    // brighter spots, as separate translucent strokes would.
    for (int i = 0; i < 250; ++i) {
        double x = r.range(0, W), y = r.range(0, H);
        cairo_move_to(c.cr, x, y);
        cairo_line_to(c.cr, x - H * 0.01, y + H * 0.04);
    }
    cairo_stroke(c.cr);
}

void airportNight(Canvas& c, Rng& r) {
    double W = c.W, H = c.H;
    c.vgrad(0, 0, W, H * 0.6, {0.03, 0.04, 0.10}, {0.25, 0.16, 0.22});
    stars(c, 80, H * 0.4, r);
    skyline(c, 0, W, H * 0.6, H * 0.04, H * 0.14, {0.10, 0.10, 0.18}, 0.25, r);
    c.vgrad(0, H * 0.6, W, H * 0.4, {0.10, 0.09, 0.09}, {0.03, 0.03, 0.04});
    // runway in perspective
    cairo_move_to(c.cr, W * 0.45, H * 0.6);
    cairo_line_to(c.cr, W * 0.55, H * 0.6);
    cairo_line_to(c.cr, W * 0.95, H);
    cairo_line_to(c.cr, W * 0.05, H);
    cairo_close_path(c.cr);
    c.color({0.14, 0.13, 0.13});
    cairo_fill(c.cr);
    for (int i = 0; i < 12; ++i) {
        // Squaring t crowds the lamps near the horizon and spreads them towards the viewer: t = 0
        // lies at 0.6 of the height, t = 0.5 at 0.7 and the last, 11/12, at 0.94. The lamp x below
        // is linear in the same t * t, from 0.45 to 0.05 of the width, so the lamps stay exactly
        // on the runway's edge.
        double t = i / 12.0, y = H * (0.6 + 0.4 * t * t);
        c.glowDot(W * (0.45 - 0.4 * t * t), y, H * 0.01 + H * 0.02 * t, {1.0, 0.85, 0.5}, 0.9);
        c.glowDot(W * (0.55 + 0.4 * t * t), y, H * 0.01 + H * 0.02 * t, {1.0, 0.85, 0.5}, 0.9);
        // The centre dash grows with t as well. Half its width is taken off x, which keeps it
        // centred on the middle of the runway.
        c.fillRect(W * 0.5 - W * 0.004 * (1 + t * 4), y, W * 0.008 * (1 + t * 4), H * 0.01 * (1 + t * 3), pal::white, 0.6);
    }
    // the tower
    c.fillRect(W * 0.8, H * 0.35, W * 0.03, H * 0.25, {0.08, 0.08, 0.12});
    c.fillRect(W * 0.78, H * 0.32, W * 0.07, H * 0.04, {0.5, 0.85, 1.0}, 0.6);
    c.glowDot(W * 0.815, H * 0.3, H * 0.02, pal::red, 0.9);
}

// light goes from 0 to 1 and moves the sky and both rows of buildings towards paler colours. The
// story uses 0.2 behind figures and 0.85 for the last panel.
void dawn(Canvas& c, Rng& r, double light) {
    // the ending: the city under a pale sunrise (light enough for black text)
    double W = c.W, H = c.H;
    // the sky reaches down to the street behind every gap of both skylines
    c.setVGrad(0, H * 0.7, mix({0.45, 0.55, 0.80}, {0.85, 0.88, 0.95}, light), mix({1.0, 0.72, 0.55}, {1.0, 0.93, 0.85}, light));
    c.rect(0, 0, W, H * 0.8);
    cairo_fill(c.cr);
    c.glowDot(W * 0.3, H * 0.68, H * 0.5, {1.0, 0.95, 0.8}, 0.8);
    RGB far = mix({0.55, 0.55, 0.70}, {0.82, 0.82, 0.88}, light);
    RGB near = mix({0.35, 0.35, 0.50}, {0.72, 0.72, 0.80}, light);
    // A lit chance of zero leaves the windows of both rows dark; the daylight look comes from the
    // body colours alone.
    skyline(c, 0, W, H * 0.72, H * 0.1, H * 0.32, far, 0.0, r);
    skyline(c, -10, W, H * 0.8, H * 0.08, H * 0.26, near, 0.0, r);
    // The street takes the near row's colour, so that row and the ground merge into one shape.
    c.fillRect(0, H * 0.8, W, H * 0.2, near);
}

void shipInterior(Canvas& c, Rng& r) {
    double W = c.W, H = c.H;
    c.vgrad(0, 0, W, H, {0.10, 0.08, 0.10}, {0.03, 0.02, 0.03});
    // window onto the night sky
    c.cutRect(W * 0.2, H * 0.1, W * 0.6, H * 0.35, H * 0.08);
    c.setVGrad(H * 0.1, H * 0.45, {0.02, 0.03, 0.1}, {0.3, 0.15, 0.3});
    cairo_fill(c.cr);
    for (int i = 0; i < 60; ++i) c.fillRect(r.range(W * 0.22, W * 0.78), r.range(H * 0.12, H * 0.43), 1, 1, pal::white, 0.7);
    for (int i = 0; i < 8; ++i) c.glowDot(W * (0.1 + i * 0.11), H * 0.6, H * 0.02, i % 2 ? pal::red : pal::amber, 0.8);
    c.fillRect(0, H * 0.62, W, H * 0.38, {0.06, 0.05, 0.06});
}

// Dorran's ship: a heavy gunship in his red.
void gunship(Canvas& c, double cx, double cy, double w, bool lights) {
    // The ship is drawn round the origin after the move to (cx, cy), with its cockpit towards +x.
    // All sizes are shares of w, the hull's length, so one number scales the whole ship, outline
    // included. The save and restore keep the move and the line width from reaching the caller.
    cairo_t* cr = c.cr;
    double h = w * 0.45;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (lights) {
        // The exhaust glow goes down first, centred on the lower end of each engine at 0.45 h, so
        // the engine painted later covers its upper half and the light seems to come from below.
        c.glowDot(-w * 0.25, h * 0.45, w * 0.12, {1.0, 0.6, 0.3}, 0.9);
        c.glowDot(w * 0.25, h * 0.45, w * 0.12, {1.0, 0.6, 0.3}, 0.9);
    }
    cairo_move_to(cr, -w * 0.5, 0);
    cairo_line_to(cr, -w * 0.3, -h * 0.35);
    cairo_line_to(cr, w * 0.25, -h * 0.4);
    cairo_line_to(cr, w * 0.5, -h * 0.05);
    cairo_line_to(cr, w * 0.35, h * 0.25);
    cairo_line_to(cr, -w * 0.35, h * 0.3);
    cairo_close_path(cr);
    c.setVGrad(-h * 0.4, h * 0.3, {0.55, 0.12, 0.14}, {0.18, 0.03, 0.05});
    // Filling with preserve keeps the hull path alive for the ink stroke; a plain fill would clear
    // it and leave nothing to outline.
    cairo_fill_preserve(cr);
    c.color(pal::ink);
    cairo_set_line_width(cr, w * 0.012);
    cairo_stroke(cr);
    // cockpit
    cairo_move_to(cr, w * 0.1, -h * 0.38);
    cairo_line_to(cr, w * 0.35, -h * 0.3);
    cairo_line_to(cr, w * 0.42, -h * 0.08);
    cairo_line_to(cr, w * 0.12, -h * 0.12);
    cairo_close_path(cr);
    c.color({0.6, 0.85, 1.0}, 0.85);
    cairo_fill(cr);
    // wings and engines
    for (int s = -1; s <= 1; s += 2) {
        c.roundRect(s * w * 0.25 - w * 0.09, h * 0.15, w * 0.18, h * 0.3, h * 0.1);
        c.color({0.22, 0.22, 0.26});
        cairo_fill(cr);
    }
    c.fillRect(-w * 0.42, -h * 0.05, w * 0.75, h * 0.05, pal::red, 0.9);
    cairo_restore(cr);
}

void halftoneFinish(Canvas& c, double strength) {
    // comic shading: a dot screen darkening towards the bottom, and a vignette
    double sp = std::max(3.0, c.H / 70);
    c.halftone(0, c.H * 0.55, c.W, c.H * 0.45, sp, pal::ink, 0.25 * strength);
    // The vignette is clear up to 0.35 of the height from the centre and reaches full darkness at
    // 0.75 of the width. On a 540 by 360 panel those radii are 126 and 405; a corner lies about
    // 324 away, so at strength 1 it gets an opacity of about 0.39, not the full 0.55.
    cairo_pattern_t* p = cairo_pattern_create_radial(c.W / 2, c.H / 2, c.H * 0.35, c.W / 2, c.H / 2, c.W * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.55 * strength);
    cairo_set_source(c.cr, p);
    cairo_paint(c.cr);
    // The context holds its own reference to the pattern once it is set as source, so this drops
    // just the one made here.
    cairo_pattern_destroy(p);
}

void speedLines(Canvas& c, double cx, double cy, RGB col, double a, Rng& r) {
    cairo_t* cr = c.cr;
    for (int i = 0; i < 60; ++i) {
        // Each line is a thin triangle with its point towards the centre, 0.3 to 0.5 of the height
        // away, which leaves a clear disc round the subject. The base lies one canvas width out
        // and is about 0.02 of that width across, from 0.01 radian on either side.
        double ang = r.range(0, 2 * M_PI), r0 = c.H * r.range(0.3, 0.5), r1 = c.W;
        cairo_move_to(cr, cx + std::cos(ang) * r0, cy + std::sin(ang) * r0);
        cairo_line_to(cr, cx + std::cos(ang + 0.01) * r1, cy + std::sin(ang + 0.01) * r1);
        cairo_line_to(cr, cx + std::cos(ang - 0.01) * r1, cy + std::sin(ang - 0.01) * r1);
        cairo_close_path(cr);
    }
    // One fill for all the triangles, so places where they overlap are no stronger than a single
    // line.
    c.color(col, a);
    cairo_fill(cr);
}

void stripBorder(Canvas& c) {
    // the gutter of a three-strip page
    c.rect(0, 0, c.W, c.H);
    c.color(pal::white);
    // The stroke is centred on the image edge, so half of it falls outside: at H = 200 it is 12
    // wide and 6 show. The ink frame below is centred on that inner limit, at 0.03 of the height,
    // and covers the seam between gutter and picture.
    cairo_set_line_width(c.cr, c.H * 0.06);
    cairo_stroke(c.cr);
    c.rect(c.H * 0.03, c.H * 0.03, c.W - c.H * 0.06, c.H - c.H * 0.06);
    c.color(pal::ink);
    cairo_set_line_width(c.cr, c.H * 0.015);
    cairo_stroke(c.cr);
}

// ---- portraits ----------------------------------------------------------------------

struct Face {
    // In the ponytail style hairShade paints the ponytail and the underlying mass, and hairColor a
    // smaller light shape on top. In the other style hairColor does the hair and the brows. accent
    // colours the visor and the seams of the suit.
    RGB skin, hairColor, hairShade, clothes, clothesDeep, accent;
    // portrait tests for 0 alone, so any other value gets the spikes. The style also picks the
    // iris colour, blue for 0 and brown otherwise.
    int style;  // 0 ponytail, 1 short spikes
    // Replaces the eyes; the brows are still drawn and stand just above it.
    bool visor;
    // Chooses between a collar with accent seams and two plain lines down the front. None of the
    // number and flag fields has a default, so code that builds a Face has to set them all, as
    // teoniFace and dorranFace do.
    bool suit;
};

// s is the unit for all measures, and (cx, cy) lies in the face just below the eyes; the shoulders
// end 1.05 s under it. facing is a horizontal scale, so 1 and -1 give the bust and its mirror
// image, while another size of number would stretch it. Parts are painted from back to front, and
// each relies on the next to hide its joins.
void portrait(Canvas& c, const Face& f, double cx, double cy, double s, double facing) {
    // a bust about 2s tall: shoulders, neck, face, hair; comic inking
    cairo_t* cr = c.cr;
    const double ow = s * 0.035;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, facing, 1);
    // Inks and then fills the current path, and leaves the path empty. The stroke is twice the
    // outline width and the fill hides its inner half: at s = 100 it is 7 wide and 3.5 remain
    // outside the shape. With the fill last, the line does not eat into small shapes.
    auto inked = [&](RGB fill) {
        c.color(pal::ink);
        cairo_set_line_width(cr, ow * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        c.color(fill);
        cairo_fill(cr);
    };
    // ponytail behind
    if (f.style == 0) {
        // Painted first because the shoulders, neck and face must all lie over it.
        cairo_move_to(cr, -s * 0.35, -s * 0.45);
        cairo_curve_to(cr, -s * 0.9, -s * 0.4, -s * 0.95, s * 0.2, -s * 0.75, s * 0.6);
        cairo_curve_to(cr, -s * 0.6, s * 0.2, -s * 0.5, -s * 0.1, -s * 0.3, -s * 0.2);
        cairo_close_path(cr);
        inked(f.hairShade);
    }
    // shoulders
    cairo_move_to(cr, -s * 1.0, s * 1.05);
    cairo_curve_to(cr, -s * 0.95, s * 0.5, -s * 0.6, s * 0.42, -s * 0.2, s * 0.38);
    cairo_line_to(cr, s * 0.2, s * 0.38);
    cairo_curve_to(cr, s * 0.6, s * 0.42, s * 0.95, s * 0.5, s * 1.0, s * 1.05);
    cairo_close_path(cr);
    inked(f.clothes);
    if (f.suit) {
        // suit collar and polarity seam
        cairo_move_to(cr, -s * 0.25, s * 0.38);
        cairo_line_to(cr, 0, s * 0.7);
        cairo_line_to(cr, s * 0.25, s * 0.38);
        c.color(f.clothesDeep);
        cairo_set_line_width(cr, s * 0.09);
        cairo_stroke(cr);
        c.line(-s * 0.8, s * 0.7, -s * 0.3, s * 0.55, s * 0.05, f.accent, 0.9);
        c.line(s * 0.8, s * 0.7, s * 0.3, s * 0.55, s * 0.05, f.accent, 0.9);
    } else {
        c.line(-s * 0.22, s * 0.4, -s * 0.05, s * 1.05, s * 0.04, f.clothesDeep);
        c.line(s * 0.22, s * 0.4, s * 0.05, s * 1.05, s * 0.04, f.clothesDeep);
    }
    // neck
    c.rect(-s * 0.13, s * 0.1, s * 0.26, s * 0.34);
    inked(shade(f.skin, 0.85));
    // face
    cairo_new_path(cr);
    cairo_move_to(cr, -s * 0.36, -s * 0.3);
    cairo_curve_to(cr, -s * 0.38, s * 0.1, -s * 0.2, s * 0.3, s * 0.02, s * 0.34);
    cairo_curve_to(cr, s * 0.22, s * 0.3, s * 0.38, s * 0.1, s * 0.36, -s * 0.3);
    cairo_curve_to(cr, s * 0.34, -s * 0.65, -s * 0.34, -s * 0.65, -s * 0.36, -s * 0.3);
    cairo_close_path(cr);
    inked(f.skin);
    // cheek shade
    cairo_move_to(cr, -s * 0.36, -s * 0.1);
    cairo_curve_to(cr, -s * 0.3, s * 0.15, -s * 0.15, s * 0.28, s * 0.02, s * 0.33);
    cairo_curve_to(cr, -s * 0.2, s * 0.15, -s * 0.28, 0, -s * 0.36, -s * 0.1);
    c.color(shade(f.skin, 0.8), 0.8);
    cairo_fill(cr);
    // eyes, brows, nose, mouth
    for (int k = -1; k <= 1; k += 2) {
        double ex = k * s * 0.15, ey = -s * 0.08;
        if (!f.visor) {
            // The scale applies just while the circle is added to the path. Cairo stores path
            // points already transformed, so after the restore the path is still an ellipse, 0.075
            // s by 0.05 s in half axes, and the fill works in normal units.
            cairo_save(cr);
            cairo_translate(cr, ex, ey);
            cairo_scale(cr, s * 0.075, s * 0.05);
            c.circle(0, 0, 1);
            cairo_restore(cr);
            c.color(pal::white);
            cairo_fill(cr);
            // Iris and pupil sit 0.015 s off the centre of the eye, so the gaze goes in the
            // direction the bust faces and turns with the mirroring.
            c.circle(ex + s * 0.015, ey, s * 0.035);
            c.color(f.style == 0 ? RGB{0.2, 0.45, 0.8} : RGB{0.35, 0.2, 0.1});
            cairo_fill(cr);
            c.circle(ex + s * 0.015, ey, s * 0.016);
            c.color(pal::ink);
            cairo_fill(cr);
        }
        // Drawn with or without a visor. The brow lies between 0.18 s and 0.20 s above the origin
        // and the visor's top edge at 0.17 s, so the visor painted next leaves it in view.
        c.line(ex - s * 0.08, ey - s * 0.1, ex + s * 0.08, ey - s * 0.12 + (k > 0 ? 0 : s * 0.01), s * 0.03, f.style == 0 ? shade(f.hairShade, 0.7) : f.hairColor);
    }
    if (f.visor) {
        // The visor is an ink shape with a smaller glass shape on top, so the rim is what stays
        // uncovered, about 0.02 s to 0.03 s wide.
        c.cutRect(-s * 0.4, -s * 0.17, s * 0.8, s * 0.17, s * 0.05);
        c.color(pal::ink);
        cairo_fill(cr);
        c.cutRect(-s * 0.37, -s * 0.15, s * 0.74, s * 0.13, s * 0.04);
        c.setVGrad(-s * 0.15, -s * 0.02, mix(f.accent, pal::white, 0.6), f.accent);
        cairo_fill(cr);
        c.glowDot(0, -s * 0.09, s * 0.4, f.accent, 0.35);
    }
    c.line(s * 0.01, s * 0.02, -s * 0.03, s * 0.1, s * 0.02, shade(f.skin, 0.6));
    c.line(-s * 0.08, s * 0.2, s * 0.08, s * 0.19, s * 0.025, {0.55, 0.25, 0.25});
    // hair on top
    if (f.style == 0) {
        cairo_move_to(cr, -s * 0.42, -s * 0.15);
        cairo_curve_to(cr, -s * 0.5, -s * 0.7, s * 0.3, -s * 0.85, s * 0.42, -s * 0.25);
        cairo_curve_to(cr, s * 0.3, -s * 0.4, s * 0.05, -s * 0.35, -s * 0.15, -s * 0.42);
        cairo_curve_to(cr, -s * 0.25, -s * 0.3, -s * 0.35, -s * 0.25, -s * 0.42, -s * 0.15);
        cairo_close_path(cr);
        inked(f.hairShade);
        // The light hair shape is smaller than the inked mass below it and has no outline, so a
        // border of hairShade remains visible as shading. Hair comes after the face and visor so
        // that it can fall over the forehead.
        cairo_move_to(cr, -s * 0.36, -s * 0.25);
        cairo_curve_to(cr, -s * 0.4, -s * 0.65, s * 0.25, -s * 0.75, s * 0.36, -s * 0.3);
        cairo_curve_to(cr, s * 0.2, -s * 0.45, 0, -s * 0.42, -s * 0.15, -s * 0.48);
        cairo_close_path(cr);
        c.color(f.hairColor);
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, -s * 0.4, -s * 0.12);
        // Nine points run over the head from left to right, from the angle pi to 2 pi; y grows
        // downwards, so the negative sine points up. Even points lie at 0.5 s and odd ones at 0.62
        // s, which makes four spikes. At s = 100, k = 3 gives about (-20, -76).
        for (int k = 0; k <= 8; ++k) {
            double a = M_PI + k * M_PI / 8;
            double rr = (k % 2) ? s * 0.62 : s * 0.5;
            cairo_line_to(cr, std::cos(a) * rr * 0.85, -s * 0.3 + std::sin(a) * rr * 0.8);
        }
        cairo_line_to(cr, s * 0.4, -s * 0.12);
        // The way back bends up over the forehead, which forms the hairline and leaves the eyes
        // free.
        cairo_curve_to(cr, s * 0.3, -s * 0.35, -s * 0.3, -s * 0.35, -s * 0.4, -s * 0.12);
        cairo_close_path(cr);
        inked(f.hairColor);
    }
    cairo_restore(cr);
}

// The flag changes clothes, accent, collar and visor together; skin and hair stay the same so that
// both portraits show one person.
Face teoniFace(bool suit) {
    Face f;
    f.skin = {0.95, 0.76, 0.63};
    f.style = 0;
    f.hairColor = {0.95, 0.93, 0.86};
    f.hairShade = {0.70, 0.70, 0.78};
    f.clothes = suit ? RGB{0.07, 0.40, 0.85} : RGB{0.20, 0.24, 0.36};
    f.clothesDeep = suit ? RGB{0.02, 0.15, 0.42} : RGB{0.10, 0.12, 0.20};
    f.accent = suit ? pal::blueLight : RGB{0.6, 0.7, 0.9};
    f.visor = suit;
    f.suit = suit;
    return f;
}
// He wears the suit without the visor, so his eyes are drawn and the accent colour shows in the
// seams alone.
Face dorranFace() {
    Face f;
    f.skin = {0.86, 0.64, 0.50};
    f.style = 1;
    f.hairColor = {0.16, 0.11, 0.09};
    f.hairShade = {0.05, 0.03, 0.03};
    f.clothes = {0.50, 0.08, 0.10};
    f.clothesDeep = {0.25, 0.03, 0.05};
    f.accent = pal::redLight;
    f.visor = false;
    f.suit = true;
    return f;
}

void portraitCard(Canvas& c, const Face& f, RGB bg) {
    c.vgrad(0, 0, c.W, c.H, mix(bg, pal::night, 0.4), pal::night);
    c.glowDot(c.W / 2, c.H * 0.45, c.W * 0.6, bg, 0.35);
    for (double y = 0; y < c.H; y += 3) c.fillRect(0, y, c.W, 0.6, pal::white, 0.04);
    cairo_save(c.cr);
    c.rect(0, 0, c.W, c.H);
    cairo_clip(c.cr);
    portrait(c, f, c.W / 2, c.H * 0.5, c.H * 0.42, 1);
    cairo_restore(c.cr);
}

// ---- panels -------------------------------------------------------------------------

using Painter = std::function<void(Canvas&, Rng&)>;

// A borrowed pointer that registerStory sets before it adds any entry. piece reads it without a
// check, so the registry must still exist at the same address when a panel is painted.
const Registry* gArt = nullptr;  // the whole registry, to reuse game pieces in panels

// Draws a game image (a frame for sheets) into a panel, centred at (x, y), w wide.
void piece(Canvas& c, const std::string& path, double x, double y, double w, int frame = 0, double alpha = 1,
           double rot = 0, double flipX = 1) {
    // The inventory supplies the sprite's own size. A path that is not listed there draws nothing
    // and reports nothing, so a misspelt name shows up just as a missing part of the picture.
    for (const auto& a : artinv::kArt) {
        if (path != a.path) continue;
        // For a sheet the size of one frame counts, not that of the whole image. Width and height
        // then share one scale: a frame of 50 by 30 asked for at w = 100 gets k = 2 and comes out
        // 100 by 60.
        double sw = a.kind == artinv::Kind::Grid ? a.fw : a.w, sh = a.kind == artinv::Kind::Grid ? a.fh : a.h;
        double k = w / sw;
        cairo_save(c.cr);
        // Cairo applies these to the drawing in reverse order: the sprite's centre moves to the
        // origin, then it is scaled and mirrored, then turned, then put at (x, y). Another order
        // would turn it about a corner or shift it when mirrored.
        cairo_translate(c.cr, x, y);
        cairo_rotate(c.cr, rot);
        cairo_scale(c.cr, k * flipX, k);
        cairo_translate(c.cr, -sw / 2, -sh / 2);
        // The sprite is painted into a temporary layer, which is then laid down once with alpha.
        // If its strokes were faded one by one, overlapping parts would show through each other.
        cairo_push_group(c.cr);
        // The sprite's painter gets a canvas that looks like its own image, with its own size,
        // frame and path, but draws into the panel's context. Working on a copy leaves the
        // caller's canvas as it was.
        Canvas p = c;
        p.W = sw;
        p.H = sh;
        p.frame = a.kind == artinv::Kind::Grid ? frame : -1;
        p.path = a.path;
        // Seeding from the sprite's path gives it the same random sequence wherever it is used,
        // and takes no draws from the generator of the panel around it.
        p.rng = Rng(hashString(a.path));
        // The lookup happens while painting, so a sprite may be registered after the panels that
        // use it.
        gArt->at(path)(p);
        cairo_pop_group_to_source(c.cr);
        cairo_paint_with_alpha(c.cr, alpha);
        cairo_restore(c.cr);
        return;
    }
}

// The last boss, put together from its parts.
void scorpion(Canvas& c, double x, double y, double k, double alpha) {
    // The order of calls sets the depth: the mirrored far foot lies behind the body, while neck,
    // head, arm and near foot come over it. (x, y) is the body's centre and k scales offsets and
    // widths together; at k = 1 the body is 185 wide. alpha works on each part by itself, so below
    // 1 the overlaps show through.
    piece(c, "sprites/boss/final/scorp_frontfoot.png", x - 70 * k, y + 95 * k, 93.5 * k, 0, alpha, 0, -1);
    piece(c, "sprites/boss/final/scorp_body.png", x, y, 185 * k, 0, alpha);
    piece(c, "sprites/boss/final/scorp_circgen.png", x + 30 * k, y - 110 * k, 103.5 * k, 0, alpha);
    piece(c, "sprites/boss/final/scorp_neck.png", x - 100 * k, y - 30 * k, 58.5 * k, 0, alpha);
    piece(c, "sprites/boss/final/scorp_head.png", x - 140 * k, y - 35 * k, 60 * k, 0, alpha);
    piece(c, "sprites/boss/final/scorp_arm.png", x - 120 * k, y + 20 * k, 131 * k, 0, alpha);
    piece(c, "sprites/boss/final/scorp_frontfoot.png", x + 60 * k, y + 95 * k, 93.5 * k, 0, alpha);
}

// Set while a cutout panel paints: a cutout lies over other art, so its
// edges show on the screen and nothing may be cut by them.
bool gCutoutPanel = false;

void figure(Canvas& c, Person p, double x, double feetY, double h, double facing, int pose, bool rim = true) {
    if (rim) {
        // a rim light in the heroine's colour behind each figure; in a cutout
        // it fades out inside the image, else its cut edge shows as a
        // straight line over the picture behind
        RGB col = p == Person::TeoniRed || p == Person::Dorran ? pal::red : pal::blue;
        // The light is centred at half the figure's height and is slightly larger than that half,
        // 0.55 h, so it reaches past head and feet.
        const double cy = feetY - h * 0.5;
        double r = h * 0.55;
        // Cuts the radius to the distance to the nearest edge, less one unit. On a 200 by 300
        // cutout with x = 100, feetY = 297 and h = 291, the centre is at 151.5 and the radius
        // drops from 160 to 99. The centre must lie more than one unit inside the image, or the
        // radius is no longer positive.
        if (gCutoutPanel) r = std::min({r, x - 1, c.W - x - 1, cy - 1, c.H - cy - 1});
        c.glowDot(x, cy, r, col, 0.25);
    }
    // Painted after the glow, so the light shows round the figure and not over it.
    drawPerson(c.cr, p, x, feetY, h, facing, pose);
}

void registerPanel(Registry& r, const std::string& name, Painter p, bool cutout = false, double finish = 1.0) {
    // The painter and its settings are captured by value, because the entry is called long after
    // registerPanel has returned and its arguments are gone.
    r["sprites/story/" + name] = [p, cutout, finish](Canvas& c) {
        // The seed depends on the path alone, so a panel gets the same random sequence each time
        // it is painted, and two panels with the same setting get different details.
        Rng rng(hashString(c.path));
        // figure reads this flag, so it must be set before the painter runs. It is cleared again
        // afterwards, or the next user of figure would have its rim light limited as well.
        gCutoutPanel = cutout;
        p(c, rng);
        gCutoutPanel = false;
        // The finish paints the whole canvas, which in a cutout would put dots and darkness into
        // the transparent area around the figure.
        if (!cutout) halftoneFinish(c, finish);
    };
}

}  // namespace

void registerStory(Registry& r) {
    gArt = &r;
    // ---- story scene 1: the prologue -------------------------------------------------
    registerPanel(r, "1-01.jpg", [](Canvas& c, Rng& g) {
        // the city at night and the laboratory's tower, its searchlights sweeping
        nightCity(c, c.H * 0.7, g);
        // The panel's top sixth lies above the screen and the skip button
        // sits in its upper right: the tower and its sign stand below both.
        double tx = c.W * 0.62, top = c.H * 0.41;
        // Two beams start at the tower's tip. y grows downwards, so the angles -2.2 and -0.9 point
        // up to the left and up to the right, each beam spreading 0.1 radian to either side. At
        // 0.9 of the height they are long enough to run off the upper edge, and they fade from 0.6
        // at the tip to nothing there.
        for (int i = 0; i < 2; ++i) {
            RGB col = i == 0 ? pal::red : pal::blue;
            double a = i == 0 ? -2.2 : -0.9, len = c.H * 0.9;
            cairo_move_to(c.cr, tx, top);
            cairo_line_to(c.cr, tx + std::cos(a - 0.1) * len, top + std::sin(a - 0.1) * len);
            cairo_line_to(c.cr, tx + std::cos(a + 0.1) * len, top + std::sin(a + 0.1) * len);
            cairo_close_path(c.cr);
            c.setVGrad(0, top, col, col, 0.0, 0.6);
            cairo_fill(c.cr);
        }
        // The tower comes after the beams so that its tip covers the point where they meet.
        cairo_move_to(c.cr, tx - c.W * 0.05, c.H * 0.75);
        cairo_line_to(c.cr, tx - c.W * 0.03, top + c.H * 0.05);
        cairo_line_to(c.cr, tx, top);
        cairo_line_to(c.cr, tx + c.W * 0.03, top + c.H * 0.05);
        cairo_line_to(c.cr, tx + c.W * 0.05, c.H * 0.75);
        cairo_close_path(c.cr);
        c.setHGrad(tx - c.W * 0.05, tx + c.W * 0.05, {0.14, 0.16, 0.26}, {0.05, 0.06, 0.10});
        cairo_fill(c.cr);
        for (int i = 0; i < 10; ++i)
            c.fillRect(tx - c.W * 0.02, top + c.H * (0.06 + i * 0.027), c.W * 0.04, c.H * 0.01, i % 2 ? pal::blue : pal::red, 0.55);
        c.glowDot(tx, top, c.H * 0.06, pal::white, 0.9);
        c.text(Font::Story, c.H * 0.05, tx, top - c.H * 0.05, "KIVEXE LABS", 0.5, pal::blueLight, 0);
    });
    registerPanel(r, "1-02_bkg.jpg", [](Canvas& c, Rng& g) {
        nightCity(c, c.H * 0.8, g);
        c.fillRect(0, c.H * 0.8, c.W, c.H * 0.2, {0.05, 0.05, 0.08});
        c.hatch(0, c.H * 0.8, c.W, c.H * 0.02, c.H * 0.03, c.H * 0.012, pal::amber, 0.5);
    });
    registerPanel(r, "1-02_kiv.png", [](Canvas& c, Rng&) {
        figure(c, Person::TeoniBlue, c.W * 0.5, c.H * 0.99, c.H * 0.97, -1, 7);
    }, true);
    registerPanel(r, "1-03.jpg", [](Canvas& c, Rng& g) {
        labInterior(c, g, false);
        // Her feet at 0.55 and height of 0.3 put her between 0.25 and 0.55 of the panel's height,
        // inside the chamber window that labInterior paints from 0.12 to 0.57. The scientists are
        // larger and stand lower, so they read as being in front of the glass.
        figure(c, Person::TeoniBlue, c.W * 0.5, c.H * 0.55, c.H * 0.3, 1, 1);
        figure(c, Person::Scientist, c.W * 0.15, c.H * 0.98, c.H * 0.5, 1, 0, false);
        figure(c, Person::Scientist, c.W * 0.85, c.H * 0.98, c.H * 0.46, -1, 0, false);
    });

    // ---- story scene 2: the night after the tutorial --------------------------------
    registerPanel(r, "1-04.jpg", [](Canvas& c, Rng& g) {
        apartment(c, g);
        figure(c, Person::TeoniCasual, c.W * 0.25, c.H * 0.72, c.H * 0.45, 1, 0, false);
        c.glowDot(c.W * 0.36, c.H * 0.62, c.H * 0.06, {0.5, 0.9, 1.0}, 0.9);
    });
    registerPanel(r, "1-05a.jpg", [](Canvas& c, Rng&) {
        // the phone lights up: an incoming call from her brother
        c.fillRect(0, 0, c.W, c.H, {0.03, 0.04, 0.07});
        c.roundRect(c.W * 0.38, c.H * 0.12, c.W * 0.24, c.H * 0.76, c.H * 0.08);
        c.color({0.15, 0.16, 0.2});
        cairo_fill(c.cr);
        c.roundRect(c.W * 0.4, c.H * 0.18, c.W * 0.2, c.H * 0.64, c.H * 0.05);
        c.setVGrad(0, c.H, {0.3, 0.6, 0.9}, {0.1, 0.2, 0.4});
        cairo_fill(c.cr);
        c.text(Font::Story, c.H * 0.16, c.W * 0.5, c.H * 0.4, "DORRAN", 0.5, pal::white);
        c.text(Font::Story, c.H * 0.09, c.W * 0.5, c.H * 0.62, "INCOMING CALL", 0.5, pal::blueLight);
        // The border goes on last so that it trims whatever reaches the panel's edge. It is still
        // painted before the finish, so the lower finish strength of this strip also keeps dots
        // and vignette fainter on the white gutter.
        stripBorder(c);
    }, false, 0.4);
    registerPanel(r, "1-05b.jpg", [](Canvas& c, Rng&) {
        // her eyes open in the dark
        c.fillRect(0, 0, c.W, c.H, {0.05, 0.05, 0.09});
        Face f = teoniFace(false);
        // The unit is 1.6 times the strip's height, so just a part of the face fits: the eyes come
        // to 0.95 - 0.08 * 1.6, about 0.82 of the height, while the mouth would lie near 1.27,
        // outside the image.
        portrait(c, f, c.W * 0.5, c.H * 0.95, c.H * 1.6, 1);
        // The dark of the room above her, fading out: a flat band here would
        // cut straight across her hair.
        c.setVGrad(0, c.H * 0.45, pal::ink, pal::ink, 0.85, 0);
        c.rect(0, 0, c.W, c.H * 0.45);
        cairo_fill(c.cr);
        stripBorder(c);
    }, false, 0.6);
    registerPanel(r, "1-05c.jpg", [](Canvas& c, Rng& g) {
        // a hand reaches for the phone on the night table
        c.fillRect(0, 0, c.W, c.H, {0.04, 0.04, 0.07});
        c.fillRect(0, c.H * 0.7, c.W, c.H * 0.3, {0.12, 0.10, 0.12});
        c.roundRect(c.W * 0.55, c.H * 0.45, c.W * 0.1, c.H * 0.3, c.H * 0.04);
        c.color({0.3, 0.6, 0.9});
        cairo_fill(c.cr);
        c.glowDot(c.W * 0.6, c.H * 0.6, c.H * 0.5, {0.4, 0.8, 1.0}, 0.4);
        // The arm is one thick stroke that ends at half the width, just short of the phone, which
        // starts at 0.55. It is painted after the glow so that it stays solid.
        c.line(c.W * 0.1, c.H * 0.4, c.W * 0.5, c.H * 0.55, c.H * 0.16, {0.92, 0.72, 0.6});
        speedLines(c, c.W * 0.6, c.H * 0.6, pal::white, 0.05, g);
        stripBorder(c);
    }, false, 0.5);
    registerPanel(r, "1-06.jpg", [](Canvas& c, Rng&) {
        // her brother on the call: the picture shrinks into the comm window
        c.vgrad(0, 0, c.W, c.H, {0.35, 0.06, 0.08}, pal::night);
        for (double y = 0; y < c.H; y += 4) c.fillRect(0, y, c.W, 1, pal::white, 0.05);
        portrait(c, dorranFace(), c.W * 0.5, c.H * 0.52, c.H * 0.4, -1);
    }, false, 0.5);
    registerPanel(r, "1-07.jpg", [](Canvas& c, Rng& g) {
        apartment(c, g);
        figure(c, Person::TeoniCasual, c.W * 0.6, c.H * 0.8, c.H * 0.55, 1, 0, false);
    });
    registerPanel(r, "1-08.jpg", [](Canvas& c, Rng& g) {
        nightCity(c, c.H * 0.75, g);
        c.fillRect(c.W * 0.4, c.H * 0.2, c.W * 0.2, c.H * 0.6, {0.08, 0.09, 0.14});
        for (int i = 0; i < 8; ++i) c.fillRect(c.W * 0.42, c.H * (0.25 + i * 0.06), c.W * 0.16, c.H * 0.03, pal::red, 0.6);
        c.glowDot(c.W * 0.5, c.H * 0.2, c.H * 0.15, pal::red, 0.8);
        // the first machine comes for her
        piece(c, "sprites/boss/boss1/boss1_base.png", c.W * 0.72, c.H * 0.22, c.W * 0.4);
        piece(c, "sprites/boss/boss1/boss1_cannon.png", c.W * 0.72, c.H * 0.32, c.W * 0.12);
    });
    registerPanel(r, "1-09_bkg.jpg", [](Canvas& c, Rng& g) {
        labInterior(c, g, true);
    });
    registerPanel(r, "1-09_kiv.png", [](Canvas& c, Rng&) {
        figure(c, Person::TeoniBlue, c.W * 0.5, c.H * 0.99, c.H * 0.95, 1, 7);
    }, true);
    registerPanel(r, "1-10_bkg.jpg", [](Canvas& c, Rng& g) {
        nightCity(c, c.H * 0.85, g);
        c.fillRect(0, c.H * 0.85, c.W, c.H * 0.15, {0.04, 0.04, 0.07});
    });
    registerPanel(r, "1-10_kiv.png", [](Canvas& c, Rng&) {
        figure(c, Person::TeoniBlue, c.W * 0.5, c.H * 0.99, c.H * 0.92, 1, 3);
    }, true);

    // ---- story scene 3: into the industrial zone (level 11) --------------------------------
    registerPanel(r, "2-01a.png", [](Canvas& c, Rng&) {
        figure(c, Person::TeoniRed, c.W * 0.5, c.H * 0.99, c.H * 0.9, 1, 7);
    }, true);
    registerPanel(r, "2-01b.png", [](Canvas& c, Rng& g) {
        // foreground of pipes and fences against the glow
        for (double x = 0; x < c.W; x += g.range(20, 60)) {
            double h = g.range(c.H * 0.3, c.H * 0.9);
            c.fillRect(x, c.H - h, g.range(8, 30), h, {0.04, 0.035, 0.04});
        }
        c.fillRect(0, c.H * 0.7, c.W, c.H * 0.3, {0.04, 0.035, 0.04});
        c.fillRect(0, c.H * 0.55, c.W, c.H * 0.03, {0.06, 0.05, 0.06});
    }, true);
    registerPanel(r, "2-01c.jpg", [](Canvas& c, Rng& g) {
        industrialNight(c, g);
        // The machine's offsets are written for a panel 360 high, and k carries them over to the
        // real height with 10 percent added: at H = 360 a foot is 126 * 1.1, about 139 wide.
        // Thighs come first, then feet, body and cannon, so each joint is hidden by the part after
        // it.
        double k = c.H / 360 * 1.1, x = c.W * 0.62, y = c.H * 0.52;
        piece(c, "sprites/boss/boss2/boss2_thigh.png", x - 40 * k, y + 55 * k, 46 * k, 0, 0.9);
        piece(c, "sprites/boss/boss2/boss2_thigh.png", x + 40 * k, y + 55 * k, 46 * k, 0, 0.9);
        piece(c, "sprites/boss/boss2/boss2_foot.png", x - 50 * k, y + 115 * k, 126 * k, 0, 0.9);
        piece(c, "sprites/boss/boss2/boss2_foot.png", x + 50 * k, y + 115 * k, 126 * k, 0, 0.9);
        piece(c, "sprites/boss/boss2/boss2_base.png", x, y, 65.5 * k * 1.6, 0, 0.95);
        piece(c, "sprites/boss/boss1/boss1_cannon.png", x, y + 40 * k, 61 * k, 0, 0.95);
    });
    registerPanel(r, "2-01d.png", [](Canvas& c, Rng&) {
        figure(c, Person::TeoniBlue, c.W * 0.5, c.H * 0.98, c.H * 0.75, 1, 3);
    }, true);
    registerPanel(r, "2-01e.png", [](Canvas& c, Rng&) {
        // a warning sign on the fence
        c.cutRect(4, 4, c.W - 8, c.H - 8, c.H * 0.15);
        c.color(pal::amber);
        cairo_fill(c.cr);
        c.hatch(8, 8, c.W - 16, c.H * 0.2, c.H * 0.2, c.H * 0.08, pal::ink, 1);
        // The size is measured for this very string and font, so the text call below must use the
        // same two, or the words could run out of the sign.
        double s = c.fitSize(Font::Story, c.H * 0.4, c.W * 0.85, "RESTRICTED ZONE");
        c.text(Font::Story, s, c.W / 2, c.H * 0.62, "RESTRICTED ZONE", 0.5, pal::ink);
    }, true);
    registerPanel(r, "2-02a.jpg", [](Canvas& c, Rng& g) {
        industrialNight(c, g);
        c.fillRect(0, 0, c.W, c.H, pal::night, 0.4);
        for (int i = 0; i < 3; ++i) {
            double x = c.W * (0.3 + i * 0.2), y = c.H * (0.3 + 0.1 * i);
            c.glowDot(x, y, c.H * 0.25, {1.0, 0.8, 0.4}, 0.5);
            c.line(x, y, x - c.W * 0.1, c.H, c.H * 0.2, {1.0, 0.9, 0.6}, 0.08);
        }
        stripBorder(c);
    }, false, 0.5);
    registerPanel(r, "2-02b.jpg", [](Canvas& c, Rng& g) {
        c.fillRect(0, 0, c.W, c.H, {0.06, 0.05, 0.07});
        speedLines(c, c.W * 0.5, c.H * 0.5, pal::white, 0.08, g);
        figure(c, Person::TeoniBlue, c.W * 0.5, c.H * 0.95, c.H * 0.85, 1, 1);
        stripBorder(c);
    }, false, 0.4);
    registerPanel(r, "2-02c.jpg", [](Canvas& c, Rng& g) {
        industrialNight(c, g);
        // The ships alternate between two heights, 0.35 and 0.47 of the panel, and take frames 0
        // to 3 of the sheet, so they do not look like copies.
        for (int i = 0; i < 4; ++i)
            piece(c, "sprites/ship.png", c.W * (0.2 + i * 0.2), c.H * (0.35 + 0.12 * (i % 2)), c.H * 0.45, i % 5);
        stripBorder(c);
    }, false, 0.5);

    // ---- story scene 4: inside the plant (level 21) -----------------------------------
    registerPanel(r, "2-03a.jpg", [](Canvas& c, Rng& g) {
        industrialNight(c, g);
        c.fillRect(c.W * 0.4, c.H * 0.2, c.W * 0.2, c.H * 0.8, {0.02, 0.02, 0.03});
        c.glowDot(c.W * 0.5, c.H * 0.6, c.H * 0.4, pal::amber, 0.3);
        stripBorder(c);
    }, false, 0.5);
    registerPanel(r, "2-03b.jpg", [](Canvas& c, Rng& g) {
        vatHall(c, g, false);
        figure(c, Person::TeoniBlue, c.W * 0.2, c.H * 0.95, c.H * 0.8, 1, 6);
        stripBorder(c);
    }, false, 0.5);
    registerPanel(r, "2-03c.jpg", [](Canvas& c, Rng& g) {
        vatHall(c, g, false);
        figure(c, Person::Dorran, c.W * 0.7, c.H * 0.98, c.H * 0.9, -1, 0);
        stripBorder(c);
    }, false, 0.5);
    registerPanel(r, "2-04_bkg.jpg", [](Canvas& c, Rng& g) { vatHall(c, g, false); });
    registerPanel(r, "2-04_dorran.png", [](Canvas& c, Rng&) {
        figure(c, Person::Dorran, c.W * 0.5, c.H * 0.99, c.H * 0.95, -1, 0);
    }, true);
    registerPanel(r, "2-04_teoni.png", [](Canvas& c, Rng&) {
        figure(c, Person::TeoniBlue, c.W * 0.5, c.H * 0.99, c.H * 0.95, 1, 7);
    }, true);
    registerPanel(r, "2-05_dorran.png", [](Canvas& c, Rng&) {
        portrait(c, dorranFace(), c.W * 0.5, c.H * 0.5, c.H * 0.4, -1);
    }, true);
    registerPanel(r, "2-05_family.png", [](Canvas& c, Rng&) {
        // an old family photo, tilted and faded: the parents, the boy and the girl
        cairo_t* cr = c.cr;
        cairo_save(cr);
        // Moving to the centre, turning and moving back tilts the photo about the middle of the
        // image. The angle of -0.05 radian is nearly three degrees anticlockwise.
        cairo_translate(cr, c.W / 2, c.H / 2);
        cairo_rotate(cr, -0.05);
        cairo_translate(cr, -c.W / 2, -c.H / 2);
        c.rect(c.W * 0.05, c.H * 0.08, c.W * 0.9, c.H * 0.84);
        c.color({0.95, 0.92, 0.85});
        cairo_fill(cr);
        c.rect(c.W * 0.1, c.H * 0.13, c.W * 0.8, c.H * 0.64);
        // The clip keeps its rectangle as the current path so that the same area can be filled
        // next. It then cuts the figures at the print's edge and leaves the paper border clean.
        cairo_clip_preserve(cr);
        c.setVGrad(c.H * 0.13, c.H * 0.77, {0.78, 0.66, 0.48}, {0.48, 0.38, 0.27});
        cairo_fill(cr);
        c.glowDot(c.W * 0.3, c.H * 0.3, c.H * 0.35, {1.0, 0.95, 0.8}, 0.5);
        // The shared foot line at 0.8 of the height lies under the print's lower edge at 0.77, so
        // the clip cuts the feet and the family seems to stand partly out of frame.
        double base = c.H * 0.8;
        figure(c, Person::Father, c.W * 0.32, base, c.H * 0.62, 1, 0, false);
        figure(c, Person::Mother, c.W * 0.66, base, c.H * 0.58, -1, 0, false);
        figure(c, Person::Dorran, c.W * 0.46, base, c.H * 0.4, 1, 0, false);
        figure(c, Person::TeoniCasual, c.W * 0.56, base, c.H * 0.32, -1, 0, false);
        // a sepia wash
        c.fillRect(0, 0, c.W, c.H, {0.7, 0.5, 0.25}, 0.18);
        cairo_restore(cr);
    }, true);

    // ---- story scene 5: after the vat (level 30) ------------------------------------------
    registerPanel(r, "3-02.jpg", [](Canvas& c, Rng& g) { vatHall(c, g, true); });
    // The hall is the same as in the panel before, but the seed comes from another path, so sparks
    // and lamps fall differently.
    registerPanel(r, "3-03.jpg", [](Canvas& c, Rng& g) {
        vatHall(c, g, true);
        figure(c, Person::TeoniRed, c.W * 0.3, c.H * 0.9, c.H * 0.5, 1, 4);
    });
    registerPanel(r, "3-04.jpg", [](Canvas& c, Rng& g) {
        stormForest(c, g, false);
        figure(c, Person::TeoniBlue, c.W * 0.6, c.H * 0.92, c.H * 0.4, -1, 0);
    });
    registerPanel(r, "3-05.jpg", [](Canvas& c, Rng& g) {
        stormForest(c, g, true);
        figure(c, Person::TeoniBlue, c.W * 0.45, c.H * 0.92, c.H * 0.45, 1, 2);
    });
    registerPanel(r, "3-06.jpg", [](Canvas& c, Rng& g) {
        shipInterior(c, g);
        figure(c, Person::Dorran, c.W * 0.55, c.H * 0.98, c.H * 0.6, -1, 0);
    });
    registerPanel(r, "3-07.jpg", [](Canvas& c, Rng& g) {
        stormForest(c, g, false);
        // The dimming goes between forest and figure, so she stands out against a darker
        // background.
        c.fillRect(0, 0, c.W, c.H, pal::night, 0.3);
        figure(c, Person::TeoniBlue, c.W * 0.5, c.H * 0.95, c.H * 0.6, 1, 1);
    });

    // ---- story scene 6: the airport (level 41) --------------------------------------------
    registerPanel(r, "4-01c.jpg", [](Canvas& c, Rng& g) {
        airportNight(c, g);
        c.glowDot(c.W * 0.3, c.H * 0.45, c.H * 0.3, kBossGlow, 0.35);
        // The part offsets are scaled by the panel's height: at H = 350, k is 0.5 and the body
        // 92.5 wide. The glow behind it was painted first, and the alpha of 0.85 lets some of it
        // through.
        scorpion(c, c.W * 0.32, c.H * 0.38, c.H / 700, 0.85);
    });
    registerPanel(r, "4-01b.png", [](Canvas& c, Rng& g) {
        // a fence and lamp posts in front of the airfield
        for (double x = 0; x < c.W; x += c.W / 6) {
            c.fillRect(x, c.H * 0.35, c.W * 0.01, c.H * 0.65, {0.05, 0.05, 0.07});
            c.glowDot(x + c.W * 0.005, c.H * 0.35, c.H * 0.08, {1.0, 0.75, 0.35}, 0.7);
        }
        c.color({0.15, 0.15, 0.18}, 0.7);
        cairo_set_line_width(c.cr, 1.2);
        // Wire mesh from crossing diagonals every 14 units. Each wire goes 0.3 of the height
        // sideways over the lower 0.3 of the height, so it lies at 45 degrees. The start left of
        // the image fills the corner, and the single stroke keeps crossings from looking darker.
        for (double x = -c.H; x < c.W; x += 14) {
            cairo_move_to(c.cr, x, c.H * 0.7);
            cairo_line_to(c.cr, x + c.H * 0.3, c.H);
            cairo_move_to(c.cr, x + c.H * 0.3, c.H * 0.7);
            cairo_line_to(c.cr, x, c.H);
        }
        cairo_stroke(c.cr);
        (void)g;
    }, true);
    registerPanel(r, "4-01d.png", [](Canvas& c, Rng&) {
        // her brother runs behind her for the ship she clears the way to
        figure(c, Person::Dorran, c.W * 0.3, c.H * 0.98, c.H * 0.9, 1, 1);
        figure(c, Person::TeoniBlue, c.W * 0.7, c.H * 0.98, c.H * 0.9, 1, 2);
    }, true);
    registerPanel(r, "4-01_ship.png", [](Canvas& c, Rng&) { gunship(c, c.W / 2, c.H * 0.5, c.W * 0.95, true); }, true);

    // ---- story scene 7: the ending ---------------------------------------------------------
    registerPanel(r, "5-02.jpg", [](Canvas& c, Rng& g) {
        airportNight(c, g);
        c.glowDot(c.W * 0.62, c.H * 0.7, c.H * 0.5, {1.0, 0.6, 0.3}, 0.7);
        // Tilts the whole machine by 0.35 radian, about 20 degrees clockwise, about a point below
        // its centre, so it seems to topple. The restore comes before the smoke and the figure,
        // which must stay upright.
        cairo_save(c.cr);
        cairo_translate(c.cr, c.W * 0.65, c.H * 0.72);
        cairo_rotate(c.cr, 0.35);
        cairo_translate(c.cr, -c.W * 0.65, -c.H * 0.72);
        scorpion(c, c.W * 0.65, c.H * 0.62, c.H / 600, 0.9);
        cairo_restore(c.cr);
        // Six puffs climb to the right, from (0.5, 0.5) to (0.75, 0.3) of the panel, and grow from
        // 0.06 to 0.16 of the height, so they read as one drifting plume in front of the wreck.
        for (int i = 0; i < 6; ++i)
            c.glowDot(c.W * (0.5 + 0.05 * i), c.H * (0.5 - 0.04 * i), c.H * (0.06 + 0.02 * i), {0.35, 0.3, 0.3}, 0.35);
        figure(c, Person::TeoniBlue, c.W * 0.25, c.H * 0.95, c.H * 0.45, 1, 0);
    });
    registerPanel(r, "5-03.jpg", [](Canvas& c, Rng& g) {
        airportNight(c, g);
        figure(c, Person::TeoniBlue, c.W * 0.4, c.H * 0.95, c.H * 0.6, 1, 0);
        figure(c, Person::Dorran, c.W * 0.62, c.H * 0.95, c.H * 0.64, -1, 0);
    });
    registerPanel(r, "5-04.jpg", [](Canvas& c, Rng& g) {
        airportNight(c, g);
        gunship(c, c.W * 0.6, c.H * 0.3, c.W * 0.4, true);
    });
    registerPanel(r, "5-05.jpg", [](Canvas& c, Rng& g) {
        dawn(c, g, 0.2);
        figure(c, Person::TeoniBlue, c.W * 0.4, c.H * 0.8, c.H * 0.3, 1, 0, false);
        figure(c, Person::Dorran, c.W * 0.48, c.H * 0.8, c.H * 0.32, -1, 0, false);
    });
    // The weak finish of 0.15 goes with the pale light: the usual shading would darken the lower
    // half and the corners again.
    registerPanel(r, "5-06.jpg", [](Canvas& c, Rng& g) { dawn(c, g, 0.85); }, false, 0.15);

    // ---- portraits for the comm window -----------------------------------------------------
    r["sprites/UI/Story Mode/teonipic.png"] = [](Canvas& c) { portraitCard(c, teoniFace(false), pal::blue); };
    r["sprites/UI/Story Mode/teonisuitpic.png"] = [](Canvas& c) { portraitCard(c, teoniFace(true), pal::blue); };
    r["sprites/UI/Story Mode/dorranpic.png"] = [](Canvas& c) {
        // Builds the card by hand instead of through portraitCard, because that one has a fixed
        // facing of 1 and he must look the other way. The glow behind the head is left out here.
        c.vgrad(0, 0, c.W, c.H, mix(pal::red, pal::night, 0.4), pal::night);
        for (double y = 0; y < c.H; y += 3) c.fillRect(0, y, c.W, 0.6, pal::white, 0.04);
        portrait(c, dorranFace(), c.W / 2, c.H * 0.5, c.H * 0.42, -1);
    };

    // ---- gallery pictures: each scene's key picture with its number -------------------------
    const char* keys[] = {"1-01.jpg", "1-07.jpg", "2-01c.jpg", "2-04_bkg.jpg", "3-05.jpg", "4-01c.jpg", "5-05.jpg"};
    for (int k = 0; k < 7; ++k) {
        std::string key = keys[k];
        // key and k are copied because they are gone when the picture is painted, whereas the
        // registry is held by reference and has to outlive its entries.
        r["sprites/UI/Story Mode/scene" + std::to_string(k + 1) + ".jpg"] = [key, k, &r](Canvas& c) {
            Canvas inner = c;
            // The panel's wrapper seeds its generator from this path. With the gallery's own path
            // the small picture would show other buildings and stars than the panel it stands for.
            inner.path = "sprites/story/" + key;
            cairo_save(c.cr);
            // The panel paints at a logical size of 540 by 360 and is scaled down as a whole,
            // because some of its measures are fixed units that would look too large on a small
            // canvas. For a picture of 108 by 72 both scales are 0.2; the first panel is laid out
            // wider, so its horizontal scale is about 0.156.
            double sw = 540, sh = 360;
            if (key == "1-01.jpg") sw = 690.47;
            cairo_scale(c.cr, c.W / sw, c.H / sh);
            inner.W = sw;
            inner.H = sh;
            r.at(inner.path)(inner);
            // Back to the gallery picture's own units, so the frame and the number keep their size
            // whatever the panel's scale was.
            cairo_restore(c.cr);
            c.rect(0.5, 0.5, c.W - 1, c.H - 1);
            c.color(pal::white);
            cairo_set_line_width(c.cr, 1.5);
            cairo_stroke(c.cr);
            c.circle(c.W - 12, c.H - 12, 8.5);
            c.color(pal::ink, 0.85);
            cairo_fill(c.cr);
            c.text(Font::Ui, 14, c.W - 12, c.H - 12, std::to_string(k + 1), 0.5, pal::white);
        };
    }

    // ---- the loading picture ------------------------------------------------------------
    r["sprites/UI/Loading_screen.jpg"] = [](Canvas& c) {
        // This entry does not go through registerPanel, so it makes its own generator; the fixed
        // seed gives it the same sequence on each run.
        Rng g(42);
        nightCity(c, c.H * 0.78, g);
        c.fillRect(0, 0, c.W, c.H, pal::night, 0.35);
        c.glowDot(c.W * 0.35, c.H * 0.55, c.H * 0.45, pal::red, 0.35);
        c.glowDot(c.W * 0.65, c.H * 0.55, c.H * 0.45, pal::blue, 0.35);
        speedLines(c, c.W * 0.5, c.H * 0.5, pal::white, 0.04, g);
        // Both figures are drawn without the rim light of figure, since the large red and blue
        // glows are already behind them.
        drawPerson(c.cr, Person::TeoniRed, c.W * 0.27, c.H * 0.82, c.H * 0.46, 1, 1);
        drawPerson(c.cr, Person::TeoniBlue, c.W * 0.66, c.H * 0.7, c.H * 0.46, 1, 5);
        const char* letters = "KIVEXE";
        double size = c.H * 0.2, w = 0;
        // The letters alternate in colour and so must be drawn one at a time, which means the
        // total width is needed beforehand to centre the word. The size has to match the one used
        // for drawing, and the count of 6 in both loops the length of the word.
        for (int i = 0; i < 6; ++i) w += c.textWidth(Font::Ui, size, std::string(1, letters[i]));
        double x = c.W / 2 - w / 2;
        // Each call returns how far to move on, so x is always the left edge of the next letter.
        // Letters with an even index are red and the others blue, starting with red.
        for (int i = 0; i < 6; ++i) {
            std::string s(1, letters[i]);
            // below the top 20 units, which 3:2 screens do not show
            x += c.text(Font::Ui, size, x, c.H * 0.2, s, 0, i % 2 ? pal::blue : pal::red, size * 0.05);
        }
        c.text(Font::Story, c.H * 0.045, c.W / 2, c.H * 0.92, "LOADING", 0.5, pal::white);
    };
}

}  // namespace art
