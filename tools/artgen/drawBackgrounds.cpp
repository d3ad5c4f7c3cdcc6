// The parallax backgrounds: night city, outer and inner industrial, stormy
// forest, airport, the intro strip and the space backdrop. Pieces that repeat
// are drawn periodic in their advance, so neighbours join without a seam.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "canvas.h"

namespace art {

namespace {

// Calls f(x) and, for shapes crossing an edge of the period, its wrapped copies.
void wrapX(double period, double x, double w, const std::function<void(double)>& f) {
    f(x);
    // Example with period 720: a shape at -5, 20 wide, is drawn again at 715, so the part lost on
    // the left shows up at the right edge. One copy per side is enough as long as shapes are no
    // wider than the period. f may run more than once, so it must draw the same thing each time.
    if (x < 0) f(x + period);
    if (x + w > period) f(x - period);
}

// Scatters stars between y 0 and maxY. Each star's size, tint and brightness come from the
// canvas's own generator, and stars lower down tend to be dimmer.
void starField(Canvas& c, double W, double H, int count, double maxY) {
    Rng& r = c.rng;
    for (int i = 0; i < count; ++i) {
        double x = r.range(0, W), y = r.range(0, maxY);
        double s = r.uni();
        // Squaring s makes small stars common and large ones rare: s 0.5 gives a radius of about
        // 0.63, while the limit is 1.45.
        double rad = 0.35 + s * s * 1.1;
        RGB col = mix(pal::white, r.uni() < 0.5 ? pal::blueLight : RGB{1.0, 0.85, 0.75}, r.range(0, 0.5));
        double a = 0.35 + 0.65 * r.uni() * (1 - y / maxY * 0.6);
        // Only the largest stars, about 7 in 100, get a halo. It is painted before the star's
        // circle is added, because glowDot fills whatever path is pending and replaces the colour.
        if (s > 0.93) c.glowDot(x, y, rad * 5, col, a * 0.5);
        c.circle(x, y, rad);
        c.color(col, a);
        cairo_fill(c.cr);
    }
    (void)H;
}

// The look shared by a row of buildings: body and left rim colours, two window lights, the chance
// that a window is lit, and window size with the gaps between windows.
struct BuildingStyle {
    RGB body, edge;
    RGB lit1, lit2;
    double litChance;
    double winW, winH, gapX, gapY;
};

// One building standing on baseY: stepped roof, antenna, windows, rim light.
void building(Canvas& c, double x, double baseY, double w, double h, const BuildingStyle& st, Rng& r) {
    // The roof is drawn first from r, then the antenna, then the windows, and a lit window uses
    // more numbers than a dark one. Any change to size or style therefore shifts all later values
    // of r, which is why many callers give each building a generator of its own.
    cairo_t* cr = c.cr;
    double top = baseY - h;
    int roof = r.irange(0, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseY);
    // Roof 1 has shoulders 8% below a raised middle, roof 2 a peak, and 0 and 3 are flat with an
    // antenna. The peak and the antenna rise above h, so h is the wall height and not the full
    // extent.
    cairo_line_to(cr, x, top + (roof == 1 ? h * 0.08 : 0));
    if (roof == 1) {
        cairo_line_to(cr, x + w * 0.2, top + h * 0.08);
        cairo_line_to(cr, x + w * 0.2, top);
        cairo_line_to(cr, x + w * 0.8, top);
        cairo_line_to(cr, x + w * 0.8, top + h * 0.08);
        cairo_line_to(cr, x + w, top + h * 0.08);
    } else if (roof == 2) {
        // The peak is 35% of the width but at most 30: a building 60 wide gets 21, one 100 wide
        // gets 30.
        cairo_line_to(cr, x + w * 0.5, top - std::min(w * 0.35, 30.0));
        cairo_line_to(cr, x + w, top);
    } else {
        cairo_line_to(cr, x + w, top);
    }
    cairo_line_to(cr, x + w, baseY);
    cairo_close_path(cr);
    c.setVGrad(top, baseY, st.body, shade(st.body, 0.55));
    cairo_fill(cr);
    // rim light on the left edge
    c.fillRect(x, top + 2, std::max(0.8, w * 0.02), h - 2, st.edge, 0.6);
    if (roof == 0 || roof == 3) {
        double ax = x + w * r.range(0.3, 0.7);
        c.line(ax, top, ax, top - r.range(6, 18), 1, st.body);
        c.glowDot(ax, top - 16, 4, pal::red, 0.9);
    }
    // windows
    for (double yy = top + st.gapY; yy + st.winH < baseY - 2; yy += st.winH + st.gapY)
        for (double xx = x + st.gapX; xx + st.winW < x + w - 1; xx += st.winW + st.gapX) {
            // One number decides the window. With litChance 0.22, values below 0.22 light it,
            // values up to 0.47 leave a faint pane, and the rest draw nothing, so the wall shows
            // through.
            double u = r.uni();
            if (u < st.litChance) {
                RGB col = r.uni() < 0.7 ? st.lit1 : st.lit2;
                c.fillRect(xx, yy, st.winW, st.winH, col, 0.55 + 0.45 * r.uni());
            } else if (u < st.litChance + 0.25) {
                c.fillRect(xx, yy, st.winW, st.winH, pal::white, 0.04);
            }
        }
}

// Three distances of the same night city. From far to near the walls get darker and the windows
// larger and more widely spaced: the column pitch is 3.6, then 5.6, then 8.
const BuildingStyle kFar{{0.10, 0.12, 0.22}, {0.35, 0.40, 0.65}, {1.0, 0.80, 0.45}, {0.55, 0.80, 1.0}, 0.22, 1.6, 2.2, 2.0, 2.6};
const BuildingStyle kMid{{0.07, 0.08, 0.15}, {0.30, 0.38, 0.62}, {1.0, 0.78, 0.40}, {0.45, 0.75, 1.0}, 0.28, 2.6, 3.4, 3.0, 3.6};
const BuildingStyle kNear{{0.045, 0.05, 0.09}, {0.28, 0.34, 0.55}, {1.0, 0.76, 0.36}, {0.40, 0.70, 1.0}, 0.30, 4.0, 5.0, 4.0, 5.0};

void nightSky(Canvas& c, RGB top, RGB bottom) { c.vgrad(0, 0, c.W, c.H, top, bottom); }

// A band of rounded cloud lobes along baseY, periodic in `period`.
void cloudBank(Canvas& c, double period, double baseY, double height, RGB col, double alpha, Rng& r, int lobes) {
    cairo_t* cr = c.cr;
    for (int i = 0; i < lobes; ++i) {
        double x = r.range(0, period);
        // Lobes stay below baseY - height: with height 100 the radius is 35 to 75 and the centre
        // at most 100 minus that radius above baseY. Downwards they reach up to a radius below
        // baseY.
        double rad = r.range(height * 0.35, height * 0.75);
        double y = baseY - r.range(0, height - rad);
        // wrapX works with left edges, so the radius is taken off here and added again inside.
        // Position and size are drawn beforehand, which makes a wrapped copy match its original
        // exactly.
        wrapX(period, x - rad, rad * 2, [&](double xx) {
            // The gradient starts above the lobe's centre, so the lighter tone sits towards the
            // top. Colour stays solid to 80% of the radius and then fades, giving a soft rim.
            cairo_pattern_t* p = cairo_pattern_create_radial(xx + rad, y - rad * 0.4, 0, xx + rad, y, rad);
            cairo_pattern_add_color_stop_rgba(p, 0, mix(col, pal::white, 0.15).r, mix(col, pal::white, 0.15).g,
                                              mix(col, pal::white, 0.15).b, alpha);
            cairo_pattern_add_color_stop_rgba(p, 0.8, col.r, col.g, col.b, alpha);
            cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
            cairo_set_source(cr, p);
            cairo_arc(cr, xx + rad, y, rad, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        });
    }
}

// A tree line of pointed conifers standing on the bottom edge, periodic.
void treeLine(Canvas& c, double period, double H, double minH, double maxH, RGB col, RGB rim, double rimA, Rng& r,
              double spacing) {
    cairo_t* cr = c.cr;
    // The spacing is stretched so that a whole number of trees fills the period: 613.4 at spacing
    // 11 gives 55 trees, 11.15 apart. The period must be at least one spacing for any tree to
    // appear.
    int n = static_cast<int>(period / spacing);
    double step = period / n;
    for (int i = 0; i < n; ++i) {
        // With at most 30% of a step of shift either way, neighbouring trunks stay at least 0.4
        // steps apart, so the row looks irregular without trees changing places.
        double x = i * step + r.range(-step * 0.3, step * 0.3);
        double h = r.range(minH, maxH);
        double w = h * r.range(0.35, 0.5);
        wrapX(period, x - w / 2, w, [&](double cx) {
            cx += w / 2;
            cairo_new_path(cr);
            cairo_move_to(cr, cx, H - h);
            int tiers = 4;
            // Walks down the right side from the tip: out to a branch end, then in to 55% of that
            // width. For a tree 80 high and 32 wide, tier 2 ends 8 out at H - 44 and notches in to
            // 4.4 at H - 41.6.
            for (int t = 1; t <= tiers; ++t) {
                double yy = H - h + h * t / tiers;
                double ww = w / 2 * t / tiers;
                cairo_line_to(cr, cx + ww, yy - (t < tiers ? h * 0.05 : 0));
                if (t < tiers) cairo_line_to(cr, cx + ww * 0.55, yy - h * 0.02);
            }
            cairo_line_to(cr, cx + w * 0.06, H);
            cairo_line_to(cr, cx - w * 0.06, H);
            // The left side goes back up with the same points in reverse order, notch before
            // branch end, so the outline is symmetric and does not cross itself.
            for (int t = tiers; t >= 1; --t) {
                double yy = H - h + h * t / tiers;
                double ww = w / 2 * t / tiers;
                if (t < tiers) cairo_line_to(cr, cx - ww * 0.55, yy - h * 0.02);
                cairo_line_to(cr, cx - ww, yy - (t < tiers ? h * 0.05 : 0));
            }
            cairo_close_path(cr);
            c.color(col);
            // The path is kept for the optional rim. Without a rim it has to be cleared by hand,
            // or the next fill would paint this tree again.
            cairo_fill_preserve(cr);
            if (rimA > 0) {
                c.color(rim, rimA);
                cairo_set_line_width(cr, std::max(0.8, h * 0.025));
                cairo_stroke(cr);
            } else {
                cairo_new_path(cr);
            }
        });
    }
    // A thin strip of ground joins the trunks along the bottom edge, over the full image width and
    // not just one period.
    c.fillRect(0, H - 3, c.W, 3, col);
}

// ---- city ----------------------------------------------------------------------

void cityBkg(Canvas& c) {
    // the far skyline over a violet haze, periodic in 720
    c.vgrad(0, 0, c.W, c.H, {0.05, 0.06, 0.14}, {0.22, 0.12, 0.30}, 0.0);
    // The haze starts fully clear at 35% of the height and thickens to 0.55 at the bottom, so its
    // upper edge does not show as a line.
    c.setVGrad(c.H * 0.35, c.H, {0.25, 0.14, 0.38}, {0.45, 0.22, 0.40}, 0, 0.55);
    c.rect(0, c.H * 0.35, c.W, c.H * 0.65);
    cairo_fill(c.cr);
    Rng& r = c.rng;
    BuildingStyle far = kFar;
    far.body = {0.13, 0.13, 0.26};
    // The first pass lays down taller towers in the lighter body colour; the second puts lower,
    // darker ones in front of them.
    for (int pass = 0; pass < 2; ++pass) {
        double x = 0;
        while (x < c.W) {
            double w = r.range(18, 46), h = pass == 0 ? r.range(60, 170) : r.range(30, 110);
            wrapX(c.W, x, w, [&](double xx) {
                // The seed comes from the building's unwrapped position and the pass, not from xx.
                // A tower at 700 that is 40 wide is drawn at 700 and at -20 in a period of 720,
                // and both halves must get the same roof and windows. x starts at 0 and grows by
                // at least 14, so the cast never sees a negative value.
                Rng local(static_cast<uint64_t>(x * 1000) + pass);
                building(c, xx, c.H, w, h, pass == 0 ? far : kFar, local);
            });
            x += w + r.range(-4, 6);
        }
    }
    c.setVGrad(c.H * 0.8, c.H, {0.5, 0.3, 0.6}, {0.6, 0.35, 0.6}, 0, 0.3);
    c.rect(0, c.H * 0.8, c.W, c.H * 0.2);
    cairo_fill(c.cr);
}

// Haze rising from the streets over the lower part of a building piece.
void streetHaze(Canvas& c, double strength) {
    // Has to run after the buildings are painted. The path set up here survives the save below, as
    // cairo does not keep the path in its saved state.
    c.setVGrad(c.H * 0.55, c.H, {0.30, 0.18, 0.42}, {0.45, 0.25, 0.50}, 0, strength);
    c.rect(0, c.H * 0.55, c.W, c.H * 0.45);
    cairo_save(c.cr);
    // ATOP tints just the pixels already painted, so the transparent sky around and between the
    // towers stays transparent.
    cairo_set_operator(c.cr, CAIRO_OPERATOR_ATOP);
    cairo_fill(c.cr);
    cairo_restore(c.cr);
}

void cityBuilding(Canvas& c, const BuildingStyle& st, int towers) {
    Rng& r = c.rng;
    double x = 0;
    double w = c.W / towers;
    for (int i = 0; i < towers; ++i) {
        // The first tower takes the full height and the others 55 to 90% of it. A lone tower is
        // lowered to 96%. Towers split the width evenly and touch.
        double h = i == 0 ? c.H : c.H * r.range(0.55, 0.9);
        Rng local(c.rng.next());
        building(c, x + (i ? 0 : 0), c.H, w, h * (towers == 1 ? 0.96 : 1), st, local);
        x += w;
    }
}

void greenHighrise(Canvas& c) {
    // a glass tower lit green from inside
    BuildingStyle st = kMid;
    st.body = {0.04, 0.12, 0.10};
    st.edge = {0.3, 0.9, 0.6};
    st.lit1 = {0.45, 1.0, 0.6};
    st.lit2 = {0.9, 1.0, 0.7};
    st.litChance = 0.45;
    // The tall block covers 18 to 82% of the width. Two ordinary, lower blocks are painted after
    // it and overlap its sides by 7% of the width, so it seems to stand behind them. They share
    // r2, so the second one's look depends on what the first one used up.
    Rng r(c.rng.next());
    building(c, c.W * 0.18, c.H, c.W * 0.64, c.H * 0.97, st, r);
    BuildingStyle low = kMid;
    Rng r2(c.rng.next());
    building(c, 0, c.H, c.W * 0.25, c.H * 0.45, low, r2);
    building(c, c.W * 0.75, c.H, c.W * 0.25, c.H * 0.55, low, r2);
}

// ---- intro strip ----------------------------------------------------------------

void dangerRoom(Canvas& c, double period, bool opening) {
    // the laboratory's test hall: hexagonal wall plates, a red-and-blue light
    // strip, observation windows high up and a hazard-striped floor; periodic
    // in its advance so the tiles join
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    c.vgrad(0, 0, W, H, {0.11, 0.12, 0.17}, {0.03, 0.035, 0.05});
    // Wall columns are about 60 wide, adjusted to divide the period: 480 gives 8 columns of 60,
    // and 169 gives 3 of 56.3. Everything placed by pw then repeats with the tile.
    int cols = std::max(1, static_cast<int>(std::round(period / 60)));
    double pw = period / cols;
    // observation windows along the top, lit from inside
    for (int i = 0; i * pw < W; ++i) {
        double x = i * pw;
        c.cutRect(x + 6, 42, pw - 12, 34, 6);
        c.setVGrad(42, 76, {0.25, 0.45, 0.65}, {0.08, 0.14, 0.24});
        cairo_fill(cr);
        c.fillRect(x + 6, 58, pw - 12, 1, pal::white, 0.15);
        if (i % 2 == 0) c.glowDot(x + pw * 0.5, 60, 8, {1.0, 0.9, 0.7}, 0.4);
    }
    // hexagonal plates
    double hr = pw / 2 - 4;
    // Runs one column past the right edge, so a plate cut by the edge is still drawn.
    for (int i = 0; i * pw < W + pw; ++i) {
        for (int row = 0; row < 3; ++row) {
            double cx = i * pw + pw / 2, cy = 120 + row * (hr * 1.75);
            // Rows of plates end where the next would come within 70 of the bottom, which leaves
            // room for the floor. With 60 wide columns the radius is 26 and the rows sit at 120,
            // 165.5 and 211.
            if (cy + hr > H - 70) break;
            cairo_new_path(cr);
            for (int k = 0; k < 6; ++k) {
                // Starting at 30 degrees puts corners at the top and bottom and upright sides left
                // and right, in line with the column seams.
                double a = M_PI / 6 + k * M_PI / 3;
                cairo_line_to(cr, cx + hr * std::cos(a), cy + hr * std::sin(a));
            }
            cairo_close_path(cr);
            c.setVGrad(cy - hr, cy + hr, {0.17, 0.19, 0.25}, {0.08, 0.09, 0.12});
            cairo_fill_preserve(cr);
            c.color(pal::ink, 0.8);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            c.circle(cx, cy, 2.2);
            c.color(row == 1 ? pal::amber : pal::steelMid, row == 1 ? 0.8 : 0.5);
            cairo_fill(cr);
        }
    }
    // seams between the wall columns
    for (int i = 0; i * pw <= W; ++i) c.fillRect(i * pw - 1, 80, 2, H - 150, pal::ink, 0.7);
    // light strip: red and blue halves alternate, with their shapes
    for (int i = 0; i * period / 4 < W; ++i) {
        // Four segments fill one period, two red and two blue. Because the number is even, the
        // alternation carries on across the join of two tiles.
        double x = i * period / 4;
        bool red = i % 2 == 0;
        c.fillRect(x, 28, period / 4, 5, polar(red), 0.9);
        c.fillRect(x, 29.5, period / 4, 2, pal::white, 0.6);
        c.glowDot(x + period / 8, 30, 40, polar(red), 0.18);
        c.polarMark(red, x + period / 8, 16, 10, polar(red), 0.8);
    }
    c.fillRect(0, 0, W, 8, pal::ink, 0.8);
    // floor: grating and hazard stripes
    c.fillRect(0, H - 56, W, 56, {0.06, 0.065, 0.08});
    // Stripe spacing is rounded to divide the period as well: exactly 16 for a period of 480, and
    // 15.4 for 169, where 11 stripes fit. The grating below uses the same method with a target of
    // 8.
    c.hatch(0, H - 54, W, 10, period / std::round(period / 16), 6, pal::amber, 0.55);
    for (double x = 0; x < W; x += period / std::round(period / 8)) c.fillRect(x, H - 40, 1, 40, pal::steelMid, 0.25);
    c.fillRect(0, H - 56, W, 2, pal::steelLight, 0.5);
    if (opening) {
        // the end of the hall: a broken-open wall onto the night city
        c.vgrad(W * 0.45, 40, W * 0.5, H - 110, {0.05, 0.06, 0.14}, {0.25, 0.12, 0.32});
        // Fixed seeds here and for the torn edge keep the view through the wall the same
        // regardless of the canvas's generator. It is painted over the finished hall, and the
        // skyline stands on H - 70, exactly where the opening ends.
        Rng r(9);
        for (double x = W * 0.45; x < W * 0.95; x += r.range(10, 22)) {
            double h = r.range(40, 150);
            Rng l(r.next());
            building(c, x, H - 70, r.range(10, 20), h, kFar, l);
        }
        c.fillRect(W * 0.43, 40, 8, H - 110, pal::steel);
        c.fillRect(W * 0.95, 40, 8, H - 110, pal::steel);
        // torn edges of the wall
        Rng t(5);
        // Ten steel triangles spread over the height of the opening point into it from its left
        // side, with random lengths of 6 to 18.
        for (int i = 0; i < 10; ++i) {
            double y = 40 + i * (H - 110) / 10;
            cairo_move_to(cr, W * 0.45, y);
            cairo_line_to(cr, W * 0.45 + t.range(6, 18), y + 6);
            cairo_line_to(cr, W * 0.45, y + 14);
            cairo_close_path(cr);
            c.color(pal::steel);
            cairo_fill(cr);
        }
    }
}

void cityBeginGame(Canvas& c) {
    // the city at night from the laboratory's roof, where the game begins
    c.vgrad(0, 0, c.W, c.H, {0.03, 0.04, 0.10}, {0.24, 0.12, 0.30});
    // Layers are painted from back to front: stars in the upper half, the far row, the middle row,
    // then the roof.
    starField(c, c.W, c.H, 120, c.H * 0.5);
    Rng r(c.rng.next());
    double x = 0;
    while (x < c.W) {
        double w = r.range(16, 40);
        Rng l(r.next());
        building(c, x, c.H - 60, w, r.range(40, 150), kFar, l);
        x += w + r.range(0, 4);
    }
    // Starting left of the image lets the first building be cut by the edge instead of lining up
    // with it. This row stands on H - 40, and the roof strip painted later from H - 48 hides its
    // feet.
    x = -10;
    while (x < c.W) {
        double w = r.range(30, 70);
        Rng l(r.next());
        building(c, x, c.H - 40, w, r.range(50, 120), kMid, l);
        x += w + r.range(4, 16);
    }
    // roof of the lab in the foreground
    c.fillRect(0, c.H - 48, c.W, 48, {0.05, 0.055, 0.08});
    c.fillRect(0, c.H - 48, c.W, 2, pal::steelLight, 0.6);
    c.hatch(0, c.H - 20, c.W, 10, 16, 6, pal::amber, 0.4);
}

// ---- outer industrial ---------------------------------------------------------

const BuildingStyle kPlant{{0.09, 0.08, 0.09}, {0.6, 0.45, 0.3}, {1.0, 0.66, 0.25}, {1.0, 0.85, 0.5}, 0.18, 3, 3, 6, 8};

void factory(Canvas& c, double x, double baseY, double w, double h, Rng& r, bool chimneys) {
    cairo_t* cr = c.cr;
    // saw-tooth roof hall
    double top = baseY - h;
    cairo_move_to(cr, x, baseY);
    cairo_line_to(cr, x, top + 12);
    // One roof tooth per 30 of width, at least one: a hall 100 wide gets 3. Each rises over three
    // quarters of its length and drops 12 over the last quarter.
    int teeth = std::max(1, static_cast<int>(w / 30));
    for (int i = 0; i < teeth; ++i) {
        double x0 = x + w * i / teeth, x1 = x + w * (i + 1) / teeth;
        cairo_line_to(cr, x0 + (x1 - x0) * 0.75, top);
        cairo_line_to(cr, x1, top + 12);
    }
    cairo_line_to(cr, x + w, baseY);
    cairo_close_path(cr);
    c.setVGrad(top, baseY, kPlant.body, shade(kPlant.body, 0.5));
    cairo_fill(cr);
    for (double yy = top + 20; yy < baseY - 8; yy += 14)
        for (double xx = x + 6; xx < x + w - 8; xx += 9)
            if (r.uni() < 0.2) c.fillRect(xx, yy, 4, 5, kPlant.lit1, 0.7);
    if (chimneys) {
        int n = r.irange(1, 3);
        for (int i = 0; i < n; ++i) {
            // A chimney with its lamp and the smoke drifting back (whose top
            // reaches 48 above the chimney's) stays below the image's top edge:
            // open sky lies above it, where a cut would show as a straight line.
            const double room = top - 50;
            // Keeps the shortest chimney at or below 70% of the tallest, so the range cannot turn
            // round. In an image 200 high with a hall of 100, top is 100 and room 50, so chimneys
            // are 35 to 50 high instead of 60 to 130. The hall's roof must lie more than 50 below
            // the top edge for this to leave any height.
            const double tallest = std::min(h * 1.3, room), lowest = std::min(h * 0.6, tallest * 0.7);
            double cx = x + w * r.range(0.15, 0.85), ch = r.range(lowest, tallest), cw = r.range(7, 12);
            // The extra 12 carries the chimney down to the level of the roof's valleys, so no gap
            // shows wherever it stands between two teeth.
            c.fillRect(cx - cw / 2, top - ch, cw, ch + 12, {0.08, 0.07, 0.08});
            c.fillRect(cx - cw / 2, top - ch + 6, cw, 3, {0.8, 0.2, 0.15}, 0.8);
            c.glowDot(cx, top - ch - 2, 4, pal::red, 0.9);
            // smoke drifting back
            for (int k = 0; k < 5; ++k)
                c.glowDot(cx - k * 9, top - ch - 8 - k * 5, 8 + k * 3, {0.45, 0.40, 0.40}, 0.22 - k * 0.03);
        }
    }
}

void refinery(Canvas& c, double x, double baseY, double w, double h, Rng& r) {
    // towers, tanks and pipe racks with sodium lamps
    cairo_t* cr = c.cr;
    for (int i = 0; i < 3; ++i) {
        // Towers start at 15, 45 and 75% of the width, with heights from half to all of h, so h is
        // the top limit for the body; the lamp's glow goes slightly higher.
        double tx = x + w * (0.15 + 0.3 * i), tw = r.range(12, 22), th = h * r.range(0.5, 1.0);
        c.fillRect(tx, baseY - th, tw, th, {0.08, 0.075, 0.09});
        for (double y = baseY - th + 8; y < baseY; y += 18) c.fillRect(tx - 3, y, tw + 6, 2, {0.12, 0.11, 0.12});
        c.glowDot(tx + tw / 2, baseY - th, 5, pal::amber, 0.9);
    }
    for (int i = 0; i < 2; ++i) {
        double cx = x + w * (0.3 + 0.4 * i), rr = r.range(18, 30);
        c.rect(cx - rr, baseY - rr * 1.3, rr * 2, rr * 1.3);
        c.color({0.10, 0.09, 0.10});
        cairo_fill(cr);
        cairo_save(cr);
        // Squashes the unit circle into the tank's flat oval lid. Cairo transforms points as they
        // are added, so the matrix can be restored before the fill and the path remains an oval of
        // rr by 0.3 rr.
        cairo_translate(cr, cx, baseY - rr * 1.3);
        cairo_scale(cr, rr, rr * 0.3);
        c.circle(0, 0, 1);
        cairo_restore(cr);
        c.color({0.13, 0.12, 0.13});
        cairo_fill(cr);
    }
    // Pipe racks and their lamps come last so that they run in front of the towers and tanks.
    c.fillRect(x, baseY - h * 0.35, w, 3, {0.12, 0.11, 0.12});
    c.fillRect(x, baseY - h * 0.2, w, 2, {0.12, 0.11, 0.12});
    for (double lx = x + 10; lx < x + w; lx += 40) c.glowDot(lx, baseY - h * 0.35 - 2, 6, pal::amber, 0.7);
}

// ---- inner industrial -------------------------------------------------------------

void innerWall(Canvas& c, int kind /*0 main, 1 left indent, 2 centre indent, 3 right indent*/) {
    // a hall wall of riveted plates and pipes; the indents step the wall back
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    RGB wallC{0.13, 0.13, 0.16}, backC{0.07, 0.07, 0.09};
    auto depthAt = [&](double x) {  // 0 = front wall, 1 = recessed
        if (kind == 0) return 0.0;
        if (kind == 2) return 1.0;
        double t = x / W;
        // With W 600, kind 1 is front wall up to 210 and fully recessed from 450, with a ramp in
        // between. Kind 3 is its mirror image: recessed up to 150 and front wall from 390. The
        // clamp flattens both ends.
        double d = kind == 1 ? (t - 0.35) / 0.4 : (0.65 - t) / 0.4;
        return std::clamp(d, 0.0, 1.0);
    };
    // The wall is painted in strips one unit wide, shaded by the depth at the middle of each. The
    // extra 0.05 of width overlaps the next strip and prevents hairlines between them.
    for (double x = 0; x < W; x += 1) {
        double d = depthAt(x + 0.5);
        c.fillRect(x, 0, 1.05, H, mix(wallC, backC, d));
    }
    // plate seams every 60 along the wall, rows every 50
    for (double y = 20; y < H; y += 50) c.fillRect(0, y, W, 1.2, pal::ink, 0.6);
    for (double x = 0; x < W; x += 60) c.fillRect(x, 0, 1.2, H, pal::ink, 0.6);
    // pipes along the front wall
    for (double y : {60.0, 74.0, 200.0}) {
        for (double x = 0; x < W; x += 2) {
            double d = depthAt(x + 1);
            // Pipes exist only on the front wall: they stop as soon as the wall begins to recede,
            // which is the same threshold the jamb search below uses.
            if (d > 0.02) continue;
            c.setVGrad(y, y + 9, pal::steelLight, pal::steel);
            c.rect(x, y, 2.05, 9);
            cairo_fill(cr);
        }
    }
    // where the wall steps back: a shadowed jamb, and flanges that close the pipes
    if (kind == 1 || kind == 3) {
        double x = 0;
        // Finds the column where front wall and recess meet. Kind 1 scans for the first recessed
        // column, kind 3 for the first one back on the front wall. With W 600 that is x 213 and x
        // 387 or so.
        for (double xx = 0; xx < W; xx += 1)
            if (depthAt(xx) > 0.02) {
                x = kind == 1 ? xx : x;
                if (kind == 1) break;
            } else if (kind == 3) {
                x = xx;
                break;
            }
        bool left = kind == 1;
        // The shadow is darkest at the jamb and fades out 26 units into the recess, so its
        // direction is reversed for the right-hand indent. The flanges below sit on the front-wall
        // side, over the pipe ends.
        c.setHGrad(left ? x - 2 : x - 26, left ? x + 26 : x + 2, left ? pal::ink : backC, left ? backC : pal::ink,
                   left ? 0.9 : 0, left ? 0 : 0.9);
        c.rect(left ? x - 2 : x - 26, 0, 28, H);
        cairo_fill(cr);
        c.fillRect(left ? x - 4 : x, 0, 4, H, pal::steelMid, 0.6);
        for (double y : {60.0, 74.0, 200.0}) {
            c.rect(left ? x - 6 : x, y - 2, 6, 13);
            c.setVGrad(y - 2, y + 11, pal::steelLight, pal::steel);
            cairo_fill(cr);
        }
    }
    // the recess: a deep bay with amber warning lamps and a hatch
    if (kind != 0) {
        // The dark bay covers the deep end of the ramp: the right 45% for kind 1, the left 45% for
        // kind 3, and the full width for kind 2, which alone gets the central door and its lamps.
        double x0 = kind == 1 ? W * 0.55 : kind == 3 ? 0 : 0;
        double x1 = kind == 1 ? W : kind == 3 ? W * 0.45 : W;
        c.fillRect(x0, H - 70, x1 - x0, 70, {0.05, 0.05, 0.06});
        c.hatch(x0, H - 74, x1 - x0, 8, 14, 5, pal::amber, 0.5);
        if (kind == 2) {
            c.cutRect(W / 2 - 70, 70, 140, 150, 12);
            c.color({0.09, 0.09, 0.11});
            cairo_fill_preserve(cr);
            c.color(pal::steelMid, 0.6);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            for (double x : {W / 2 - 90, W / 2 + 90}) {
                c.glowDot(x, 80, 14, pal::amber, 0.8);
                c.circle(x, 80, 3);
                c.color({1, 0.9, 0.6});
                cairo_fill(cr);
            }
        }
    }
    // top shadow and floor glow
    c.setVGrad(0, 40, pal::night, pal::night, 0.8, 0);
    c.rect(0, 0, W, 40);
    cairo_fill(cr);
}

void machineChunk(Canvas& c, int variant) {
    // silhouettes of machinery in the hall: pistons, gears, tanks, catwalks
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    // Takes one number from the canvas to start a local generator, so the number of parts drawn
    // here does not disturb the canvas's sequence.
    Rng r(c.rng.next());
    RGB body{0.06, 0.06, 0.075}, edge{0.35, 0.33, 0.40};
    auto block = [&](double x, double y, double w, double h) {
        c.rect(x, y, w, h);
        c.color(body);
        cairo_fill(cr);
        c.fillRect(x, y, w, 1.5, edge, 0.6);
    };
    // base plinth
    block(0, H - H * 0.12, W, H * 0.12);
    // Variants 1 to 5 get 4, 5, 3, 4 and 5 machines.
    int parts = 3 + variant % 3;
    for (int i = 0; i < parts; ++i) {
        // Every machine begins a tenth into its slot and is at most nine tenths of a slot wide, so
        // the bodies do not run into the next slot.
        double x = W * (i + 0.1) / parts, w = W / parts * r.range(0.5, 0.9), h = H * r.range(0.35, 0.95);
        int kind = r.irange(0, 2);
        if (kind == 0) {
            block(x, H - h, w, h);
            for (double yy = H - h + 10; yy < H - 10; yy += 16) c.fillRect(x + 4, yy, w - 8, 2, edge, 0.25);
        } else if (kind == 1) {
            double rr = std::min(w, h) * 0.45;
            c.circle(x + w / 2, H - h + rr, rr);
            c.color(body);
            cairo_fill(cr);
            // Ten spokes in the body colour vanish against the disc, and only their ends, 15%
            // beyond its radius, show as gear teeth. The post beneath runs from the hub to the
            // floor.
            for (int k = 0; k < 10; ++k) {
                double a = k * M_PI / 5;
                c.line(x + w / 2, H - h + rr, x + w / 2 + std::cos(a) * rr * 1.15, H - h + rr + std::sin(a) * rr * 1.15,
                       rr * 0.18, body);
            }
            c.circle(x + w / 2, H - h + rr, rr * 0.3);
            c.color(edge, 0.5);
            cairo_fill(cr);
            block(x + w / 2 - 4, H - h + rr, 8, h - rr);
        } else {
            c.roundRect(x, H - h, w, h, w * 0.4);
            c.color(body);
            cairo_fill(cr);
            c.fillRect(x + w * 0.2, H - h + 6, 2, h - 12, edge, 0.4);
        }
        if (r.uni() < 0.7) c.glowDot(x + w / 2, H - h - 2, 6, pal::amber, 0.8);
    }
    // catwalk across
    double cy = H * r.range(0.3, 0.5);
    c.fillRect(0, cy, W, 3, body);
    for (double x = 4; x < W; x += 12) c.fillRect(x, cy - 10, 1.2, 10, body);
    c.fillRect(0, cy - 10, W, 1.2, body);
}

// ---- forest ------------------------------------------------------------------------

void stormCloudBank(Canvas& c, double period, bool lit, Rng r) {
    // Cloud banks hang from the top of the sky: solid above, lumpy below. The
    // solid part fades out into the lumps, so no straight edge runs across the
    // sky where the bank is drawn see-through (the airport's night clouds).
    double H = c.H;
    // r is passed by value, so the caller's generator does not move. Two calls with the same r
    // therefore place the same lobes, and lit changes nothing but colours and opacity; stormClouds
    // relies on this.
    RGB dark{0.12, 0.13, 0.20}, mid{0.20, 0.21, 0.30};
    RGB a = lit ? RGB{0.55, 0.54, 0.80} : dark, b = lit ? RGB{0.85, 0.85, 1.0} : mid;
    const double bandA = lit ? 0.7 : 0.95;
    c.setVGrad(0, H * 0.25, a, a, bandA, bandA);
    c.rect(0, 0, c.W, H * 0.25);
    cairo_fill(c.cr);
    c.setVGrad(H * 0.25, H * 0.55, a, a, bandA, 0);
    c.rect(0, H * 0.25, c.W, H * 0.3);
    cairo_fill(c.cr);
    for (int i = 0; i < 30; ++i) {
        // The upper limit for y depends on the radius, so the large lobes end at or above 95% of
        // the height and are not cut by the image's bottom edge.
        double x = r.range(0, period), rad = r.range(H * 0.18, H * 0.38), y = r.range(H * 0.2, H * 0.95 - rad);
        wrapX(period, x - rad, rad * 2, [&](double xx) { c.glowDot(xx + rad, y, rad, a, lit ? 0.7 : 0.95); });
    }
    for (int i = 0; i < 14; ++i) {
        double x = r.range(0, period), rad = r.range(H * 0.12, H * 0.25), y = r.range(H * 0.15, H * 0.7 - rad * 0.5);
        wrapX(period, x - rad, rad * 2, [&](double xx) { c.glowDot(xx + rad, y, rad, b, lit ? 0.55 : 0.35); });
    }
}

// The seed joins the directory part of c.path with the whole-number height. A cloud and its
// lightning image thus need the same directory and height to match, and layers within one
// directory are told apart by height alone.
void stormClouds(Canvas& c, double period, bool lit) {
    // The plain and the lit cloud of a layer share their lobes (one seed per layer).
    Rng r(hashString(c.path.substr(0, c.path.rfind('/')) + std::to_string(static_cast<int>(c.H))));
    if (!lit) {
        stormCloudBank(c, period, false, r);
        return;
    }
    // A flash shows the lit piece in place of one plain piece while its
    // neighbour stays plain: the light fades out towards both sides, where
    // the lit piece is the plain cloud itself, so no edge shows at the seam.
    cairo_t* cr = c.cr;
    cairo_push_group(cr);
    // The plain bank is captured in a group of its own, then the lit one in another. r has not
    // been advanced in between, so the two line up lobe for lobe.
    stormCloudBank(c, period, false, r);
    cairo_pattern_t* plain = cairo_pop_group(cr);
    cairo_push_group(cr);
    stormCloudBank(c, period, true, r);
    // a bolt out of the cloud, in the middle where the light is full
    Rng bolt(r.next());
    double x = c.W * bolt.range(0.35, 0.65), y = c.H * 0.3;
    cairo_move_to(cr, x, y);
    while (y < c.H * 0.98) {
        // The pull is 12% of the distance to the middle: at x 210 in a piece 600 wide it adds
        // 10.8. y grows by at least 8 per step and is held at 98% of the height, which ends the
        // loop.
        x += bolt.range(-14, 14) + (c.W * 0.5 - x) * 0.12;  // it wanders, kept off the faded sides
        y = std::min(c.H * 0.98, y + bolt.range(8, 18));
        cairo_line_to(cr, x, y);
    }
    c.glowStroke(1.6, {0.85, 0.85, 1.0}, 1, 3);
    cairo_pattern_t* flash = cairo_pop_group(cr);
    // light across the piece: none at the sides, full over the middle, eased
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, c.W, 0);
    cairo_pattern_t* shadow = cairo_pattern_create_linear(0, 0, c.W, 0);
    for (int k = 0; k <= 8; ++k) {
        // Smoothstep from 0 at the sides to 1 at a quarter of the width, mirrored on the right.
        // Halfway up the ramp, at 12.5% of the width, the light is 0.5; between 25 and 75% it
        // stays full.
        double t = k / 8.0, ease = t * t * (3 - 2 * t);
        for (double at : {0.25 * t, 1 - 0.25 * t}) {
            cairo_pattern_add_color_stop_rgba(light, at, 0, 0, 0, ease);
            cairo_pattern_add_color_stop_rgba(shadow, at, 0, 0, 0, 1 - ease);
        }
    }
    // plain x (1 - light) + lit x light, added in premultiplied colour
    cairo_save(cr);
    // The two masks add up to 1 everywhere, so ADD keeps an opaque cloud opaque. Painting one over
    // the other would give just 0.75 opacity where both are at one half. This counts on the canvas
    // being empty beneath.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source(cr, plain);
    cairo_mask(cr, shadow);
    cairo_set_source(cr, flash);
    cairo_mask(cr, light);
    cairo_restore(cr);
    for (cairo_pattern_t* p : {plain, flash, light, shadow}) cairo_pattern_destroy(p);
}

void forestTrees(Canvas& c, int layer, bool lit) {
    // The seed depends on the layer and not on lit, so the dark and lit images hold the same trees
    // as long as they have the same size.
    Rng r(hashString("trees" + std::to_string(layer)));
    double H = c.H;
    // Layers run from 0 at the back to 2 at the front, getting darker and more widely spaced.
    RGB col = layer == 0 ? RGB{0.07, 0.10, 0.14} : layer == 1 ? RGB{0.04, 0.07, 0.08} : RGB{0.015, 0.025, 0.03};
    RGB rim = {0.75, 0.80, 1.0};
    double spacing = layer == 0 ? 9 : layer == 1 ? 14 : 24;
    // the lit trees are the same trees caught by a flash: lighter, with a cold rim
    if (lit) col = mix(col, {0.30, 0.33, 0.52}, 0.55);
    treeLine(c, c.W, H, H * 0.45, H * 0.98, col, rim, lit ? 0.45 : 0.1, r, spacing);
}

// ---- airport -----------------------------------------------------------------------

void hangar(Canvas& c, double x, double baseY, double w, double h, Rng& r) {
    cairo_t* cr = c.cr;
    cairo_move_to(cr, x, baseY);
    cairo_line_to(cr, x, baseY - h * 0.6);
    // The control points lie at the full height h, but a curve stays inside them: the roof peaks
    // at 0.9 h above the ground.
    cairo_curve_to(cr, x + w * 0.2, baseY - h, x + w * 0.8, baseY - h, x + w, baseY - h * 0.6);
    cairo_line_to(cr, x + w, baseY);
    cairo_close_path(cr);
    c.setVGrad(baseY - h, baseY, {0.10, 0.11, 0.16}, {0.05, 0.055, 0.08});
    cairo_fill(cr);
    // lit doorway
    c.fillRect(x + w * 0.25, baseY - h * 0.45, w * 0.5, h * 0.45, {1.0, 0.78, 0.42}, 0.35);
    // Thin dark bars every 6 units break up the glow and make it read as a door with slats.
    for (double xx = x + w * 0.25; xx < x + w * 0.75; xx += 6) c.fillRect(xx, baseY - h * 0.45, 1, h * 0.45, pal::ink, 0.4);
    (void)r;
}

void terminal(Canvas& c, double x, double baseY, double w, double h, Rng& r) {
    // low terminal with a long glass front
    c.fillRect(x, baseY - h, w, h, {0.08, 0.09, 0.13});
    // A bright line marks the roof edge. The windows below fill the band from 30 to 75% of the way
    // down, in panes 5 wide with gaps of 2, and their colours come from r, so the width decides
    // how far r moves on for whatever is drawn next.
    c.fillRect(x, baseY - h, w, 2, {0.45, 0.5, 0.7}, 0.6);
    for (double xx = x + 3; xx < x + w - 5; xx += 7)
        c.fillRect(xx, baseY - h * 0.7, 5, h * 0.45, r.uni() < 0.6 ? RGB{0.55, 0.8, 1.0} : RGB{1.0, 0.8, 0.5},
                   0.25 + 0.3 * r.uni());
}

void lampPost(Canvas& c, double x, double baseY, double h, RGB light) {
    c.fillRect(x - 1, baseY - h, 2, h, {0.08, 0.08, 0.10});
    c.fillRect(x - 8, baseY - h, 16, 2, {0.08, 0.08, 0.10});
    // Both glows are painted before the bulbs are added to the path, as glowDot would otherwise
    // fill the bulbs with the light's colour. The two white bulbs then share one fill.
    c.glowDot(x - 6, baseY - h + 3, 18, light, 0.55);
    c.glowDot(x + 6, baseY - h + 3, 18, light, 0.55);
    c.circle(x - 6, baseY - h + 2.5, 1.6);
    c.circle(x + 6, baseY - h + 2.5, 1.6);
    c.color(pal::white);
    cairo_fill(c.cr);
}

// What a gap in the ground looks down into, from y 200 to 340 (the lowest
// screen bottom): bands of colour from y to y, each running from its first
// colour to its second; above the first band the first band's colour.
struct DepthBand {
    // Edges in the scene's y, not the image's, and the colours at the top and bottom edge. Where
    // to of one band equals from of the next, the join is invisible; different values draw a sharp
    // line.
    double top, bottom;
    RGB from, to;
};
void depths(Canvas& c, std::initializer_list<DepthBand> bands) {
    constexpr double kTop = 200;
    // The first band's colour covers the whole image before the bands go on, so it also shows
    // below the last band or in a gap. The list must hold at least one band, since its first
    // element is read here.
    c.fillRect(0, 0, c.W, c.H, bands.begin()->from);
    // Moves scene y to image y by taking off 200: a band from 238 to 300 is painted from 38 to
    // 100.
    for (const DepthBand& b : bands) c.vgrad(0, b.top - kTop, c.W, b.bottom - b.top, b.from, b.to);
}
RGB rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

}  // namespace

// Stores a painter under the name of the image it makes; nothing is drawn until someone calls the
// stored function with a canvas. The painters read their size from that canvas, and a second entry
// under the same name would replace the first.
void registerBackgrounds(Registry& r) {
    r["sprites/bg/stars.png"] = [](Canvas& c) {
        nightSky(c, {0.02, 0.025, 0.07}, {0.11, 0.07, 0.20});
        // faint band of the galaxy
        for (int i = 0; i < 40; ++i) {
            double t = i / 40.0;
            // Forty very faint, wide glows overlap along a slope from 20% down at the left to
            // about 49% at the right, so they merge into one band. The stars go on top.
            c.glowDot(c.W * t, c.H * (0.2 + 0.3 * t), 40, {0.35, 0.30, 0.6}, 0.05);
        }
        starField(c, c.W, c.H, 420, c.H);
    };

    r["sprites/bg/city/city_bkg.png"] = cityBkg;
    // The haze weakens from 0.6 and 0.55 on the far buildings to 0.45 and 0.4 on the middle ones,
    // and the close building has none, which sets the layers apart by distance.
    r["sprites/bg/city/building_1.png"] = [](Canvas& c) {
        cityBuilding(c, kFar, 3);
        streetHaze(c, 0.6);
    };
    r["sprites/bg/city/building_2.png"] = [](Canvas& c) {
        cityBuilding(c, kFar, 1);
        streetHaze(c, 0.55);
    };
    r["sprites/bg/city/building_4.png"] = [](Canvas& c) {
        cityBuilding(c, kMid, 3);
        streetHaze(c, 0.45);
    };
    r["sprites/bg/city/building_3.png"] = [](Canvas& c) {
        cityBuilding(c, kMid, 1);
        streetHaze(c, 0.4);
    };
    r["sprites/bg/city/green_highrise.png"] = greenHighrise;
    r["sprites/bg/city/building_close.png"] = [](Canvas& c) { cityBuilding(c, kNear, 1); };

    r["sprites/bg/intro/city_begin_game.jpg"] = cityBeginGame;
    r["sprites/bg/intro/city_begin_game_top.jpg"] = [](Canvas& c) {
        // the sky above the start picture, with the crane's rail
        c.vgrad(0, 0, c.W, c.H, {0.01, 0.015, 0.05}, {0.03, 0.04, 0.10});
        starField(c, c.W, c.H, 60, c.H);
        c.fillRect(0, c.H - 14, c.W, 8, pal::steel);
        c.fillRect(0, c.H - 14, c.W, 1.5, pal::steelLight);
        for (double x = 0; x < c.W; x += 24) c.fillRect(x, c.H - 12, 2, 6, pal::ink);
    };
    // The same hall is used with two periods, 480 and 169, and once more at 480 with its end
    // broken open.
    r["sprites/bg/intro/danger_room.jpg"] = [](Canvas& c) { dangerRoom(c, 480, false); };
    r["sprites/bg/intro/city_intro_endtile.jpg"] = [](Canvas& c) { dangerRoom(c, 169, false); };
    r["sprites/bg/intro/city_danger_end.jpg"] = [](Canvas& c) { dangerRoom(c, 480, true); };
    r["sprites/bg/intro/winch_chain.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        // The links end in a grab just above the heroine's head (she hangs
        // with her centre 178 below the image's top); below it the image is
        // empty, so the chain never covers her.
        const double grab = c.H * 146.0 / 225.0;
        // Links are 18 high but 14 apart, so neighbours overlap by 4. At the base height of 225
        // the grab sits at 146 and ten links are drawn. Odd links are narrow, as if seen edge-on.
        for (double y = 0; y < grab - 8; y += 14) {
            bool side = static_cast<int>(y / 14) % 2;
            if (side) c.roundRect(c.W / 2 - 2.5, y - 2, 5, 18, 2.5);
            else c.roundRect(c.W / 2 - 6, y - 2, 12, 18, 5);
            // A dark stroke under a lighter, narrower one leaves a dark border of 1 on either side
            // of the metal. The claws below use the same trick.
            c.color(pal::ink);
            cairo_set_line_width(cr, 4.5);
            cairo_stroke_preserve(cr);
            c.color(pal::steelLight);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        // The grab: a yoke with two claws that close over her shoulders.
        const double cx = c.W / 2, u = c.H / 225.0;
        c.rect(cx - 14 * u, grab - 4 * u, 28 * u, 7 * u);
        c.color(pal::steel);
        cairo_fill_preserve(cr);
        c.color(pal::ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // One claw is described and mirrored by the sign of side. The sizes are multiples of u, so
        // the grab grows with the image height.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * 12 * u, grab + 3 * u);
            cairo_curve_to(cr, cx + side * 18 * u, grab + 10 * u, cx + side * 16 * u, grab + 16 * u,
                           cx + side * 9 * u, grab + 18 * u);
            c.color(pal::ink);
            cairo_set_line_width(cr, 5 * u);
            cairo_stroke_preserve(cr);
            c.color(pal::steelLight);
            cairo_set_line_width(cr, 2.5 * u);
            cairo_stroke(cr);
        }
    };
    r["sprites/bg/intro/winch_head.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        // The winch head uses fixed positions in base units and does not adapt to the canvas size.
        c.cutRect(6, 6, 63, 40, 10);
        c.setVGrad(6, 46, pal::amber, {0.6, 0.4, 0.05});
        cairo_fill_preserve(cr);
        c.color(pal::ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        c.hatch(10, 12, 55, 10, 10, 4, pal::ink, 0.6);
        c.rect(30, 46, 15, 16);
        c.color(pal::steel);
        cairo_fill(cr);
        c.glowDot(37.5, 30, 8, pal::red, 0.9);
    };

    r["sprites/bg/industrial/OuterIndustrial_BKG.jpg"] = [](Canvas& c) {
        // smog-lit sky: sodium orange under dark cloud
        c.vgrad(0, 0, c.W, c.H, {0.05, 0.05, 0.09}, {0.35, 0.18, 0.10});
        Rng r(3);
        // With the base at 45% and a height of 40%, no cloud rises above 5% of the image height.
        // The glow from below is painted over the clouds, so it lights their lower parts too.
        cloudBank(c, c.W, c.H * 0.45, c.H * 0.4, {0.12, 0.10, 0.13}, 0.6, r, 30);
        c.setVGrad(c.H * 0.6, c.H, {0.6, 0.3, 0.1}, {0.8, 0.4, 0.12}, 0, 0.45);
        c.rect(0, c.H * 0.6, c.W, c.H * 0.4);
        cairo_fill(c.cr);
    };
    r["sprites/bg/industrial/OI_treeline.png"] = [](Canvas& c) {
        Rng r(c.rng.next());
        treeLine(c, 613.4, c.H, c.H * 0.35, c.H * 0.95, {0.05, 0.05, 0.06}, {0.8, 0.5, 0.3}, 0.15, r, 11);
    };
    r["sprites/bg/industrial/OI_sec1.png"] = [](Canvas& c) {
        // a tall cooling tower with a blinking crown
        cairo_t* cr = c.cr;
        double W = c.W, H = c.H;
        cairo_move_to(cr, W * 0.1, H);
        // Both sides curve inwards to a waist in the upper half and widen again at the crown,
        // mirrored about the middle.
        cairo_curve_to(cr, W * 0.3, H * 0.55, W * 0.3, H * 0.35, W * 0.2, H * 0.12);
        cairo_line_to(cr, W * 0.8, H * 0.12);
        cairo_curve_to(cr, W * 0.7, H * 0.35, W * 0.7, H * 0.55, W * 0.9, H);
        cairo_close_path(cr);
        c.setHGrad(0, W, {0.10, 0.09, 0.10}, {0.05, 0.045, 0.05});
        cairo_fill(cr);
        c.fillRect(W * 0.2, H * 0.12, W * 0.6, 4, {0.16, 0.14, 0.15});
        // The plume leans back over the crown rather than up, so it fades out
        // before the image's top edge instead of being cut by it.
        for (int k = 0; k < 6; ++k)
            c.glowDot(W * 0.5 - k * 8, H * 0.1 - k * 2, 12 + k * 2, {0.42, 0.36, 0.36}, 0.2 - k * 0.025);
        c.glowDot(W * 0.22, H * 0.12, 5, pal::red, 0.9);
        c.glowDot(W * 0.78, H * 0.12, 5, pal::red, 0.9);
    };
    r["sprites/bg/industrial/OI_sec2.png"] = [](Canvas& c) {
        Rng r(c.rng.next());
        factory(c, 0, c.H, c.W, c.H * 0.5, r, true);
    };
    r["sprites/bg/industrial/OI_sec3.png"] = [](Canvas& c) {
        Rng r(c.rng.next());
        // The hall is drawn after the refinery and covers it where they overlap, from 50 to 55% of
        // the width. In the next image the order is reversed and the refinery stands in front.
        refinery(c, 0, c.H, c.W * 0.55, c.H * 0.9, r);
        factory(c, c.W * 0.5, c.H, c.W * 0.5, c.H * 0.45, r, true);
    };
    r["sprites/bg/industrial/OI_sec4.png"] = [](Canvas& c) {
        Rng r(c.rng.next());
        factory(c, 0, c.H, c.W * 0.6, c.H * 0.55, r, true);
        refinery(c, c.W * 0.55, c.H, c.W * 0.45, c.H * 0.95, r);
    };
    r["sprites/bg/industrial/OI_fence.png"] = [](Canvas& c) {
        // chain-link fence with posts every 115, periodic in its width
        cairo_t* cr = c.cr;
        double W = c.W, H = c.H;
        c.color({0.25, 0.25, 0.28}, 0.55);
        cairo_set_line_width(cr, 0.7);
        const double mesh = W / std::round(W / 6);  // a whole number of meshes per piece
        // Each step adds a falling and a rising wire at 45 degrees. Starting one image height to
        // the left brings in the wires that enter through the left edge further down.
        for (double x = -H; x < W + H; x += mesh) {
            cairo_move_to(cr, x, 8);
            cairo_line_to(cr, x + H - 8, H);
            cairo_move_to(cr, x + H - 8, 8);
            cairo_line_to(cr, x, H);
        }
        cairo_stroke(cr);
        // Posts stand at the start of each third; the one at the right end is supplied by the next
        // piece.
        for (double x = 0; x < W; x += W / 3) c.fillRect(x, 2, 3, H - 2, {0.12, 0.12, 0.14});
        c.fillRect(0, 6, W, 2, {0.3, 0.3, 0.33});
        for (double x = 0; x < W; x += 5) c.line(x, 4, x + 3, 1, 0.8, {0.35, 0.35, 0.38});
    };

    r["sprites/bg/innerIndustrial/II_mainwall.jpg"] = [](Canvas& c) { innerWall(c, 0); };
    r["sprites/bg/innerIndustrial/II_leftindentwall.jpg"] = [](Canvas& c) { innerWall(c, 1); };
    r["sprites/bg/innerIndustrial/II_centerindentwall.jpg"] = [](Canvas& c) { innerWall(c, 2); };
    r["sprites/bg/innerIndustrial/II_rightindentwall.jpg"] = [](Canvas& c) { innerWall(c, 3); };
    // The loop variable is captured by value, because the painter runs long after the loop has
    // ended.
    for (int i = 1; i <= 5; ++i)
        r["sprites/bg/innerIndustrial/II_industrial_chunk" + std::to_string(i) + ".png"] = [i](Canvas& c) {
            machineChunk(c, i);
        };

    r["sprites/bg/innerIndustrial/II_depths.png"] = [](Canvas& c) {
        // Below the walkway the hall goes on down to the floor the machines
        // stand on (y 300): the lower wall in the walkway's shadow, the
        // floor's lit lip, the floor fading into the deep.
        depths(c, {{238, 300, rgb255(30, 30, 38), rgb255(21, 21, 28)},
                   {300, 301.5, rgb255(52, 50, 62), rgb255(52, 50, 62)},
                   {301.5, 340, rgb255(22, 22, 28), rgb255(15, 15, 20)}});
    };

    // Neighbouring bands here share their colour at the join, so the mist deepens without a
    // visible step, unlike the floor lip of the industrial hall, whose bands differ on purpose to
    // draw an edge.
    r["sprites/bg/forest/forest_depths.png"] = [](Canvas& c) {
        // Below the sky (which ends at y 205.6) a cold mist that the mid and
        // front trees stand dark against, deepening below them.
        depths(c, {{205, 219, rgb255(32, 35, 54), rgb255(12, 18, 22)},
                   {219, 250, rgb255(12, 18, 22), rgb255(20, 25, 34)},
                   {250, 340, rgb255(20, 25, 34), rgb255(12, 16, 22)}});
    };
    r["sprites/bg/forest/full_sky.jpg"] = [](Canvas& c) {
        c.vgrad(0, 0, c.W, c.H, {0.03, 0.04, 0.08}, {0.14, 0.15, 0.25});
        Rng r(8);
        cloudBank(c, 612.2, c.H * 0.7, c.H * 0.5, {0.10, 0.11, 0.18}, 0.5, r, 18);
    };
    r["sprites/bg/forest/cloud_3.png"] = [](Canvas& c) { stormClouds(c, 614.4, false); };
    r["sprites/bg/forest/lightning_3.png"] = [](Canvas& c) { stormClouds(c, 614.4, true); };
    r["sprites/bg/forest/cloud_2.png"] = [](Canvas& c) { stormClouds(c, 614.4, false); };
    r["sprites/bg/forest/lightning_2.png"] = [](Canvas& c) { stormClouds(c, 614.4, true); };
    r["sprites/bg/forest/top_cloud.png"] = [](Canvas& c) {
        // the heavy ceiling of cloud hanging from the top
        cairo_save(c.cr);
        // cloudBank builds upwards from its base line, so the image is flipped: y becomes H - y,
        // the base line H lands on the top edge and the lobes hang down to 95% of the height.
        cairo_translate(c.cr, 0, c.H);
        cairo_scale(c.cr, 1, -1);
        Rng r(11);
        cloudBank(c, 614.4, c.H, c.H * 0.95, {0.07, 0.075, 0.12}, 1.0, r, 30);
        cairo_restore(c.cr);
        // Painted after the flip is undone. It closes any holes between the random lobes in the
        // top quarter, using the same colour so that it merges with them.
        c.fillRect(0, 0, c.W, c.H * 0.25, {0.07, 0.075, 0.12});
    };
    r["sprites/bg/forest/trees_back_dark.png"] = [](Canvas& c) { forestTrees(c, 0, false); };
    r["sprites/bg/forest/trees_back_lit.png"] = [](Canvas& c) { forestTrees(c, 0, true); };
    r["sprites/bg/forest/trees_mid_dark.png"] = [](Canvas& c) { forestTrees(c, 1, false); };
    r["sprites/bg/forest/trees_mid_lit.png"] = [](Canvas& c) { forestTrees(c, 1, true); };
    r["sprites/bg/forest/trees_front.png"] = [](Canvas& c) { forestTrees(c, 2, false); };

    r["sprites/bg/airport/airport_city_tile.png"] = [](Canvas& c) {
        Rng r(c.rng.next());
        double x = 0;
        while (x < c.W) {
            double w = r.range(10, 30);
            wrapX(c.W, x, w, [&](double xx) {
                // As in the city skyline, the seed comes from the unwrapped x. The height is drawn
                // from l as well, so both copies of a building that crosses the edge agree in
                // height, roof and windows.
                Rng l(static_cast<uint64_t>(x * 100));
                building(c, xx, c.H, w, l.range(15, c.H * 0.95), kFar, l);
            });
            x += w + r.range(0, 5);
        }
    };
    r["sprites/bg/airport/airport_bkglamps.png"] = [](Canvas& c) {
        // Sixteen lamps per 614.4, which is 38.4 apart, so the row continues evenly into the next
        // repeat.
        for (double x = 12; x < c.W; x += 614.4 / 16) lampPost(c, x, c.H, c.H * 0.8, {1.0, 0.7, 0.3});
    };
    r["sprites/bg/airport/airport_grassroad2_tile.jpg"] = [](Canvas& c) {
        c.fillRect(0, 0, c.W, c.H, {0.05, 0.07, 0.05});
        // Forty lights per 613.4, about 15.3 apart. The road below uses 24 dashes over the same
        // length, 12 long and about 25.6 apart.
        for (double x = 0; x < c.W; x += 613.4 / 40) c.glowDot(x, c.H / 2, 2.5, {0.3, 0.6, 1.0}, 0.9);
    };
    r["sprites/bg/airport/airport_grassroad_tile.jpg"] = [](Canvas& c) {
        c.vgrad(0, 0, c.W, c.H, {0.10, 0.10, 0.12}, {0.05, 0.05, 0.06});
        for (double x = 0; x < c.W; x += 613.4 / 24) c.fillRect(x, c.H / 2 - 0.6, 12, 1.2, pal::white, 0.5);
    };
    r["sprites/bg/airport/airport_building1.png"] = [](Canvas& c) {
        Rng r(c.rng.next());
        // The long terminal is painted first, and the two towers then stand in front of it. All
        // three share r, so changing one alters the ones after it.
        terminal(c, 0, c.H, c.W, c.H * 0.55, r);
        building(c, c.W * 0.1, c.H, c.W * 0.15, c.H, kMid, r);
        building(c, c.W * 0.7, c.H, c.W * 0.12, c.H * 0.8, kMid, r);
    };
    r["sprites/bg/airport/airport_building2.png"] = [](Canvas& c) {
        Rng r(c.rng.next());
        hangar(c, 0, c.H, c.W * 0.55, c.H, r);
        terminal(c, c.W * 0.5, c.H, c.W * 0.5, c.H * 0.5, r);
    };
    r["sprites/bg/airport/airport_building3.png"] = [](Canvas& c) {
        Rng r(c.rng.next());
        terminal(c, 0, c.H, c.W * 0.6, c.H * 0.6, r);
        hangar(c, c.W * 0.5, c.H, c.W * 0.5, c.H, r);
    };
    r["sprites/bg/airport/airport_building4.png"] = [](Canvas& c) {
        // the terminal's main block with its tall glass hall
        Rng r(c.rng.next());
        building(c, c.W * 0.05, c.H, c.W * 0.4, c.H * 0.95, kMid, r);
        // Here the order matters: the terminal hides the foot of the first block, while the second
        // block stands in front of the terminal.
        terminal(c, 0, c.H, c.W, c.H * 0.4, r);
        building(c, c.W * 0.55, c.H, c.W * 0.3, c.H * 0.7, kMid, r);
    };
    r["sprites/bg/airport/airport_building5.png"] = [](Canvas& c) {
        Rng r(c.rng.next());
        hangar(c, 0, c.H, c.W * 0.5, c.H, r);
        hangar(c, c.W * 0.5, c.H, c.W * 0.5, c.H * 0.85, r);
    };
    r["sprites/bg/airport/airport_tower.png"] = [](Canvas& c) {
        // the control tower: a stem and a glass cab with a beacon
        cairo_t* cr = c.cr;
        double W = c.W, H = c.H;
        // The stem reaches up to 30% of the height and the cab, painted next, down to 32%, so the
        // overlap hides the stem's top edge.
        c.fillRect(W * 0.38, H * 0.3, W * 0.24, H * 0.7, {0.08, 0.09, 0.13});
        cairo_move_to(cr, W * 0.08, H * 0.16);
        cairo_line_to(cr, W * 0.92, H * 0.16);
        cairo_line_to(cr, W * 0.8, H * 0.32);
        cairo_line_to(cr, W * 0.2, H * 0.32);
        cairo_close_path(cr);
        c.color({0.10, 0.11, 0.16});
        cairo_fill(cr);
        c.fillRect(W * 0.14, H * 0.18, W * 0.72, H * 0.09, {0.5, 0.85, 1.0}, 0.55);
        c.fillRect(W * 0.2, H * 0.1, W * 0.6, H * 0.06, {0.08, 0.09, 0.12});
        c.line(W / 2, H * 0.1, W / 2, H * 0.02, 1.2, {0.1, 0.1, 0.12});
        c.glowDot(W / 2, H * 0.02 + 2, 8, pal::red, 0.95);
    };
    r["sprites/bg/airport/airport_bigstreetlamp.png"] = [](Canvas& c) {
        lampPost(c, c.W * 0.25, c.H, c.H * 0.95, {1.0, 0.72, 0.32});
        lampPost(c, c.W * 0.75, c.H, c.H * 0.95, {1.0, 0.72, 0.32});
    };
    r["sprites/bg/airport/airport_bottom_tile.jpg"] = [](Canvas& c) {
        // tarmac under sodium light: markings, periodic in 613.4
        c.vgrad(0, 0, c.W, c.H, {0.16, 0.13, 0.11}, {0.04, 0.04, 0.05});
        double period = 613.4;
        // Eight marks per period, 76.7 apart and 40 long, so a whole number fits and the tile
        // joins cleanly.
        for (double x = 0; x < c.W; x += period / 8) c.fillRect(x, 20, 40, 3, {1.0, 0.85, 0.3}, 0.6);
        c.fillRect(0, 4, c.W, 1.5, pal::white, 0.35);
        Rng r(4);
        for (int i = 0; i < 300; ++i) c.fillRect(r.range(0, c.W), r.range(0, c.H), 1, 1, pal::white, 0.05);
    };
    r["sprites/bg/airport/airport_runwaylights.png"] = [](Canvas& c) {
        // Warm lamps stand every 32 units, and smaller blue ones sit halfway between them and 20
        // higher.
        for (double x = 8; x < c.W; x += 32) {
            c.glowDot(x, c.H - 10, 10, {1.0, 0.9, 0.6}, 0.7);
            c.glowDot(x + 16, c.H - 30, 6, {0.4, 0.7, 1.0}, 0.7);
            c.fillRect(x - 1, c.H - 10, 2, 10, {0.1, 0.1, 0.12});
        }
        c.fillRect(0, c.H - 3, c.W, 3, {0.08, 0.08, 0.09});
    };
    r["sprites/bg/airport/airport_cannister.png"] = [](Canvas& c) {
        // a fuel tank on legs
        cairo_t* cr = c.cr;
        double W = c.W, H = c.H;
        // The radius is half the tank's height, which rounds its ends into half circles unless the
        // tank is narrower than it is high.
        c.roundRect(W * 0.05, H * 0.15, W * 0.9, H * 0.6, H * 0.3);
        c.setVGrad(H * 0.15, H * 0.75, {0.55, 0.55, 0.6}, {0.18, 0.18, 0.22});
        cairo_fill(cr);
        c.fillRect(W * 0.1, H * 0.4, W * 0.8, 4, pal::red, 0.8);
        // The legs start at 70% of the height, a little above the tank's bottom at 75%, so no gap
        // opens under its rounded ends.
        for (double x : {W * 0.2, W * 0.5, W * 0.8}) c.fillRect(x - 2, H * 0.7, 4, H * 0.3, {0.12, 0.12, 0.14});
    };

    r["sprites/bg/space/purple_planet.png"] = [](Canvas& c) {
        c.circle(40, 40, 38);
        // The gradient's inner circle is shifted up and left of the planet's centre, which places
        // the light there and the dark rim at the lower right. Setting a source leaves the path
        // untouched, so the disc can be added first.
        cairo_pattern_t* p = cairo_pattern_create_radial(28, 26, 2, 40, 40, 40);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.6, 1.0);
        cairo_pattern_add_color_stop_rgb(p, 0.7, 0.45, 0.2, 0.65);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.04, 0.2);
        cairo_set_source(c.cr, p);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
    };
    r["sprites/bg/space/green_planet.png"] = [](Canvas& c) {
        // The halo is painted before the disc's path exists, as glowDot's own fill would use it
        // up. It reaches 16 beyond the planet's edge.
        c.glowDot(156, 156, 156, {0.4, 1.0, 0.6}, 0.3);
        c.circle(156, 156, 140);
        cairo_pattern_t* p = cairo_pattern_create_radial(110, 100, 10, 156, 156, 145);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.7, 1.0, 0.7);
        cairo_pattern_add_color_stop_rgb(p, 0.6, 0.2, 0.6, 0.35);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.12, 0.08);
        cairo_set_source(c.cr, p);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
        for (int i = 0; i < 5; ++i) {
            cairo_save(c.cr);
            c.circle(156, 156, 140);
            // The clip bends the straight bands to the planet's round edge. Bands start at 90,
            // 122, 154, 186 and 218, and the clip is set and dropped again for each.
            cairo_clip(c.cr);
            c.fillRect(0, 90 + i * 32, 312, 6, {0.9, 1.0, 0.8}, 0.08);
            cairo_restore(c.cr);
        }
    };
}

}  // namespace art
