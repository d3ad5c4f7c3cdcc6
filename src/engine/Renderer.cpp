// The renderer: the stage as textured and coloured triangles through
// SDL_RenderGeometry, every vertex from the object's full matrix and the
// letterbox view. Consecutive quads of one texture and blend mode go out in
// one call.
#include "engine/Renderer.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include <SDL_image.h>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/TextFonts.h"
#include "engine/TextureCache.h"

namespace eng::render {
namespace {

SDL_Renderer* gRenderer = nullptr;
View gView;

class GeometryContext : public RenderContext {
public:
    explicit GeometryContext(SDL_Renderer* r, const View& v)
        : r_(r), view_(Matrix{v.ppu, 0, 0, v.ppu, v.offsetX, v.offsetY}) {}

    void drawImage(const TextureRef& ref, double sx, double sy, double sw, double sh, const Matrix& m, double x0,
                   double y0, double x1, double y1, Color tint, double alpha, BlendMode blend) override {
        SDL_Texture* t = textures::internal::sdlTexture(ref);
        if (!t) return;
        SDL_Color c = color(tint, alpha);
        if (c.a == 0) return;
        Matrix pm = view_ * m;
        double tw = ref.width(), th = ref.height();
        if (tw <= 0 || th <= 0) return;
        // Unrotated at one texel per pixel (scenery, tiles, most images at
        // their variant's scale): the nearest texel is what linear filtering
        // would give, at a fraction of a software rasteriser's cost.
        const bool oneToOne = pm.b == 0 && pm.c == 0 && std::fabs(std::fabs(pm.a * (x1 - x0)) - sw) < 0.5 &&
                              std::fabs(std::fabs(pm.d * (y1 - y0)) - sh) < 0.5;
        use(t, blend, oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        float u0 = float(sx / tw), v0 = float(sy / th), u1 = float((sx + sw) / tw), v1 = float((sy + sh) / th);
        const Point q[4] = {pm.apply(x0, y0), pm.apply(x1, y0), pm.apply(x1, y1), pm.apply(x0, y1)};
        for (const auto& p : q)
            if (!drawable(p)) return;
        int base = int(verts_.size());
        push(q[0], c, u0, v0);
        push(q[1], c, u1, v0);
        push(q[2], c, u1, v1);
        push(q[3], c, u0, v1);
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void drawTriangles(const std::vector<Point>& pts, const Matrix& m, Color color_, double alpha,
                       BlendMode blend) override {
        SDL_Color c = color(color_, alpha);
        if (c.a == 0 || pts.size() < 3) return;
        use(nullptr, blend);
        Matrix pm = view_ * m;
        size_t n = pts.size() / 3 * 3;
        for (size_t i = 0; i < n; i += 3) {
            const Point q[3] = {pm.apply(pts[i]), pm.apply(pts[i + 1]), pm.apply(pts[i + 2])};
            if (!drawable(q[0]) || !drawable(q[1]) || !drawable(q[2])) continue;
            for (const auto& p : q) {
                indices_.push_back(int(verts_.size()));
                push(p, c, 0, 0);
            }
        }
    }

    void flush() {
        if (indices_.empty()) return;
        if (tex_) {
            SDL_ScaleMode current = SDL_ScaleModeLinear;
            if (SDL_GetTextureScaleMode(tex_, &current) == 0 && current != scale_) {
                // The mode applies at once: what is queued with the old one goes first.
                SDL_RenderFlush(r_);
                SDL_SetTextureScaleMode(tex_, scale_);
            }
            SDL_SetTextureBlendMode(tex_, blend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        } else {
            SDL_SetRenderDrawBlendMode(r_, blend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(r_, tex_, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
        verts_.clear();
        indices_.clear();
    }

private:
    // A position gone wild (NaN, or scaled far off) is skipped rather than
    // handed to the rasteriser.
    static bool drawable(Point p) {
        constexpr double kFar = 1e7;
        return std::fabs(p.x) < kFar && std::fabs(p.y) < kFar;  // false for NaN too
    }

    static SDL_Color color(Color c, double alpha) {
        double a = std::clamp(alpha, 0.0, 1.0) * c.a;
        return SDL_Color{c.r, c.g, c.b, static_cast<uint8_t>(std::lround(a))};
    }
    void use(SDL_Texture* t, BlendMode b, SDL_ScaleMode scale = SDL_ScaleModeLinear) {
        if (t != tex_ || b != blend_ || scale != scale_) {
            flush();
            tex_ = t;
            blend_ = b;
            scale_ = scale;
        }
    }
    void push(Point p, SDL_Color c, float u, float v) {
        verts_.push_back(SDL_Vertex{SDL_FPoint{float(p.x), float(p.y)}, c, SDL_FPoint{u, v}});
    }

    SDL_Renderer* r_;
    Matrix view_;
    SDL_Texture* tex_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
    SDL_ScaleMode scale_ = SDL_ScaleModeLinear;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace

Bounds visibleAreaFor(double aspect) {
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1.5;
    aspect = std::clamp(aspect, 4.0 / 3.0, 16.0 / 9.0);
    if (aspect >= 1.5) {
        double w = 320.0 * aspect;
        return {240.0 - w / 2, 0, 240.0 + w / 2, 320};
    }
    double h = 480.0 / aspect;
    return {0, 160.0 - h / 2, 480, 160.0 + h / 2};
}

View makeView(int pixelW, int pixelH, const Bounds& visible) {
    View v;
    double vw = std::max(visible.width(), 1e-6), vh = std::max(visible.height(), 1e-6);
    v.ppu = std::min(pixelW / vw, pixelH / vh);
    v.offsetX = pixelW / 2.0 - visible.centerX() * v.ppu;
    v.offsetY = pixelH / 2.0 - visible.centerY() * v.ppu;
    int x0 = int(std::lround(v.offsetX + visible.xMin * v.ppu));
    int y0 = int(std::lround(v.offsetY + visible.yMin * v.ppu));
    int x1 = int(std::lround(v.offsetX + visible.xMax * v.ppu));
    int y1 = int(std::lround(v.offsetY + visible.yMax * v.ppu));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, pixelW);
    y1 = std::min(y1, pixelH);
    v.clip = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return v;
}

bool init(SDL_Renderer* r, const View& view) {
    if (gRenderer && gRenderer != r) textures::internal::releaseGpu();
    gRenderer = r;
    gView = view;
    return r != nullptr;
}

void setView(const View& view) { gView = view; }
const View& view() { return gView; }
SDL_Renderer* renderer() { return gRenderer; }
bool active() { return gRenderer != nullptr; }

void drawStage() {
    if (!gRenderer) return;
    SDL_RenderSetClipRect(gRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    SDL_RenderSetClipRect(gRenderer, &gView.clip);
    GeometryContext ctx(gRenderer, gView);
    Group& s = display::stage();
    if (s.isVisible && s.alpha > 0) s.draw(ctx, s.localMatrix(), 1.0);
    ctx.flush();
    SDL_RenderSetClipRect(gRenderer, nullptr);
}

void drawFrame() {
    if (!gRenderer) return;
    drawStage();
    SDL_RenderPresent(gRenderer);
}

namespace {
// An SDL stream that appends what is written to a string.
SDL_RWops* memoryWriter(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(static_cast<std::string*>(c->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto* b = static_cast<std::string*>(c->hidden.unknown.data1);
        // Only the position at the end is asked for (PNG and JPEG are written in order).
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return Sint64(b->size());
        return SDL_SetError("capture: the stream cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * num);
        return num;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}
}  // namespace

bool capture(const std::string& path) {
    if (!gRenderer) {
        log::warn("capture skipped, nothing is drawn: " + path);
        return false;
    }
    drawStage();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(gRenderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
    if (ok) {
        std::string ext;
        if (auto dot = path.find_last_of('.'); dot != std::string::npos) ext = path.substr(dot);
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        // Encoded in memory, then written as every file is (never through a link).
        std::string bytes;
        SDL_RWops* out = memoryWriter(bytes);
        bool jpeg = ext == ".jpg" || ext == ".jpeg";
        ok = out && (jpeg ? IMG_SaveJPG_RW(s, out, 1, 90) : IMG_SavePNG_RW(s, out, 1)) == 0;
        if (!ok) log::warn("capture cannot be encoded: " + path + " (" + IMG_GetError() + ")");
        else if (!(ok = files::writePath(path, bytes))) log::warn("capture cannot be written: " + path);
    }
    SDL_FreeSurface(s);
    return ok;
}

void shutdown() {
    textures::internal::releaseGpu();
    // The app shuts the font library down right after this.
    fonts::internal::closeAll();
    gRenderer = nullptr;
}

}  // namespace eng::render
