/*
 * Turns shapes, text and interface plates into cairo calls on one drawing context, and supplies
 * the repeatable random numbers and font faces the pictures use. The path builders only append to
 * the context's current path and the gradient setters only replace its source, so a caller builds
 * a path, picks a source, then fills or strokes. Helpers such as fillRect and glowDot do all of
 * this in one call, which also paints any path still pending and leaves their source behind. Text
 * depends on faces that initFonts loads, so that has to run before anything is measured or
 * written.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace art {

// Linear blend per channel: t 0 gives a, t 1 gives b. t is not clamped, so a value outside 0 to 1
// runs past the end colours.
RGB mix(RGB a, RGB b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Up to 1 the factor scales the channels towards black; above 1 the excess becomes a blend towards
// white. So 0.55 keeps 55% of the colour, 1.3 goes 30% of the way to white, and 2 or more is plain
// white because of the clamp.
RGB shade(RGB a, double f) {
    if (f <= 1) return {a.r * f, a.g * f, a.b * f};
    return mix(a, pal::white, std::min(1.0, f - 1));
}

// Advances the state by a fixed odd step, then scrambles a copy of it. Every call moves the
// sequence on by one, so adding or dropping a draw anywhere changes all later values from the same
// generator.
uint64_t Rng::next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the power 53. The
// largest result is therefore just below 1.
double Rng::uni() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
// Both ends are included: irange(0, 3) takes the value modulo 4. b must not be less than a, since
// b = a - 1 would make the divisor zero.
int Rng::irange(int a, int b) { return a + static_cast<int>(next() % static_cast<uint64_t>(b - a + 1)); }

// Xors in one byte, then multiplies, with the product wrapping at 64 bits. Reading the characters
// as unsigned keeps bytes above 127 from being sign-extended, which would make the hash depend on
// the platform's char type.
uint64_t hashString(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
    return h;
}

// ---- fonts ------------------------------------------------------------------

namespace {
// Indexed by the Font enum, in the same order as kFontFiles below. The entries are null until
// initFonts has filled them, and then stay loaded until the process ends.
cairo_font_face_t* gFaces[4] = {};

const char* kFontFiles[4] = {
    "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf",  // FONT, the interface face
    "/usr/share/fonts/opentype/play/Play-Bold.otf",             // STORY_FONT
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
};

cairo_font_face_t* face(Font f) { return gFaces[static_cast<int>(f)]; }
}  // namespace

void initFonts() {
    for (int i = 0; i < 4; ++i) {
        // Opening the file first turns a missing font into a clear message and exit status 1,
        // instead of pictures drawn with a face that could not be loaded.
        FILE* probe = std::fopen(kFontFiles[i], "rb");
        if (!probe) {
            std::fprintf(stderr, "artgen: missing font %s (run scripts/setup.sh)\n", kFontFiles[i]);
            std::exit(1);
        }
        std::fclose(probe);
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FILE, reinterpret_cast<const FcChar8*>(kFontFiles[i]));
        // A font file can hold several faces; index 0 picks the first.
        FcPatternAddInteger(p, FC_INDEX, 0);
        gFaces[i] = cairo_ft_font_face_create_for_pattern(p);
        FcPatternDestroy(p);
    }
}

// ---- shapes -----------------------------------------------------------------

void Canvas::roundRect(double x, double y, double w, double h, double r) const {
    // The radius is capped at half the shorter side so that opposite corners cannot overlap. A 20
    // by 10 box with r 8 is drawn with r 5.
    r = std::min({r, w / 2, h / 2});
    // Starts a fresh subpath; otherwise cairo would join the previous current point to the first
    // arc with a stray line. The straight sides need no calls of their own, as cairo links each
    // arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void Canvas::cutRect(double x, double y, double w, double h, double k) const {
    // The same cap as in roundRect: at most half the shorter side, where the bevels of
    // neighbouring corners meet.
    k = std::min({k, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + k, y);
    cairo_line_to(cr, x + w - k, y);
    cairo_line_to(cr, x + w, y + k);
    cairo_line_to(cr, x + w, y + h - k);
    cairo_line_to(cr, x + w - k, y + h);
    cairo_line_to(cr, x + k, y + h);
    cairo_line_to(cr, x, y + h - k);
    cairo_line_to(cr, x, y + k);
    cairo_close_path(cr);
}

void Canvas::circle(double x, double y, double r) const {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void Canvas::fillRect(double x, double y, double w, double h, RGB c, double a) const {
    color(c, a);
    rect(x, y, w, h);
    cairo_fill(cr);
}

// Sets the source only; the caller still has to supply a path and fill it. The colour varies with
// y alone, and beyond y0 and y1 cairo carries the end colours on. Destroying the pattern here
// drops just this function's reference, because the context holds its own.
void Canvas::setVGrad(double y0, double y1, RGB top, RGB bottom, double a0, double a1) const {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, a0);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, a1);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Canvas::setHGrad(double x0, double x1, RGB left, RGB right, double a0, double a1) const {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, left.r, left.g, left.b, a0);
    cairo_pattern_add_color_stop_rgba(p, 1, right.r, right.g, right.b, a1);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Canvas::vgrad(double x, double y, double w, double h, RGB top, RGB bottom, double a) const {
    setVGrad(y, y + h, top, bottom, a, a);
    rect(x, y, w, h);
    cairo_fill(cr);
}

void Canvas::line(double x0, double y0, double x1, double y1, double w, RGB c, double a) const {
    color(c, a);
    cairo_set_line_width(cr, w);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

void Canvas::glowDot(double x, double y, double r, RGB c, double a) const {
    // A zero or negative radius has nothing to paint, and a negative one would be an invalid
    // circle for cairo.
    if (r <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, a);
    // The middle stop makes the light fall off fast near the centre and slowly outside: with a 0.9
    // the opacity is already down to about 0.4 at 35% of the radius.
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Canvas::glowStroke(double width, RGB c, double a, double spread) const {
    // Stroking consumes the current path, so a copy is kept and appended again for every pass. The
    // caller's path is used up at the end, and the round cap and join stay set on the context.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const int n = 5;
    // Widest pass first. With width 1.6 and spread 3 the strokes are 16.6, 13.6, 10.6, 7.6 and 4.6
    // wide; their faint layers overlap more towards the middle, where five at 0.10 add up to about
    // 0.41.
    for (int i = n; i >= 1; --i) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        color(c, a * 0.10);
        cairo_set_line_width(cr, width + spread * i);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    color(c, a);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    // A thin, nearly white core on top of the full-strength stroke gives the look of a lit tube.
    color(mix(c, pal::white, 0.7), a);
    cairo_set_line_width(cr, width * 0.4);
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

// ---- text -------------------------------------------------------------------

double Canvas::textWidth(Font f, double size, const std::string& s) const {
    // Save and restore keep the measuring font from leaking into the caller's state. The result is
    // the advance, which includes side bearings, unlike the ink box of inkExtent.
    cairo_save(cr);
    cairo_set_font_face(cr, face(f));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_restore(cr);
    return e.x_advance;
}

void Canvas::inkExtent(Font f, double size, const std::string& s, double& left, double& width) const {
    cairo_save(cr);
    cairo_set_font_face(cr, face(f));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_restore(cr);
    left = e.x_bearing;
    width = e.width;
}

double Canvas::fitSize(Font f, double maxSize, double maxW, const std::string& s) const {
    double w = textWidth(f, maxSize, s);
    // Text width grows in proportion to size, so one division is enough: a string 400 wide at size
    // 20 fits into 300 at size 15. Text without width keeps maxSize, which also avoids dividing by
    // zero.
    if (w <= maxW || w <= 0) return maxSize;
    return maxSize * maxW / w;
}

double Canvas::text(Font f, double size, double x, double y, const std::string& s, double align, RGB fill,
                    double outline, RGB outlineColor, double fillAlpha) const {
    cairo_save(cr);
    cairo_set_font_face(cr, face(f));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* fo = cairo_font_options_create();
    // Without hinting, glyph shapes and advances are not rounded to the pixel grid, so the layout
    // stays the same at different drawing scales.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Centre on the cap height so mixed strings sit level.
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "H", &cap);
    // Shifts the start left by the aligned share of the advance: 80 wide text with align 0.5
    // starts 40 left of x.
    double bx = x - e.x_advance * align;
    // The bearing of H is negative, since it rises above the baseline. With a cap height of 14 the
    // baseline lands at y + 7 and the capital spans y - 7 to y + 7, whatever descenders the string
    // has.
    double by = y - (cap.y_bearing + cap.height / 2);
    cairo_move_to(cr, bx, by);
    cairo_text_path(cr, s.c_str());
    if (outline > 0) {
        color(outlineColor, 1);
        // The stroke straddles the glyph edge, and the fill painted afterwards covers its inner
        // half, so doubling the width leaves the requested outline outside.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    color(fill, fillAlpha);
    cairo_fill(cr);
    cairo_restore(cr);
    return e.x_advance;
}

// ---- interface plates -----------------------------------------------------

void Canvas::techPanel(double x, double y, double w, double h, RGB accent, double cut, double alpha) const {
    // Dark glass with a bright bevelled rim: every interface frame in the game.
    cutRect(x, y, w, h, cut);
    setVGrad(y, y + h, mix(pal::dusk, accent, 0.18), pal::night, alpha, alpha);
    cairo_fill(cr);
    // faint scan lines
    cairo_save(cr);
    // Filling used up the frame's path, so it is built again as a clip. This keeps the scan lines
    // and sheen off the cut corners until the restore below.
    cutRect(x, y, w, h, cut);
    cairo_clip(cr);
    double step = std::max(1.5, h / 40);
    for (double yy = y; yy < y + h; yy += step * 2) fillRect(x, yy, w, step * 0.5, accent, 0.05);
    // top sheen
    setVGrad(y, y + h * 0.45, pal::white, pal::white, 0.10, 0);
    rect(x, y, w, h * 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    double lw = std::max(0.8, std::min(w, h) * 0.025);
    // Moving the rim inwards by half its width keeps the whole stroke inside the panel. For a 200
    // by 100 panel it is 2.5 wide and inset by 1.25; the fainter second rim sits 5.5 in.
    cutRect(x + lw / 2, y + lw / 2, w - lw, h - lw, cut);
    color(accent, 1);
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    cutRect(x + lw * 2.2, y + lw * 2.2, w - lw * 4.4, h - lw * 4.4, std::max(0.0, cut - lw * 1.5));
    color(accent, 0.35);
    cairo_set_line_width(cr, lw * 0.5);
    cairo_stroke(cr);
}

void Canvas::labelPlate(double cx, double cy, double w, double h, const std::string& label, RGB accent,
                        double textSize) const {
    double x = cx - w / 2, y = cy - h / 2;
    cutRect(x, y, w, h, h * 0.3);
    setVGrad(y, y + h, mix(accent, pal::night, 0.35), mix(accent, pal::night, 0.8));
    cairo_fill(cr);
    cutRect(x, y, w, h, h * 0.3);
    color(mix(accent, pal::white, 0.35));
    cairo_set_line_width(cr, std::max(0.6, h * 0.06));
    cairo_stroke(cr);
    // The caption shrinks to at most 86% of the plate's width, and its outline follows the fitted
    // size rather than textSize.
    double size = fitSize(Font::Ui, textSize, w * 0.86, label);
    text(Font::Ui, size, cx, cy, label, 0.5, pal::white, size * 0.06, pal::ink);
}

void Canvas::hatch(double x, double y, double w, double h, double spacing, double width, RGB c, double a,
                   bool up) const {
    cairo_save(cr);
    rect(x, y, w, h);
    cairo_clip(cr);
    color(c, a);
    cairo_set_line_width(cr, width);
    // Strokes run at 45 degrees and move h sideways over the height, so starting at -h covers the
    // left corner; the clip trims the rest. Spacing is measured along x and must be positive or
    // the loop would not end.
    for (double t = -h; t < w + h; t += spacing) {
        if (up) {
            cairo_move_to(cr, x + t, y + h);
            cairo_line_to(cr, x + t + h, y);
        } else {
            cairo_move_to(cr, x + t, y);
            cairo_line_to(cr, x + t + h, y + h);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Canvas::halftone(double x, double y, double w, double h, double spacing, RGB c, double a) const {
    color(c, a);
    int row = 0;
    for (double yy = y; yy < y + h; yy += spacing, ++row) {
        double off = (row % 2) ? spacing / 2 : 0;
        // dots grow downwards from nothing, so the screen has no top edge
        double t = (yy - y) / h;
        // The largest radius stays below 0.4 of the spacing, so dots in a row do not touch. At
        // spacing 10, halfway down, the radius is 2; dots under 0.2 are skipped. All circles
        // gather in one path for a single fill.
        double r = spacing * 0.40 * t;
        if (r < spacing * 0.02) continue;
        for (double xx = x + off; xx < x + w; xx += spacing) circle(xx, yy, r);
    }
    cairo_fill(cr);
}

void Canvas::polarMark(bool red, double cx, double cy, double s, RGB c, double a) const {
    color(c, a);
    if (red) {
        // a chevron pointing up: angular, read as "red" without the hue
        cairo_move_to(cr, cx - s * 0.5, cy + s * 0.3);
        cairo_line_to(cr, cx, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.5, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.25, cy + s * 0.3);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx - s * 0.25, cy + s * 0.3);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {
        // a ring with a dot: round, read as "blue"
        cairo_set_line_width(cr, s * 0.14);
        cairo_arc(cr, cx, cy, s * 0.36, 0, 2 * M_PI);
        cairo_stroke(cr);
        circle(cx, cy, s * 0.12);
        cairo_fill(cr);
    }
}

void whiteSilhouette(Canvas& c, const DrawFn& draw) {
    // Drawing goes to a temporary group, and just its opacity is used as a mask for white. Soft
    // edges and see-through parts thus stay as they were while all colour is lost. The callback
    // works on the same Canvas, so it also advances its random source.
    cairo_push_group(c.cr);
    draw(c);
    cairo_pattern_t* shape = cairo_pop_group(c.cr);
    cairo_set_source_rgba(c.cr, 1, 1, 1, 1);
    cairo_mask(c.cr, shape);
    cairo_pattern_destroy(shape);
}

}  // namespace art
