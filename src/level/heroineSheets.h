#pragma once
// The frame data of the heroine's three packed sheets ("blue", "red", "walk"):
// a frame's number is its place in the list.
#include <string>
#include "services/SpriteSheetData.h"

namespace heroineSheets {

const char* imagePath(const std::string& sheet);
SpriteSheetData getSpriteSheetData(const std::string& sheet);

}  // namespace heroineSheets
