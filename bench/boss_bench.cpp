// A boss fight's frame without drawing: the first three bosses running their
// phase-1 scripts and the final boss its fourth phase (reared: laser sweeps,
// drones, bomb volleys) (beams on and linked, fans, bombs, streams), their lasers tested
// against the heroine, and the bullet pool kept full at 300 bullets. Prints
// microseconds per frame of the boss update and of the whole fight update
// (boss, lasers, bullets), and that as a fraction of the 16.7 ms budget.
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>

#include "bosses/Boss1.h"
#include "bosses/Boss2.h"
#include "bosses/Boss3.h"
#include "bosses/Boss4.h"
#include "engine/Clock.h"
#include "engine/Harness.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelInternal.h"
#include "level/mapLoader.h"
#include "level/objectFactory.h"
#include "level/physicsManager.h"
#include "objects/Laser.h"
#include "objects/bulletManager.h"
#include "services/spriteManager.h"

namespace {

struct NullHost : CharacterHost {
    void addObject(const eng::DisplayObjectPtr&, int) override {}
};

constexpr double DT = 1.0 / 60;
constexpr int kFrames = 20000;
constexpr double kBudgetUs = 1e6 / 60;

template <class B>
void run(const char* name, int storyLevel, int phase = 1) {
    // The pools of the boss's own story level, as its level screen declares them.
    spriteManager::initPools("modeStory", storyLevel);
    while (spriteManager::preload()) {
    }
    spriteManager::init("modeStory", storyLevel);
    global::initFor(1.5);
    eng::clock::useVirtual(1000);
    objectFactory::registerBuiltInTypes();
    objectFactory::clear();
    mapLoader::resetState();
    physicsManager::reset();
    level::makeLowerLayers();
    level::makeScrollLayer4();
    level::makeUpperLayers();
    std::deque<PhysicsBody> ground(1);
    ground[0].x = 0;
    ground[0].y = 300;
    ground[0].width = 100000;
    ground[0].height = 100;
    physicsManager::addBody(&ground[0]);
    NullHost host;
    Character hero(&host);
    hero.reset(Character::CheckpointPlace{1000, 200, 80});
    level::setPlayer(&hero);
    level::updateScroll();
    bulletManager::init();
    {
        B boss;
        boss.reset(MapRecord{});
        // A later phase from the start: the final boss's busiest, reared with its drones.
        if (phase == 4) boss.startPhase4();
        using Clock = std::chrono::steady_clock;
        double bossUs = 0, allUs = 0;
        for (int f = 0; f < kFrames; ++f) {
            // Keep the pool full: long-lived bullets in the air, away from her.
            for (int i = bulletManager::liveCount(); i < bulletManager::POOL_SIZE; ++i) {
                bulletManager::BulletOptions& o = bulletManager::GetDefaultOptions();
                o.noScroll = true;
                o.lifetime = 60;
                bulletManager::SpawnBullet(200 + (i % 30) * 9, 20 + (i / 30) * 6, 90 + (i % 7), 1, "red", o);
            }
            Laser::preCalc();
            auto t0 = Clock::now();
            boss.update(DT);
            auto t1 = Clock::now();
            bulletManager::update(DT);
            auto t2 = Clock::now();
            bossUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
            allUs += std::chrono::duration<double, std::micro>(t2 - t0).count();
            if (boss.state() == "phase1" && boss.healthValue() > 0.95 && f % 120 == 0) boss.takeDamage();
        }
        const int live = bulletManager::liveCount();
        std::printf("{\"bench\":\"bossFight\",\"boss\":\"%s\",\"bossUsPerFrame\":%.2f,\"fightUsPerFrame\":%.2f,"
                    "\"budgetFraction\":%.4f,\"bullets\":%d,\"state\":\"%s\"}\n",
                    name, bossUs / kFrames, allUs / kFrames, allUs / kFrames / kBudgetUs,
                    live, boss.state().c_str());
        boss.clean();
    }
    // The bombs it threw.
    for (auto& o : level::internal::data().active) o->clean();
    level::internal::data().active.clear();
    objectFactory::clear();
    bulletManager::clean();
    level::setCurrentBoss(nullptr);
    level::setPlayer(nullptr);
    level::removeLayers();
    physicsManager::reset();
    spriteManager::clean();
}

}  // namespace

int main() {
    eng::Config c = eng::test::Harness::defaultConfig();
    c.render = false;
    eng::test::Harness h(c);
    run<Boss1>("boss1", 10);
    run<Boss2>("boss2", 20);
    run<Boss3>("boss3", 40);
    run<Boss4>("boss4", 42, 4);
    return 0;
}
