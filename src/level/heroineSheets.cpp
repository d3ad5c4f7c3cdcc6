#include "level/heroineSheets.h"

namespace heroineSheets {

const char* imagePath(const std::string& sheet) {
    if (sheet == "red") return "sprites/player-red.png";
    if (sheet == "walk") return "sprites/player-walk.png";
    return "sprites/player-blue.png";
}

// Untrimmed 175 x 175 frames, ten to a row, until the packed tables of the
// art land.
std::vector<eng::SheetFrame> getSpriteSheetData(const std::string& sheet) {
    const int count = sheet == "walk" ? 107 : 114;
    const char* stem = sheet == "walk" ? "run2walk_." : "blu_.";
    const int first = sheet == "walk" ? 39 : 1;
    std::vector<eng::SheetFrame> frames;
    for (int i = 0; i < count; ++i) {
        eng::SheetFrame f;
        f.x = (i % 10) * 175;
        f.y = (i / 10) * 175;
        f.w = f.h = f.colorW = f.colorH = f.sourceW = f.sourceH = 175;
        char name[32];
        std::snprintf(name, sizeof name, "%s%03d.png", stem, first + i);
        f.name = name;
        frames.push_back(f);
    }
    return frames;
}

}  // namespace heroineSheets
