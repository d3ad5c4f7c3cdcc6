#pragma once
// The other-modes page's helpers that the results panel reuses: an endless
// mode's picture and the prefix and suffix of its score format.
#include <string>
#include "engine/Display.h"

namespace menuOther {

// A new image of the mode's picture at its art size, centred at (-117, -3),
// on top of the stage until the caller inserts it into its own group. A name
// not in MODES gives the first mode's picture.
eng::ImagePtr getModeIcon(const std::string& modeName);
// "$" for the coin modes ("modeGravity", "modeSwitch"), else nothing.
std::string getPrefix(const std::string& modeName);
// Nothing for the coin modes, else " m".
std::string getSuffix(const std::string& modeName);
// A score as the page and the results panel show it.
std::string formatScore(const std::string& modeName, int score);

}  // namespace menuOther
