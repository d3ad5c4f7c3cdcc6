#include "level/heroineSheets.h"

#include "services/heroineSheetData.h"

namespace heroineSheets {
namespace {

const heroineSheetData::Sheet& sheetFor(const std::string& sheet) {
    if (sheet == "red") return heroineSheetData::kRed;
    if (sheet == "walk") return heroineSheetData::kWalk;
    return heroineSheetData::kBlue;
}

}  // namespace

const char* imagePath(const std::string& sheet) { return sheetFor(sheet).image; }

std::vector<eng::SheetFrame> getSpriteSheetData(const std::string& sheet) {
    const heroineSheetData::Sheet& s = sheetFor(sheet);
    std::vector<eng::SheetFrame> frames;
    frames.reserve(static_cast<size_t>(s.count));
    for (int i = 0; i < s.count; ++i) {
        const heroineSheetData::Frame& f = s.frames[i];
        eng::SheetFrame out;
        out.x = f.textureRect.x;
        out.y = f.textureRect.y;
        out.w = f.textureRect.width;
        out.h = f.textureRect.height;
        out.colorX = f.spriteColorRect.x;
        out.colorY = f.spriteColorRect.y;
        out.colorW = f.spriteColorRect.width;
        out.colorH = f.spriteColorRect.height;
        out.sourceW = f.sourceWidth;
        out.sourceH = f.sourceHeight;
        out.trimmed = f.spriteTrimmed;
        out.rotated = f.textureRotated;
        out.name = f.name;
        frames.push_back(out);
    }
    return frames;
}

}  // namespace heroineSheets
