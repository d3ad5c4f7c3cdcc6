#pragma once
// The other-modes page: a vertical carousel of the six endless modes, one in
// view. An open mode shows its title, picture and five best scores; a locked
// one its unlock conditions, each with a light that is lit once met. A mode
// that opened stays covered until the carousel first stops on it, and is
// then revealed, once per save data. The footer counts the levels with all
// six letters and the orbs. The score format helpers are in modeHelpers.h.
#include <array>
#include <vector>
#include "menus/menuPage.h"
#include "menus/modeHelpers.h"

namespace menuOther {

const menuPage::Page& page();

// One mode's tile in the carousel.
struct ModeTile {
    eng::GroupPtr group;        // centred on its place
    int index = 0;              // 1..6 in MODES order
    bool locked = false;
    bool reveal = false;        // open, not yet revealed: revealed at the next stop on it
    eng::ImagePtr cautionBar;   // over the title: a locked tile, or one not yet revealed
    eng::ImagePtr cautionIcon;  // over the picture of a tile not yet revealed
    eng::GroupPtr scoreGroup;   // open tiles: "HIGH SCORE", the ranks and the scores
    eng::ImagePtr base;         // carries the tile's touches when open
    std::vector<eng::TextPtr> scores;      // the five shown
    std::vector<eng::TextPtr> lockLines;   // locked tiles: the condition lines in order
    std::vector<eng::ImagePtr> lockCaps, lockLights;  // one cap per condition, a light for each met one
};

// ---- inspection (tests) ----
int currentTile();
bool isBusy();
const ModeTile* tile(int index);
eng::GroupPtr pageGroup();
eng::GroupPtr footerGroup();
eng::TextPtr lettersCount();
eng::TextPtr orbsCount();

}  // namespace menuOther
