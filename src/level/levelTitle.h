#pragma once
// The level banner of the story mode: "LEVEL " and the level number slide in
// and out over a bar at the bottom of the screen, with the sound "lvl_intro".
// Built in every mode but the tutorial; only the story mode's has art and plays.
#include <string>

namespace levelTitle {
void init(const std::string& modeName);
// Plays the banner for level n when the mode shows level texts; a new call
// starts a fresh play.
void show(int levelNum);
// Stops a play at once and hides the banner for good (the level's pause).
void pause();
void unpause();
void clean();

// For tests.
bool isBuilt();
bool isPlaying();
}  // namespace levelTitle
