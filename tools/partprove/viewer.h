#pragma once
// The part viewer: a PNG of one part as a mode draws it, every record in its
// colour with its mask, and her path with the inputs that win.
#include <string>
#include <utility>
#include <vector>
#include "sim.h"

namespace prove {
bool drawPart(const Variant& v, const Inputs& in, const std::string& pngPath);
// A contact sheet: every given part (as the story draws it, with its
// winning inputs) in one image.
bool drawSheet(const std::vector<std::pair<Variant, Inputs>>& parts, const std::string& title,
               const std::string& pngPath);
}
