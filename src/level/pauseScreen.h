#pragma once
// The pause overlay: a panel with the sound and music sliders, the
// swap-controls switch and three touch areas that yield the pause selection
// ("retry", "quit" or "continue"), which the HUD carries out. While the level
// plays a story scene only a pause title shows at the top of the screen.
#include <optional>
#include <string>
#include "engine/Display.h"

namespace pauseScreen {
void init();
// Pauses the sounds and the music and shows the overlay (or, in a story
// scene, the story title alone); clears the selection.
void show();
// Resumes the sounds and the music, hides everything, clears the selection.
void hide();
bool isShowing();
// "retry", "quit" or "continue" once chosen; it stays until the next show or hide.
std::optional<std::string> getSelection();
// Every screen touch, for the sliders and the switch.
void anyTouched(const eng::TouchEvent& event);
// The debug part label (DEBUG builds only).
void setDBFilename(const std::string& partName);
std::string getDBFilename();
void clean();

// For tests: the overlay group and the story title.
eng::Group* group();
eng::DisplayObject* storyTitle();
}  // namespace pauseScreen
