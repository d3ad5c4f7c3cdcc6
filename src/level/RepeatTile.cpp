/*
 * Lays a row of tiles once, in the constructor, and afterwards only shifts the inner group that
 * holds them; the outer group is the owner's to place. There is no destructor, so the owner calls
 * clean to give pooled tiles back.
 */
#include "level/RepeatTile.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "frame/global.h"
#include "services/spriteManager.h"

namespace {

eng::DisplayObjectPtr makeTile(const std::string& key, bool fromSpriteSet) {
    if (fromSpriteSet) {
        auto set = spriteManager::getSpriteSet(key);
        if (!set) return nullptr;
        auto s = eng::display::newSprite(nullptr, set);
        s->xScale = s->yScale = 0.5;
        return s;
    }
    return spriteManager::getObject(key);
}

}  // namespace

RepeatTile::RepeatTile(std::string name, double tw, double givenWidth, bool fromSpriteSet, std::string wideName,
                       double wideWidth, bool flip)
    : spriteName(std::move(name)), tileWidth(tw), loadFromSpriteSet(fromSpriteSet) {
    // Whole tiles only: 200 with tiles of 64 gives 192, and a tile width of 0 gives 0 instead of a
    // division by zero.
    width = tileWidth > 0 ? std::floor(givenWidth / tileWidth) * tileWidth : 0;
    const bool wide = !wideName.empty() && wideWidth > 0;
    if (wide) {
        const double span = global::MAX_WIDTH + 2 * wideWidth;
        innerWidth = span <= givenWidth ? std::floor(span / wideWidth) * wideWidth : givenWidth;
    } else {
        innerWidth = std::min(givenWidth, global::MAX_WIDTH + 2 * tileWidth);
    }
    displayGroup = eng::display::newGroup();
    innerGroup = eng::display::newGroup(displayGroup);

    double left = 0;
    auto lay = [&](const std::string& key, double w, int count) {
        for (int i = 0; i < count; ++i) {
            eng::DisplayObjectPtr t = makeTile(key, loadFromSpriteSet);
            if (t) {
                t->x = left + w / 2;
                t->y = 0;
                t->isVisible = true;
                // The absolute value keeps a tile that is already mirrored from being turned back.
                if (flip) t->xScale = -std::fabs(t->xScale);
                innerGroup->insert(t);
                objectList.push_back(t);
            }
            // left moves on even when no tile could be made, which leaves a gap but keeps the rest
            // in place; the small tiles then start where the wide ones end.
            left += w;
        }
    };
    if (wide) lay(wideName, wideWidth, static_cast<int>(std::floor(innerWidth / wideWidth)));
    if (tileWidth > 0) lay(spriteName, tileWidth, static_cast<int>(std::floor((innerWidth - left) / tileWidth)));
}

void RepeatTile::update(double screenX) {
    // One whole tile per call at most: with width 1280, a span of 640 and tiles of 64, the shift
    // stops at 640 after ten steps.
    if (innerGroup->x + innerWidth < width && screenX + innerGroup->x < global::FAR_LEFT - tileWidth)
        innerGroup->x += tileWidth;
}

void RepeatTile::clean() {
    if (cleaned_) return;
    cleaned_ = true;
    // Tiles made from a sprite set did not come from the pool, so they are not returned to it.
    if (!loadFromSpriteSet)
        for (auto& t : objectList) spriteManager::freeObject(t);
    objectList.clear();
    displayGroup->removeSelf();
}
