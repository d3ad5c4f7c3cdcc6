#pragma once
// STAND-IN for the letters and orb bookkeeping of a level: nothing is
// collected yet (the letter and orb objects come later), so every level ends
// with no letters and no orb. Replaced, not extended, by the real module.
#include "services/saveData.h"

namespace starManager {
void startLevel();
void setCheckpoint();
void resetCheckpoint();
int getMaxStars();
int getStarCollected(int index);  // 0 not taken, 1 red, 2 blue
bool isOrbCollected();
CollectedData getCollectedData();
}  // namespace starManager
