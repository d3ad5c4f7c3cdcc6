// Twenty lasers on screen, most of them cut at the terrain, over a level of
// 1,000 and of 10,000 solid boxes: microseconds per frame of the snapshot and
// the twenty updates, and the ratio of the two. The segment query looks only
// at the boxes its x-range can meet, so the ratio stays near 1. It also
// counts the heap allocations of those frames: there should be none.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "engine/Clock.h"
#include "engine/Harness.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "objects/Laser.h"
#include "services/spriteManager.h"

#include "allocationCount.h"

namespace {

struct NullHost : CharacterHost {
    void addObject(const eng::DisplayObjectPtr&, int) override {}
};

constexpr int kLasers = 20;
constexpr int kFrames = 20000;

struct Figures {
    double us = 0;
    double allocationsPerFrame = 0;
    int cut = 0;  // beams that end short of their full length
};

Figures runWith(int bodies) {
    physicsManager::reset();
    std::deque<PhysicsBody> store;
    // Ground blocks of 64 every 80 units and, over every other one, a
    // floating block, so beams meet both.
    const int columns = bodies * 2 / 3;
    for (int i = 0; i < bodies; ++i) {
        store.push_back(PhysicsBody{});
        PhysicsBody& b = store.back();
        const bool ground = i < columns;
        const int c = ground ? i : (i - columns) * 2;
        b.width = 64;
        b.height = ground ? 80 : 32;
        b.x = c * 80.0 + 32;
        b.y = ground ? 280 : 60;
        physicsManager::addBody(&b);
    }
    NullHost host;
    Character hero(&host);
    const double middle = columns * 40.0;
    hero.reset(Character::CheckpointPlace{middle, 160, 80});
    level::setPlayer(&hero);

    // Turrets across the visible screen, beams fanned between straight
    // down and level, alternately to the right and to the left.
    std::vector<std::unique_ptr<Laser>> lasers;
    for (int i = 0; i < kLasers; ++i) {
        MapRecord r;
        r.type = "Laser";
        r.x = middle - 100 + i * 24;
        r.y = 120;
        r.width = r.height = 16;
        const double angle = (i % 2 ? 1 : -1) * (10 + i * 4);
        r.keys = {{"angle", angle}, {"polarity", std::string(i % 2 ? "red" : "blue")}, {"collide", 1.0}, {"post", 0.0}};
        lasers.push_back(std::make_unique<Laser>(r));
        lasers.back()->init();
    }
    // Warm up, then time.
    for (int f = 0; f < 100; ++f) {
        Laser::preCalc();
        for (auto& l : lasers) l->update(1.0 / 60);
    }
    const long before = allocations.load();
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
        Laser::preCalc();
        for (auto& l : lasers) l->update(1.0 / 60);
    }
    Figures out;
    out.us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kFrames;
    out.allocationsPerFrame = static_cast<double>(allocations.load() - before) / kFrames;
    for (auto& l : lasers) out.cut += l->drawnLength() < l->laserLength;
    for (auto& l : lasers) l->clean();
    level::setPlayer(nullptr);
    physicsManager::reset();
    return out;
}

}  // namespace

int main() {
    // The lasers draw with the game's pools, as in a level.
    auto config = eng::test::Harness::defaultConfig();
    config.render = false;
    eng::test::Harness harness(config);
    spriteManager::initPools("modeTest", 1);
    spriteManager::init("modeTest", 1);
    const Figures small = runWith(1000);
    const Figures large = runWith(10000);
    spriteManager::clean();
    for (const auto& [f, bodies] : {std::pair{small, 1000}, std::pair{large, 10000}})
        std::printf("{\"bench\":\"lasers\",\"figure\":\"us_per_frame\",\"value\":%.3f,\"lasers\":%d,\"bodies\":%d,"
                    "\"allocations_per_frame\":%.3f,\"beams_cut\":%d}\n",
                    f.us, kLasers, bodies, f.allocationsPerFrame, f.cut);
    std::printf("{\"bench\":\"lasers\",\"figure\":\"ratio_10000_to_1000\",\"value\":%.3f,\"limit\":1.2}\n",
                large.us / small.us);
    return 0;
}
