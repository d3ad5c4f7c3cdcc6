#pragma once
// A tiny level for the beam hazards: the real pools and sprite sets, the
// collision world, the heroine on a fake host that records her sounds, and
// the level's player. Blocks are given by their top-left corner.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "objects/Laser.h"
#include "services/spriteManager.h"
#include "support/objectWorld.h"

namespace beams {

constexpr double DT = 1.0 / 60.0;

struct RecordingHost : CharacterHost {
    std::vector<std::string> events;  // "play laser_burn", "stop laser_burn", ...
    void addObject(const eng::DisplayObjectPtr&, int) override {}
    void playSound(const std::string& k) override { events.push_back("play " + k); }
    void stopSound(const std::string& k) override { events.push_back("stop " + k); }
};

inline eng::Config quiet() {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    return c;
}

struct World {
    eng::test::Harness h{quiet()};
    std::deque<PhysicsBody> store;
    RecordingHost host;
    std::unique_ptr<Character> hero;

    World() {
        eng::clock::useVirtual(1000);
        physicsManager::reset();
        spriteManager::initPools("modeTest", 1);
        spriteManager::init("modeTest", 1);
        hero = std::make_unique<Character>(&host);
        level::setPlayer(hero.get());
    }
    ~World() {
        level::setPlayer(nullptr);
        hero.reset();
        physicsManager::reset();
        spriteManager::clean();
    }
    void block(double left, double top, double w, double h) {
        store.push_back(PhysicsBody{});
        PhysicsBody& b = store.back();
        b.x = left + w / 2;
        b.y = top + h / 2;
        b.width = w;
        b.height = h;
        physicsManager::addBody(&b);
    }
    // Puts her centre at (x, y), coming from (fromX, fromY) this frame.
    void place(double x, double y, double fromX, double fromY) {
        hero->body.x = x;
        hero->body.y = y;
        hero->lastPosition = {fromX, fromY};
        hero->calcCollisionBox();
    }
    void place(double x, double y) { place(x, y, x, y); }
    void paint(const std::string& colour) { hero->polarity = colour; }
    bool burning() const { return hero->isHitByLaser; }
    bool dead() const { return hero->isDead(); }
};

// Records are built as the other object tests build them.
using testworld::rec;

}  // namespace beams
