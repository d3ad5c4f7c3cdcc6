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

void Text::setText(const std::string& s) {
    if (removed_) return;
    text_ = s;
    remeasure();
}

void Text::setTextColor(int r, int g, int b) {
    auto c8 = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    color_ = Color{c8(r), c8(g), c8(b), 255};
}

double Text::width() const { return measuredW_; }
double Text::height() const { return measuredH_; }

std::optional<Bounds> Text::localBox() const {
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
    if (!isVisible || !(a > 0) || text_.empty() || !render::active()) return;
    std::string s = fonts::safeUtf8(text_);
    if (s.empty()) return;
    std::string file = fonts::fileFor(font_);
    double ppu = render::view().ppu;
    int px = fonts::internal::pixelSize(size_, ppu);
    std::string key = "text:" + file + "|" + std::to_string(px) + "|" + s;
    if (cacheKey_ != key || !cache_.valid()) {
        cache_ = textures::internal::find(key);
        cacheKey_ = key;
    }
    if (!cache_.valid() || !textures::internal::sdlTexture(cache_)) {
        TTF_Font* f = fonts::internal::open(file, size_, ppu);
        if (!f) return;
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surf) return;
        cache_ = textures::internal::adopt(key, surf, ppu);
        SDL_FreeSurface(surf);
        if (!cache_.valid()) return;
    }
    rc.drawImage(cache_, 0, 0, cache_.width(), cache_.height(), m, -measuredW_ / 2, -measuredH_ / 2,
                 measuredW_ / 2, measuredH_ / 2, color_, a, blendMode);
}

std::string Text::describe() const {
    char extra[64];
    std::snprintf(extra, sizeof extra, " fontSize=%g color=%d,%d,%d", size_, color_.r, color_.g, color_.b);
    return DisplayObject::describe() + " text=\"" + text_ + "\" font=\"" + font_ + "\"" + extra;
}

void Text::onRemoved() {
    cache_ = {};
    cacheKey_.clear();
}

}  // namespace eng
