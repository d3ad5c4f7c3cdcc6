#pragma once
// The shooters' side of a rewind: the bullet pool, the ships, the game's
// random stream, each shooter's own clock and state, and which bombs the
// level has spawned so far. The terrain side (what has been read and
// initialised) is left as it is, as the prover always has.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Random.h"
#include "level/levelObject.h"
#include "objects/bulletManager.h"
#include "objects/enemyManager.h"

namespace prove {

using ObjectList = std::vector<std::unique_ptr<LevelObject>>;

class World {
public:
    // The lists the level's objects live in: the Sim's active list, the
    // factory's pending list and the level's own (bombs from ships).
    explicit World(std::vector<ObjectList*> lists) : lists_(std::move(lists)) {}
    ~World();

    struct Snap {
        bulletManager::State bullets;
        std::shared_ptr<const enemyManager::State> ships;
        eng::rng::Stream random;
        std::vector<std::function<void()>> objects;      // each puts one object back
        std::vector<std::vector<LevelObject*>> spawned;  // per list
    };
    std::shared_ptr<Snap> save() const;
    void restore(const Snap& s);
    // What of the shooters' state tells two runs apart.
    uint64_t hash() const;

private:
    std::vector<ObjectList*> lists_;
    // Bombs spawned in a branch that a rewind took out of the lists; a later
    // rewind may bring them back.
    std::unordered_map<LevelObject*, std::unique_ptr<LevelObject>> aside_;
};

}  // namespace prove
