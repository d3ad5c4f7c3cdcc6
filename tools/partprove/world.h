#pragma once
// The shooters' side of a rewind: the bullet pool, the ships, which bombs the level has spawned so far and the order of
// the object lists. What has been read and initialised stays (objects that
// came into play later are put back as they came); a bomb spawned after the
// snapshot leaves the lists, since its branch is no longer being played.
// The random stream is not rewound: what draws from it here (a kicked bomb's
// angle, a bomb's turn) never changes her way.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "level/levelObject.h"
#include "objects/bulletManager.h"
#include "objects/enemyManager.h"

namespace prove {

using ObjectList = std::vector<std::unique_ptr<LevelObject>>;

// What an object must have put back on a rewind, as a closure (none for an
// object that keeps nothing between frames).
using Keeper = std::function<std::function<void()>(LevelObject*)>;

class World {
public:
    // The lists the level's objects live in, in the order they were at the
    // snapshot; `own` is the level's own list (bombs from ships), whose
    // objects' state the world keeps itself with the keeper.
    World(std::vector<ObjectList*> lists, ObjectList* own, Keeper keeper)
        : lists_(std::move(lists)), own_(own), keeper_(std::move(keeper)) {}
    ~World();

    struct Snap {
        bulletManager::State bullets;
        std::shared_ptr<const enemyManager::State> ships;
        std::vector<std::function<void()>> objects;  // the own list's objects put back
        std::vector<LevelObject*> order;             // every object, list after list
        std::vector<size_t> sizes;                   // how many of them each list held
    };
    Snap save() const;
    void restore(const Snap& s);
    // What of the shooters' state tells two runs apart.
    uint64_t hash() const;

private:
    std::vector<ObjectList*> lists_;
    ObjectList* own_;
    Keeper keeper_;
    // Bombs spawned in a branch that a rewind took out of the lists; a later
    // rewind may bring them back.
    std::unordered_map<LevelObject*, std::unique_ptr<LevelObject>> aside_;
};

}  // namespace prove
