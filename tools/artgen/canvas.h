// Drawing helpers shared by every image family: the palette, a seeded random
// source, fonts, text, glow and the interface plates.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace art {

struct RGB {
    double r, g, b;
};

RGB mix(RGB a, RGB b, double t);
RGB shade(RGB a, double f);  // f < 1 darker, f > 1 lighter (towards white)

// The palette of the whole game (see docs/art-style.md).
namespace pal {
inline constexpr RGB red{1.00, 0.17, 0.15};       // polar red: warm, slightly orange
inline constexpr RGB redDeep{0.42, 0.02, 0.04};
inline constexpr RGB redLight{1.00, 0.66, 0.58};
inline constexpr RGB blue{0.08, 0.56, 1.00};      // polar blue: cool, slightly cyan
inline constexpr RGB blueDeep{0.01, 0.12, 0.38};
inline constexpr RGB blueLight{0.66, 0.88, 1.00};
inline constexpr RGB ink{0.02, 0.025, 0.045};     // outlines
inline constexpr RGB night{0.035, 0.05, 0.10};    // sky and deep shadow
inline constexpr RGB dusk{0.10, 0.12, 0.22};
inline constexpr RGB steel{0.19, 0.23, 0.30};
inline constexpr RGB steelMid{0.30, 0.36, 0.45};
inline constexpr RGB steelLight{0.55, 0.63, 0.73};
inline constexpr RGB amber{1.00, 0.74, 0.18};     // interface accent, warnings, gold
inline constexpr RGB lime{0.54, 1.00, 0.05};
inline constexpr RGB white{1, 1, 1};
inline constexpr RGB grey{0.55, 0.57, 0.60};
}  // namespace pal

inline RGB polar(bool red) { return red ? pal::red : pal::blue; }
inline RGB polarDeep(bool red) { return red ? pal::redDeep : pal::blueDeep; }
inline RGB polarLight(bool red) { return red ? pal::redLight : pal::blueLight; }

// splitmix64: the same seed gives the same picture on every machine.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed = 1) : s(seed) {}
    uint64_t next();
    double uni();                          // [0, 1)
    double range(double a, double b) { return a + (b - a) * uni(); }
    int irange(int a, int b);              // [a, b]
};
uint64_t hashString(const std::string& s);

enum class Font { Ui, Story, Sans, Mono };
void initFonts();  // call once before drawing

struct Canvas {
    cairo_t* cr = nullptr;
    double W = 0, H = 0;  // drawing area in base units
    int frame = -1;       // frame index within a sheet, from 0; -1 for a picture
    int scale = 1;        // 1, 2 or 4 (the drawing is already scaled)
    Rng rng{1};
    std::string path;

    void color(RGB c, double a = 1) const { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }
    void rect(double x, double y, double w, double h) const { cairo_rectangle(cr, x, y, w, h); }
    void roundRect(double x, double y, double w, double h, double r) const;
    void cutRect(double x, double y, double w, double h, double cut) const;  // bevelled corners
    void circle(double x, double y, double r) const;
    void fillRect(double x, double y, double w, double h, RGB c, double a = 1) const;
    void vgrad(double x, double y, double w, double h, RGB top, RGB bottom, double a = 1) const;
    void setVGrad(double y0, double y1, RGB top, RGB bottom, double a0 = 1, double a1 = 1) const;
    void setHGrad(double x0, double x1, RGB left, RGB right, double a0 = 1, double a1 = 1) const;
    void line(double x0, double y0, double x1, double y1, double w, RGB c, double a = 1) const;
    // A soft round light: colour at the centre fading to nothing at radius r.
    void glowDot(double x, double y, double r, RGB c, double a = 1) const;
    // Stroke the current path several times, wider and fainter: a neon glow.
    void glowStroke(double width, RGB c, double a = 1, double spread = 4) const;

    // Text centred vertically on y (by its ink box); align 0 left, 0.5 centre, 1 right.
    double text(Font f, double size, double x, double y, const std::string& s, double align, RGB fill,
                double outline = 0, RGB outlineColor = pal::ink, double fillAlpha = 1) const;
    double textWidth(Font f, double size, const std::string& s) const;
    // The ink box of s set at x 0: its left edge and its width.
    void inkExtent(Font f, double size, const std::string& s, double& left, double& width) const;
    // Largest size <= maxSize at which s fits in maxW.
    double fitSize(Font f, double maxSize, double maxW, const std::string& s) const;

    // Interface plates.
    void techPanel(double x, double y, double w, double h, RGB accent, double cut, double alpha = 0.92) const;
    void labelPlate(double cx, double cy, double w, double h, const std::string& label, RGB accent,
                    double textSize) const;
    void hatch(double x, double y, double w, double h, double spacing, double width, RGB c, double a,
               bool diagonalUp = true) const;
    void halftone(double x, double y, double w, double h, double spacing, RGB c, double a) const;
    // The polarity cue: red parts carry chevrons/triangles, blue parts carry rings/dots.
    void polarMark(bool red, double cx, double cy, double size, RGB c, double a = 1) const;
};

using DrawFn = std::function<void(Canvas&)>;
using Registry = std::map<std::string, DrawFn>;

void registerUi(Registry& r);
void registerLevel(Registry& r);
void registerBackgrounds(Registry& r);
void registerBosses(Registry& r);
void registerStory(Registry& r);

// Paint a silhouette of whatever `draw` paints, in flat white: the hit-flash images.
void whiteSilhouette(Canvas& c, const DrawFn& draw);

}  // namespace art
