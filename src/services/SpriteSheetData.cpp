/*
 * Converts sprite sheet tables into the engine's frames and makes the tables of the conveyor
 * belts. belt describes a sheet as four equal rows, toSheetFrames copies the frames field by field
 * in their order, and makeSheet hands the result to the engine with the image path.
 */
#include "services/SpriteSheetData.h"

std::vector<eng::SheetFrame> SpriteSheetData::toSheetFrames() const {
    std::vector<eng::SheetFrame> out;
    out.reserve(frames.size());
    for (const auto& f : frames) {
        eng::SheetFrame s;
        s.x = f.textureRect.x;
        s.y = f.textureRect.y;
        s.w = f.textureRect.width;
        s.h = f.textureRect.height;
        s.colorX = f.spriteColorRect.x;
        s.colorY = f.spriteColorRect.y;
        s.colorW = f.spriteColorRect.width;
        s.colorH = f.spriteColorRect.height;
        s.sourceW = f.spriteSourceSize.width;
        s.sourceH = f.spriteSourceSize.height;
        s.trimmed = f.spriteTrimmed;
        s.rotated = f.textureRotated;
        s.name = f.name;
        out.push_back(std::move(s));
    }
    return out;
}

eng::SpriteSheetPtr SpriteSheetData::makeSheet(const std::string& path, double drawScale) const {
    return eng::SpriteSheet::fromFrames(path, toSheetFrames(), drawScale);
}

namespace {
// Four belt rows, one frame each, untrimmed: frame k at (x, rowHeight * (k - 1)).
// The colour rectangle carries x and a y of 0, as the packer wrote it.
SpriteSheetData belt(int x, int w, int h, const char* name) {
    SpriteSheetData d;
    // k counts from 1, so belt(400, 112, 32) puts its rows at y 0, 32, 64 and 96, all at x 400.
    for (int k = 1; k <= 4; ++k) {
        SpriteSheetData::Frame f;
        // A std::string cannot be assigned a null pointer, so a frame without a name keeps the
        // default.
        if (name) f.name = name;
        f.textureRect = {x, h * (k - 1), w, h};
        f.spriteColorRect = {x, 0, w, h};
        f.spriteSourceSize = {w, h};
        d.frames.push_back(f);
    }
    return d;
}
}  // namespace

namespace _conveyor {
SpriteSheetData getSpriteSheetData() { return belt(0, 64, 16, nullptr); }
// The same four rows at twice the size.
SpriteSheetData getSpriteSheetData2() { return belt(0, 128, 32, nullptr); }
}  // namespace _conveyor
namespace _conveyorSm {
SpriteSheetData getSpriteSheetData() { return belt(0, 56, 16, "0.png"); }
SpriteSheetData getSpriteSheetData2() { return belt(0, 112, 32, "0.png"); }
// As large as the second sheet's rows, but the column starts at x 400.
SpriteSheetData getSpriteSheetData3() { return belt(400, 112, 32, "0.png"); }
}  // namespace _conveyorSm
namespace _conveyorWide {
SpriteSheetData getSpriteSheetData() { return belt(0, 256, 16, nullptr); }
SpriteSheetData getSpriteSheetData2() { return belt(0, 512, 32, nullptr); }
}  // namespace _conveyorWide
