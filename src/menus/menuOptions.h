#pragma once
// The options page: the sound and music volumes and the swap of the two
// screen halves, each stored in the settings the moment it changes, and
// "DELETE SAVE DATA", which after a confirmation puts the progress back to
// its defaults and has the story and other-modes pages rebuilt.
#include "menus/menuPage.h"

class UIVolume;
class UIOnOff;

namespace menuOptions {

const menuPage::Page& page();

// ---- inspection (tests) ----
eng::GroupPtr pageGroup();
UIVolume* soundSlider();
UIVolume* musicSlider();
UIOnOff* swapToggle();

}  // namespace menuOptions
