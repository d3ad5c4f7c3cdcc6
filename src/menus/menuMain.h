#pragma once
// The title page: the title art, the story, other-modes and options buttons,
// the game network's two views (not on Android), and with DEBUG the feedback
// mail and the way to the debug page. It offers the rate-it prompt once per
// save data, at the first build of the run. Its back key quits the game.
#include <string>
#include "menus/menuPage.h"

namespace menuMain {

const menuPage::Page& page();
eng::GroupPtr pageGroup();

// The store's review page of the game, built only from the build settings;
// nothing when they do not give an http(s) store address and a store number
// of digits alone.
std::string rateItAddress();
// Whether this run has considered the prompt yet (tests).
bool rateItConsidered();
// Back to a fresh run (tests).
void resetModule();

}  // namespace menuMain
