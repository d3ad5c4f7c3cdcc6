#pragma once
// The menu screen: the first screen of every run and the one every ("menu")
// request returns to. It draws the backdrop (stars, a city strip that moves a
// fifth of every slide, the black pedestal with its ground), builds the
// pages, passes the frame, the touches and the back key to the current page,
// turns a page's answer into a page slide or a screen request, and remembers
// for the whole run which page was chosen last.
#include <optional>
#include <string>
#include "engine/Display.h"
#include "frame/screenModule.h"
#include "menus/menuPage.h"

namespace menu {

// ---- the screen module ----
void init();
std::optional<ScreenRequest> update();
void clean();
void touchHandler(const eng::TouchEvent& event);
std::optional<bool> backHandler();
bool shouldMusicBePlaying();
// The menu as the frame loop runs it.
ScreenModule& screen();

// ---- services the pages call ----
bool isMenuAnimating();
void doneAnimating();
void showCutscenes();  // the gallery opened: the last page is "cutscene"
void hideCutscenes();  // the gallery closed: the last page is "story"
// After the save data changed: the story and other-modes pages rebuild.
void reinitPages();

// ---- inspection and tests ----
// "main", "story", "other", "options", "debug" or "cutscene"; kept for the run.
const std::string& getLastPage();
void setLastPage(const std::string& page);
// The name of the current page ("" while no menu is built).
std::string currentPage();
bool isBuilt();
eng::GroupPtr backdropGroup();
eng::GroupPtr cityGroup();
eng::GroupPtr pedestalGroup();
// Back to a fresh run (last page "main").
void resetModule();

}  // namespace menu
