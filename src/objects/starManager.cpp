// STAND-IN: see starManager.h.
#include "objects/starManager.h"

namespace starManager {
void startLevel() {}
void setCheckpoint() {}
void resetCheckpoint() {}
int getMaxStars() { return 6; }
int getStarCollected(int) { return 0; }
bool isOrbCollected() { return false; }
CollectedData getCollectedData() { return CollectedData{}; }
}  // namespace starManager
