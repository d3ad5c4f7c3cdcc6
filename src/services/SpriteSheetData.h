#pragma once
// The frame table of a packed sheet image: a frame's number is its place in
// `frames`, from 1. Together with the image's path it makes a sprite sheet.
#include <string>
#include <vector>
#include "engine/Sprite.h"

struct SpriteSheetData {
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Size {
        int width = 0, height = 0;
    };
    struct Frame {
        std::string name;          // the frame's source file name ("0.png"), may be empty
        Rect textureRect;          // where the frame lies in the sheet image (pixels)
        Rect spriteColorRect;      // where the stored pixels sit within the untrimmed frame
        Size spriteSourceSize;     // the untrimmed frame's size
        bool spriteTrimmed = false;
        bool textureRotated = false;
    };
    std::vector<Frame> frames;

    // The engine's form of the frames.
    std::vector<eng::SheetFrame> toSheetFrames() const;
    // A sheet of this table over the image at path; drawScale is the largest
    // scale its sprites are drawn at (the image variant follows it).
    eng::SpriteSheetPtr makeSheet(const std::string& path, double drawScale = 1) const;
};

// The frame tables of the conveyor sheet "sprites/conveyor.png": four rows 32
// pixels high (blue off, blue on, red off, red on). Tables 2 and 3 are the ones
// the game uses (at half scale); the first tables are half-size versions.
namespace _conveyor {
SpriteSheetData getSpriteSheetData();
SpriteSheetData getSpriteSheetData2();  // 4 frames of 128 by 32 at x 0
}  // namespace _conveyor
namespace _conveyorSm {
SpriteSheetData getSpriteSheetData();
SpriteSheetData getSpriteSheetData2();  // 4 frames of 112 by 32 at x 0
SpriteSheetData getSpriteSheetData3();  // 4 frames of 112 by 32 at x 400
}  // namespace _conveyorSm
namespace _conveyorWide {
SpriteSheetData getSpriteSheetData();
SpriteSheetData getSpriteSheetData2();  // 4 frames of 512 by 32 at x 0
}  // namespace _conveyorWide
