#pragma once
// The part viewer: a PNG of one part as a mode draws it, every record in its
// colour with its mask, and her path with the inputs that win.
#include <string>
#include "sim.h"

namespace prove {
bool drawPart(const Variant& v, const Inputs& in, const std::string& pngPath);
}
