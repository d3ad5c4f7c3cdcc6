#pragma once
// What fairness asks of a part, by where a player first meets it: the
// narrowest input window it may ask for, and how long she must live after a
// respawn with no input.
#include <string>
#include <vector>

#include "sim.h"

namespace prove {

// The narrowest window (frames) a part may ask for: story levels 1 to 10 and
// the tutorial 8, 11 to 20 6, 21 to 30 5, 31 to 40 4, 41 to 50 3; a part the
// story does not read, by the endless modes that draw it ("Random - Normal"
// 6, "Random - Insane" 3, the others 4). 0: no mode reads it (a fixture).
int windowFloor(const std::string& path);
// Where that floor comes from, for reports ("story level 3", "modeSpeed").
std::string firstMet(const std::string& path);
// Every place a part is met: "tutorial", "act 1" to "act 5" for the story
// levels that read it, and the endless modes that draw it.
std::vector<std::string> placesOf(const std::string& path);
// The frames she must live after a respawn: 45, or 30 in a way of drawing
// the part that only "Random - Insane" uses.
constexpr int kGraceFrames = 45, kInsaneGraceFrames = 30;
int graceFloor(const Variant& v);

}  // namespace prove
