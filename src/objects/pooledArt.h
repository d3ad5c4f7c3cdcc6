#pragma once
// Borrowing the level objects' pooled images. A world without the pools (a
// tool that plays parts headless) gets nothing, and the objects then run
// without drawing; a level that declared the pool gets its object as usual.
#include <string>
#include "engine/Display.h"
#include "services/spriteManager.h"

namespace pooledArt {

inline eng::DisplayObjectPtr borrow(const std::string& key) {
    if (!spriteManager::getPool(key)) return nullptr;
    return spriteManager::getObject(key);
}

// A two-image part with its white silhouette hidden.
inline eng::DisplayObjectPtr borrowFlashable(const std::string& key) {
    if (!spriteManager::getPool(key)) return nullptr;
    FlashableSpritePtr f = spriteManager::getFlashable(key);
    if (!f) return nullptr;
    if (f->white) f->white->isVisible = false;
    if (f->body) f->body->isVisible = true;
    return f;
}

inline void giveBack(eng::DisplayObjectPtr& object) {
    if (object) spriteManager::freeObject(object);
    object.reset();
}

inline void place(const eng::DisplayObjectPtr& object, double x, double y, bool visible) {
    if (!object) return;
    object->x = x;
    object->y = y;
    object->isVisible = visible;
}

}  // namespace pooledArt
