#pragma once
// The current level's pickups: which of its six title letters are taken and
// in which colour, whether its orb is taken, and the checkpoint copy that a
// reset goes back to. At a level's start it reads what the save data holds for
// the level, so letters and an orb taken in an earlier play stay taken; at the
// completion it hands the result to the save data.
#include <optional>
#include <string>

#include "services/saveData.h"

namespace starManager {

constexpr int MAX_STARS = 6;

// A new level (start, restart, the next story level): nothing taken, ids from
// 1, then the save data's record for the level marked taken. The checkpoint
// copy is taken last, so a reset before the first checkpoint keeps the
// letters the save data holds.
void startLevel();
// Letter ids from 1 again, before a restart reads the level's first part anew.
void restartIds();
void setCheckpoint();
// The letters and the id counter go back to the copy; the orb stays taken.
void resetCheckpoint();
// The next letter id, then the counter grows by 1.
int getNextStarId();
// Letter id 1..6 taken in "red" or "blue"; anything else is refused.
void collectStar(int id, const std::string& colour);
void collectOrb();
int getMaxStars();
// 0 not taken, 1 taken in red, 2 taken in blue (0 outside 1..6).
int getStarCollected(int id);
// The same as a colour: "red", "blue" or nothing.
std::optional<std::string> getStarColour(int id);
bool isOrbCollected();
// The module's record, filled now: per letter 0, 1 (red) or 2 (blue); orb 0 or 1.
CollectedData getCollectedData();

}  // namespace starManager
