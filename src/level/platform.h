#pragma once
// Terrain drawing: blocks of ground, rows of ceiling and floating sections
// built from tile strips in scrolling layer 4, and the coloured top strip
// with its end caps that marks a conveyor or a spring box.
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "level/RepeatTile.h"
#include "level/mapRecord.h"

struct PlatformRecord {
    eng::GroupPtr baseGroup;
    std::vector<std::unique_ptr<RepeatTile>> repeatTiles;
    bool ceiling = false;
};

// What createGimmickWalls reads and writes on the object it draws for.
struct GimmickWalls {
    std::string polarity;                 // "red", anything else is drawn blue
    PlatformRecord* platform = nullptr;   // for the ceiling flag
    eng::GroupPtr sprites;                // the owner's group
    std::vector<eng::DisplayObjectPtr> walls;  // left cap, then right cap
    std::unique_ptr<RepeatTile> wallTiles;
    eng::GroupPtr wallTileObject;
};

namespace platform {

constexpr double SMALL_TILE = 64;
constexpr double WIDE_TILE = 256;
constexpr double CEILING_ROW = 98;
constexpr double CEILING_ROW_HEIGHT = 128;  // the image of a row; rows overlap by 30

std::unique_ptr<PlatformRecord> createPlatform(const MapRecord& record);
void updatePlatform(PlatformRecord& platform, double screenX);
void cullPlatform(PlatformRecord& platform);
void freePlatform(PlatformRecord& platform);

void createGimmickWalls(GimmickWalls& object, const MapRecord& record);
void updateGimmickWalls(GimmickWalls& object, double screenX);
void freeGimmickWalls(GimmickWalls& object);

}  // namespace platform
