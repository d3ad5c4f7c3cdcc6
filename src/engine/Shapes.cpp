// Leaves drawn from colours and textures: rectangles, circles, images and
// custom-drawn nodes.
#include <algorithm>
#include <cmath>
#include "engine/Display.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

Color rgba(int r, int g, int b, int a) {
    auto c8 = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    return Color{c8(r), c8(g), c8(b), c8(a)};
}

void quad(std::vector<Point>& pts, double x0, double y0, double x1, double y1) {
    pts.insert(pts.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

}  // namespace

// A missing image: a magenta and black checker of the image's box, so it is
// plain to see on screen and in captures.
void drawPlaceholder(RenderContext& rc, const Matrix& m, double x0, double y0, double x1, double y1, double alpha) {
    std::vector<Point> magenta, black;
    const int n = 4;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double ax = x0 + (x1 - x0) * i / n, bx = x0 + (x1 - x0) * (i + 1) / n;
            double ay = y0 + (y1 - y0) * j / n, by = y0 + (y1 - y0) * (j + 1) / n;
            quad((i + j) % 2 ? black : magenta, ax, ay, bx, by);
        }
    rc.drawTriangles(magenta, m, Color{255, 0, 255, 255}, alpha, BlendMode::Normal);
    rc.drawTriangles(black, m, Color{0, 0, 0, 255}, alpha, BlendMode::Normal);
}

void Rect::setFillColor(int r, int g, int b, int a) { fill = rgba(r, g, b, a); }

void Rect::draw(RenderContext& rc, const Matrix& m, double parentAlpha) const {
    double a = parentAlpha * alpha;
    if (!isVisible || !(a > 0) || fill.a == 0 || w_ == 0 || h_ == 0) return;
    std::vector<Point> pts;
    quad(pts, -w_ / 2, -h_ / 2, w_ / 2, h_ / 2);
    rc.drawTriangles(pts, m, fill, a, blendMode);
}

void Circle::setFillColor(int r, int g, int b, int a) { fill = rgba(r, g, b, a); }

std::optional<Bounds> Circle::localBox() const { return Bounds{-radius, -radius, radius, radius}; }

void Circle::draw(RenderContext& rc, const Matrix& m, double parentAlpha) const {
    double a = parentAlpha * alpha;
    if (!isVisible || !(a > 0) || fill.a == 0 || !(radius > 0)) return;
    // Enough segments that the rim looks round at the drawn size.
    double px = radius * std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * 2;  // rough on-screen radius at 2 px/unit
    int n = std::clamp(static_cast<int>(px), 16, 96);
    std::vector<Point> pts;
    pts.reserve(size_t(n) * 3);
    for (int i = 0; i < n; ++i) {
        double t0 = 2 * M_PI * i / n, t1 = 2 * M_PI * (i + 1) / n;
        pts.push_back({0, 0});
        pts.push_back({radius * std::cos(t0), radius * std::sin(t0)});
        pts.push_back({radius * std::cos(t1), radius * std::sin(t1)});
    }
    rc.drawTriangles(pts, m, fill, a, blendMode);
}

void Image::draw(RenderContext& rc, const Matrix& m, double parentAlpha) const {
    double a = parentAlpha * alpha;
    if (!isVisible || !(a > 0) || w_ == 0 || h_ == 0) return;
    if (!texture_.valid()) {
        drawPlaceholder(rc, m, -w_ / 2, -h_ / 2, w_ / 2, h_ / 2, a);
        return;
    }
    const TextureRef* tex = &texture_;
    if (scaledOnce_ && !(texture_.tex->sdl && rc.drawsOneToOne(texture_, m, -w_ / 2, -h_ / 2, w_ / 2, h_ / 2))) {
        // Drawn at another size than the one it was scaled to: from the file.
        if (!original_.valid()) original_ = textures::load(path_);
        if (original_.valid()) tex = &original_;
    }
    rc.drawImage(*tex, 0, 0, tex->width(), tex->height(), m, -w_ / 2, -h_ / 2, w_ / 2, h_ / 2,
                 Color{255, 255, 255, 255}, a, blendMode);
}

bool Image::scaleOnce() {
    if (scaledOnce_ || !texture_.valid() || removed_) return scaledOnce_;
    const Matrix m = contentMatrix();
    auto size = render::pixelSize(m, -w_ / 2, -h_ / 2, w_ / 2, h_ / 2);
    if (!size) return false;
    // Within half a pixel of its own size the renderer takes the nearest
    // texel rather than filtering: such an image is left as it is drawn.
    const double ppu = render::view().ppu;
    if (std::fabs(std::fabs(ppu * m.a * w_) - texture_.width()) < 0.5 &&
        std::fabs(std::fabs(ppu * m.d * h_) - texture_.height()) < 0.5)
        return false;
    TextureRef scaled = textures::internal::scaledCopy(texture_, size->first, size->second);
    if (!scaled.valid()) return false;
    // Until the screen's loading is done its preload still holds the image at
    // its own size; its pixels go now, before the rest of the screen loads
    // (read from the file again should anything draw it at that size).
    textures::internal::releasePixels(texture_);
    texture_ = std::move(scaled);
    scaledOnce_ = true;
    return true;
}

std::string Image::describe() const {
    std::string s = DisplayObject::describe() + " path=\"" + path_ + "\"";
    if (!texture_.valid()) s += " placeholder";
    if (scaledOnce_) s += " scaledOnce";
    return s;
}

void Image::onRemoved() {
    texture_ = {};
    original_ = {};
}

void CustomNode::draw(RenderContext& rc, const Matrix& m, double parentAlpha) const {
    double a = parentAlpha * alpha;
    if (!isVisible || !(a > 0) || !onDraw) return;
    onDraw(rc, m, a);
}

}  // namespace eng
