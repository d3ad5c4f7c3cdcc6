/*
 * Turns one map record into a single call to enemyManager or level when the heroine's body reaches
 * the record's x. init reads the type, update looks it up among the bosses first, then as the
 * level end, and otherwise passes it on as an enemy type. The triggered flag keeps this to one go
 * until reset rearms it, which happens only if she stands left of x at that moment.
 */
#include "level/Spawn.h"

#include <functional>
#include <map>

#include "level/Character.h"
#include "level/level.h"
#include "objects/enemyManager.h"
#include "services/menuDebug.h"

namespace {

// The boss entries; the "b" forms bring the same boss back only while no boss is current.
const std::map<std::string, void (*)(const MapRecord&)>& bossSpawns() {
    static const std::map<std::string, void (*)(const MapRecord&)> table = {
        {"boss1", enemyManager::SpawnBoss1},   {"boss2", enemyManager::SpawnBoss2},
        {"boss3", enemyManager::SpawnBoss3},   {"boss4", enemyManager::SpawnBoss4},
        {"boss1b", enemyManager::SpawnBoss1B}, {"boss2b", enemyManager::SpawnBoss2B},
        {"boss3b", enemyManager::SpawnBoss3B}, {"boss4b", enemyManager::SpawnBoss4B},
    };
    return table;
}

}  // namespace

void Spawn::init() {
    triggered = false;
    const std::string type = properties.name("spawnType");
    // A record without a spawnType counts as "A".
    spawnType = type.empty() ? std::string(1, 'A') : type;
}

void Spawn::update(double) {
    // Capture mode returns before triggered is set, so the spawn stays pending.
    if (menuDebug::isCaptureMode() || triggered) return;
    Character* hero = level::getPlayer();
    if (!hero || hero->getBody().x < properties.x) return;
    triggered = true;
    auto it = bossSpawns().find(spawnType);
    if (it != bossSpawns().end()) {
        // back() needs a non-empty string, which a key found in the table always is.
        const bool reentry = spawnType.back() == 'b';
        if (!reentry || !level::getCurrentBoss()) it->second(properties);
    } else if (spawnType == "LevelText") {
        level::levelComplete();
    } else {
        enemyManager::SpawnEnemy(spawnType, properties);
    }
}

void Spawn::reset() {
    Character* hero = level::getPlayer();
    if (hero && hero->getBody().x < properties.x) triggered = false;
}
