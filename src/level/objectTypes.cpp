// The map types the game builds. Each class module adds its line here; a map
// type without a line builds nothing.
#include "bosses/Boss1.h"
#include "bosses/Boss2.h"
#include "bosses/Boss3.h"
#include "bosses/Boss4.h"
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
#include "objects/Boost.h"
#include "objects/Coin.h"
#include "objects/Door.h"
#include "objects/Gravity.h"
#include "objects/Prop.h"
#include "objects/SwitchBlock.h"
#include "objects/Conveyor.h"
#include "objects/SpringBox.h"
#include "objects/Orb.h"
#include "objects/Star.h"
#include "objects/starManager.h"
#include "objects/LaserField.h"
#include "objects/enemyManager.h"

namespace objectFactory {

// Fills the factory's tables with one small lambda per map type. A lambda runs later, once for
// each record of its type that build lets through, and sees that record after the colour swaps and
// the shift into level coordinates.
void registerBuiltInTypes() {
    // The flag outlives the tables' contents: after unregisterType, another call here does not
    // bring the type back.
    static bool done = false;
    if (done) return;
    done = true;
    // The result converts to a pointer to LevelObject, so a class registered this way must derive
    // from it.
    registerType("Body", [](const MapRecord& r) { return std::make_unique<Collision>(r); });
    registerType("Checkpoint", [](const MapRecord& r) { return std::make_unique<Checkpoint>(r); });
    registerType("Spawn", [](const MapRecord& r) { return std::make_unique<Spawn>(r); });
    registerType("Trigger", [](const MapRecord& r) { return std::make_unique<Trigger>(r); });
    registerType("Laser", [](const MapRecord& r) { return std::make_unique<Laser>(r); });
    registerType("Bomb", [](const MapRecord& r) { return std::make_unique<Bomb>(r); });
    registerType("BombDrop", [](const MapRecord& r) { return std::make_unique<BombDrop>(r); });
    // Turret and Fountain share one class; the second argument alone tells them apart.
    registerType("Turret", [](const MapRecord& r) { return std::make_unique<Turret>(r, false); });
    registerType("Fountain", [](const MapRecord& r) { return std::make_unique<Turret>(r, true); });
    registerType("Firework", [](const MapRecord& r) { return std::make_unique<Firework>(r); });
    registerType("Conveyor", [](const MapRecord& r) { return std::make_unique<Conveyor>(r); });
    registerType("SpringBox", [](const MapRecord& r) { return std::make_unique<SpringBox>(r); });
    registerType("SwitchBlock", [](const MapRecord& r) { return std::make_unique<SwitchBlock>(r); });
    registerType("Gravity", [](const MapRecord& r) { return std::make_unique<Gravity>(r); });
    // The return type is spelled out because the two returns, nullptr and a Boost pointer, would
    // not deduce to one type.
    registerType("Boost", [](const MapRecord& r) -> std::unique_ptr<LevelObject> {
        // Its rings and its test both need a colour, and none is implied.
        const std::string colour = r.name("polarity");
        if (colour != "red" && colour != "blue") {
            // The x printed is the level position, not the one in the part: x 120 in a part loaded
            // at 5120 reads 5240. Answering nullptr makes build drop the record without touching
            // the pending list.
            eng::log::print("ERROR: Boost: a hoop needs polarity red or blue; the record at x " +
                            std::to_string(static_cast<int>(r.x)) + " is not placed");
            return nullptr;
        }
        return std::make_unique<Boost>(r);
    });
    registerType("Door", [](const MapRecord& r) { return std::make_unique<Door>(r); });
    registerType("Prop", [](const MapRecord& r) { return std::make_unique<Prop>(r); });
    registerType("Coin", [](const MapRecord& r) { return std::make_unique<Coin>(r); });
    registerType("Orb", [](const MapRecord& r) { return std::make_unique<Orb>(r); });
    registerType("Star", [](const MapRecord& r) -> std::unique_ptr<LevelObject> {
        // The id is taken even for a letter that is not placed, so that a
        // part read again hands out the same ids.
        const int id = starManager::getNextStarId();
        // The letter whose id equals MAX_STARS is still placed; the next one is the first refused.
        if (id > starManager::MAX_STARS) {
            eng::log::print("ERROR: Star: a level holds at most " + std::to_string(starManager::MAX_STARS) +
                            " letters; letter " + std::to_string(id) + " is not placed");
            return nullptr;
        }
        return std::make_unique<Star>(r, id);
    });
    registerType("BigWheel", [](const MapRecord& r) { return std::make_unique<BigWheel>(r); });
    registerType("LaserField", [](const MapRecord& r) { return std::make_unique<LaserField>(r); });
    // One lambda serves all three strip types, and the kind text that build passes from its strip
    // table tells the GroundRepeat which it is. It runs only when the level has no current strip
    // of that kind, since later records are added to the existing one.
    auto strip = [](const MapRecord& r, const std::string& kind) -> std::unique_ptr<RepeatStrip> {
        return std::make_unique<GroundRepeat>(r, kind);
    };
    // These names must match the mapType texts in objectFactory.cpp exactly. build decides by that
    // list whether a record is a strip, then looks up the builder by the same text, so a strip
    // type missing from the list would never reach its builder.
    registerStripType("GroundRepeat", strip);
    registerStripType("CeilingRepeat", strip);
    registerStripType("PlatformRepeat", strip);
    // Bosses do not go through the record tables: they are registered with enemyManager under the
    // numbers 1 to 4, and their makers take no record.
    enemyManager::registerBoss(1, [] { return std::make_unique<Boss1>(); });
    enemyManager::registerBoss(2, [] { return std::make_unique<Boss2>(); });
    enemyManager::registerBoss(3, [] { return std::make_unique<Boss3>(); });
    enemyManager::registerBoss(4, [] { return std::make_unique<Boss4>(); });
}

}  // namespace objectFactory
