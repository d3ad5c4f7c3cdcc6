// The heroine and the collision world: microseconds per frame of her update
// (sweep included) over terrain of 100, 1,000 and 10,000 boxes laid out along
// the level, with her in the middle. The sorted list and the sweep cursor keep
// the cost flat: bodies far behind or ahead of her are never looked at.
#include <chrono>
#include <cstdio>
#include <deque>

#include "engine/Clock.h"
#include "level/Character.h"
#include "level/physicsManager.h"

namespace {

struct NullHost : CharacterHost {
    void addObject(const eng::DisplayObjectPtr&, int) override {}
};

double runWith(int bodies) {
    physicsManager::reset();
    std::deque<PhysicsBody> store;
    // Blocks of 64 with 16-unit gaps she runs over; she starts in the middle.
    for (int i = 0; i < bodies; ++i) {
        store.push_back(PhysicsBody{});
        PhysicsBody& b = store.back();
        b.width = 64;
        b.height = 80;
        b.x = i * 80.0 + 32;
        b.y = 280;
        physicsManager::addBody(&b);
    }
    NullHost host;
    Character hero(&host);
    hero.reset(Character::CheckpointPlace{bodies * 40.0 - 2000, 160, 80});
    // Bring the sweep cursor up to her first.
    for (int i = 0; i < bodies; ++i) {
        eng::clock::advance(1000.0 / 60);
        hero.update(1.0 / 60);
        if (physicsManager::bodies()[physicsManager::sweepCursor() - 1]->bounds.xMax >= hero.collisionBox.xMin) break;
    }
    const int frames = 600;  // ten seconds of running
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        eng::clock::advance(1000.0 / 60);
        hero.update(1.0 / 60);
        hero.updateAfter(1.0 / 60);
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
    if (hero.isDead() || hero.getDistance() < 90) std::fprintf(stderr, "heroine_bench: she did not run (%d m)\n", hero.getDistance());
    hero.clean();
    physicsManager::reset();
    return us;
}

}  // namespace

int main() {
    eng::clock::useVirtual(1000);
    runWith(100);  // warm up
    for (int n : {100, 1000, 10000}) {
        double us = runWith(n);
        std::printf("{\"bench\":\"heroine_sweep\",\"bodies\":%d,\"us_per_frame\":%.3f,\"budget_fraction\":%.7f}\n", n,
                    us, us / 16666.7);
    }
    return 0;
}
