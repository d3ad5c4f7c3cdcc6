// The map types the game builds. Each class module adds its line here; a map
// type without a line builds nothing.
#include "bosses/Boss1.h"
#include "bosses/Boss2.h"
#include "level/Checkpoint.h"
#include "level/Collision.h"
#include "level/GroundRepeat.h"
#include "level/Spawn.h"
#include "level/Trigger.h"
#include "level/objectFactory.h"
#include "objects/BigWheel.h"
#include "objects/Laser.h"
#include "objects/Bomb.h"
#include "objects/BombDrop.h"
#include "objects/Firework.h"
#include "objects/Turret.h"
#include "engine/Log.h"
#include "objects/Coin.h"
#include "objects/Orb.h"
#include "objects/Star.h"
#include "objects/starManager.h"
#include "objects/LaserField.h"
#include "objects/enemyManager.h"

namespace objectFactory {

void registerBuiltInTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerType("Body", [](const MapRecord& r) { return std::make_unique<Collision>(r); });
    registerType("Checkpoint", [](const MapRecord& r) { return std::make_unique<Checkpoint>(r); });
    registerType("Spawn", [](const MapRecord& r) { return std::make_unique<Spawn>(r); });
    registerType("Trigger", [](const MapRecord& r) { return std::make_unique<Trigger>(r); });
    registerType("Laser", [](const MapRecord& r) { return std::make_unique<Laser>(r); });
    registerType("Bomb", [](const MapRecord& r) { return std::make_unique<Bomb>(r); });
    registerType("BombDrop", [](const MapRecord& r) { return std::make_unique<BombDrop>(r); });
    registerType("Turret", [](const MapRecord& r) { return std::make_unique<Turret>(r, false); });
    registerType("Fountain", [](const MapRecord& r) { return std::make_unique<Turret>(r, true); });
    registerType("Firework", [](const MapRecord& r) { return std::make_unique<Firework>(r); });
    registerType("Coin", [](const MapRecord& r) { return std::make_unique<Coin>(r); });
    registerType("Orb", [](const MapRecord& r) { return std::make_unique<Orb>(r); });
    registerType("Star", [](const MapRecord& r) -> std::unique_ptr<LevelObject> {
        // The id is taken even for a letter that is not placed, so that a
        // part read again hands out the same ids.
        const int id = starManager::getNextStarId();
        if (id > starManager::MAX_STARS) {
            eng::log::print("ERROR: Star: a level holds at most " + std::to_string(starManager::MAX_STARS) +
                            " letters; letter " + std::to_string(id) + " is not placed");
            return nullptr;
        }
        return std::make_unique<Star>(r, id);
    });
    registerType("BigWheel", [](const MapRecord& r) { return std::make_unique<BigWheel>(r); });
    registerType("LaserField", [](const MapRecord& r) { return std::make_unique<LaserField>(r); });
    auto strip = [](const MapRecord& r, const std::string& kind) -> std::unique_ptr<RepeatStrip> {
        return std::make_unique<GroundRepeat>(r, kind);
    };
    registerStripType("GroundRepeat", strip);
    registerStripType("CeilingRepeat", strip);
    registerStripType("PlatformRepeat", strip);
    enemyManager::registerBoss(1, [] { return std::make_unique<Boss1>(); });
    enemyManager::registerBoss(2, [] { return std::make_unique<Boss2>(); });
}

}  // namespace objectFactory
