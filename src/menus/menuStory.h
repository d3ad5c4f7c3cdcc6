#pragma once
// The story page: fifty level tiles in ten rows of five, two rows in view,
// moved a row at a time by the arrows or by vertical swipes; a tap on a tile
// asks for that story level. Its second view is the cutscene gallery, one
// picture for each story scene reached. The level tile itself lives in
// levelTile.h.
#include "menus/levelTile.h"
#include "menus/menuPage.h"

namespace menuStory {

const menuPage::Page& page();

// The gallery: opened by its button (animated) or, when the menu reopens on
// it, at once; closed by the back button or key.
void showCutscenes(bool instant);
void hideCutscenes();

// ---- the rules, on their own ----
// The lowest row that may come to the top of the view: 1..9.
int highestTopRow(int unlocked);
// The top row the page opens with, for the level last played and whether the
// last level chosen stood in the upper row in view.
int startTopRow(int lastPlayed, bool lastChoiceInTopRow, int unlocked);
// How many scenes the gallery offers (1 to m without a gap).
int galleryScenes(int unlocked);

// ---- inspection (tests) ----
int topRow();
int unlockedLevel();
bool isGalleryShown();
bool isRowsMoving();
bool isNextStepQueued();
bool isPreviousStepQueued();
bool lastChoiceInTopRow();
LevelTilePtr tile(int n);
eng::GroupPtr pageGroup();
eng::GroupPtr footerGroup();
eng::GroupPtr rowsGroup();
eng::GroupPtr galleryGroup();
double rowStep();
// Back to a fresh run (tests).
void resetModule();

}  // namespace menuStory
