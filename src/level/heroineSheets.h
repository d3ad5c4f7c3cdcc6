#pragma once
// The frame data of the heroine's three packed sheets ("blue", "red", "walk"):
// a frame's number is its place in the list.
#include <string>
#include <vector>
#include "engine/Sprite.h"

namespace heroineSheets {

const char* imagePath(const std::string& sheet);
std::vector<eng::SheetFrame> getSpriteSheetData(const std::string& sheet);

}  // namespace heroineSheets
