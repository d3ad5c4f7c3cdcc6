#pragma once
// STAND-IN for the enemy manager: spawns and ship orders are accepted and
// ignored; no ship or boss is built yet. Replaced, not extended, by the real
// manager (which also runs the level's bosses).
#include <string>
#include "level/mapRecord.h"

namespace enemyManager {
void init(const std::string& modeName);
void update(double dt);
void reset();
void restartLevel();
void clean();

void SpawnBoss1(const MapRecord& record);
void SpawnBoss2(const MapRecord& record);
void SpawnBoss3(const MapRecord& record);
void SpawnBoss4(const MapRecord& record);
void SpawnBoss1B(const MapRecord& record);
void SpawnBoss2B(const MapRecord& record);
void SpawnBoss3B(const MapRecord& record);
void SpawnBoss4B(const MapRecord& record);
void SpawnEnemy(const std::string& type, const MapRecord& record);
void triggerBomb(double targetY, const std::string& polarity);
void endBomb();
void trackPlayer();
void trackPlayerEnd();
}  // namespace enemyManager
