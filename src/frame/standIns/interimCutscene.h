#pragma once
// STAND-IN for the cutscene screen: shows the scene's number, ends the scene
// after a few seconds through its storyFinished hook (as the story player
// does), and offers the skip button. Replaced by the real cutscene screen.
#include "frame/screenModule.h"

namespace standIns {
ScreenModule& cutscene();
}
