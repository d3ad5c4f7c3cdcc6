/*
 * Lends hidden, ready-made display objects from a free list and makes another when the list is
 * empty, so count is a starting size and not a limit. The pool keeps no pointer to an object that
 * is out, so clean and addToGroup do not reach it.
 */
#include "services/DisplayObjectPool.h"
#include <utility>

DisplayObjectPool::DisplayObjectPool(int count_, std::string filename_, std::string filename2_, Maker maker)
    : createFunction(std::move(maker)), filename(std::move(filename_)), filename2(std::move(filename2_)),
      count(count_) {}

void DisplayObjectPool::init() {
    if (!createFunction) return;
    for (int i = 0; i < count; ++i) {
        auto obj = createFunction(filename, filename2);
        if (!obj) continue;
        obj->isVisible = false;
        objects.push_back(obj);
    }
}

void DisplayObjectPool::clean() {
    for (auto& obj : objects)
        if (obj) obj->removeSelf();
    objects.clear();
    // Without the maker, get returns null on an empty list instead of making more.
    createFunction = nullptr;
}

void DisplayObjectPool::addToGroup(eng::Group& group) {
    for (auto& obj : objects)
        if (obj && obj->parent() != &group) group.insert(obj);
}

eng::DisplayObjectPtr DisplayObjectPool::get() {
    ++numUsed;
    if (numUsed > maxUsed) maxUsed = numUsed;
    if (!objects.empty()) {
        auto obj = objects.back();
        objects.pop_back();
        return obj;
    }
    if (!createFunction) return nullptr;
    auto obj = createFunction(filename, filename2);
    if (obj) obj->isVisible = false;
    return obj;
}

void DisplayObjectPool::free(const eng::DisplayObjectPtr& object) {
    if (!object) return;
    object->isVisible = false;
    // Objects made on demand stay too: with count 2 and three out, the list ends up at 3.
    objects.push_back(object);
    --numUsed;
}
