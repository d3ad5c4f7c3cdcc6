/*
 * Tracks the running level's letters, orb and letter ids in one State that startLevel wipes and
 * refills from the save data. setCheckpoint copies the letters and the id counter, resetCheckpoint
 * brings both back, and getCollectedData turns the live values into a record.
 */
#include "objects/starManager.h"

#include <array>

#include "engine/Log.h"
#include "level/levelManager.h"
#include "services/gameState.h"

namespace starManager {
namespace {

using Letters = std::array<int, MAX_STARS>;  // 0, 1 red, 2 blue

struct State {
    Letters taken{};
    Letters takenCopy{};
    int nextId = 1;
    int nextIdCopy = 1;
    bool orb = false;
    CollectedData record{};
};
State s;

int code(const std::string& colour) { return colour == "red" ? 1 : colour == "blue" ? 2 : 0; }

}  // namespace

void startLevel() {
    s = State{};
    if (const CollectedData* saved = gameState::getCollectedData(levelManager::getLevelNum())) {
        // Values other than 1 and 2 leave the letter untaken.
        for (int i = 0; i < MAX_STARS; ++i)
            if (saved->stars[i] == 1 || saved->stars[i] == 2) s.taken[i] = saved->stars[i];
        s.orb = saved->orb == 1;
    }
    s.takenCopy = s.taken;
    s.nextIdCopy = s.nextId;
}

void restartIds() {
    s.nextId = 1;
    // The copy goes back too, or a resetCheckpoint before the next checkpoint would bring the old
    // count back.
    s.nextIdCopy = 1;
}

void setCheckpoint() {
    s.nextIdCopy = s.nextId;
    s.takenCopy = s.taken;
}

void resetCheckpoint() {
    // With the copy at 3, ids 3 and 4 handed out since then are handed out again.
    s.nextId = s.nextIdCopy;
    s.taken = s.takenCopy;
}

// Not capped: a seventh call gives 7, which collectStar refuses.
int getNextStarId() { return s.nextId++; }

void collectStar(int id, const std::string& colour) {
    const int c = code(colour);
    if (id < 1 || id > MAX_STARS || c == 0) {
        eng::log::print("ERROR: starManager.collectStar: no letter " + std::to_string(id) + " in colour " + colour);
        return;
    }
    s.taken[id - 1] = c;
}

void collectOrb() { s.orb = true; }

int getMaxStars() { return MAX_STARS; }

int getStarCollected(int id) { return id >= 1 && id <= MAX_STARS ? s.taken[id - 1] : 0; }

std::optional<std::string> getStarColour(int id) {
    switch (getStarCollected(id)) {
        case 1: return "red";
        case 2: return "blue";
        default: return std::nullopt;
    }
}

bool isOrbCollected() { return s.orb; }

CollectedData getCollectedData() {
    for (int i = 0; i < MAX_STARS; ++i) s.record.stars[i] = s.taken[i];
    s.record.orb = s.orb ? 1 : 0;
    return s.record;
}

}  // namespace starManager
