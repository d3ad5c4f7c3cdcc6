#pragma once
// STAND-IN for the level screen: shows the mode's name, borrows nothing, and
// goes back to the menu on the back key. Replaced by the real level screen.
#include "frame/screenModule.h"

namespace standIns {
ScreenModule& level();
}
