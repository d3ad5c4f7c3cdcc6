#pragma once
// The intro crane: at the start of the tutorial and of story level 0 it
// carries the heroine in from the left in its hook, lowers her onto her start
// point and then hands the level on (its winchFinished). It is built only
// where the story player asks for it; everywhere else every call does nothing.
#include "engine/Display.h"
#include "engine/Sprite.h"

namespace winch {

// Where the crane starts and stops, in level coordinates, and its timing.
constexpr double START_X = -100;
constexpr double END_X = 166;
constexpr double CRANE_Y = 30;
constexpr double ARM_START_Y = 80;
constexpr double ARM_END_Y = 180;
constexpr double MOVE_MS = 5000;
constexpr double LOWER_MS = 3000;
constexpr double SOUND_DELAY_MS = 1000;

// Builds the crane (hidden) and the top city image when the level plays it.
void init();
// Takes the heroine's two sprites into the hook. A crane that a level
// completion removed is built again first (a restart asks for it anew).
void attach(const eng::SpritePtr& red, const eng::SpritePtr& blue);
// Moves in from the start, lowers the arm, then calls the level's winchFinished.
void show();
// The level's completion: the same as clean.
void hide();
// Cancels the moves and the sound timer and removes the crane and the top
// image; the heroine's sprites still in the hook go back to her layer.
void clean();

// For tests and captures.
bool isBuilt();
eng::Group* crane();
eng::Group* arm();
eng::Group* hook();
// The hook's place in level coordinates (nothing when no crane is built).
eng::Point hookPosition();

}  // namespace winch
