// The renderer: the stage as textured and coloured triangles through
// SDL_RenderGeometry, every vertex from the object's full matrix and the
// letterbox view. Consecutive quads of one texture and blend mode go out in
// one call. On SDL's software renderer with its output surface known, the
// quads SDL would copy or blend as plain rectangles are blitted here, on the
// surface's pixels, with SDL's own arithmetic.
#include "engine/Renderer.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <SDL_image.h>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SoftBlit.h"
#include "engine/TextFonts.h"
#include "engine/TextureCache.h"

namespace eng::render {
namespace {

SDL_Renderer* gRenderer = nullptr;
SDL_Surface* gTarget = nullptr;  // the software renderer's output, when known (ARGB8888)
View gView;
bool gPlain = false;     // tests: every draw blended and scaled as it is asked for
bool gSoftware = false;  // SDL's software renderer: its integer rectangles are known
DrawStats gStats;

// SDL's nearest scaling (SDL_SoftStretch, SDL_BlitScaled): output pixel j of
// a stretch from srcLen to dstLen takes texel base + ((inc / 2 + j * inc) >> 16),
// inc = srcLen / dstLen in 16.16; n of them from output pixel `from` on.
std::vector<int> nearestTexels(int from, int n, int srcLen, int dstLen, int base) {
    const uint32_t inc = uint32_t((srcLen << 16) / dstLen);
    std::vector<int> at(static_cast<size_t>(n));
    uint32_t pos = inc / 2 + uint32_t(from) * inc;
    for (int k = 0; k < n; ++k, pos += inc) at[size_t(k)] = base + int(pos >> 16);
    return at;
}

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
        it.pixels = ref.tex->pixels;
        it.pitch = ref.tex->pitch;
        it.format = ref.tex->format;
        it.texW = ref.tex->w;
        it.texH = ref.tex->h;
        it.blend = opaque ? SDL_BLENDMODE_NONE : sdlBlend(blend);
        gStats.copies += opaque;
        it.scale = oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        begin(it);
        if (reachesFar(q, 4) && pm.b == 0 && pm.c == 0) {
            // Far larger than the screen and unrotated: the rectangle cut to
            // what the screen shows (and two pixels) is still a rectangle,
            // which SDL copies as one. Cut into triangles, SDL's software
            // rasteriser reads a row past the texture's last at its edge.
            const double ex0 = clip_.x - 2, ex1 = clip_.x + clip_.w + 2, ey0 = clip_.y - 2, ey1 = clip_.y + clip_.h + 2;
            const double ax = std::clamp(q[0].x, ex0, ex1), bx = std::clamp(q[1].x, ex0, ex1);
            const double ay = std::clamp(q[0].y, ey0, ey1), by = std::clamp(q[3].y, ey0, ey1);
            if (ax == bx || ay == by) return;
            auto along = [](double p, double a, double b, float ua, float ub) {
                return float(ua + (ub - ua) * ((p - a) / (b - a)));
            };
            const float ua = along(ax, q[0].x, q[1].x, u0, u1), ub = along(bx, q[0].x, q[1].x, u0, u1);
            const float va = along(ay, q[0].y, q[3].y, v0, v1), vb = along(by, q[0].y, q[3].y, v0, v1);
            push({ax, ay}, c, ua, va);
            push({bx, ay}, c, ub, va);
            push({bx, by}, c, ub, vb);
            push({ax, by}, c, ua, vb);
            addQuadIndices();
            return;
        }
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
        if (gTarget && !gPlain)
            for (size_t i = 0; i < items_.size(); ++i) planOwnBlit(i);
        // The clear and the clip wait in SDL's queue.
        queued_ = true;
        size_t i = 0;
        while (i < items_.size()) {
            const Item& it = items_[i];
            if (it.own) {
                ownBlit(it, it.ownSrc, it.ownDst);
                ++i;
                continue;
            }
            if (it.keepFrom > 0 || it.keepTo < it.rect.h) {
                drawRows(it);
                ++i;
                continue;
            }
            // Consecutive draws of one texture and mode go out in one call.
            size_t j = i + 1;
            while (j < items_.size() && sameState(items_[j], it) && items_[j].keepFrom == 0 &&
                   items_[j].keepTo >= items_[j].rect.h && !items_[j].own)
                ++j;
            const int i0 = it.i0, i1 = j < items_.size() ? items_[j].i0 : int(indices_.size());
            if (i1 > i0) {
                applyState(it);
                SDL_RenderGeometry(r_, it.tex, verts_.data(), int(verts_.size()), indices_.data() + i0, i1 - i0);
                queued_ = true;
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
        // The texture's own pixels (software renderer), for the blits done here.
        const uint8_t* pixels = nullptr;
        int pitch = 0, texW = 0, texH = 0;
        uint32_t format = 0;
        bool own = false;            // blitted here, not handed to SDL
        bool scaledInside = false;   // of them, scaled and blended as SDL does within the output
        SDL_Rect ownSrc{0, 0, 0, 0}, ownDst{0, 0, 0, 0};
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
        if (gTarget && it.pixels && kernelFor(it, it.color)) {
            // A copy onto its own size: SDL's blit of the same rows.
            SDL_Rect src{0, from, it.rect.w, to - from};
            const SDL_Rect dst{it.rect.x, it.rect.y + from, it.rect.w, to - from};
            const SDL_Rect whole{0, 0, it.texW, it.texH};
            if (SDL_IntersectRect(&src, &whole, &src) && src.w == dst.w && src.h == dst.h) {
                ownBlit(it, src, dst);
                return;
            }
        }
        applyState(it);
        queued_ = true;
        SDL_SetTextureColorMod(it.tex, it.color.r, it.color.g, it.color.b);
        SDL_SetTextureAlphaMod(it.tex, it.color.a);
        const SDL_Rect src{0, from, it.rect.w, to - from};
        const SDL_Rect dst{it.rect.x, it.rect.y + from, it.rect.w, to - from};
        SDL_RenderCopy(r_, it.tex, &src, &dst);
        SDL_SetTextureColorMod(it.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(it.tex, 255);
    }

    // The software renderer's blits of an image, done here on its pixels
    // where SDL would copy or blend them one to one: the same pixels (the
    // kernels give SDL's own results, its rounding included), a few times
    // faster. What SDL turns a quad into is followed step by step: the
    // source rectangle from the texture coordinates and the destination
    // from the corners, each cut toward zero; a copy when the two sizes
    // agree; when they differ and the box crosses the output's edge, SDL
    // scales the whole image into a scratch image and blends that, and here
    // only the visible part is taken, each pixel from the texel SDL's
    // nearest-neighbour scaling picks for it.
    using Kernel = void (*)(const uint8_t*, int, uint8_t*, int, int, int);

    static Kernel kernelFor(const Item& it, SDL_Color c) {
        if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return nullptr;
        if (it.format == SDL_PIXELFORMAT_ABGR8888) {
            if (it.blend == SDL_BLENDMODE_BLEND) return softblit::blendAbgr;
            if (it.blend == SDL_BLENDMODE_NONE) return softblit::copyAbgr;
        } else if (it.format == SDL_PIXELFORMAT_RGB888 && it.blend == SDL_BLENDMODE_NONE) {
            return softblit::copyXrgb;
        }
        return nullptr;
    }

    // Whether item i is a quad SDL's software renderer would copy 1:1, or
    // scale to its nearest texels across the output's edge, with a blend
    // the kernels give; its rectangles as SDL makes them.
    void planOwnBlit(size_t i) {
        Item& it = items_[i];
        if (!it.tex || !it.pixels || !it.axisAligned || it.keepFrom > 0 || it.keepTo < it.rect.h) return;
        const int v1 = i + 1 < items_.size() ? items_[i + 1].v0 : int(verts_.size());
        const int i1 = i + 1 < items_.size() ? items_[i + 1].i0 : int(indices_.size());
        if (v1 - it.v0 != 4 || i1 - it.i0 != 6) return;
        const SDL_Vertex* v = verts_.data() + it.v0;
        // The two triangles SDL recognises as one rectangle, corner 0 top left
        // and corner 2 bottom right, of one colour.
        if (!(v[0].position.x == v[3].position.x && v[0].position.y == v[1].position.y &&
              v[2].position.x == v[1].position.x && v[2].position.y == v[3].position.y &&
              v[2].position.x > v[0].position.x && v[2].position.y > v[0].position.y))
            return;
        const SDL_Color c = v[0].color;
        if (!kernelFor(it, c)) return;
        const float tw = float(it.texW), th = float(it.texH);
        SDL_Rect src;
        src.x = int(v[0].tex_coord.x * tw);
        src.y = int(v[0].tex_coord.y * th);
        src.w = int(v[2].tex_coord.x * tw - float(src.x));
        src.h = int(v[2].tex_coord.y * th - float(src.y));
        if (src.w <= 0 || src.h <= 0) return;
        const SDL_Rect whole{0, 0, it.texW, it.texH};
        if (!SDL_IntersectRect(&src, &whole, &src)) return;
        const float fx = v[0].position.x, fy = v[0].position.y;
        const float fw = v[2].position.x - fx, fh = v[2].position.y - fy;
        // SDL draws nothing of a box outside the output.
        if (!(fw > 0 && fh > 0) || std::max(fx, 0.0f) >= std::min(fx + fw, float(gTarget->w)) ||
            std::max(fy, 0.0f) >= std::min(fy + fh, float(gTarget->h)))
            return;
        const SDL_Rect dst{int(fx), int(fy), int(fw), int(fh)};
        if (src.w != dst.w || src.h != dst.h) {
            const bool crossesEdge =
                dst.x < 0 || dst.y < 0 || dst.x + dst.w > gTarget->w || dst.y + dst.h > gTarget->h;
            // Inside the output SDL scales and blends in one step, with its
            // generic blitter: given the same arithmetic here.
            if (!crossesEdge && it.scale == SDL_ScaleModeNearest && it.format == SDL_PIXELFORMAT_ABGR8888 &&
                it.blend == SDL_BLENDMODE_BLEND && dst.w > 0 && dst.h > 0 && dst.w <= 16384 && dst.h <= 16384 &&
                src.w <= 16384 && src.h <= 16384) {
                it.own = it.scaledInside = true;
                it.ownSrc = src;
                it.ownDst = dst;
                return;
            }
            // Nearest texels within a pixel or two of its size (an image drawn
            // at its own size whose corners' cut loses a pixel): a few runs
            // of consecutive texels.
            if (!crossesEdge || it.scale != SDL_ScaleModeNearest || dst.w <= 0 || dst.h <= 0 ||
                std::abs(src.w - dst.w) > 2 || std::abs(src.h - dst.h) > 2 || src.w > 16384 || src.h > 16384)
                return;
        }
        it.own = true;
        it.ownSrc = src;
        it.ownDst = dst;
    }

    // src onto dst as SDL blits it: 1:1 when the sizes agree, else the
    // scratch image's visible part (SDL_UpperBlit's clipping either way).
    void ownBlit(const Item& it, const SDL_Rect& src, const SDL_Rect& dst) {
        if (queued_) {
            SDL_RenderFlush(r_);  // what SDL still holds is drawn first
            queued_ = false;
        }
        const Kernel k = kernelFor(it, it.own ? verts_[size_t(it.v0)].color : it.color);
        if (!k) return;
        ++gStats.ownBlits;
        if (it.scaledInside) {
            blitScaledInside(it, src, dst);
            return;
        }
        const bool oneToOne = src.w == dst.w && src.h == dst.h;
        SDL_Rect clip;
        const SDL_Rect out{0, 0, gTarget->w, gTarget->h};
        if (!SDL_IntersectRect(&clip_, &out, &clip)) return;
        // The blit's source is the image (1:1) or the scratch image (dst's size).
        int sx = oneToOne ? src.x : 0, sy = oneToOne ? src.y : 0;
        int w = oneToOne ? src.w : dst.w, h = oneToOne ? src.h : dst.h;
        int dx = dst.x, dy = dst.y;
        if (int t = clip.x - dx; t > 0) w -= t, dx += t, sx += t;
        if (int t = dx + w - clip.x - clip.w; t > 0) w -= t;
        if (int t = clip.y - dy; t > 0) h -= t, dy += t, sy += t;
        if (int t = dy + h - clip.y - clip.h; t > 0) h -= t;
        if (w <= 0 || h <= 0) return;
        auto* out0 = static_cast<uint8_t*>(gTarget->pixels) + ptrdiff_t(dy) * gTarget->pitch + ptrdiff_t(dx) * 4;
        if (oneToOne) {
            k(it.pixels + ptrdiff_t(sy) * it.pitch + ptrdiff_t(sx) * 4, it.pitch, out0, gTarget->pitch, w, h);
            return;
        }
        // The scratch image's visible columns and rows, as SDL stretches it.
        const std::vector<int> cols = nearestTexels(sx, w, src.w, dst.w, src.x),
                               rows = nearestTexels(sy, h, src.h, dst.h, src.y);
        // Runs of consecutive texels (a texel skipped, or taken twice, ends
        // one) are blitted as they stand.
        std::vector<std::pair<int, int>> colRuns;  // first output column, length
        for (int c = 0; c < w; ++c)
            if (c > 0 && cols[size_t(c)] == cols[size_t(c) - 1] + 1) ++colRuns.back().second;
            else colRuns.emplace_back(c, 1);
        ++gStats.ownScaled;
        for (int r = 0; r < h;) {
            int run = 1;
            while (r + run < h && rows[size_t(r + run)] == rows[size_t(r + run) - 1] + 1) ++run;
            const uint8_t* srcRow = it.pixels + ptrdiff_t(rows[size_t(r)]) * it.pitch;
            uint8_t* outRow = out0 + ptrdiff_t(r) * gTarget->pitch;
            for (auto [c, n] : colRuns)
                k(srcRow + ptrdiff_t(cols[size_t(c)]) * 4, it.pitch, outRow + ptrdiff_t(c) * 4, gTarget->pitch, n, run);
            r += run;
        }
    }

    // A scaled blit inside the output as SDL_BlitScaled makes it: the two
    // rectangles cut to the clip in SDL's double arithmetic and rounded, then
    // each pixel from its nearest texel (16.16 steps from half a step in),
    // blended with SDL's generic arithmetic.
    void blitScaledInside(const Item& it, const SDL_Rect& src, const SDL_Rect& dst) {
        SDL_Rect clip;
        const SDL_Rect out{0, 0, gTarget->w, gTarget->h};
        if (!SDL_IntersectRect(&clip_, &out, &clip)) return;
        const double scaleW = double(dst.w) / src.w, scaleH = double(dst.h) / src.h;
        double sx0 = src.x, sy0 = src.y, sx1 = sx0 + src.w, sy1 = sy0 + src.h;
        double dx0 = double(dst.x) - clip.x, dy0 = double(dst.y) - clip.y;
        double dx1 = dx0 + dst.w, dy1 = dy0 + dst.h;
        if (dx0 < 0) sx0 -= dx0 / scaleW, dx0 = 0;
        if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / scaleW, dx1 = clip.w;
        if (dy0 < 0) sy0 -= dy0 / scaleH, dy0 = 0;
        if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / scaleH, dy1 = clip.h;
        dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
        SDL_Rect fs{int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
        SDL_Rect fd{int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)), int(std::round(dy1 - dy0))};
        const SDL_Rect whole{0, 0, it.texW, it.texH};
        SDL_IntersectRect(&whole, &fs, &fs);
        SDL_IntersectRect(&clip, &fd, &fd);
        if (fd.w <= 0 || fd.h <= 0 || fs.w <= 0 || fs.h <= 0) return;
        ++gStats.ownScaled;
        const std::vector<int> cols = nearestTexels(0, fd.w, fs.w, fd.w, fs.x),
                               rows = nearestTexels(0, fd.h, fs.h, fd.h, fs.y);
        line_.resize(size_t(fd.w));
        for (int r = 0; r < fd.h; ++r) {
            const auto* texRow = reinterpret_cast<const uint32_t*>(it.pixels + ptrdiff_t(rows[size_t(r)]) * it.pitch);
            for (int c = 0; c < fd.w; ++c) line_[size_t(c)] = texRow[cols[size_t(c)]];
            softblit::blendAbgrGeneric(reinterpret_cast<const uint8_t*>(line_.data()), fd.w * 4,
                                       static_cast<uint8_t*>(gTarget->pixels) + ptrdiff_t(fd.y + r) * gTarget->pitch +
                                           ptrdiff_t(fd.x) * 4,
                                       gTarget->pitch, fd.w, 1);
        }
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
    bool queued_ = false;  // SDL holds draws not yet run
    std::vector<uint32_t> line_;  // one row of texels for a scaled blit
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

bool init(SDL_Renderer* r, const View& view, SDL_Surface* target) {
    if (gRenderer && gRenderer != r) textures::internal::releaseGpu();
    gRenderer = r;
    gTarget = target && target->format && target->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                      !SDL_MUSTLOCK(target)
                  ? target
                  : nullptr;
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
    gTarget = nullptr;
}

}  // namespace eng::render
