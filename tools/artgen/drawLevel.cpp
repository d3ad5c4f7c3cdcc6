// Terrain, movers, hazards, pickups and particles: the objects of a level.
#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace art {

namespace {

// ---- terrain ------------------------------------------------------------------

// One 64-wide column of the riveted steel the terrain is made of. Every
// terrain tile is built from identical columns, so a wide tile looks the same
// shifted by a small tile's width.
void steelColumn(Canvas& c, double x0, double y0, double h, bool lipTop, bool lipBottom) {
    // Everything is placed relative to x0 and y0 and repeats with no regard to which column this
    // is. Details that depended on the column would break the match between tiles of different
    // widths.
    cairo_t* cr = c.cr;
    const double w = 64;
    c.setVGrad(y0, y0 + h, {0.23, 0.27, 0.34}, {0.05, 0.06, 0.09});
    c.rect(x0, y0, w, h);
    cairo_fill(cr);
    // brushed diagonal grain
    c.hatch(x0, y0, w, h, 5, 0.5, pal::white, 0.025);
    // panel seams: a vertical one at the column's edge, horizontal ones every 64
    for (double y = y0 + 40; y < y0 + h; y += 64) {
        // A dark line with a pale one right under it reads as a groove. For y0 = 0 the seams fall
        // at 40, 104, 168 and so on, and the vents and rivets use the same step of 64 so they keep
        // their place in each panel.
        c.fillRect(x0, y, w, 1.2, pal::ink, 0.8);
        c.fillRect(x0, y + 1.2, w, 0.8, pal::steelLight, 0.18);
    }
    // Only the left edge gets a seam; the column or tile that follows supplies the one on the
    // right. Drawing both would double the line at each joint.
    c.fillRect(x0, y0, 1.2, h, pal::ink, 0.8);
    c.fillRect(x0 + 1.2, y0, 0.8, h, pal::steelLight, 0.14);
    // a recessed vent in each panel
    for (double y = y0 + 52; y + 20 < y0 + h; y += 64) {
        // A vent begins 12 below its seam and is 16 high. The loop asks for 20 units of room, so
        // one that would touch the bottom is left out whole: a column 64 high gets none, since 52
        // + 20 is past its end.
        c.roundRect(x0 + 14, y, 36, 16, 2);
        c.color(pal::ink, 0.55);
        cairo_fill(cr);
        // The slats start at 2.5, 6, 9.5 and 13 inside the vent. The last ends at 14.2, inside the
        // vent's height of 16.
        for (int i = 0; i < 4; ++i) c.fillRect(x0 + 17, y + 2.5 + i * 3.5, 30, 1.2, pal::steelMid, 0.35);
    }
    // rivets
    for (double y = y0 + 46; y < y0 + h; y += 64)
        for (double x : {x0 + 6, x0 + 58}) {
            // The dark dot, smaller and shifted 0.4 down and right, leaves a pale crescent at the
            // upper left, so the rivet looks lit from there.
            c.circle(x, y, 1.6);
            c.color(pal::steelLight, 0.55);
            cairo_fill(cr);
            c.circle(x + 0.4, y + 0.4, 1.0);
            c.color(pal::ink, 0.6);
            cairo_fill(cr);
        }
    // Draws one 9-high lip starting at y. For a bottom lip the gradient is reversed, the rim light
    // moves to y + 7.8 and the ink line goes above instead of below, so the two lips mirror each
    // other and the light stays on the outer edge.
    auto lip = [&](double y, bool top) {
        // the walking surface: a lit lip with a cool rim light along its edge
        c.setVGrad(y, y + 9, top ? RGB{0.50, 0.58, 0.68} : RGB{0.20, 0.24, 0.30},
                   top ? RGB{0.20, 0.24, 0.30} : RGB{0.50, 0.58, 0.68});
        c.rect(x0, y, w, 9);
        cairo_fill(cr);
        c.fillRect(x0, top ? y : y + 7.8, w, 1.2, {0.80, 0.95, 1.0}, 0.85);
        c.fillRect(x0, top ? y + 9 : y - 1.5, w, 1.5, pal::ink, 0.9);
        // The notches start at 8, 24, 40 and 56 from the column's edge. A step of 16 divides 64
        // evenly, so the rhythm runs on unbroken into the next column.
        for (double x = x0 + 8; x < x0 + w; x += 16) c.fillRect(x, y + 3, 8, 3, pal::ink, 0.35);
    };
    // The lips go on last because they must cover the grain, the edge seam and any rivet beneath
    // them. The bottom one starts 9 above the end so that it finishes exactly on it.
    if (lipTop) lip(y0, true);
    if (lipBottom) lip(y0 + h - 9, false);
}

void terrain(Canvas& c, bool lipTop, bool lipBottom, bool fadeDown) {
    // Rounds to whole columns: a width of 128 gives 2. A width that is no multiple of 64 is either
    // left bare at the right or gets a column cut by the image edge, and one under 32 gives no
    // column at all.
    int cols = static_cast<int>(std::round(c.W / 64));
    for (int i = 0; i < cols; ++i) steelColumn(c, i * 64, 0, c.H, lipTop, lipBottom);
    if (fadeDown) {
        // The same colour at both ends with alpha rising from 0 to 0.85 darkens the lower 55
        // percent without a visible start line. It has to follow the columns, as it tints what is
        // already painted.
        c.setVGrad(c.H * 0.45, c.H, pal::night, pal::night, 0, 0.85);
        c.rect(0, c.H * 0.45, c.W, c.H * 0.55);
        cairo_fill(c.cr);
    }
}

void floatSection(Canvas& c) {
    int cols = static_cast<int>(std::round(c.W / 64));
    for (int i = 0; i < cols; ++i) {
        steelColumn(c, i * 64, 0, c.H, true, true);
        // running lights under the slab
        c.glowDot(i * 64 + 32, c.H - 4, 5, {1.0, 0.8, 0.4}, 0.6);
        c.circle(i * 64 + 32, c.H - 4, 1.2);
        c.color({1, 0.95, 0.8});
        cairo_fill(c.cr);
    }
}

// ---- the coloured strip of conveyors and spring boxes -------------------------------

void polarBand(Canvas& c, double x, double w, bool red, double marksFrom) {
    // The heights are fixed, with the rail from y 5 to 27 and the channel from 10 to 22. Pieces
    // that share these numbers line up when laid side by side.
    RGB col = polar(red);
    cairo_t* cr = c.cr;
    // rail
    c.setVGrad(5, 27, pal::steelMid, pal::steel);
    c.rect(x, 5, w, 22);
    cairo_fill(cr);
    c.fillRect(x, 5, w, 1.2, pal::steelLight, 0.8);
    c.fillRect(x, 25.8, w, 1.2, pal::ink, 0.9);
    // glowing channel
    c.setVGrad(10, 22, polarLight(red), polarDeep(red));
    c.rect(x, 10, w, 12);
    cairo_fill(cr);
    c.fillRect(x, 14.5, w, 3, col, 0.9);
    c.fillRect(x, 15.4, w, 1.2, pal::white, 0.7);
    // marksFrom is an x in the image, not an offset from x. Starting at 8 with a step of 16 keeps
    // the marks even across tiles whose width is a multiple of 16. A start beyond the strip draws
    // none: x = 8, w = 8 and marksFrom = 100 fail the test 100 < 15 at once.
    for (double mx = marksFrom; mx < x + w - 1; mx += 16) c.polarMark(red, mx, 16, 8, pal::white, 0.85);
}

void bandCap(Canvas& c, double x, bool red, bool leftEnd) {
    // a 16-wide end block closing the coloured channel
    RGB col = polar(red);
    cairo_t* cr = c.cr;
    cairo_save(cr);
    // The right end is the left one mirrored. With x = 48 the origin moves to 64 and x counts
    // leftwards, so local 1 to 16 lands on 63 down to 48. x must then be 0, because the
    // translation already holds the position.
    if (!leftEnd) {
        cairo_translate(cr, x + 16, 0);
        cairo_scale(cr, -1, 1);
        x = 0;
    }
    c.cutRect(x + 1, 2, 15, 28, 5);
    c.setVGrad(2, 30, pal::steelLight, pal::steel);
    cairo_fill(cr);
    // cairo_fill used up the path, so the same shape is built again for the outline.
    c.cutRect(x + 1, 2, 15, 28, 5);
    c.color(pal::ink);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    c.rect(x + 5, 9, 3, 14);
    c.color(col);
    cairo_fill(cr);
    // The glow is centred on the slot, which covers 5 to 8 from the block's edge. It comes after
    // the block so that it spills over the steel.
    c.glowDot(x + 6.5, 16, 7, col, 0.8);
    cairo_restore(cr);
}

// ---- conveyor and spring-box arrows ------------------------------------------

// Row k of the belt sheet: blue off, blue on, red off, red on.
void beltRow(Canvas& c, double width, bool red, bool on, double period) {
    // period is the length after which the pattern repeats. Treads come every eighth of it and
    // arrows every half, so a width that is a multiple of half the period joins without a jump.
    RGB col = polar(red);
    cairo_t* cr = c.cr;
    c.setVGrad(0, 32, pal::steelMid, pal::ink);
    c.rect(0, 0, width, 32);
    cairo_fill(cr);
    c.fillRect(0, 3, width, 26, pal::night, 0.85);
    // treads
    for (double x = 0; x < width; x += period / 8) c.fillRect(x, 3, 2, 26, pal::steel, 0.6);
    // chevrons (red) or chains of rings (blue) pointing along the belt: to
    // the left, the way a conveyor runs unless the game mirrors it
    for (double x = period * 0.25; x < width; x += period / 2) {
        // An unlit belt keeps its arrows, faint at 0.35 and in the base colour. A lit one uses the
        // lighter shade at full strength with a glow behind, so its direction can be read in both
        // states.
        double a = on ? 1.0 : 0.35;
        if (on) c.glowDot(x, 16, 18, col, 0.5);
        if (red) {
            // The outline runs from x - 13 at the tip to x + 10 at the tails. With a period of 128
            // the first two arrows are centred on x = 32 and 96.
            cairo_move_to(cr, x + 10, 5);
            cairo_line_to(cr, x - 6, 16);
            cairo_line_to(cr, x + 10, 27);
            cairo_line_to(cr, x + 3, 27);
            cairo_line_to(cr, x - 13, 16);
            cairo_line_to(cr, x + 3, 5);
            cairo_close_path(cr);
            c.color(on ? polarLight(red) : col, a);
            cairo_fill(cr);
        } else {
            for (int k = 0; k < 5; ++k) {
                // std::abs(k - 2) bends the column of five into an arrowhead. The centres lie at x
                // + 12, 7, 2, 7 and 12 while y goes 6, 11, 16, 21, 26, so the middle one leads to
                // the left.
                double px = x + 2 + std::abs(k - 2) * 5, py = 6 + k * 5;
                c.circle(px, py, 2.6);
            }
            c.color(on ? polarLight(red) : col, a);
            cairo_fill(cr);
        }
    }
    c.fillRect(0, 0, width, 2, pal::steelLight, 0.9);
    c.fillRect(0, 30, width, 2, pal::ink);
}

void upArrows(Canvas& c, bool red, bool on) {
    RGB col = polar(red);
    cairo_t* cr = c.cr;
    c.fillRect(0, 0, c.W, c.H, pal::night, 0.6);
    for (double x = 16; x < c.W; x += 32) {
        // One arrow per 32-wide cell, starting half a cell in, so images whose width is a multiple
        // of 32 tile evenly. The glow goes down first and stays behind the arrow.
        if (on) c.glowDot(x, 16, 16, col, 0.55);
        cairo_move_to(cr, x, 4);
        cairo_line_to(cr, x + 11, 17);
        cairo_line_to(cr, x + 5, 17);
        cairo_line_to(cr, x + 5, 28);
        cairo_line_to(cr, x - 5, 28);
        cairo_line_to(cr, x - 5, 17);
        cairo_line_to(cr, x - 11, 17);
        cairo_close_path(cr);
        c.color(on ? polarLight(red) : col, on ? 1 : 0.4);
        // The path is kept for the dark outline, which separates the arrow from its own glow.
        cairo_fill_preserve(cr);
        c.color(pal::ink, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (!red) {
            // Blue arrows get a dark dot in the shaft, so the two colours differ in shape as well
            // as in hue.
            c.circle(x, 22.5, 2.2);
            c.color(pal::ink, 0.7);
            cairo_fill(cr);
        }
    }
}

// ---- hazards -------------------------------------------------------------------

void beamProfileX(Canvas& c, bool red, double x, double w, double alpha) {
    // a beam running along y: white-hot core, coloured sheath, soft edge
    RGB col = polar(red);
    // The gradient runs across the beam and the fill covers the whole height, so each row of
    // pixels is alike and the image can be stretched or repeated along y. The stops mirror each
    // other about 0.5. alpha scales the sheath and the core, while the edges stay at zero.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.0, col.r, col.g, col.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.22, col.r, col.g, col.b, 0.55 * alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.42, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.58, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.78, col.r, col.g, col.b, 0.55 * alpha);
    cairo_pattern_add_color_stop_rgba(p, 1.0, col.r, col.g, col.b, 0);
    cairo_set_source(c.cr, p);
    c.rect(x, 0, w, c.H);
    cairo_fill(c.cr);
    cairo_pattern_destroy(p);
}

void bomb(Canvas& c, bool red, double cx, double cy, double r) {
    RGB col = polar(red);
    cairo_t* cr = c.cr;
    c.glowDot(cx, cy, r * 1.0, col, 0.5);
    if (red) {
        // spiked: eight triangles around the core
        cairo_move_to(cr, cx + r * 0.95, cy);
        for (int i = 1; i <= 16; ++i) {
            // Sixteen steps of 22.5 degrees alternate between 0.95 r on even steps and 0.55 r on
            // odd ones, which makes eight spikes. Step 16 is a full turn and comes back to the
            // starting point.
            double a = i * M_PI / 8;
            double rr = (i % 2) ? r * 0.55 : r * 0.95;
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
    } else {
        c.circle(cx, cy, r * 0.8);
    }
    // The outline is stroked before the fill, so the fill paints over its inner half. Of a width
    // of 0.16 r only 0.08 r shows, about 0.6 units at r = 7.6, and the body keeps its full size.
    // The preserving stroke is what leaves a path for the fill further down.
    c.color(pal::ink);
    cairo_set_line_width(cr, r * 0.16);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.25, cy - r * 0.25, 0, cx, cy, r);
    RGB l = polarLight(red), d = polarDeep(red);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, col.r, col.g, col.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Only the blue bomb gets a ring round its centre; the red one is already told apart by its
    // spikes.
    if (!red) {
        cairo_set_line_width(cr, r * 0.12);
        c.color(pal::white, 0.85);
        cairo_arc(cr, cx, cy, r * 0.48, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    c.circle(cx, cy, r * 0.2);
    c.color(pal::white);
    cairo_fill(cr);
}

// A laser rim: arcs of light with a dark housing. `redFrom`/`redTo`: the
// angles of the red part (radians, 0 = +x, clockwise on screen).
void wheelRim(Canvas& c, double cx, double cy, double R, bool twoColour, bool red) {
    // All widths are fractions of R, so a rim keeps its proportions at any size. When twoColour is
    // set, the red argument is not read.
    cairo_t* cr = c.cr;
    auto arc = [&](double a0, double a1, bool rd) {
        RGB col = polar(rd);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, R, a0, a1);
        c.glowStroke(R * 0.06, col, 1, R * 0.035);
    };
    // housing ring
    cairo_new_path(cr);
    // The dark ring is 0.16 R wide and lies under the light. The arcs drawn later are much
    // thinner, which leaves a dark border on both sides of them.
    cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
    c.color(pal::ink, 0.9);
    cairo_set_line_width(cr, R * 0.16);
    cairo_stroke(cr);
    if (twoColour) {
        // red on the left half, blue on the right, at rotation 0; gaps at top and bottom
        arc(M_PI / 2 + 0.25, 1.5 * M_PI - 0.25, true);
        // Cairo's y axis points down, so the angle grows clockwise, and going from -90 to +90
        // degrees passes through the right side. Trimming 0.25 radians from each end leaves a gap
        // of half a radian at top and bottom, 20 units long at R = 40.
        arc(-M_PI / 2 + 0.25, M_PI / 2 - 0.25, false);
        // nodes at the gaps
        for (double a : {M_PI / 2, -M_PI / 2}) {
            double x = cx + R * std::cos(a), y = cy + R * std::sin(a);
            c.circle(x, y, R * 0.1);
            c.color(pal::steelMid);
            cairo_fill_preserve(cr);
            c.color(pal::ink);
            cairo_set_line_width(cr, R * 0.02);
            cairo_stroke(cr);
        }
    } else {
        arc(0, 2 * M_PI, red);
        for (int i = 0; i < 6; ++i) {
            // Six marks 60 degrees apart, placed at 0.78 R. The housing's inner edge is at 0.92 R,
            // so their centres lie inside the ring.
            double a = i * M_PI / 3;
            c.polarMark(red, cx + R * 0.78 * std::cos(a), cy + R * 0.78 * std::sin(a), R * 0.16, polarLight(red), 0.9);
        }
    }
}

void doubleWheel(Canvas& c, double cx, double cy, double R) {
    // kills in either colour: the rim alternates red and blue segments
    cairo_t* cr = c.cr;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
    c.color(pal::ink, 0.9);
    cairo_set_line_width(cr, R * 0.16);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // Each segment is an eighth of a turn less 0.06 radians at both ends, which leaves dark
        // gaps between colours. The number of segments must stay even: segment 7 is blue and meets
        // segment 0, which is red.
        double a0 = i * M_PI / 4 + 0.06, a1 = (i + 1) * M_PI / 4 - 0.06;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, R, a0, a1);
        c.glowStroke(R * 0.07, polar(i % 2 == 0), 1, R * 0.035);
    }
    // hub and spokes
    for (int i = 0; i < 4; ++i) {
        // The spokes stand at 45, 135, 225 and 315 degrees, each under a gap between two segments.
        // They stop at 0.85 R, short of the housing's inner edge at 0.92 R, and the hub painted
        // next hides where they cross.
        double a = i * M_PI / 2 + M_PI / 4;
        c.line(cx, cy, cx + R * 0.85 * std::cos(a), cy + R * 0.85 * std::sin(a), R * 0.05, pal::steelMid, 0.8);
    }
    c.circle(cx, cy, R * 0.18);
    c.color(pal::steel);
    cairo_fill_preserve(cr);
    c.color(pal::ink);
    cairo_set_line_width(cr, R * 0.03);
    cairo_stroke(cr);
    c.polarMark(true, cx - R * 0.05, cy, R * 0.12, pal::redLight);
    c.polarMark(false, cx + R * 0.06, cy, R * 0.12, pal::blueLight);
}

// ---- pickups ---------------------------------------------------------------------

void coinFace(Canvas& c, double cx, double cy, double r, double squash) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // squash narrows the coin to show it turning. The absolute value keeps the letter from being
    // mirrored when a cosine goes negative, and the floor of 0.08 leaves a thin edge visible. A
    // scale of exactly 0 would also put the cairo context into an error state that stops all later
    // drawing.
    cairo_scale(cr, std::max(0.08, std::abs(squash)), 1);
    c.circle(0, 0, r);
    c.color({0.55, 0.36, 0.02});
    cairo_fill(cr);
    c.circle(0, 0, r * 0.86);
    // Built after the scale, so the highlight is squeezed together with the coin.
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.3, -r * 0.3, 0, 0, 0, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.97, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 1, 0.78, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.5, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // a "k" bolt on the face
    c.color({0.6, 0.38, 0.02}, 0.9);
    // The pen is squeezed by the scale as well, so upright strokes grow thinner as the coin turns,
    // as they would on a real face.
    cairo_set_line_width(cr, r * 0.16);
    cairo_move_to(cr, -r * 0.25, -r * 0.45);
    cairo_line_to(cr, -r * 0.25, r * 0.45);
    cairo_move_to(cr, r * 0.3, -r * 0.45);
    cairo_line_to(cr, -r * 0.2, r * 0.02);
    cairo_line_to(cr, r * 0.3, r * 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void orb(Canvas& c, double cx, double cy, double rx, double ry) {
    // the special pickup: a round two-coloured energy orb with a lens flare
    // that fills the width of its frame
    cairo_t* cr = c.cr;
    // Sized by the smaller half-extent so that the ball stays round in a wide frame. For
    // half-extents of 170 and 100 this gives 80; for 34 and 20 it gives 16.
    double r = std::min(rx, ry) * 0.8;
    // horizontal flare
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Stretches a unit glow into the flare. With rx = 170 it reaches 195.5 to each side, just
    // inside the 200 between the centre used by the large pickup and its left edge. The restore
    // below must follow at once, or the ball would be stretched too.
    cairo_scale(cr, rx * 1.15, ry * 0.16);
    c.glowDot(0, 0, 1, {0.95, 0.85, 1.0}, 0.8);
    cairo_restore(cr);
    c.glowDot(cx, cy, r * 1.6, {0.85, 0.55, 1.0}, 0.45);
    c.circle(cx, cy, r);
    // Runs corner to corner, red at the upper left and blue at the lower right, with a pale violet
    // between them so the middle does not turn muddy.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(p, 0, pal::red.r, pal::red.g, pal::red.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.88, 0.62, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, pal::blue.r, pal::blue.g, pal::blue.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // the two halves swirl round each other: a chevron and a ring
    cairo_set_line_width(cr, r * 0.09);
    c.color(pal::white, 0.9);
    cairo_new_path(cr);
    // With y pointing down, angles from 1.05 to 1.95 pi trace an upper arc, and the second one
    // from 0.05 to 0.95 pi a lower arc. Shifting them 0.2 r left and right makes the swirl.
    cairo_arc(cr, cx - r * 0.2, cy, r * 0.5, M_PI * 1.05, M_PI * 1.95);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx + r * 0.2, cy, r * 0.5, M_PI * 0.05, M_PI * 0.95);
    cairo_stroke(cr);
    c.polarMark(true, cx - r * 0.42, cy + r * 0.1, r * 0.36, pal::white, 0.9);
    c.polarMark(false, cx + r * 0.42, cy - r * 0.1, r * 0.36, pal::white, 0.9);
    c.glowDot(cx - r * 0.35, cy - r * 0.45, r * 0.35, pal::white, 0.8);
    c.circle(cx, cy, r);
    c.color(pal::white, 0.7);
    cairo_set_line_width(cr, r * 0.04);
    cairo_stroke(cr);
}

void letterTile(Canvas& c, char letter, int colour /*0 blue, 1 red, 2 grey*/) {
    // Only the width is used, for both directions, so the tile has to be square.
    double s = c.W;
    RGB col = colour == 1 ? pal::red : colour == 0 ? pal::blue : pal::grey;
    RGB deep = colour == 1 ? pal::redDeep : colour == 0 ? pal::blueDeep : RGB{0.2, 0.2, 0.22};
    cairo_t* cr = c.cr;
    // Grey letters have no glow, which makes them look switched off beside the coloured ones.
    if (colour < 2) c.glowDot(s / 2, s / 2, s * 0.5, col, 0.6);
    // red letters sit in a diamond, blue ones in a circle
    if (colour == 1) {
        cairo_move_to(cr, s / 2, s * 0.08);
        cairo_line_to(cr, s * 0.92, s / 2);
        cairo_line_to(cr, s / 2, s * 0.92);
        cairo_line_to(cr, s * 0.08, s / 2);
        cairo_close_path(cr);
    } else {
        c.circle(s / 2, s / 2, s * 0.38);
    }
    c.setVGrad(s * 0.1, s * 0.9, mix(col, pal::white, 0.2), deep);
    cairo_fill_preserve(cr);
    // polarLight knows only the two colours, so grey needs a rim tone of its own here.
    c.color(colour < 2 ? polarLight(colour == 1) : RGB{0.75, 0.75, 0.78});
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    std::string t(1, letter);
    c.text(Font::Ui, s * 0.62, s / 2, s / 2 + s * 0.01, t, 0.5, pal::white, s * 0.035, pal::ink);
}

void sparksFrame(Canvas& c, bool red) {
    // beam-end sparks: a burst that flickers through 16 frames
    RGB col = polar(red);
    // The glow's sine runs through two full swings in 16 frames, so the loop closes nearly
    // seamlessly. Its radius goes from 26 at frame 0 to about 34 at frame 2 and down to about 18
    // at frame 6.
    double t = c.frame / 16.0;
    double cx = c.W / 2, cy = c.H / 2;
    // The seed depends on the frame alone, so a frame looks the same on each run, and the red and
    // blue sheets share one pattern. Each spark takes an angle, a length and a width in that
    // order; an extra draw in the loop would reshuffle all sparks after it.
    Rng r(1234 + c.frame * 77);
    c.glowDot(cx, cy, 26 + 8 * std::sin(t * 6.28 * 2), col, 0.8);
    c.glowDot(cx, cy, 10, pal::white, 0.95);
    for (int i = 0; i < 14; ++i) {
        double a = r.range(0, 2 * M_PI);
        double len = r.range(14, 52);
        // Sparks start 6 from the centre and end at least 14 out, so none is turned inside out.
        // The white line covers the inner half and makes the root look hottest.
        double x0 = cx + std::cos(a) * 6, y0 = cy + std::sin(a) * 6;
        double x1 = cx + std::cos(a) * len, y1 = cy + std::sin(a) * len;
        c.line(x0, y0, x1, y1, r.range(1.5, 3.5), col, 0.8);
        c.line(x0, y0, (x0 + x1) / 2, (y0 + y1) / 2, 1.2, pal::white, 0.9);
    }
}

void checkFrame(Canvas& c, int kind /*0 blue 1 red 2 white*/) {
    // A checkpoint's beam of light, bottom-centred on the ground. It loops:
    // white (20 frames) while waiting, then in her colour (10 frames) once
    // taken, with the colour's marks rising through it.
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H, cx = W / 2;
    // The loop length must match the number of frames in the sheet, as t should run from 0 to just
    // under 1. For kind 2, frame 19 gives 0.95 and the next step is frame 0 again.
    int n = kind == 2 ? 20 : 10;
    double t = c.frame / double(n);  // 0..1, wraps
    RGB col = kind == 0 ? pal::blue : kind == 1 ? pal::red : RGB{0.85, 0.92, 1.0};
    RGB core = kind == 2 ? pal::white : polarLight(kind == 1);
    // One whole sine period per loop keeps the brightness continuous where the loop joins. It
    // moves between 0.7 and 1.0.
    double pulse = 0.85 + 0.15 * std::sin(t * 2 * M_PI);
    // the column: bright at the foot, fading upwards
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 22, 0, cx + 22, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.3, col.r, col.g, col.b, 0.35 * pulse);
    cairo_pattern_add_color_stop_rgba(p, 0.5, core.r, core.g, core.b, 0.85 * pulse);
    cairo_pattern_add_color_stop_rgba(p, 0.7, col.r, col.g, col.b, 0.35 * pulse);
    cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
    // The column needs two gradients at once, one across and one upwards, and a cairo source holds
    // only one. It is therefore painted into a group, and the group is then laid down through a
    // vertical mask.
    cairo_push_group(cr);
    cairo_set_source(cr, p);
    c.rect(cx - 22, 0, 44, H);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Only the alpha of this pattern matters, since cairo_mask ignores its colour: nothing at the
    // top, 0.55 halfway, full at the foot.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0.5, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
    // Makes the painted column the source. It must come after the fill and right before the mask;
    // each push needs its pop, or later drawing would land in the group.
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    // rings and marks rising through it, spaced so the loop joins
    for (int k = 0; k < 4; ++k) {
        // The four rings are a quarter of a loop apart. With t = 0.5 and k = 3 the sum 1.25 wraps
        // to 0.25. When t has gone once round, each ring has reached its own start again, so no
        // jump is seen.
        double u = std::fmod(t + k / 4.0, 1.0);
        // A ring climbs from H - 10 to y = 20 while its alpha falls from 0.9 to 0. It is therefore
        // invisible at the moment it drops back to the foot.
        double y = H - 10 - u * (H - 30);
        double a = (1 - u) * 0.9;
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        // Flattens the circle to look like a ring seen from the side. The path is made under the
        // scale, but the scale is undone before the stroke, so the line has the same thickness all
        // round.
        cairo_scale(cr, 1, 0.3);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 26 - u * 10, 0, 2 * M_PI);
        cairo_restore(cr);
        c.color(core, a);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        if (kind < 2) c.polarMark(kind == 1, cx, y - 14, 14, pal::white, a);
    }
    // The pool of light at the foot is drawn last and hides the rings where they start.
    c.glowDot(cx, H - 6, 34, col, 0.8);
}

void shipFrame(Canvas& c, int frame, bool white) {
    // the enemy flier: a hover pod whose armour opens to fire
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H, cx = W / 2, cy = H / 2;
    // Frame 0 is closed and frame 4 fully open. The same fraction drives the angle of the side
    // plates and the size and strength of the gun ports.
    double open = frame / 4.0;
    auto body = [&] {
        // hull
        c.cutRect(cx - 22, cy - 26, 44, 46, 12);
        c.setVGrad(cy - 26, cy + 20, pal::steelLight, pal::steel);
        cairo_fill_preserve(cr);
        c.color(pal::ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // side armour plates swing out
        for (int sgn : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, cx + sgn * 20, cy - 10);
            cairo_rotate(cr, sgn * open * 0.7);
            // The origin is the plate's hinge. The left plate covers -14 to 0 and the right one 0
            // to 14, so the two mirror each other about the hull.
            c.cutRect(sgn < 0 ? -14 : 0, -6, 14, 38, 5);
            c.setVGrad(-6, 32, pal::steelMid, pal::steel);
            cairo_fill_preserve(cr);
            c.color(pal::ink);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        // thruster
        c.cutRect(cx - 10, cy + 20, 20, 12, 4);
        c.color(pal::steel);
        cairo_fill(cr);
        // eye
        c.circle(cx, cy - 6, 9);
        c.color(pal::ink);
        cairo_fill(cr);
        c.circle(cx, cy - 6, 6);
        c.color({1.0, 0.85, 0.3});
        cairo_fill(cr);
        // gun ports appear as it opens
        if (open > 0.2) {
            for (int sgn : {-1, 1}) {
                // At frame 1 the ports have radius 0.875 and alpha 0.25; at frame 4 they reach 3.5
                // and full strength. At frame 0 they are skipped.
                c.circle(cx + sgn * 12, cy + 12, 3.5 * open);
                c.color({1.0, 0.95, 0.7}, open);
                cairo_fill(cr);
            }
        }
    };
    if (white) {
        // The silhouette is made from the same body as the coloured frame, without the engine
        // glow. The callback ignores the canvas it is handed and draws through the captured
        // context.
        whiteSilhouette(c, [&](Canvas&) { body(); });
        return;
    }
    c.glowDot(cx, cy + 34, 16, {1.0, 0.7, 0.3}, 0.8);
    body();
}

void turret(Canvas& c) {
    cairo_t* cr = c.cr;
    double W = c.W;
    // The game turns the gun by its shot angle, 0 pointing down: the barrel
    // points down in the image, the housing is at the top.
    cairo_save(cr);
    // Turns the drawing upside down, so everything below is in coordinates that count up from the
    // bottom edge. The barrel at 0.5 to 14.5 ends just above the image's lower edge, and the
    // housing centre at 19 lands at H - 19.
    cairo_translate(cr, 0, c.H);
    cairo_scale(cr, 1, -1);
    c.rect(W / 2 - 2.5, 0.5, 5, 14);
    c.setHGrad(W / 2 - 2.5, W / 2 + 2.5, pal::steelLight, pal::steel);
    cairo_fill_preserve(cr);
    c.color(pal::ink);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Painted after the barrel, whose inner end at 14.5 lies inside the disc, which starts at
    // 11.8, so the joint is hidden.
    c.circle(W / 2, 19, 7.2);
    c.setVGrad(12, 26, pal::steelLight, pal::steel);
    cairo_fill_preserve(cr);
    c.color(pal::ink);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    c.circle(W / 2, 19, 2.6);
    c.color({1.0, 0.8, 0.3});
    cairo_fill(cr);
    cairo_restore(cr);
}

void loopPiece(Canvas& c, bool red, int part) {
    // The hoop seen edge-on, turned along her flight: the front rim (1, in front
    // of her) bulges back along the flight from the ring's plane at its right
    // edge, the middle ring (2) moves through, the back rim (3) bulges forward.
    RGB col = polar(red);
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    // The centre of the ellipse sits at the right edge for part 1, at the left edge for part 3 and
    // in the middle for part 2. For the rims rx is nearly the full width, since only half of the
    // ellipse falls inside the image.
    double ax = part == 1 ? W - 2 : part == 3 ? 2 : W / 2;
    double rx = part == 2 ? W / 2 - 2.5 : W - 5, ry = H / 2 - 3;
    cairo_save(cr);
    cairo_translate(cr, ax, H / 2);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    // Arcs are drawn on a unit circle under the scale. From 90 to 270 degrees is the left half,
    // which bulges away from a centre at the right edge. Undoing the scale before the stroke keeps
    // the line even.
    if (part == 1) cairo_arc(cr, 0, 0, 1, M_PI / 2, 1.5 * M_PI);
    else if (part == 3) cairo_arc(cr, 0, 0, 1, -M_PI / 2, M_PI / 2);
    else cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The back rim is darker and a little transparent, so it recedes behind the other two. It also
    // gets no marks.
    c.glowStroke(part == 2 ? 2.4 : 3.4, part == 3 ? shade(col, 0.7) : col, part == 3 ? 0.8 : 1, 1.4);
    if (part != 3) {
        for (int i = -1; i <= 1; ++i) {
            double y = H / 2 + i * H * 0.3;
            // Solves the ellipse for x at the mark's height, so the marks sit on the curve. For i
            // = 1 the root is 0.8; with W = 45, ax is 43 and rx is 40, which gives x = 11, against
            // 3 for the middle mark. std::max keeps the root from a negative argument.
            double x = part == 1 ? ax - rx * std::sqrt(std::max(0.0, 1 - std::pow(i * 0.6, 2))) : W / 2;
            c.polarMark(red, x, y, part == 1 ? 7 : 5, pal::white, 0.9);
        }
    }
}

}  // namespace

void registerLevel(Registry& r) {
    r["sprites/ground.png"] = [](Canvas& c) { terrain(c, true, false, true); };
    // Copies the entry just made, so it has to stay after it. One painter serves both widths
    // because terrain works out its columns from the canvas.
    r["sprites/ground_wide.png"] = r["sprites/ground.png"];
    r["sprites/ceiling1.png"] = [](Canvas& c) {
        cairo_save(c.cr);
        // Flips the whole ground drawing rather than asking for a bottom lip, so the shading turns
        // over as well and the lighter steel ends up next to the lip at the bottom.
        cairo_translate(c.cr, 0, c.H);
        cairo_scale(c.cr, 1, -1);
        terrain(c, true, false, false);
        cairo_restore(c.cr);
    };
    r["sprites/ceiling_wide.png"] = r["sprites/ceiling1.png"];
    r["sprites/float_section.png"] = floatSection;
    r["sprites/float_section_wide.png"] = floatSection;

    for (bool red : {true, false}) {
        std::string k = red ? "red" : "blue";
        // red is captured by value because these painters run after the loop variable is gone.
        r["sprites/platform_" + k + ".png"] = [red](Canvas& c) { polarBand(c, 0, c.W, red, 8); };
        r["sprites/platformWide_" + k + ".png"] = [red](Canvas& c) { polarBand(c, 0, c.W, red, 8); };
        r["sprites/platformLeft_" + k + ".png"] = [red](Canvas& c) {
            // The strip begins 8 in, under the cap, which covers the first 16 units. The start of
            // 100 for the marks lies past the end, so the short piece has none for the cap to cut
            // through.
            polarBand(c, 8, 8, red, 100);
            bandCap(c, 0, red, true);
        };
        r["sprites/platformRight_" + k + ".png"] = [red](Canvas& c) {
            // Marks fall at 8, 24 and 40; the next one at 56 is past the limit of 55. The cap is
            // drawn afterwards and hides the strip's end from 48 on.
            polarBand(c, 0, 56, red, 8);
            bandCap(c, 48, red, false);
        };
        r["sprites/bridge_light_" + k + ".png"] = [red](Canvas& c) {
            c.glowDot(8, 8, 8, polar(red), 0.9);
            c.polarMark(red, 8, 8, 8, pal::white);
        };
        r["sprites/bridge_section_" + k + ".png"] = [red](Canvas& c) {
            // an energy bar seen from the side: uniform along its length
            RGB col = polar(red);
            c.setVGrad(0, 32, col, col, 0, 0);
            // The stops are symmetrical about the middle: soft glow, a dark edge at 0.25 and 0.75,
            // which is y 8 and 24, then colour and a white core. Nothing varies along x, so pieces
            // join without a seam.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 32);
            cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.18, col.r, col.g, col.b, 0.45);
            cairo_pattern_add_color_stop_rgba(p, 0.25, 0.05, 0.05, 0.08, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.3, col.r, col.g, col.b, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.7, col.r, col.g, col.b, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.75, 0.05, 0.05, 0.08, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.82, col.r, col.g, col.b, 0.45);
            cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
            cairo_set_source(c.cr, p);
            c.rect(0, 0, 8, 32);
            cairo_fill(c.cr);
            cairo_pattern_destroy(p);
        };
        r["sprites/bridge_end_" + k + ".png"] = [red](Canvas& c) {
            // emitter: housing on the left half, nozzle facing right into the bar
            cairo_t* cr = c.cr;
            RGB col = polar(red);
            c.cutRect(3, 3, 26, 28, 7);
            c.setVGrad(3, 31, pal::steelLight, pal::steel);
            cairo_fill_preserve(cr);
            c.color(pal::ink);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            // The nozzle starts at 27, two units inside the housing's right edge at 29, so the
            // parts overlap. Its outline reuses the line width of 1.5 set for the housing.
            c.rect(27, 8, 16, 18);
            c.setVGrad(8, 26, pal::steelMid, pal::ink);
            cairo_fill_preserve(cr);
            c.color(pal::ink);
            cairo_stroke(cr);
            c.rect(38, 11, 10, 12);
            c.color(col);
            cairo_fill(cr);
            c.glowDot(46, 17, 9, col, 0.9);
            c.polarMark(red, 14, 17, 11, col);
        };
        // These names, like those of the spark sheets, use rd and bl instead of the full colour
        // words in k. The number is the part handed to loopPiece.
        r["sprites/loop_booster_" + std::string(red ? "rd" : "bl") + "1.png"] = [red](Canvas& c) { loopPiece(c, red, 1); };
        r["sprites/loop_booster_" + std::string(red ? "rd" : "bl") + "2.png"] = [red](Canvas& c) { loopPiece(c, red, 2); };
        r["sprites/loop_booster_" + std::string(red ? "rd" : "bl") + "3.png"] = [red](Canvas& c) { loopPiece(c, red, 3); };
        r["sprites/turret_flash_" + k + ".png"] = [red](Canvas& c) {
            c.glowDot(8, 8, 8, polar(red), 1);
            c.glowDot(8, 8, 4, pal::white, 1);
        };
        r["sprites/laser_" + k + ".png"] = [red](Canvas& c) { beamProfileX(c, red, 0, 8, 1); };
        r["sprites/laserField_" + k + ".png"] = [red](Canvas& c) {
            // a curtain of thin beams between two dark rails
            c.fillRect(0, 0, 64, c.H, polar(red), 0.12);
            // Six beams, each 7 wide and 10.4 apart. The last covers 54 to 61, which leaves the
            // strip from 62 to 64 free for the right rail.
            for (int i = 0; i < 6; ++i) beamProfileX(c, red, 2 + i * 10.4, 7, 0.9);
            c.fillRect(0, 0, 2, c.H, pal::ink, 0.8);
            c.fillRect(62, 0, 2, c.H, pal::ink, 0.8);
        };
        r["sprites/bomb_" + k + ".png"] = [red](Canvas& c) { bomb(c, red, 8, 8, 7.6); };
        // With R = 40 the housing reaches 43.2 from the centre at 49, which leaves some room at
        // the upper and left edges for the glow.
        r["sprites/bigWheel_" + k + ".png"] = [red](Canvas& c) {
            // the energy wheel of the last boss: carries a bomb of its colour
            wheelRim(c, 49, 49, 40, false, red);
        };
        r["sprites/particle/" + k + ".png"] = [red](Canvas& c) {
            c.glowDot(6, 6, 6, polar(red), 1);
            c.glowDot(6, 6, 2.5, polarLight(red), 1);
        };
        r["sprites/particle/flash_" + k + ".png"] = [red](Canvas& c) {
            c.glowDot(48, 48, 48, polar(red), 0.9);
            c.glowDot(48, 48, 22, pal::white, 0.95);
            for (int i = 0; i < 4; ++i) {
                // Each line passes through the centre, so four lines at 45-degree steps show as
                // eight rays.
                double a = i * M_PI / 4;
                c.line(48 - 44 * std::cos(a), 48 - 44 * std::sin(a), 48 + 44 * std::cos(a), 48 + 44 * std::sin(a), 2,
                       polarLight(red), 0.6);
            }
        };
        r[std::string("sprites/particle/sparks_") + (red ? "rd" : "bl") + ".png"] = [red](Canvas& c) { sparksFrame(c, red); };
        r[std::string("sprites/") + k + "_check.png"] = [red](Canvas& c) { checkFrame(c, red ? 1 : 0); };
    }
    r["sprites/white_check.png"] = [](Canvas& c) { checkFrame(c, 2); };
    r["sprites/conveyor.png"] = [](Canvas& c) {
        // Frames 0 to 3 come out as blue off, blue on, red off, red on, the order beltRow's rows
        // are listed in.
        bool red = c.frame >= 2, on = c.frame % 2 == 1;
        beltRow(c, c.W, red, on, 128);
    };
    // Here the lit frame comes first in each pair, the reverse of the conveyor sheet, so the two
    // tests on c.frame must not be made alike.
    r["sprites/up_arrow.png"] = [](Canvas& c) {
        // blueOn, blueOff, redOn, redOff
        upArrows(c, c.frame >= 2, c.frame % 2 == 0);
    };
    r["sprites/gravity.png"] = [](Canvas& c) {
        bool red = c.frame == 1;
        RGB col = polar(red);
        cairo_t* cr = c.cr;
        // Arrows are 30 high and repeat every 49, so the pattern continues across a joint only if
        // the image height is a multiple of 49.
        for (double y = 20; y < c.H; y += 49) {
            double a = 0.75;
            cairo_move_to(cr, 16, y);
            cairo_line_to(cr, 30, y + 14);
            cairo_line_to(cr, 22, y + 14);
            cairo_line_to(cr, 22, y + 30);
            cairo_line_to(cr, 10, y + 30);
            cairo_line_to(cr, 10, y + 14);
            cairo_line_to(cr, 2, y + 14);
            cairo_close_path(cr);
            c.color(col, a);
            cairo_fill_preserve(cr);
            c.color(polarLight(red), a);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            c.polarMark(red, 16, y + 22, 8, pal::white, 0.8);
        }
    };
    r["sprites/springfeet.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        for (int i = 0; i < 4; ++i) {
            // Four coils at y 2, 6, 10 and 14, each 3.2 high with a gap of 0.8. The last ends at
            // 17.2, and the foot plate drawn afterwards from 16 on covers its lower edge.
            c.roundRect(2, 2 + i * 4, 16, 3.2, 1.6);
            c.setHGrad(2, 18, pal::steelLight, pal::steel);
            cairo_fill_preserve(cr);
            c.color(pal::ink);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
        c.cutRect(1, 16, 18, 4, 1.5);
        c.color(pal::steelMid);
        cairo_fill(cr);
    };
    r["sprites/bridge_cap.png"] = [](Canvas& c) {
        c.circle(8, 8, 7);
        c.setVGrad(1, 15, pal::steelLight, pal::steel);
        cairo_fill_preserve(c.cr);
        c.color(pal::ink);
        cairo_set_line_width(c.cr, 1.2);
        cairo_stroke(c.cr);
        c.circle(8, 8, 3.5);
        c.color(pal::ink, 0.7);
        cairo_fill(c.cr);
    };
    // The four posts share one painter that captures nothing; it fills whatever height the canvas
    // has, so they can differ only in size.
    for (int i = 1; i <= 4; ++i)
        r["sprites/post" + std::to_string(i) + ".png"] = [](Canvas& c) {
            // a pole: shaded across, plain along, so it stretches cleanly
            c.setHGrad(0, 8, pal::steelLight, pal::steel);
            c.rect(1, 0, 6, c.H);
            cairo_fill(c.cr);
            c.fillRect(1, 0, 1, c.H, pal::ink, 0.8);
            c.fillRect(6, 0, 1, c.H, pal::ink, 0.8);
            c.fillRect(3, 0, 1, c.H, pal::white, 0.25);
        };
    r["sprites/turret.png"] = turret;
    r["sprites/turret_wht.png"] = [](Canvas& c) { whiteSilhouette(c, turret); };
    r["sprites/bigWheel.png"] = [](Canvas& c) {
        // Drawn on the hazard's own segments: from (+-20, +-80) to (+-80, +-25)
        // about the centre, red on the left at rotation 0, blue on the right.
        cairo_t* cr = c.cr;
        const double cx = 97.5, cy = 97.5;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 84, 0, 2 * M_PI);
        c.color(pal::ink, 0.85);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                double a0 = std::atan2(sy * 80.0, sx * 20.0), a1 = std::atan2(sy * 25.0, sx * 80.0);
                // cairo_arc goes clockwise and adds full turns to an end angle smaller than the
                // start, so an unsorted pair would draw the long way round. For the lower right
                // corner the angles are 1.33 and 0.30, and swapping them gives an arc of about one
                // radian.
                if (a1 < a0) std::swap(a0, a1);
                // Handles a pair lying on both sides of the jump of atan2 at half a turn. Angles
                // of -3.0 and 3.0 differ by 6.0, so the first becomes 3.28 and the swap yields the
                // short arc from 3.0 to 3.28.
                if (a1 - a0 > M_PI) {
                    a0 += 2 * M_PI;
                    std::swap(a0, a1);
                }
                cairo_new_path(cr);
                cairo_arc(cr, cx, cy, 83, a0, a1);
                c.glowStroke(5.5, polar(sx < 0), 1, 3);
            }
        // housings in the four gaps
        for (double a : {0.0, M_PI / 2, M_PI, 1.5 * M_PI}) {
            // The housings sit on the axes at right, bottom, left and top, where none of the four
            // arcs reaches. They come after the arcs and cover any glow that spills into the gaps.
            c.circle(cx + 84 * std::cos(a), cy + 84 * std::sin(a), 7);
            c.color(pal::steelMid);
            cairo_fill_preserve(cr);
            c.color(pal::ink);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        c.polarMark(true, cx - 60, cy, 14, pal::redLight, 0.8);
        c.polarMark(false, cx + 60, cy, 14, pal::blueLight, 0.8);
        c.circle(cx, cy, 12);
        c.color(pal::steel);
        cairo_fill(cr);
    };
    // Both sizes use the same painter, since each measure in it is a fraction of R. The dark rim
    // reaches 1.08 R: about 92.9 against a centre of 98.5 here, and about 45.4 against 49 in the
    // half-size image.
    r["sprites/doubleWheel.png"] = [](Canvas& c) { doubleWheel(c, 98.5, 98.5, 86); };
    r["sprites/doubleWheel_half.png"] = [](Canvas& c) { doubleWheel(c, 49, 49, 42); };
    r["sprites/bullet.png"] = [](Canvas& c) {
        // 1 plain blue, 2 plain red, 3 round blue, 4 round red, 5 double blue, 6 double red, 7 both
        cairo_t* cr = c.cr;
        int f = c.frame;
        // Frames count from 0, so this is the seventh kind in the list above. It is handled first
        // because the odd and even test below would take it for a plain blue one.
        if (f == 6) {
            c.glowDot(8, 16, 9, {0.8, 0.5, 1}, 0.7);
            // From 90 to 270 degrees is the left half in red; the arc below adds the right half in
            // blue. Each fill empties the path, so the halves do not join up.
            cairo_arc(cr, 8, 16, 5.5, M_PI / 2, 1.5 * M_PI);
            c.color(pal::red);
            cairo_fill(cr);
            cairo_arc(cr, 8, 16, 5.5, -M_PI / 2, M_PI / 2);
            c.color(pal::blue);
            cairo_fill(cr);
            c.circle(8, 16, 2);
            c.color(pal::white);
            cairo_fill(cr);
            return;
        }
        // Odd frames are red and even ones blue; the pairs 0-1, 2-3 and 4-5 then choose the bolt,
        // the round shot and the double shot.
        bool red = f % 2 == 1;
        RGB col = polar(red);
        if (f < 2) {
            // a bolt along its flight: pointed ends when red, round when blue
            c.glowDot(8, 16, 9, col, 0.7);
            if (red) {
                cairo_move_to(cr, 8, 3);
                cairo_line_to(cr, 11.5, 10);
                cairo_line_to(cr, 11.5, 22);
                cairo_line_to(cr, 8, 29);
                cairo_line_to(cr, 4.5, 22);
                cairo_line_to(cr, 4.5, 10);
                cairo_close_path(cr);
            } else {
                c.roundRect(5, 5, 6, 22, 3);
            }
            c.color(col);
            cairo_fill(cr);
            c.roundRect(6.5, 8, 3, 16, 1.5);
            c.color(pal::white);
            cairo_fill(cr);
        } else if (f < 4) {
            c.glowDot(8, 16, 8, col, 0.8);
            // The round shot is also told apart by shape: a triangle when red, a disc when blue.
            if (red) {
                cairo_move_to(cr, 8, 10);
                cairo_line_to(cr, 13.5, 19.5);
                cairo_line_to(cr, 2.5, 19.5);
                cairo_close_path(cr);
            } else {
                c.circle(8, 16, 5);
            }
            c.color(col);
            cairo_fill(cr);
            c.circle(8, 16, 2.2);
            c.color(pal::white);
            cairo_fill(cr);
        } else {
            for (double y : {10.0, 22.0}) {
                c.glowDot(8, y, 6, col, 0.8);
                c.circle(8, y, 3.6);
                c.color(col);
                cairo_fill(cr);
                c.circle(8, y, 1.5);
                c.color(pal::white);
                cairo_fill(cr);
            }
        }
    };
    r["sprites/ship.png"] = [](Canvas& c) { shipFrame(c, c.frame, false); };
    r["sprites/ship_wht.png"] = [](Canvas& c) {
        cairo_save(c.cr);
        // Fits a drawing laid out for 84 by 90 into 60 by 64. The two factors, 0.714 and 0.711,
        // are nearly equal, so the shape is hardly distorted.
        cairo_scale(c.cr, 60.0 / 84, 64.0 / 90);
        Canvas k = c;
        // shipFrame finds its centre from W and H, so the copy must carry the layout size, giving
        // 42 and 45. With the size of c the ship would be placed off centre and then shrunk as
        // well. Frame 0 is passed, so the flash shows the closed ship.
        k.W = 84;
        k.H = 90;
        shipFrame(k, 0, true);
        cairo_restore(c.cr);
    };
    r["sprites/shipB.png"] = [](Canvas& c) {
        // the second flier: a tall drone
        cairo_t* cr = c.cr;
        double cx = c.W / 2;
        c.glowDot(cx, 78, 12, {1.0, 0.7, 0.3}, 0.8);
        c.cutRect(cx - 16, 8, 32, 64, 10);
        c.setVGrad(8, 72, pal::steelLight, pal::steel);
        cairo_fill_preserve(cr);
        c.color(pal::ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The crossbar is 52 wide against the hull's 32, so it sticks out 10 to each side. Its
        // outline keeps the line width of 2 set for the hull.
        c.rect(cx - 26, 30, 52, 8);
        c.color(pal::steelMid);
        cairo_fill_preserve(cr);
        c.color(pal::ink);
        cairo_stroke(cr);
        c.circle(cx, 24, 7);
        c.color(pal::ink);
        cairo_fill(cr);
        c.circle(cx, 24, 4.5);
        c.color({1.0, 0.85, 0.3});
        cairo_fill(cr);
    };
    r["sprites/checkpoint.png"] = [](Canvas& c) {
        // the beacon's emitter, drawn in front of the terrain: its centre sits 6
        // below the ground, so the ground line is at y 26 of the image
        cairo_t* cr = c.cr;
        const double g = 26;
        // plate set into the walking surface, fading into the ground below
        cairo_move_to(cr, 4, g);
        cairo_line_to(cr, 60, g);
        cairo_line_to(cr, 54, g + 14);
        cairo_line_to(cr, 10, g + 14);
        cairo_close_path(cr);
        c.setVGrad(g, g + 14, pal::steelLight, pal::steel);
        cairo_fill_preserve(cr);
        c.color(pal::ink);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        c.hatch(12, g + 4, 40, 5, 7, 2.5, pal::amber, 0.8);
        // One steel tone whose alpha drops from 0.8 at y 40 to nothing at 64. Without that fade
        // the lower end would show as a hard edge on the terrain.
        c.setVGrad(g + 14, 64, pal::steel, pal::steel, 0.8, 0);
        c.rect(10, g + 14, 44, 64 - g - 14);
        cairo_fill(cr);
        // the dome above the ground, half red and half blue
        cairo_new_path(cr);
        // From pi to 2 pi is the upper half of the circle, as y points down, and closing the path
        // draws the flat base along the ground line.
        cairo_arc(cr, 32, g, 15, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        c.setVGrad(g - 15, g, pal::steelLight, pal::steel);
        cairo_fill_preserve(cr);
        c.color(pal::ink);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        // The two bars cover 20 to 30 and 34 to 44, mirrored about the dome's centre at 32.
        c.fillRect(20, g - 5, 10, 3, pal::red);
        c.fillRect(34, g - 5, 10, 3, pal::blue);
        c.glowDot(32, g - 14, 9, pal::white, 0.8);
        c.circle(32, g - 14, 2.5);
        c.color(pal::white);
        cairo_fill(cr);
    };
    r["sprites/coin.png"] = [](Canvas& c) { coinFace(c, 9.5, 9.5, 9, 1); };
    r["sprites/coin_spin_35.png"] = [](Canvas& c) {
        // taken: the coin spins, rises and sparkles away
        double t = c.frame / 17.0;
        // The square holds the coin bright for longer and then drops fast: 1 at frame 0, about
        // 0.78 at frame 8 and 0.11 at frame 16.
        double alpha = 1 - t * t;
        // The coin and its sparkles are collected in a group and faded together. Fading each layer
        // by itself would let the dark rim disc show through the face.
        cairo_push_group(c.cr);
        // The cosine passes through one and a half turns in the clip. Its negative half is
        // harmless because coinFace takes the absolute value.
        coinFace(c, 64, 64 - 20 * t, 30 * (1 + 0.3 * t), std::cos(t * 3 * M_PI));
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3 + t * 2;
            // The sparkles circle the coin's rising centre, move outwards to 50 t and fade by 1 -
            // t on top of the fade of the whole group.
            c.glowDot(64 + std::cos(a) * 50 * t, 64 - 20 * t + std::sin(a) * 50 * t, 8, {1, 0.9, 0.5}, 1 - t);
        }
        cairo_pop_group_to_source(c.cr);
        cairo_paint_with_alpha(c.cr, alpha);
    };
    r["sprites/kivexe.png"] = [](Canvas& c) {
        const char letters[] = {'k', 'i', 'v', 'e', 'x'};
        // Fifteen frames: the five letters in blue, then in red, then in grey. Frame 7 gives 7 % 5
        // = 2, the letter v, in red.
        letterTile(c, letters[c.frame % 5], c.frame < 5 ? 0 : c.frame < 10 ? 1 : 2);
    };
    r["sprites/special_pickup.png"] = [](Canvas& c) { orb(c, 200, 114, 170, 100); };
    r["sprites/special_pickup_small.png"] = [](Canvas& c) { orb(c, 40, 22.5, 34, 20); };
    r["sprites/door.jpg"] = [](Canvas& c) {
        c.setHGrad(0, 9, pal::steelLight, pal::steel);
        c.rect(0, 0, 9, 130);
        cairo_fill(c.cr);
        // Stripes at 6, 18 and so on up to 126. The last is 2 high and ends at 128, inside the
        // door's 130.
        for (double y = 6; y < 130; y += 12) c.fillRect(0, y, 9, 2, {1.0, 0.74, 0.18}, 0.9);
        c.fillRect(0, 0, 1, 130, pal::ink);
        c.fillRect(8, 0, 1, 130, pal::ink);
    };
    r["sprites/door_broken.png"] = [](Canvas& c) {
        // the door after she bursts through it: bent shards hanging from the frame
        cairo_t* cr = c.cr;
        // A fixed seed, taken neither from the clock nor the frame, keeps the torn edge from
        // changing each time the art is made.
        Rng rng(77);
        for (int i = 0; i < 6; ++i) {
            // Shards begin 20 apart, from 4 to 104, and their roots are 18 tall, which leaves a
            // gap of 2 between neighbours along the frame.
            double y = 4 + i * 20;
            cairo_move_to(cr, 2, y);
            cairo_line_to(cr, 2 + rng.range(14, 36), y + rng.range(4, 10));
            cairo_line_to(cr, 2 + rng.range(8, 20), y + rng.range(14, 20));
            cairo_line_to(cr, 2, y + 18);
            cairo_close_path(cr);
            c.setHGrad(0, 40, pal::steelLight, pal::steel);
            cairo_fill_preserve(cr);
            c.color(pal::ink);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            c.fillRect(2, y + 6, 10, 2, {1.0, 0.74, 0.18}, 0.8);
        }
        // Drawn last so that this strip, 3 wide, covers the shard roots at x = 2 and they seem to
        // grow out of the frame.
        c.fillRect(0, 0, 3, 123, pal::ink);
    };
    r["sprites/particle/smoke.png"] = [](Canvas& c) {
        // light puff the particle tint colours
        Rng rng(5);
        for (int i = 0; i < 9; ++i) {
            double a = rng.range(0, 2 * M_PI), d = rng.range(0, 26);
            // Nine faint blobs overlap, and where more of them meet the puff gets denser, which
            // gives it an uneven body with soft edges. White leaves the hue entirely to the tint.
            c.glowDot(64 + std::cos(a) * d, 64 + std::sin(a) * d, rng.range(30, 44), pal::white, 0.35);
        }
    };
    r["sprites/particle/fire.png"] = [](Canvas& c) {
        // The wide glow is slightly warm and the small one on top pure white, so the middle looks
        // hotter than the rim.
        c.glowDot(16, 16, 16, {1.0, 0.95, 0.85}, 1);
        c.glowDot(16, 16, 7, pal::white, 1);
    };
}

}  // namespace art
