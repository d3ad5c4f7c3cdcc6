#include "world.h"

#include <algorithm>

#include "frame/global.h"
#include "level/Spawn.h"
#include "objects/Bomb.h"
#include "objects/BombDrop.h"
#include "objects/Firework.h"
#include "objects/Turret.h"

namespace prove {
namespace {

// A bomb the level made (a ship's or a dropper's), not one of the part's records.
bool spawnedBomb(const LevelObject* o) {
    return o->killOnReset && o->spawnOffset == global::SCREEN_WIDTH && dynamic_cast<const Bomb*>(o);
}

std::function<void()> keep(LevelObject* o) {
    if (auto* t = dynamic_cast<Turret*>(o))
        return [t, time = t->currentTime, polarity = t->polarity, first = t->firstUpdate] {
            t->currentTime = time;
            t->polarity = polarity;
            t->firstUpdate = first;
        };
    if (auto* f = dynamic_cast<Firework*>(o)) {
        const bool shown = f->body && f->body->isVisible;
        return [f, state = f->state, x = f->x, y = f->y, r = f->rotation, vx = f->velocityX, vy = f->velocityY,
                t = f->flightTime, shown] {
            f->state = state;
            f->x = x;
            f->y = y;
            f->rotation = r;
            f->velocityX = vx;
            f->velocityY = vy;
            f->flightTime = t;
            if (f->body) f->body->isVisible = shown;
        };
    }
    if (auto* b = dynamic_cast<Bomb*>(o))
        return [b, state = b->state, t = b->currentTime, vx = b->velocityX, vy = b->velocityY, x = b->x, y = b->y,
                bounds = b->bounds] {
            b->state = state;
            b->currentTime = t;
            b->velocityX = vx;
            b->velocityY = vy;
            b->x = x;
            b->y = y;
            b->bounds = bounds;
        };
    if (auto* d = dynamic_cast<BombDrop*>(o))
        return [d, t = d->dropTime, first = d->firstUpdate] {
            d->dropTime = t;
            d->firstUpdate = first;
        };
    if (auto* s = dynamic_cast<Spawn*>(o)) return [s, t = s->triggered] { s->triggered = t; };
    return nullptr;
}

}  // namespace

World::~World() {
    for (auto& [raw, o] : aside_) o->clean();
}

std::shared_ptr<World::Snap> World::save() const {
    auto s = std::make_shared<Snap>();
    s->bullets = bulletManager::save();
    s->ships = enemyManager::save();
    s->random = eng::rng::game();
    for (ObjectList* list : lists_) {
        std::vector<LevelObject*> spawned;
        for (const auto& o : *list) {
            if (auto f = keep(o.get())) s->objects.push_back(std::move(f));
            if (spawnedBomb(o.get())) spawned.push_back(o.get());
        }
        s->spawned.push_back(std::move(spawned));
    }
    return s;
}

void World::restore(const Snap& s) {
    bulletManager::restore(s.bullets);
    if (s.ships) enemyManager::restore(*s.ships);
    eng::rng::game() = s.random;
    // The spawned bombs of every list go aside, then each list takes back its own.
    for (ObjectList* list : lists_)
        for (auto it = list->begin(); it != list->end();) {
            if (spawnedBomb(it->get())) {
                LevelObject* raw = it->get();
                aside_[raw] = std::move(*it);
                it = list->erase(it);
            } else {
                ++it;
            }
        }
    for (size_t l = 0; l < lists_.size() && l < s.spawned.size(); ++l)
        for (LevelObject* want : s.spawned[l]) {
            auto it = aside_.find(want);
            if (it == aside_.end()) continue;
            lists_[l]->push_back(std::move(it->second));
            aside_.erase(it);
        }
    for (const auto& put : s.objects) put();
}

uint64_t World::hash() const {
    // Bullets she absorbed are left out: runs that differ only in those play
    // alike often enough, and every witness is replayed from the start anyway.
    uint64_t h = static_cast<uint64_t>(enemyManager::activeCount()) * 7919u;
    for (ObjectList* list : lists_)
        for (const auto& o : *list)
            if (auto* b = dynamic_cast<const Bomb*>(o.get())) h = h * 31 + b->state.size();
    return h;
}

}  // namespace prove
