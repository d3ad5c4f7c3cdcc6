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
bool gPlain = false;     // tests: every draw blended and scaled as it is asked for
bool gSoftware = false;  // SDL's software renderer: its integer rectangles are known
DrawStats gStats;

// The rectangle SDL's software renderer turns an axis-aligned quad into: the
// top-left corner and the size, each cut to a whole pixel toward zero, from
// the vertices' single-precision positions.
SDL_Rect softwareRect(SDL_FPoint topLeft, SDL_FPoint bottomRight) {
    return SDL_Rect{int(topLeft.x), int(topLeft.y), int(bottomRight.x - topLeft.x), int(bottomRight.y - topLeft.y)};
}

std::optional<SDL_Rect> quadRect(const Matrix& pm, double x0, double y0, double x1, double y1) {
    if (pm.b != 0 || pm.c != 0) return std::nullopt;
    const Point a = pm.apply(x0, y0), b = pm.apply(x1, y1);
    if (!(b.x > a.x) || !(b.y > a.y)) return std::nullopt;  // mirrored, empty or NaN
    return softwareRect({float(a.x), float(a.y)}, {float(b.x), float(b.y)});
}

// The frame is recorded first and drawn at its end, so that what a later
// opaque draw covers can be left out of an earlier one.
class GeometryContext : public RenderContext {
public:
    explicit GeometryContext(SDL_Renderer* r, const View& v)
        : r_(r), view_(Matrix{v.ppu, 0, 0, v.ppu, v.offsetX, v.offsetY}), clip_(v.clip) {}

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
        // An opaque image at full strength covers what is under it: a copy,
        // not a blend, gives the same pixels.
        const bool white = c.r == 255 && c.g == 255 && c.b == 255;
        const bool opaque = !gPlain && ref.tex->opaque && white && c.a == 255 && blend == BlendMode::Normal;
        float u0 = float(sx / tw), v0 = float(sy / th), u1 = float((sx + sw) / tw), v1 = float((sy + sh) / th);
        const Point q[4] = {pm.apply(x0, y0), pm.apply(x1, y0), pm.apply(x1, y1), pm.apply(x0, y1)};
        for (const auto& p : q)
            if (!drawable(p)) return;
        Item it;
        it.tex = t;
        it.blend = opaque ? SDL_BLENDMODE_NONE : sdlBlend(blend);
        gStats.copies += opaque;
        it.scale = oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        begin(it);
        if (reachesFar(q, 4)) {
            // Far larger than the screen (a huge scale): only what the
            // screen can show goes to the rasteriser, whose costs follow
            // the size it is handed, not the size that is seen.
            const std::vector<ClipVert> poly = clipToView(
                {{q[0].x, q[0].y, u0, v0}, {q[1].x, q[1].y, u1, v0}, {q[2].x, q[2].y, u1, v1}, {q[3].x, q[3].y, u0, v1}});
            pushFan(poly, c);
            return;
        }
        push(q[0], c, u0, v0);
        push(q[1], c, u1, v0);
        push(q[2], c, u1, v1);
        push(q[3], c, u0, v1);
        addQuadIndices();
        if (auto rect = quadRect(pm, x0, y0, x1, y1)) {
            items_.back().rect = *rect;
            items_.back().axisAligned = true;
            items_.back().cover = opaque;
            // The whole texture copied onto its own size: rows of it can be
            // left out without touching the others.
            items_.back().wholeCopy = sx == 0 && sy == 0 && sw == tw && sh == th && rect->w == int(tw) &&
                                      rect->h == int(th);
            items_.back().color = c;
        }
    }

    void drawTriangles(const std::vector<Point>& pts, const Matrix& m, Color color_, double alpha,
                       BlendMode blend) override {
        SDL_Color c = color(color_, alpha);
        if (c.a == 0 || pts.size() < 3) return;
        const bool opaque = !gPlain && c.a == 255 && blend == BlendMode::Normal;
        Item it;
        it.blend = opaque ? SDL_BLENDMODE_NONE : sdlBlend(blend);
        begin(it);
        Matrix pm = view_ * m;
        size_t n = pts.size() / 3 * 3;
        for (size_t i = 0; i < n; i += 3) {
            const Point q[3] = {pm.apply(pts[i]), pm.apply(pts[i + 1]), pm.apply(pts[i + 2])};
            if (!drawable(q[0]) || !drawable(q[1]) || !drawable(q[2])) continue;
            if (reachesFar(q, 3)) {
                pushFan(clipToView({{q[0].x, q[0].y, 0, 0}, {q[1].x, q[1].y, 0, 0}, {q[2].x, q[2].y, 0, 0}}), c);
                continue;
            }
            for (const auto& p : q) {
                indices_.push_back(int(verts_.size()));
                push(p, c, 0, 0);
            }
        }
        // A rectangle (two triangles over one box) covers its box.
        if (n == 6 && verts_.size() - size_t(items_.back().v0) == 6 && opaque) {
            const SDL_Vertex* v = verts_.data() + items_.back().v0;
            const bool box = v[0].position.x == v[3].position.x && v[0].position.y == v[3].position.y &&
                             v[2].position.x == v[4].position.x && v[2].position.y == v[4].position.y &&
                             v[1].position.y == v[0].position.y && v[1].position.x == v[2].position.x &&
                             v[5].position.x == v[0].position.x && v[5].position.y == v[2].position.y &&
                             v[2].position.x > v[0].position.x && v[2].position.y > v[0].position.y;
            if (box) {
                SDL_Rect r = softwareRect(v[0].position, v[2].position);
                // Off the output's top-left edge the cut toward zero may
                // differ from the rasteriser's by a pixel: claim one less.
                if (r.x < 0) r.w -= 1;
                if (r.y < 0) r.h -= 1;
                items_.back().rect = r;
                items_.back().axisAligned = true;
                items_.back().cover = true;
            }
        }
    }

    bool drawsOneToOne(const TextureRef& ref, const Matrix& m, double x0, double y0, double x1,
                       double y1) const override {
        if (gPlain || !ref.valid()) return false;
        auto rect = quadRect(view_ * m, x0, y0, x1, y1);
        return rect && rect->w == ref.width() && rect->h == ref.height();
    }

    std::optional<std::pair<int, int>> pixelSize(const Matrix& m, double x0, double y0, double x1,
                                                 double y1) const override {
        auto rect = quadRect(view_ * m, x0, y0, x1, y1);
        if (!rect || rect->w <= 0 || rect->h <= 0) return std::nullopt;
        return std::pair{rect->w, rect->h};
    }

    // Draws what was recorded, in order.
    void finish() {
        for (size_t i = 0; i < items_.size(); ++i) {
            const int v1 = i + 1 < items_.size() ? items_[i + 1].v0 : int(verts_.size());
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            for (int k = items_[i].v0; k < v1; ++k) {
                const SDL_FPoint p = verts_[size_t(k)].position;
                if (k == items_[i].v0) x0 = x1 = p.x, y0 = y1 = p.y;
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            gStats.largestArea = std::max(gStats.largestArea, double(x1 - x0) * double(y1 - y0));
        }
        if (gSoftware && !gPlain) leaveOutCovered();
        size_t i = 0;
        while (i < items_.size()) {
            const Item& it = items_[i];
            if (it.keepFrom > 0 || it.keepTo < it.rect.h) {
                drawRows(it);
                ++i;
                continue;
            }
            // Consecutive draws of one texture and mode go out in one call.
            size_t j = i + 1;
            while (j < items_.size() && sameState(items_[j], it) && items_[j].keepFrom == 0 &&
                   items_[j].keepTo >= items_[j].rect.h)
                ++j;
            const int i0 = it.i0, i1 = j < items_.size() ? items_[j].i0 : int(indices_.size());
            if (i1 > i0) {
                applyState(it);
                SDL_RenderGeometry(r_, it.tex, verts_.data(), int(verts_.size()), indices_.data() + i0, i1 - i0);
            }
            i = j;
        }
        verts_.clear();
        indices_.clear();
        items_.clear();
    }

private:
    struct Item {
        SDL_Texture* tex = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        int v0 = 0, i0 = 0;          // where its vertices and indices start
        SDL_Rect rect{0, 0, 0, 0};   // an axis-aligned quad: SDL's pixel rectangle
        bool axisAligned = false;
        bool cover = false;          // writes every pixel of rect opaquely
        bool wholeCopy = false;      // a whole texture onto its own size
        SDL_Color color{255, 255, 255, 255};
        int keepFrom = 0, keepTo = 1 << 30;  // rows of rect still to draw (from its top)
    };

    static SDL_BlendMode sdlBlend(BlendMode b) {
        return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    }
    static bool sameState(const Item& a, const Item& b) {
        return a.tex == b.tex && a.blend == b.blend && (a.tex == nullptr || a.scale == b.scale);
    }

    void begin(Item it) {
        it.v0 = int(verts_.size());
        it.i0 = int(indices_.size());
        items_.push_back(it);
    }
    void addQuadIndices() {
        const int base = items_.back().v0;
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void applyState(const Item& it) {
        if (it.tex) {
            SDL_ScaleMode current = SDL_ScaleModeLinear;
            if (SDL_GetTextureScaleMode(it.tex, &current) == 0 && current != it.scale) {
                // The mode applies at once: what is queued with the old one goes first.
                SDL_RenderFlush(r_);
                SDL_SetTextureScaleMode(it.tex, it.scale);
            }
            SDL_SetTextureBlendMode(it.tex, it.blend);
        } else {
            SDL_SetRenderDrawBlendMode(r_, it.blend);
        }
    }

    // The rows of a whole-texture copy that no later opaque draw covers.
    void drawRows(const Item& it) {
        const int from = std::max(0, it.keepFrom), to = std::min(it.rect.h, it.keepTo);
        if (to <= from) return;
        applyState(it);
        SDL_SetTextureColorMod(it.tex, it.color.r, it.color.g, it.color.b);
        SDL_SetTextureAlphaMod(it.tex, it.color.a);
        const SDL_Rect src{0, from, it.rect.w, to - from};
        const SDL_Rect dst{it.rect.x, it.rect.y + from, it.rect.w, to - from};
        SDL_RenderCopy(r_, it.tex, &src, &dst);
        SDL_SetTextureColorMod(it.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(it.tex, 255);
    }

    // Rows at the top or the bottom of a large whole-texture copy that later
    // opaque draws cover from edge to edge are not drawn: the backdrop under
    // an opaque strip of scenery, scenery under the ground. Painted over
    // opaquely, those pixels end as they would have anyway.
    void leaveOutCovered() {
        const long minArea = long(clip_.w) * clip_.h / 16;
        std::vector<SDL_Rect> covers;
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& it = items_[i];
            if (!it.wholeCopy || !it.tex) continue;
            SDL_Rect vis;
            if (!SDL_IntersectRect(&it.rect, &clip_, &vis) || long(vis.w) * vis.h < minArea) continue;
            covers.clear();
            for (size_t j = i + 1; j < items_.size(); ++j) {
                SDL_Rect c;
                if (items_[j].cover && SDL_IntersectRect(&items_[j].rect, &vis, &c)) covers.push_back(c);
            }
            if (covers.empty()) continue;
            // Rows vis.y .. bottom are covered when the covers reaching down
            // to the bottom span the whole width from some row on; likewise
            // from the top.
            const int bottom = vis.y + vis.h;
            int cutBottom = bottom, cutTop = vis.y;
            for (const SDL_Rect& c : covers) {
                if (c.y + c.h == bottom && c.y < cutBottom && spans(covers, c.y, bottom, vis)) cutBottom = c.y;
                if (c.y == vis.y && c.y + c.h > cutTop && spans(covers, vis.y, c.y + c.h, vis)) cutTop = c.y + c.h;
            }
            it.keepFrom = cutTop - it.rect.y;
            it.keepTo = cutBottom - it.rect.y;
            if (cutTop >= cutBottom) it.keepTo = it.keepFrom;  // wholly covered
            gStats.rowsLeftOut += vis.h - std::max(0, cutBottom - cutTop);
        }
    }

    // Whether the covers spanning rows [y0, y1) join up across vis's width.
    static bool spans(const std::vector<SDL_Rect>& covers, int y0, int y1, const SDL_Rect& vis) {
        std::vector<std::pair<int, int>> xs;
        for (const SDL_Rect& c : covers)
            if (c.y <= y0 && c.y + c.h >= y1) xs.emplace_back(c.x, c.x + c.w);
        std::sort(xs.begin(), xs.end());
        int reach = vis.x;
        for (auto [a, b] : xs) {
            if (a > reach) break;
            reach = std::max(reach, b);
        }
        return reach >= vis.x + vis.w;
    }

    struct ClipVert {
        double x, y, u, v;
    };

    // A draw the rasteriser should not get whole: a vertex more than two
    // screens beyond the visible area, or a box of more than four screens.
    // Everything the game draws in play stays well inside both, so its
    // pixels never change; only a huge scale (a part's record at the size
    // limits) is cut down to what the screen shows.
    bool reachesFar(const Point* q, int n) const {
        const double mx = 2.0 * clip_.w, my = 2.0 * clip_.h;
        double x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
        for (int i = 0; i < n; ++i) {
            if (q[i].x < clip_.x - mx || q[i].x > clip_.x + clip_.w + mx || q[i].y < clip_.y - my ||
                q[i].y > clip_.y + clip_.h + my)
                return true;
            x0 = std::min(x0, q[i].x), x1 = std::max(x1, q[i].x), y0 = std::min(y0, q[i].y), y1 = std::max(y1, q[i].y);
        }
        return (x1 - x0) * (y1 - y0) > 4.0 * clip_.w * clip_.h;
    }

    // The polygon cut to the visible area and a pixel or two around it, its
    // texture coordinates carried along (the map is affine, so exactly).
    std::vector<ClipVert> clipToView(std::vector<ClipVert> poly) const {
        const double margin = 2;
        const double edges[4] = {clip_.x - margin, clip_.y - margin, clip_.x + clip_.w + margin,
                                 clip_.y + clip_.h + margin};
        for (int e = 0; e < 4 && !poly.empty(); ++e) {
            auto inside = [&](const ClipVert& p) {
                switch (e) {
                    case 0: return p.x >= edges[0];
                    case 1: return p.y >= edges[1];
                    case 2: return p.x <= edges[2];
                    default: return p.y <= edges[3];
                }
            };
            auto cut = [&](const ClipVert& a, const ClipVert& b) {
                const double t = e % 2 == 0 ? (edges[e] - a.x) / (b.x - a.x) : (edges[e] - a.y) / (b.y - a.y);
                return ClipVert{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
            };
            std::vector<ClipVert> out;
            for (size_t i = 0; i < poly.size(); ++i) {
                const ClipVert& a = poly[i];
                const ClipVert& b = poly[(i + 1) % poly.size()];
                if (inside(a)) {
                    out.push_back(a);
                    if (!inside(b)) out.push_back(cut(a, b));
                } else if (inside(b)) {
                    out.push_back(cut(a, b));
                }
            }
            poly = std::move(out);
        }
        return poly;
    }

    void pushFan(const std::vector<ClipVert>& poly, SDL_Color c) {
        if (poly.size() < 3) return;
        const int base = int(verts_.size());
        for (const ClipVert& p : poly) push({p.x, p.y}, c, float(p.u), float(p.v));
        for (int k = 1; k + 1 < int(poly.size()); ++k) indices_.insert(indices_.end(), {base, base + k, base + k + 1});
    }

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
    void push(Point p, SDL_Color c, float u, float v) {
        verts_.push_back(SDL_Vertex{SDL_FPoint{float(p.x), float(p.y)}, c, SDL_FPoint{u, v}});
    }

    SDL_Renderer* r_;
    Matrix view_;
    SDL_Rect clip_;
    std::vector<Item> items_;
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
    SDL_RendererInfo info;
    gSoftware = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    return r != nullptr;
}

void setPlainDrawing(bool plain) { gPlain = plain; }
const DrawStats& lastDrawStats() { return gStats; }
bool plainDrawing() { return gPlain; }

std::optional<std::pair<int, int>> pixelSize(const Matrix& contentMatrix, double x0, double y0, double x1,
                                             double y1) {
    if (!gRenderer) return std::nullopt;
    return GeometryContext(gRenderer, gView).pixelSize(contentMatrix, x0, y0, x1, y1);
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
    gStats = {};
    GeometryContext ctx(gRenderer, gView);
    Group& s = display::stage();
    if (s.isVisible && s.alpha > 0) s.draw(ctx, s.localMatrix(), 1.0);
    ctx.finish();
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
