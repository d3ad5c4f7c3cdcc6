#pragma once
// STAND-IN for the pause overlay: a dark veil with three text choices
// ("RETRY", "QUIT", "CONTINUE") read from the level's touch stream, no
// sliders and no toggle. Replaced, not extended, by the real overlay.
#include <optional>
#include <string>
#include "engine/Display.h"

namespace pauseScreen {
void init();
void show();
void hide();
bool isShowing();
// "retry", "quit" or "continue" once chosen; reading it clears it.
std::optional<std::string> getSelection();
void anyTouched(const eng::TouchEvent& event);
void setDBFilename(const std::string& partName);
void clean();
}  // namespace pauseScreen
