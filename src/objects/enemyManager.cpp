// STAND-IN: see enemyManager.h.
#include "objects/enemyManager.h"

namespace enemyManager {
void init(const std::string&) {}
void update(double) {}
void reset() {}
void restartLevel() {}
void clean() {}
void SpawnBoss1(const MapRecord&) {}
void SpawnBoss2(const MapRecord&) {}
void SpawnBoss3(const MapRecord&) {}
void SpawnBoss4(const MapRecord&) {}
void SpawnBoss1B(const MapRecord&) {}
void SpawnBoss2B(const MapRecord&) {}
void SpawnBoss3B(const MapRecord&) {}
void SpawnBoss4B(const MapRecord&) {}
void SpawnEnemy(const std::string&, const MapRecord&) {}
void triggerBomb(double, const std::string&) {}
void endBomb() {}
void trackPlayer() {}
void trackPlayerEnd() {}
}  // namespace enemyManager
