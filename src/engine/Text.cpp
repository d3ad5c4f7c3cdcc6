// Single-line texts: measured at the content scale, drawn from a cached
// white rendering tinted by the text colour.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <SDL_ttf.h>
#include "engine/Display.h"
#include "engine/Renderer.h"
#include "engine/TextFonts.h"
#include "engine/TextureCache.h"

namespace eng {

// Ignored once the object is removed. Measuring at once keeps width(), height() and localBox() in
// step with the new string, while the rendering is only replaced at the next draw, when its key no
// longer matches.
void Text::setText(const std::string& s) {
    if (removed_) return;
    text_ = s;
    remeasure();
}

// Channels are clamped, so 300 becomes 255 and -5 becomes 0. The colour is applied as a tint when
// drawing, so changing it needs no new rendering.
void Text::setTextColor(int r, int g, int b) {
    auto c8 = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    color_ = Color{c8(r), c8(g), c8(b), 255};
}

void Text::setOutline(double width, int r, int g, int b) {
    auto c8 = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    // Zero, a negative width or NaN turns the outline off.
    outlineW_ = width > 0 ? width : 0;
    outlineColor_ = Color{c8(r), c8(g), c8(b), 255};
}

double Text::width() const { return measuredW_; }
double Text::height() const { return measuredH_; }

std::optional<Bounds> Text::localBox() const {
    // Centred on the origin: a text measured 100 x 20 spans -50..50 by -10..10. The outline is not
    // counted.
    return Bounds{-measuredW_ / 2, -measuredH_ / 2, measuredW_ / 2, measuredH_ / 2};
}

Point Text::resolvePivot(RefPoint p) const { return DisplayObject::resolvePivot(p); }

void Text::remeasure() {
    Point m = fonts::measure(font_, size_, text_);
    measuredW_ = m.x;
    measuredH_ = m.y;
}

void Text::draw(RenderContext& rc, const Matrix& m, double parentAlpha) const {
    double a = parentAlpha * alpha;
    // Written as !(a > 0) so that a NaN alpha is rejected too.
    if (!isVisible || !(a > 0) || text_.empty() || !render::active()) return;
    std::string s = fonts::safeUtf8(text_);
    if (s.empty()) return;
    std::string file = fonts::fileFor(font_);
    double ppu = render::view().ppu;
    int px = fonts::internal::pixelSize(size_, ppu);
    // Texts with the same file, pixel size and string share one texture through this key.
    std::string key = "text:" + file + "|" + std::to_string(px) + "|" + s;
    if (cacheKey_ != key || !cache_.valid()) {
        cache_ = textures::internal::find(key);
        cacheKey_ = key;
    }
    // Also reached after releaseGpu(): generated pixels have no file to be uploaded from again, so
    // the text is rendered anew.
    if (!cache_.valid() || !textures::internal::sdlTexture(cache_)) {
        TTF_Font* f = fonts::internal::open(file, size_, ppu);
        if (!f) return;
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surf) return;
        cache_ = textures::internal::adopt(key, surf, ppu);
        SDL_FreeSurface(surf);
        if (!cache_.valid()) return;
    }
    // Must come after cache_ is filled, since the outline takes its scale from it, and before the
    // fill, which covers its inside.
    if (outlineW_ > 0) drawOutline(rc, m, a, file, px, ppu, s);
    rc.drawImage(cache_, 0, 0, cache_.width(), cache_.height(), m, -measuredW_ / 2, -measuredH_ / 2,
                 measuredW_ / 2, measuredH_ / 2, color_, a, blendMode);
}

void Text::drawOutline(RenderContext& rc, const Matrix& m, double a, const std::string& file, int px, double ppu,
                       const std::string& s) const {
    // The font renders the stroked letters `rim` pixels wider on every side;
    // the fill is drawn over it where the plain rendering stands.
    int rim = std::max(1, static_cast<int>(std::lround(outlineW_ * ppu)));
    // The rim is in whole pixels, at least 1: a width of 1.5 at 2 pixels per unit gives 3.
    std::string key = "text-outline:" + file + "|" + std::to_string(px) + "|" + std::to_string(rim) + "|" + s;
    if (outlineKey_ != key || !outlineCache_.valid()) {
        outlineCache_ = textures::internal::find(key);
        outlineKey_ = key;
    }
    if (!outlineCache_.valid() || !textures::internal::sdlTexture(outlineCache_)) {
        TTF_Font* f = fonts::internal::open(file, size_, ppu);
        if (!f) return;
        TTF_SetFontOutline(f, rim);
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        // The face is shared and stays open, so the outline is reset before any return; otherwise
        // later plain renderings would come out stroked.
        TTF_SetFontOutline(f, 0);
        if (!surf) return;
        outlineCache_ = textures::internal::adopt(key, surf, ppu);
        SDL_FreeSurface(surf);
        if (!outlineCache_.valid()) return;
    }
    if (cache_.width() <= 0 || cache_.height() <= 0) return;
    // Rim pixels turned into units: 50 units over 100 pixels with a rim of 3 adds 1.5 on each
    // side.
    double ux = measuredW_ / cache_.width() * rim, uy = measuredH_ / cache_.height() * rim;
    rc.drawImage(outlineCache_, 0, 0, outlineCache_.width(), outlineCache_.height(), m, -measuredW_ / 2 - ux,
                 -measuredH_ / 2 - uy, measuredW_ / 2 + ux, measuredH_ / 2 + uy, outlineColor_, a, blendMode);
}

std::string Text::describe() const {
    char extra[64];
    std::snprintf(extra, sizeof extra, " fontSize=%g color=%d,%d,%d", size_, color_.r, color_.g, color_.b);
    std::string rim;
    if (outlineW_ > 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " outline=%g", outlineW_);
        rim = buf;
    }
    return DisplayObject::describe() + " text=\"" + text_ + "\" font=\"" + font_ + "\"" + extra + rim;
}

// Lets go of both textures, which are freed unless another text holds them. The measured size
// stays readable.
void Text::onRemoved() {
    cache_ = {};
    cacheKey_.clear();
    outlineCache_ = {};
    outlineKey_.clear();
}

}  // namespace eng
