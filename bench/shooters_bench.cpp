// The shooters: microseconds per frame (and the fraction of the 16.67 ms
// budget) of
//   - the bullet pool with all 300 bullets in flight (above her head), each
//     tested against her box and against a level of 1,000 solid boxes;
//   - the enemy manager with all 22 pooled ships flying and 4 drones;
//   - the busiest frame: her update, 20 lasers, 300 bullets, 22 ships, a
//     particle burst and her after-step, in the level's order (nothing drawn),
//     which must stay under 3% of the budget.
// It also counts heap allocations in the pool's frames: there should be none.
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
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "objects/Laser.h"
#include "objects/Ship.h"
#include "objects/bulletManager.h"
#include "objects/enemyManager.h"
#include "services/particleManager.h"
#include "services/spriteManager.h"
#include "shooterLoad.h"

#include "allocationCount.h"

namespace {

constexpr double DT = 1.0 / 60;
// 1,000,000 / 60 microseconds, so 500 us prints as a fraction of 0.03000.
constexpr double BUDGET_US = 16666.7;

struct NullHost : CharacterHost {
    void addObject(const eng::DisplayObjectPtr&, int) override {}
};

// A level of ground blocks every 80 units and floating blocks above every
// other one, with her in the middle.
struct Terrain {
    // A deque, because addBody() is given the address of each element: push_back leaves the
    // earlier ones where they are, while a growing vector would move them.
    std::deque<PhysicsBody> store;
    double middle = 0;
    explicit Terrain(int bodies) {
        physicsManager::reset();
        // Two thirds are ground, the rest floating. 1,000 bodies give 666 ground blocks in columns
        // 0 to 665 and 334 floating ones in the even columns 0 to 666, spread over some 53,000
        // units.
        const int columns = bodies * 2 / 3;
        for (int i = 0; i < bodies; ++i) {
            store.push_back(PhysicsBody{});
            PhysicsBody& b = store.back();
            const bool ground = i < columns;
            const int c = ground ? i : (i - columns) * 2;
            b.width = 64;
            b.height = ground ? 80 : 32;
            b.x = c * 80.0 + 32;
            b.y = ground ? 280 : 40;
            physicsManager::addBody(&b);
        }
        middle = columns * 40.0;
    }
    // Runs before store is destroyed, so the manager is reset while the bodies it was given still
    // exist.
    ~Terrain() { physicsManager::reset(); }
};

// Ships made directly rather than through enemyManager, so update() has to relaunch and step them
// and the destructor has to clean them.
struct Drones {
    std::vector<std::unique_ptr<Ship>> ships;
    Drones() {
        for (int i = 0; i < 4; ++i) {
            ships.push_back(std::make_unique<Ship>("F"));
            ships.back()->setPath(i + 1);
        }
    }
    void update() {
        for (size_t i = 0; i < ships.size(); ++i) {
            Ship& d = *ships[i];
            // A drone in either state is launched again just before its update, so the relaunch is
            // part of the measured time. The x offsets run from 300 to 360 in steps of 20 and the
            // polarity alternates, starting with blue.
            if (d.state == "init" || d.state == "done") {
                MapRecord r;
                r.set("xOffset", 300.0 + 20 * i);
                r.set("yOffset", 60.0);
                r.set("polarity", std::string(i % 2 ? "red" : "blue"));
                r.set("angle", 60.0);
                r.set("scale", 1.0);
                r.set("angleOffset", -90.0);
                d.reset(r);
            }
            d.update(DT);
        }
    }
    ~Drones() {
        for (auto& d : ships) d->clean();
    }
};

// Twenty beams 24 units apart, from middle - 100 to middle + 356. The sign of the angle alternates
// while its size grows by 4: -10, 14, -18 and so on up to 86.
std::vector<std::unique_ptr<Laser>> makeLasers(double middle) {
    std::vector<std::unique_ptr<Laser>> lasers;
    for (int i = 0; i < 20; ++i) {
        MapRecord r;
        r.type = "Laser";
        r.x = middle - 100 + i * 24;
        r.y = 120;
        r.width = r.height = 16;
        r.keys = {{"angle", (i % 2 ? 1.0 : -1.0) * (10 + i * 4)}, {"polarity", std::string(i % 2 ? "red" : "blue")},
                  {"collide", 1.0}, {"post", 0.0}};
        lasers.push_back(std::make_unique<Laser>(r));
        lasers.back()->init();
    }
    return lasers;
}

// Adds the time between each start() and stop() to us, leaving out the refills done between the
// pairs. Nothing clears the total, so each section makes its own Timer. It reads steady_clock, not
// the engine's virtual clock.
struct Timer {
    double us = 0;
    std::chrono::steady_clock::time_point t0;
    void start() { t0 = std::chrono::steady_clock::now(); }
    void stop() { us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count(); }
};

// One JSON object a line. extra goes in just before the closing brace, so it must be empty or
// start with a comma.
void print(const char* figure, double us, const char* extra) {
    std::printf("{\"bench\":\"shooters\",\"figure\":\"%s\",\"us_per_frame\":%.3f,\"budget_fraction\":%.5f%s}\n", figure,
                us, us / BUDGET_US, extra);
}

}  // namespace

int main() {
    auto config = eng::test::Harness::defaultConfig();
    config.render = false;
    eng::test::Harness harness(config);
    global::initFor(1.5);
    // Of the three sections, the busiest frame is the one that advances this clock, by 1000 / 60 a
    // frame.
    eng::clock::useVirtual(1000);
    spriteManager::initPools("modeTest", 1);
    while (spriteManager::preload()) {
    }
    spriteManager::init("modeTest", 1);
    level::makeLowerLayers();
    level::makeScrollLayer4();
    level::makeUpperLayers();
    NullHost host;
    char extra[160];

    {
        // 300 bullets over 1,000 bodies.
        Terrain terrain(1000);
        Character hero(&host);
        hero.reset(Character::CheckpointPlace{terrain.middle, 160, 80});
        level::setPlayer(&hero);
        level::updateScroll();
        bulletManager::init();
        const int frames = 5000;
        Timer t;
        long allocs = 0;
        int live = 0;
        for (int f = 0; f < frames; ++f) {
            shooterLoad::fillPool(terrain.middle, 90, 60);
            // Read after fillPool(), whose own allocations must not count, so the difference
            // covers the timed update alone.
            const long before = allocations.load();
            t.start();
            bulletManager::update(DT);
            t.stop();
            allocs += allocations.load() - before;
            // Counted before the next refill, so the average shows how many of the 300 bullets
            // outlast an update.
            live += bulletManager::liveCount();
        }
        std::snprintf(extra, sizeof extra, ",\"bullets\":%d,\"bodies\":1000,\"live_after_update\":%.1f,\"allocations_per_frame\":%.3f",
                      bulletManager::POOL_SIZE, static_cast<double>(live) / frames, static_cast<double>(allocs) / frames);
        print("bullets_over_bodies", t.us / frames, extra);
        bulletManager::clean();
        // hero is a local of this block: the level has to let go of her address before she is
        // destroyed at the closing brace.
        level::setPlayer(nullptr);
        hero.clean();
    }
    {
        // 22 ships and 4 drones.
        Terrain terrain(1000);
        Character hero(&host);
        hero.reset(Character::CheckpointPlace{terrain.middle, 160, 80});
        // Set once, since hero.update() is not called in this section; the busiest frame does call
        // it and sets the state again each time.
        hero.state = "collectOrb";
        level::setPlayer(&hero);
        bulletManager::init();
        enemyManager::init("modeTest");
        Drones drones;
        const int frames = 5000;
        Timer t;
        int flying = 0;
        for (int f = 0; f < frames; ++f) {
            shooterLoad::fillShips();
            if (f % 30 == 0) enemyManager::endBomb();  // the C ships leave too
            bulletManager::reset();  // their bullets are measured with the pool
            t.start();
            enemyManager::update(DT);
            drones.update();
            t.stop();
            flying += enemyManager::activeCount();
        }
        std::snprintf(extra, sizeof extra, ",\"ships\":22,\"drones\":4,\"ships_flying\":%.1f",
                      static_cast<double>(flying) / frames);
        print("ships_and_drones", t.us / frames, extra);
        enemyManager::clean();
        bulletManager::clean();
        level::setPlayer(nullptr);
        hero.clean();
    }
    {
        // The busiest frame.
        Terrain terrain(1000);
        Character hero(&host);
        hero.reset(Character::CheckpointPlace{terrain.middle, 160, 80});
        level::setPlayer(&hero);
        bulletManager::init();
        enemyManager::init("modeTest");
        particleManager::init("modeTest");
        auto lasers = makeLasers(terrain.middle);
        Drones drones;
        const int frames = 3000;
        Timer t;
        for (int f = 0; f < frames; ++f) {
            shooterLoad::fillShips();
            // Follows her body instead of the terrain's middle, because hero.update() can move her
            // between frames.
            shooterLoad::fillPool(hero.body.x, 90, 60);
            if (f % 30 == 0) enemyManager::endBomb();
            // Done before the timer starts: making the burst is left out, updating it is measured.
            if (f % 20 == 0) particleManager::explosion(hero.body.x + 60, 150, "red");
            // She cannot be hurt, so a beam does not end her run; the beams and
            // bullets still make all their solid tests.
            hero.state = "collectOrb";
            eng::clock::advance(1000.0 / 60);
            t.start();
            hero.update(DT);
            Laser::preCalc();
            for (auto& l : lasers) l->update(DT);
            bulletManager::update(DT);
            enemyManager::update(DT);
            drones.update();
            particleManager::update(DT);
            hero.updateAfter(DT);
            level::updateScroll();
            t.stop();
        }
        const double us = t.us / frames;
        // within is true below 0.03 of the budget, about 500 us. It is reported in the printed
        // line and leaves the exit code at 0 either way.
        std::snprintf(extra, sizeof extra, ",\"bullets\":300,\"lasers\":20,\"ships\":22,\"drones\":4,\"limit\":0.03,\"within\":%s",
                      us / BUDGET_US < 0.03 ? "true" : "false");
        print("busiest_frame", us, extra);
        for (auto& l : lasers) l->clean();
        particleManager::clean();
        enemyManager::clean();
        bulletManager::clean();
        level::setPlayer(nullptr);
        hero.clean();
    }
    // The three blocks share the layers and sprites, so these go last, once each block's terrain,
    // hero and drones have been destroyed.
    level::removeLayers();
    spriteManager::clean();
    return 0;
}
