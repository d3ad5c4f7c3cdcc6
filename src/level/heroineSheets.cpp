/*
 * Copies the built-in frame tables of the heroine's sheets into the SpriteSheetData form.
 */
#include "level/heroineSheets.h"

#include "services/heroineSheetData.h"

namespace heroineSheets {
namespace {

const heroineSheetData::Sheet& sheetFor(const std::string& sheet) {
    // Any name other than "red" and "walk" gives the blue sheet, so a lookup cannot fail. The
    // image path and the frames both come through here and therefore match.
    if (sheet == "red") return heroineSheetData::kRed;
    if (sheet == "walk") return heroineSheetData::kWalk;
    return heroineSheetData::kBlue;
}

SpriteSheetData::Rect rect(const heroineSheetData::Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

const char* imagePath(const std::string& sheet) { return sheetFor(sheet).image; }

SpriteSheetData getSpriteSheetData(const std::string& sheet) {
    const heroineSheetData::Sheet& s = sheetFor(sheet);
    SpriteSheetData data;
    data.frames.reserve(static_cast<size_t>(s.count));
    // Table order must be kept, because frames are addressed by position.
    for (int i = 0; i < s.count; ++i) {
        const heroineSheetData::Frame& f = s.frames[i];
        data.frames.push_back({f.name, rect(f.textureRect), rect(f.spriteColorRect), {f.sourceWidth, f.sourceHeight},
                               f.spriteTrimmed, f.textureRotated});
    }
    return data;
}

}  // namespace heroineSheets
