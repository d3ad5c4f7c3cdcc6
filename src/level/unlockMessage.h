#pragma once
// The unlock banner: a bar at the top of the screen that blinks in with a text
// such as "Mode Unlocked: Gravity Wave" and stays until it is hidden. Built in
// every mode but the tutorial; the save data shows and hides it through the
// level link it registers.
#include <string>

namespace unlockMessage {
void init(const std::string& modeName);
void show(const std::string& text);
// The blink, every frame of the level, paused or not.
void update(double dt);
void hide();
// Only hides it (nothing calls it).
void hideOnly();
void clean();

// For tests: "init", "start", "wait" or "done" ("" when not built).
std::string state();
bool isShowing();
std::string text();
}  // namespace unlockMessage
