#pragma once
// enemyManager: the level's owner of everything that flies. A fixed pool of
// ships per type (3 each of "A" to "D", 10 of "E": the most that can be alive
// at once), one slot per boss class, and the active list it updates every
// play frame. It relays the map's ship orders to the C and D ships and keeps
// the looped "flier_lasershots" running while anything on the list fires.
//
// The bosses are built through the factories registered for their spawn
// kinds 1 to 4 (registerBoss, once per run, next to the object factory's
// types in objectTypes.cpp): each is made on its first spawn in a level and
// kept until the level ends.
// Off in the tutorial.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/mapRecord.h"

class Boss;
class Ship;

namespace enemyManager {

constexpr int NUM_BOSSES = 4;

using BossFactory = std::function<std::unique_ptr<Boss>()>;
// kind 1..4 (spawn types "boss1".."boss4" and their "b" re-entries); a later
// registration replaces an earlier one, nothing unregisters.
void registerBoss(int kind, BossFactory factory);
bool hasBossFactory(int kind);

void init(const std::string& modeName);
void update(double dt);
void reset();
void restartLevel();
void clean();
bool isOn();

// A ship of that type flies in; with no free ship of the type, an unknown
// letter, or the manager off, the spawn is ignored with an "ERROR: " line.
void SpawnEnemy(const std::string& type, const MapRecord& record);
// The boss of the kind: built on the first spawn in the level, reset with the
// record and put on the active list (never twice).
void SpawnBoss(int kind, const MapRecord& record);
// Its re-entry: reset, setInitState("wait"), onto the active list. A re-entry
// before the boss was built in this level builds it first.
void SpawnBossB(int kind, const MapRecord& record);
void SpawnBoss1(const MapRecord& record);
void SpawnBoss2(const MapRecord& record);
void SpawnBoss3(const MapRecord& record);
void SpawnBoss4(const MapRecord& record);
void SpawnBoss1B(const MapRecord& record);
void SpawnBoss2B(const MapRecord& record);
void SpawnBoss3B(const MapRecord& record);
void SpawnBoss4B(const MapRecord& record);

// The map's ship orders: to every active C (bombs) or D (tracking) ship.
void triggerBomb(double targetY, const std::string& polarity);
void endBomb();
void trackPlayer();
void trackPlayerEnd();

// ---- inspection (tests, benchmarks, the prover) ----
// The boss built in this level for the kind, or nothing.
Boss* getBoss(int kind);
int activeCount();
std::vector<Ship*> activeShips();  // in list order
int freeShips(const std::string& type);
bool firingSoundOn();

// The pooled ships' and the list's state, for tools that rewind a level (the
// prover). Bosses and the drones' paths are not part of it.
struct State;
std::shared_ptr<const State> save();
void restore(const State& state);

}  // namespace enemyManager
