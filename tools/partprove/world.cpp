#include "world.h"

#include <algorithm>

#include "frame/global.h"
#include "objects/Bomb.h"

namespace prove {
namespace {

// A bomb the level made (a ship's or a dropper's), not one of the part's records.
bool spawnedBomb(const LevelObject* o) {
    return o->killOnReset && o->spawnOffset == global::SCREEN_WIDTH && dynamic_cast<const Bomb*>(o);
}

}  // namespace

World::~World() {
    for (auto& [raw, o] : aside_) o->clean();
}

World::Snap World::save() const {
    Snap s;
    s.bullets = bulletManager::save();
    s.ships = enemyManager::save();
    size_t total = 0;
    for (ObjectList* list : lists_) total += list->size();
    s.order.reserve(total);
    for (ObjectList* list : lists_) {
        for (const auto& o : *list) {
            s.order.push_back(o.get());
            if (list == own_)
                if (auto f = keeper_(o.get())) s.objects.push_back(std::move(f));
        }
        s.sizes.push_back(list->size());
    }
    return s;
}

void World::restore(const Snap& s) {
    bulletManager::restore(s.bullets);
    if (s.ships) enemyManager::restore(*s.ships);
    size_t from = 0;
    for (size_t l = 0; l < lists_.size() && l < s.sizes.size(); ++l) {
        ObjectList& list = *lists_[l];
        const LevelObject* const* order = s.order.data() + from;
        const size_t count = s.sizes[l];
        from += count;
        // Mostly the list still starts as it was and has only grown: set aside
        // the spawned bombs among the newcomers and keep the rest.
        bool prefix = list.size() >= count;
        for (size_t i = 0; prefix && i < count; ++i) prefix = list[i].get() == order[i];
        if (prefix) {
            size_t w = count;
            for (size_t i = count; i < list.size(); ++i) {
                if (spawnedBomb(list[i].get())) {
                    LevelObject* raw = list[i].get();
                    aside_[raw] = std::move(list[i]);
                } else {
                    list[w++] = std::move(list[i]);
                }
            }
            list.resize(w);
            continue;
        }
        std::unordered_map<LevelObject*, std::unique_ptr<LevelObject>> now;
        std::vector<LevelObject*> later;  // came into the list after the snapshot
        for (auto& o : list) {
            later.push_back(o.get());
            now[o.get()] = std::move(o);
        }
        list.clear();
        for (size_t i = 0; i < count; ++i) {
            LevelObject* want = const_cast<LevelObject*>(order[i]);
            if (auto it = now.find(want); it != now.end()) {
                list.push_back(std::move(it->second));
                now.erase(it);
            } else if (auto a = aside_.find(want); a != aside_.end()) {
                list.push_back(std::move(a->second));
                aside_.erase(a);
            }
        }
        for (LevelObject* o : later) {
            auto it = now.find(o);
            if (it == now.end()) continue;
            if (spawnedBomb(o))
                aside_[o] = std::move(it->second);
            else
                list.push_back(std::move(it->second));
        }
    }
    for (const auto& put : s.objects) put();
}

uint64_t World::hash() const {
    // Bullets she absorbed are left out: runs that differ only in those play
    // alike often enough, and every witness is replayed from the start anyway.
    uint64_t h = static_cast<uint64_t>(enemyManager::activeCount()) * 7919u;
    for (const auto& o : *own_)
        if (auto* b = dynamic_cast<const Bomb*>(o.get())) h = h * 31 + b->state.size();
    return h;
}

}  // namespace prove
