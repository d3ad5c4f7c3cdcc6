#pragma once
// The level tile: the small group that stands for one story level (base in
// grey, green or gold, the level number, the deaths record, the orb's gold
// bars, the six title letters in their colours and the caution door). The
// story page lays fifty of them out; the results panel shows the one of the
// level just finished and animates its parts.
#include <array>
#include <functional>
#include <memory>
#include "engine/Display.h"
#include "engine/Sprite.h"

namespace menuStory {

struct LevelTile {
    eng::GroupPtr group;  // the tile itself, origin at its centre
    eng::ImagePtr greyBase, greenBase, goldBase;
    eng::GroupPtr number;  // holds digit2 (tens) and digit1 (units)
    eng::SpritePtr digit1, digit2;
    eng::TextPtr numDeaths;
    eng::ImagePtr goldbar;
    std::array<eng::ImagePtr, 6> redLetters, blueLetters;  // index = letter number - 1
    eng::ImagePtr caution;
    int levelTile = 0;  // the level number carried by the grey base
};
using LevelTilePtr = std::shared_ptr<LevelTile>;

// A new tile of story level n with every part shown and nothing formatted,
// inserted in no group: the caller inserts tile->group and places it. When a
// touch handler is given the grey base takes the tile's touches with it
// (also while hidden); without one the tile is a display only.
LevelTilePtr loadLevelTile(int n, std::function<bool(const eng::TouchEvent&, int level)> onTouch = {});

// Sets the tile of story level n from the save data: base, number, deaths
// text, gold bars, letters, caution door and the tile's own visibility.
// Alpha, scale and position are left as they are.
void formatTile(LevelTile& tile, int n);

// The level-number sprite set (digits 1..9, frame 10 the 0), made on first
// use and kept for the run.
eng::SpriteSetPtr levelNumberSet();
// How far a digit advances the number, in tile units.
int digitAdvance(int digit);
// The sprite frame of a digit (10 for 0).
int digitFrame(int digit);

}  // namespace menuStory
