#pragma once
// A small level for the map objects: the pools and sprite sets of a mode, the
// level's layers, the collision world and the heroine on a recording host.
// Objects are built from records, initialised, and stepped with her the way
// the level steps them (her move, then every object).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Tween.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/levelObject.h"
#include "level/objectFactory.h"
#include "level/physicsManager.h"
#include "objects/winch.h"
#include "services/spriteManager.h"

namespace testworld {

constexpr double DT = 1.0 / 60.0;
constexpr double FRAME_MS = 1000.0 / 60.0;

struct RecordingHost : CharacterHost {
    std::map<std::string, int> sounds, stats;
    void addObject(const eng::DisplayObjectPtr& obj, int layer) override { level::addObject(obj, layer); }
    void playSound(const std::string& k) override { sounds[k]++; }
    void addStat(const std::string& k, int n) override { stats[k] += n; }
    void craneAttach(const eng::SpritePtr& red, const eng::SpritePtr& blue) override { winch::attach(red, blue); }
};

inline MapRecord rec(const std::string& type, double x, double y, double w, double h,
                     std::vector<std::pair<std::string, MapValue>> keys = {}) {
    MapRecord r;
    r.type = type;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    r.keys = std::move(keys);
    return r;
}

struct World {
    RecordingHost host;
    std::unique_ptr<Character> hero;
    std::vector<std::unique_ptr<LevelObject>> objects;

    explicit World(const std::string& mode = "modeStory", int levelNum = 1) {
        global::initFor(1.5);
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        eng::clock::useVirtual(1000);
        levelManager::resetForTests();
        levelManager::setGameMode(mode, levelNum);
        levelManager::setLevelNum(levelNum);
        spriteManager::initPools(mode, levelNum);
        while (spriteManager::preload()) {
        }
        spriteManager::init(mode, levelNum);
        physicsManager::reset();
        objectFactory::clear();
        objectFactory::registerBuiltInTypes();
        level::makeLowerLayers();
        level::makeScrollLayer4();
        level::makeUpperLayers();
        hero = std::make_unique<Character>(&host);
        level::setPlayer(hero.get());
    }
    ~World() {
        for (auto& o : objects) o->clean();
        objects.clear();
        winch::clean();
        level::setPlayer(nullptr);
        hero.reset();
        physicsManager::reset();
        objectFactory::clear();
        eng::tween::cancelAll();
        eng::timer::cancelAll();
        level::removeLayers();
        spriteManager::clean();
        levelManager::resetForTests();
    }
    // Builds through the factory (as a part does) and initialises at once.
    template <class T = LevelObject>
    T* add(const MapRecord& r) {
        LevelObject* built = objectFactory::build(r);
        if (!built) return nullptr;
        auto& pending = objectFactory::pending();
        std::unique_ptr<LevelObject> o = std::move(pending.back());
        pending.pop_back();
        o->init();
        objects.push_back(std::move(o));
        return dynamic_cast<T*>(objects.back().get());
    }
    // A flat floor from x0 to x1 with its top at 240.
    void floor(double x0, double x1) { add(rec("Body", x0, 240, x1 - x0, 80)); }
    void frame() {
        eng::clock::advance(FRAME_MS);
        hero->update(DT);
        for (auto& o : objects)
            if (!o->hidden) o->update(DT);
        hero->updateAfter(DT);
        level::updateScroll();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs until her x passes x (at most n frames); answers whether it did.
    bool runTo(double x, int n = 600) {
        for (int i = 0; i < n && hero->body.x < x; ++i) frame();
        return hero->body.x >= x;
    }
};

}  // namespace testworld
