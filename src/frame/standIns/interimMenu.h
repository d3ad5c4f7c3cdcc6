#pragma once
// STAND-IN screens until the menus, the level screen and the story land: the
// smallest screens that answer the frame loop's protocol and the requests the
// real ones will answer. They are replaced, not extended.
#include "frame/screenModule.h"

namespace standIns {

// A plain list of what can be started: the tutorial, story level N, each
// endless mode and cutscene N. Answers the same screen requests as the menu.
ScreenModule& menu();

}  // namespace standIns
