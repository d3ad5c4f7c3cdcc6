#pragma once
// The cutscene screen: plays one story scene (1..7) with the story player and
// the comm window, offers a skip button at the top right, and goes back to
// the menu when the scene ends or is skipped.
#include "frame/screenModule.h"

namespace cutscene {

ScreenModule& screen();
// True once the scene has ended or been skipped (the next update answers "menu").
bool quitRequested();

}  // namespace cutscene
