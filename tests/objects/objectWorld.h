#pragma once
// A small level for the shooters' tests: the layers, a heroine standing where
// a test puts her, the bullet pool, the enemy manager and the object factory.
// Objects are initialised and updated in the level's own order.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bosses/Boss.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelInternal.h"
#include "level/mapLoader.h"
#include "level/objectFactory.h"
#include "level/physicsManager.h"
#include "objects/bulletManager.h"
#include "objects/enemyManager.h"

namespace objtest {

constexpr double DT = 1.0 / 60.0;

struct QuietHost : CharacterHost {
    void addObject(const eng::DisplayObjectPtr&, int) override {}
};

struct World {
    QuietHost host;
    std::unique_ptr<Character> hero;
    std::deque<PhysicsBody> blocks;

    explicit World(const std::string& mode = "modeTest") {
        global::initFor(1.5);
        eng::clock::useVirtual(1000);
        objectFactory::registerBuiltInTypes();
        objectFactory::clear();
        mapLoader::resetState();
        physicsManager::reset();
        level::internal::data().active.clear();
        level::makeLowerLayers();
        level::makeScrollLayer4();
        level::makeUpperLayers();
        hero = std::make_unique<Character>(&host);
        level::setPlayer(hero.get());
        level::setCurrentBoss(nullptr);
        bulletManager::init();
        enemyManager::init(mode);
        place(Character::START_X, Character::START_Y);
    }
    ~World() {
        enemyManager::reset();
        bulletManager::reset();
        for (auto& o : level::internal::data().active) o->clean();
        level::internal::data().active.clear();
        objectFactory::clear();
        enemyManager::clean();
        bulletManager::clean();
        physicsManager::reset();
        level::setCurrentBoss(nullptr);
        level::setPlayer(nullptr);
        level::removeLayers();
        hero.reset();
    }
    // The heroine stands with her centre at (x, y); the scroll follows her.
    void place(double x, double y) {
        hero->body.x = x;
        hero->body.y = y;
        hero->calcCollisionBox();
        level::updateScroll();
    }
    void solid(double left, double top, double w, double h) {
        blocks.push_back(PhysicsBody{});
        PhysicsBody& b = blocks.back();
        b.x = left + w / 2;
        b.y = top + h / 2;
        b.width = w;
        b.height = h;
        physicsManager::addBody(&b);
    }
    // A record as the factory gets it (level units, already shifted).
    static MapRecord record(const std::string& type, double x, double y, double w, double h) {
        MapRecord r;
        r.type = type;
        r.x = x;
        r.y = y;
        r.width = w;
        r.height = h;
        return r;
    }
    // Builds and initialises an object at once (the level does this when it comes in range).
    LevelObject* add(MapRecord r) {
        LevelObject* o = objectFactory::build(std::move(r));
        initPending();
        return o;
    }
    void initPending() {
        auto& pending = objectFactory::pending();
        while (!pending.empty()) {
            std::unique_ptr<LevelObject> o = std::move(pending.back());
            pending.pop_back();
            o->init();
            level::internal::data().active.push_back(std::move(o));
        }
    }
    // One play frame without moving her: objects, bullets, enemies.
    void frame(double dt = DT) {
        initPending();
        auto& active = level::internal::data().active;
        const size_t n = active.size();
        for (size_t i = 0; i < n; ++i)
            if (!active[i]->hidden) active[i]->update(dt);
        bulletManager::update(dt);
        enemyManager::update(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    template <class T>
    std::vector<T*> objects() {
        std::vector<T*> out;
        for (auto& o : level::internal::data().active)
            if (auto* t = dynamic_cast<T*>(o.get())) out.push_back(t);
        return out;
    }
};

// A boss that records what the manager and the bombs ask of it.
struct TestBoss : Boss {
    static inline int built = 0;
    int resets = 0, updates = 0, initStates = 0, removes = 0, stops = 0, restarts = 0, cleans = 0, hits = 0;
    std::string st = "init";
    bool collide = true;
    Bounds box;
    std::optional<BombOffsets> offsets;
    TestBoss() { ++built; }
    void reset(const MapRecord&) override {
        ++resets;
        if (st == "init" || st == "done") st = "flyIn";
        level::setCurrentBoss(this);
    }
    void setInitState(const std::string& s) override {
        ++initStates;
        st = s;
    }
    void update(double) override { ++updates; }
    std::string state() const override { return st; }
    bool canCollide() const override { return collide; }
    const Bounds& getCollisionBox() override { return box; }
    void takeDamage() override { ++hits; }
    void remove() override {
        ++removes;
        st = "done";
    }
    void stop() override { ++stops; }
    void restartLevel() override {
        ++restarts;
        st = "init";
    }
    void clean() override { ++cleans; }
    std::optional<BombOffsets> getBombOffsets() const override { return offsets; }
};

}  // namespace objtest
