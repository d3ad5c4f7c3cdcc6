// The bosses' parts, their white hit-flash silhouettes, the vat and the
// brother's ship. Bosses are heavy machines: dark plate, hazard stripes and
// an amber core, so they never read as red or blue.
#include <cmath>

#include "canvas.h"

namespace art {

namespace {

// Most plates shade from kPlate, or from a lighter one-off grey, down to kPlateDark. kCore also
// colours the cockpit slit of the first boss, so a change here reaches further than the core
// lamps.
const RGB kPlate{0.26, 0.28, 0.33}, kPlateDark{0.10, 0.11, 0.14}, kCore{1.0, 0.62, 0.12};

// Paints the path already built on the context, so the caller must lay down its shape first. y0
// and y1 place only the gradient, not the shape; keep them in step with the path's top and bottom,
// or the shading will not span the part.
void platePath(Canvas& c, RGB top, RGB bottom, double y0, double y1, double lw = 1.6) {
    c.setVGrad(y0, y1, top, bottom);
    // The preserving fill keeps the path alive for the outline below. A plain cairo_fill would
    // clear it and the ink stroke would draw nothing.
    cairo_fill_preserve(c.cr);
    c.color(pal::ink);
    cairo_set_line_width(c.cr, lw);
    // Round joins stop the sharp corners of the hull shapes from growing long mitre spikes. The
    // join and the line width stay set on the context afterwards, since nothing here saves and
    // restores it.
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c.cr);
}

void rivets(Canvas& c, double x0, double x1, double y, double step) {
    // Both ends are inclusive, so a rivet lands on x1 when the span is a multiple of step: from 40
    // to 76 by 12 gives 40, 52, 64 and 76. A step of zero would never end the loop.
    for (double x = x0; x <= x1; x += step) {
        c.circle(x, y, 1.2);
        c.color(pal::steelLight, 0.8);
        cairo_fill(c.cr);
    }
}

// Paints from the outside in: glow, ink disc, then the lit lens, so each layer leaves a ring of
// the one before. With r = 8 the glow is given radius 17.6, the ink disc 8 and the lens 6, which
// leaves a dark bezel 2 wide.
void core(Canvas& c, double x, double y, double r) {
    c.glowDot(x, y, r * 2.2, kCore, 0.7);
    c.circle(x, y, r);
    c.color(pal::ink);
    cairo_fill(c.cr);
    c.circle(x, y, r * 0.75);
    // The bright focus sits r * 0.2 up and to the left of the centre, which makes the lens look
    // lit from there. The gradient runs out to r while the fill stops at 0.75 r, so the darkest
    // end of the ramp is not quite reached.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.2, y - r * 0.2, 0, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 1, kCore.r, kCore.g * 0.7, kCore.b);
    cairo_set_source(c.cr, p);
    cairo_fill(c.cr);
    // The context took its own reference in cairo_set_source, so this drops only the one held
    // here. Without it each lamp drawn would leak a pattern.
    cairo_pattern_destroy(p);
}

// ---- boss 1: the flying hull ----------------------------------------------------------

void boss1Base(Canvas& c) {
    cairo_t* cr = c.cr;
    double W = c.W;
    // engines at both ends
    for (int s : {-1, 1}) {
        // s = -1 gives x = 14 and s = 1 gives W - 14. With the housing reaching 13 to each side,
        // one unit is left free at the image edge for the outline.
        double x = W / 2 + s * (W / 2 - 14);
        c.roundRect(x - 13, 8, 26, 30, 8);
        platePath(c, kPlate, kPlateDark, 8, 38);
        c.glowDot(x, 42, 10, {1.0, 0.7, 0.3}, 0.8);
    }
    // The hull is painted after the engines on purpose: its slanted ends overlap their inner
    // sides, so the engines seem to sit behind it.
    cairo_move_to(cr, 20, 20);
    cairo_line_to(cr, 45, 4);
    cairo_line_to(cr, W - 45, 4);
    cairo_line_to(cr, W - 20, 20);
    cairo_line_to(cr, W - 30, 44);
    cairo_line_to(cr, 30, 44);
    cairo_close_path(cr);
    platePath(c, {0.34, 0.36, 0.42}, kPlateDark, 4, 44);
    c.hatch(52, 8, W - 104, 6, 9, 3.5, pal::amber, 0.85);
    rivets(c, 40, W - 40, 24, 12);
    // cockpit slit and the mounts of the four lasers and the cannon
    c.fillRect(W / 2 - 22, 16, 44, 5, kCore, 0.9);
    for (double dx : {-65.0, -34.0, 34.0, 65.0}) {
        // Each mount runs from y 36 to 46, two units past the hull's lower edge at 44, so it reads
        // as sticking out underneath.
        c.rect(W / 2 + dx - 5, 36, 10, 10);
        c.color(pal::ink);
        cairo_fill(cr);
        c.circle(W / 2 + dx, 41.5, 2.5);
        c.color(pal::red);
        cairo_fill(cr);
    }
    c.cutRect(W / 2 - 16, 40, 32, 14, 5);
    platePath(c, kPlate, kPlateDark, 40, 54);
}

void boss1Cannon(Canvas& c) {
    double W = c.W;
    // barrel pointing down from the turret housing
    c.rect(W / 2 - 8, 30, 16, 43);
    platePath(c, kPlate, kPlateDark, 30, 73);
    c.rect(W / 2 - 11, 62, 22, 11);
    platePath(c, {0.4, 0.42, 0.48}, kPlateDark, 62, 73);
    c.hatch(W / 2 - 7, 40, 14, 14, 6, 2.5, pal::amber, 0.8, false);
    c.circle(W / 2, 24, 22);
    platePath(c, {0.36, 0.38, 0.44}, kPlateDark, 2, 46);
    core(c, W / 2, 24, 8);
}

// ---- boss 2: the walker -----------------------------------------------------------------

void boss2Base(Canvas& c) {
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    cairo_move_to(cr, 6, 18);
    cairo_line_to(cr, W / 2, 3);
    cairo_line_to(cr, W - 6, 18);
    cairo_line_to(cr, W - 10, H - 12);
    cairo_line_to(cr, 10, H - 12);
    cairo_close_path(cr);
    platePath(c, {0.34, 0.36, 0.42}, kPlateDark, 3, H - 12);
    core(c, W / 2, H * 0.45, 9);
    c.hatch(14, H - 22, W - 28, 7, 8, 3, pal::amber, 0.8);
    // The block starts two units above the hull's bottom edge at H - 12, so no gap shows between
    // the two outlines, and it hangs ten units below.
    c.rect(W / 2 - 10, H - 14, 20, 12);
    platePath(c, kPlate, kPlateDark, H - 14, H - 2);
}

void boss2Thigh(Canvas& c) {
    double W = c.W, H = c.H;
    // Widths are fractions of the image while the two pivots stay 12 units from the ends. A change
    // of image height therefore stretches the middle and leaves the pivots in place relative to
    // the ends.
    c.roundRect(W * 0.18, 3, W * 0.64, H - 6, W * 0.25);
    platePath(c, {0.36, 0.38, 0.44}, kPlateDark, 3, H - 3);
    c.circle(W / 2, 12, 6);
    c.color(pal::ink);
    cairo_fill(c.cr);
    c.circle(W / 2, H - 12, 6);
    c.color(pal::ink);
    cairo_fill(c.cr);
    c.fillRect(W * 0.3, H * 0.35, W * 0.4, H * 0.3, pal::amber, 0.35);
}

void boss2Foot(Canvas& c) {
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    // a heavy clawed foot: ankle joint at the top middle, toes to both sides
    cairo_move_to(cr, 6, H - 6);
    cairo_line_to(cr, 16, H * 0.45);
    cairo_line_to(cr, W * 0.4, H * 0.2);
    cairo_line_to(cr, W * 0.6, H * 0.2);
    cairo_line_to(cr, W - 16, H * 0.45);
    cairo_line_to(cr, W - 6, H - 6);
    cairo_close_path(cr);
    platePath(c, {0.36, 0.38, 0.44}, kPlateDark, H * 0.2, H - 6);
    c.hatch(22, H - 16, W - 44, 8, 10, 4, pal::amber, 0.85);
    c.circle(W / 2, H * 0.3, 11);
    platePath(c, kPlate, kPlateDark, H * 0.3 - 11, H * 0.3 + 11);
    core(c, W / 2, H * 0.3, 4.5);
    for (int i = 0; i < 3; ++i) {
        // Puts the claws at x = 12, W / 2 and W - 12. Each is a triangle hanging from the foot's
        // lower edge at H - 6; cairo_fill closes the open path by itself.
        double x = 12 + i * (W - 24) / 2;
        cairo_move_to(cr, x - 7, H - 6);
        cairo_line_to(cr, x, H - 1);
        cairo_line_to(cr, x + 7, H - 6);
        c.color(pal::steelLight);
        cairo_fill(cr);
    }
}

// ---- boss 3: the crawler ---------------------------------------------------------------

void boss3Base(Canvas& c) {
    double W = c.W, H = c.H;
    c.roundRect(3, 4, W - 6, H * 0.55, 6);
    platePath(c, kPlate, kPlateDark, 4, 4 + H * 0.55);
    for (int i = 0; i < 3; ++i) {
        // Same spacing scheme as the claws of the walker: 10, W / 2 and W - 10. The centre at H -
        // 7 with radius 6 gives the gradient ends H - 13 and H - 1 used below.
        double x = 10 + i * (W - 20) / 2;
        c.circle(x, H - 7, 6);
        platePath(c, {0.3, 0.3, 0.35}, pal::ink, H - 13, H - 1, 1.2);
        c.circle(x, H - 7, 2);
        c.color(pal::amber);
        cairo_fill(c.cr);
    }
}

void boss3Shell(Canvas& c, bool red) {
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    RGB col = polar(red);
    // The glow is an oval that fades out a unit inside the image: cut by an
    // edge it would show as a straight line over the base and the hall.
    const double rx = W / 2 - 1, ry = H / 2 - 1;
    // A round glow of radius ry is stretched sideways by rx / ry to become the oval. For a 100 by
    // 50 image rx is 49 and ry 24, so the scale is about 2.04 and the glow reaches 49 sideways. H
    // must be more than 2, or ry is not positive. The restore has to come before the outline, or
    // the outline would be stretched too.
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    cairo_scale(cr, rx / ry, 1);
    c.glowDot(0, 0, ry, col, 0.35);
    cairo_restore(cr);
    cairo_move_to(cr, 2, H - 3);
    // Both control points lie at y = 2, but a cubic only approaches them. Its top is at (H - 3) /
    // 4 + 1.5, which for H = 51 is 13.5, so the dome peaks well below the image's upper edge.
    cairo_curve_to(cr, 2, 2, W - 2, 2, W - 2, H - 3);
    cairo_close_path(cr);
    c.setVGrad(2, H, polarLight(red), polarDeep(red));
    cairo_fill_preserve(cr);
    c.color(pal::ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // the shell's pattern says its colour: chevrons or rings
    for (int i = 0; i < 3; ++i) c.polarMark(red, W * (0.25 + i * 0.25), H * 0.62, 9, pal::white, 0.85);
}

// ---- the last boss: the scorpion ----------------------------------------------------------

void scorpBody(Canvas& c) {
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    // armoured torso, segmented, leaning forward
    cairo_move_to(cr, W * 0.2, H * 0.95);
    cairo_line_to(cr, W * 0.05, H * 0.55);
    cairo_line_to(cr, W * 0.2, H * 0.12);
    cairo_line_to(cr, W * 0.65, H * 0.04);
    cairo_line_to(cr, W * 0.95, H * 0.3);
    cairo_line_to(cr, W * 0.85, H * 0.8);
    cairo_line_to(cr, W * 0.6, H * 0.97);
    cairo_close_path(cr);
    platePath(c, {0.36, 0.37, 0.44}, kPlateDark, H * 0.04, H * 0.97, 2.2);
    for (int i = 1; i < 5; ++i) {
        // The four seams start at 0.31, 0.47, 0.63 and 0.79 of the height and climb 0.06 H towards
        // the right, following the torso's lean. The pale line two units lower makes each look
        // like an engraved step.
        double y = H * (0.15 + i * 0.16);
        c.line(W * 0.12, y, W * 0.88, y - H * 0.06, 2, pal::ink, 0.8);
        c.line(W * 0.12, y + 2, W * 0.88, y - H * 0.06 + 2, 1, pal::steelLight, 0.4);
    }
    core(c, W * 0.5, H * 0.45, 16);
    c.hatch(W * 0.25, H * 0.82, W * 0.45, 10, 12, 5, pal::amber, 0.8);
}

void scorpCircGen(Canvas& c) {
    // the generator that spins up the energy wheels
    double W = c.W, H = c.H, cx = W / 2, cy = H / 2;
    // The stand starts at the centre of the image so that the disc painted next covers its top;
    // only the lower part stays visible.
    c.rect(cx - 14, cy, 28, H / 2 - 2);
    platePath(c, kPlate, kPlateDark, cy, H - 2);
    c.circle(cx, cy - 4, std::min(W, H) * 0.4);
    platePath(c, {0.36, 0.38, 0.44}, kPlateDark, 0, H);
    // cairo_arc draws a joining line from the current point if there is one, so the path is
    // emptied before the ring is started.
    cairo_new_path(c.cr);
    cairo_arc(c.cr, cx, cy - 4, std::min(W, H) * 0.3, 0, 2 * M_PI);
    c.glowStroke(3, {0.85, 0.55, 1.0}, 0.9, 2);
    c.polarMark(true, cx - 12, cy - 4, 12, pal::red);
    c.polarMark(false, cx + 12, cy - 4, 12, pal::blue);
}

void scorpArm(Canvas& c) {
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    // a segmented arm ending in a pincer (shoulder at the right, claw at the left)
    c.line(W * 0.85, H * 0.3, W * 0.45, H * 0.45, 22, pal::ink);
    // The same line drawn narrower over the ink one leaves two units of ink along each side as an
    // outline. The shoulder disc and the pincer then cover its ends.
    c.line(W * 0.85, H * 0.3, W * 0.45, H * 0.45, 18, kPlate);
    c.circle(W * 0.85, H * 0.3, 14);
    platePath(c, {0.36, 0.38, 0.44}, kPlateDark, H * 0.3 - 14, H * 0.3 + 14);
    core(c, W * 0.85, H * 0.3, 5);
    cairo_move_to(cr, W * 0.5, H * 0.3);
    cairo_curve_to(cr, W * 0.2, H * 0.05, W * 0.02, H * 0.3, W * 0.04, H * 0.5);
    cairo_line_to(cr, W * 0.22, H * 0.45);
    cairo_line_to(cr, W * 0.45, H * 0.55);
    cairo_close_path(cr);
    platePath(c, {0.4, 0.42, 0.48}, kPlateDark, H * 0.05, H * 0.55);
    // The lower jaw. Its inner edge is at 0.62 H while the upper jaw's is between 0.45 and 0.55 H,
    // and that difference is the open mouth of the claw.
    cairo_move_to(cr, W * 0.48, H * 0.55);
    cairo_curve_to(cr, W * 0.25, H * 0.95, W * 0.05, H * 0.8, W * 0.05, H * 0.62);
    cairo_line_to(cr, W * 0.25, H * 0.62);
    cairo_close_path(cr);
    platePath(c, {0.4, 0.42, 0.48}, kPlateDark, H * 0.55, H * 0.95);
}

void scorpNeck(Canvas& c) {
    double W = c.W, H = c.H;
    for (int i = 0; i < 3; ++i) {
        // Splits the width into three equal steps and makes each plate one unit narrower than its
        // step. With W = 64 the step is 20, so the plates start at 2, 22 and 42 and are 19 wide.
        c.roundRect(2 + i * (W - 4) / 3, 3, (W - 4) / 3 - 1, H - 6, 5);
        platePath(c, {0.36, 0.38, 0.44}, kPlateDark, 3, H - 3, 1.2);
    }
}

void scorpHead(Canvas& c) {
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    cairo_move_to(cr, W * 0.95, H * 0.3);
    cairo_line_to(cr, W * 0.6, H * 0.05);
    cairo_line_to(cr, W * 0.1, H * 0.25);
    cairo_line_to(cr, W * 0.03, H * 0.6);
    cairo_line_to(cr, W * 0.35, H * 0.95);
    cairo_line_to(cr, W * 0.85, H * 0.75);
    cairo_close_path(cr);
    platePath(c, {0.38, 0.40, 0.46}, kPlateDark, H * 0.05, H * 0.95, 1.8);
    // The lamps climb towards the right: x at 0.22, 0.36 and 0.50 of the width, y at 0.45, 0.39
    // and 0.33 of the height.
    for (int i = 0; i < 3; ++i) core(c, W * (0.22 + i * 0.14), H * (0.45 - i * 0.06), 3.2);
    c.hatch(W * 0.4, H * 0.7, W * 0.3, 5, 6, 2.5, pal::amber, 0.8);
}

void scorpFoot(Canvas& c) {
    cairo_t* cr = c.cr;
    double W = c.W, H = c.H;
    cairo_move_to(cr, W * 0.9, 4);
    cairo_line_to(cr, W * 0.55, H * 0.35);
    cairo_line_to(cr, W * 0.05, H - 3);
    cairo_line_to(cr, W * 0.45, H * 0.75);
    cairo_line_to(cr, W * 0.98, H * 0.3);
    cairo_close_path(cr);
    platePath(c, {0.38, 0.40, 0.46}, kPlateDark, 4, H - 3, 1.8);
    c.circle(W * 0.88, 12, 8);
    platePath(c, kPlate, kPlateDark, 4, 20);
}

// Registers a part and its flash image from one painter, so their outlines cannot drift apart.
// base carries no extension, since the suffix goes before it. fn is a plain function pointer,
// copied into the lambda, so it stays valid after this call returns.
void registerPair(Registry& r, const std::string& base, void (*fn)(Canvas&)) {
    r[base + ".png"] = fn;
    r[base + "_wht.png"] = [fn](Canvas& c) { whiteSilhouette(c, fn); };
}

}  // namespace

void registerBosses(Registry& r) {
    registerPair(r, "sprites/boss/boss1/boss1_base", boss1Base);
    registerPair(r, "sprites/boss/boss1/boss1_cannon", boss1Cannon);
    registerPair(r, "sprites/boss/boss2/boss2_base", boss2Base);
    registerPair(r, "sprites/boss/boss2/boss2_foot", boss2Foot);
    registerPair(r, "sprites/boss/boss2/boss2_thigh", boss2Thigh);
    registerPair(r, "sprites/boss/boss3/boss3_base", boss3Base);
    // boss3Shell needs a colour argument and so does not fit registerPair. The two shells are
    // entered directly and get no _wht image here.
    r["sprites/boss/boss3/boss3_redshell.png"] = [](Canvas& c) { boss3Shell(c, true); };
    r["sprites/boss/boss3/boss3_blueshell.png"] = [](Canvas& c) { boss3Shell(c, false); };
    registerPair(r, "sprites/boss/final/scorp_body", scorpBody);
    registerPair(r, "sprites/boss/final/scorp_circgen", scorpCircGen);
    registerPair(r, "sprites/boss/final/scorp_arm", scorpArm);
    registerPair(r, "sprites/boss/final/scorp_neck", scorpNeck);
    registerPair(r, "sprites/boss/final/scorp_head", scorpHead);
    registerPair(r, "sprites/boss/final/scorp_frontfoot", scorpFoot);

    r["sprites/vat/vat.png"] = [](Canvas& c) {
        // the chemical vat of the plant: a riveted tank with a glowing gauge
        cairo_t* cr = c.cr;
        double W = c.W, H = c.H;
        for (double x : {W * 0.15, W * 0.5, W * 0.85}) {
            // The legs start at 0.75 H and the tank ends at 0.80 H. Painting the tank afterwards
            // hides the leg tops in that overlap.
            c.rect(x - 8, H * 0.75, 16, H * 0.25);
            platePath(c, kPlate, kPlateDark, H * 0.75, H);
        }
        c.roundRect(W * 0.05, H * 0.08, W * 0.9, H * 0.72, 30);
        platePath(c, {0.40, 0.42, 0.48}, kPlateDark, H * 0.08, H * 0.8, 2.5);
        for (double y : {H * 0.2, H * 0.66}) {
            c.fillRect(W * 0.05, y, W * 0.9, 6, kPlateDark);
            rivets(c, W * 0.1, W * 0.9, y + 3, 16);
        }
        c.roundRect(W * 0.3, H * 0.3, W * 0.4, H * 0.28, 10);
        c.color(pal::ink);
        cairo_fill(cr);
        // The lit window is inset by 0.02 of the width and height inside the ink panel, leaving a
        // dark frame. It runs from 0.32 to 0.56 H, so the glow at 0.44 H is centred on it.
        c.roundRect(W * 0.32, H * 0.32, W * 0.36, H * 0.24, 8);
        c.setVGrad(H * 0.32, H * 0.56, {0.7, 1.0, 0.5}, {0.2, 0.6, 0.15});
        cairo_fill(cr);
        c.glowDot(W / 2, H * 0.44, W * 0.25, {0.5, 1.0, 0.4}, 0.35);
        c.hatch(W * 0.1, H * 0.1, W * 0.8, 8, 12, 5, pal::amber, 0.7);
    };
    r["sprites/ship_dorran.png"] = [](Canvas& c) {
        // her brother's gunship, in his red
        cairo_t* cr = c.cr;
        double W = c.W, H = c.H;
        // The exhaust glows go down first. The hull and the engine pods at the same x, which end
        // at 0.84 H, then cover their upper halves, leaving light only below the pods.
        c.glowDot(W * 0.3, H * 0.85, W * 0.12, {1.0, 0.6, 0.3}, 0.9);
        c.glowDot(W * 0.7, H * 0.85, W * 0.12, {1.0, 0.6, 0.3}, 0.9);
        cairo_move_to(cr, W * 0.02, H * 0.5);
        cairo_line_to(cr, W * 0.2, H * 0.18);
        cairo_line_to(cr, W * 0.75, H * 0.12);
        cairo_line_to(cr, W * 0.98, H * 0.45);
        cairo_line_to(cr, W * 0.85, H * 0.72);
        cairo_line_to(cr, W * 0.15, H * 0.75);
        cairo_close_path(cr);
        platePath(c, {0.62, 0.14, 0.16}, {0.20, 0.03, 0.05}, H * 0.12, H * 0.75, 2.5);
        cairo_move_to(cr, W * 0.58, H * 0.15);
        cairo_line_to(cr, W * 0.82, H * 0.22);
        cairo_line_to(cr, W * 0.9, H * 0.42);
        cairo_line_to(cr, W * 0.6, H * 0.38);
        cairo_close_path(cr);
        c.color({0.6, 0.85, 1.0}, 0.85);
        cairo_fill(cr);
        for (double x : {W * 0.3, W * 0.7}) {
            c.roundRect(x - W * 0.09, H * 0.62, W * 0.18, H * 0.22, 10);
            platePath(c, kPlate, kPlateDark, H * 0.62, H * 0.84);
        }
        c.fillRect(W * 0.1, H * 0.5, W * 0.75, 4, pal::red);
        c.polarMark(true, W * 0.35, H * 0.38, 22, pal::redLight);
    };
}

}  // namespace art
