#pragma once
// The in-level HUD and the touch-to-action input: pause and play buttons, the
// skip button of story scenes, the score counter, the six-letter bar with its
// flying letter, the orb icon; the two halves of the screen jump and switch.
#include <map>
#include <string>

#include "engine/Display.h"
#include "engine/Sprite.h"

class Character;

namespace ingameUI {

void init(const std::string& modeName);
void startLevel();
void restartLevel();
void resetCheckpoint();
void show();
void hide();
bool isVisible();
void update(double dt);
void touchHandler(const eng::TouchEvent& event);
bool isPaused();
void setPaused();
void setUnpaused();
void togglePaused();
// A game controller's Start: what a touch on the pause area does.
void pressPauseButton();
// Tells the engine where the keys and pad buttons held as fingers touch: the
// jump keys the right half, the switch keys the left half.
void bindKeyFingers();
void enableInput();
void disableInput();
bool isInputEnabled();
void appResume();
void playerDied();
// A title letter taken: the flying letter starts at the object's screen place.
void collectStar(int letterIndex, const eng::DisplayObject& object);
// Frames: "red" starId + 5, "blue" starId, else starId + 10 (the sixth letter
// uses the fourth's frames: 9, 4, 14); alpha 1 for a colour, 0.4 otherwise.
void setStarColor(eng::Sprite& sprite, int starId, const std::string& colour);
// The colour of a letter's bookkeeping entry: 1 "red", 2 "blue", else "" (not taken).
const char* starColour(int taken);
void clean();

// For tests.
const std::map<int, double>& jumpTouches();
const std::map<int, double>& switchTouches();
bool rePressFlag();
eng::Group* group();
eng::Text* counter();

}  // namespace ingameUI
