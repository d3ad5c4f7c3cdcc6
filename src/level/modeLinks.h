#pragma once
// What the game modes read from modules that come up with the level screen
// and its objects: the heroine's distance and the letter bookkeeping. Each of
// those modules installs its link when it comes up; unset, the distance is 0
// and nothing counts as collected.
#include <functional>
#include "services/saveData.h"

namespace modeLinks {

// The heroine's distance in whole metres (the distance modes' score).
void setPlayerDistance(std::function<int()> fn);
int playerDistance();

// The level's collected letters and orb (stored with a story completion).
void setCollectedData(std::function<CollectedData()> fn);
CollectedData collectedData();

}  // namespace modeLinks
