#pragma once
// A strip of tiles that draws a block of any length with a fixed number of
// pooled tiles: it holds only the visible width plus a margin, and moves all
// its tiles right by one small tile whenever its left end falls more than a
// tile behind the visible area, until it reaches the block's end.
#include <string>
#include <vector>

#include "engine/Display.h"

class RepeatTile {
public:
    // spriteName: the pool key (or sprite set key) of the small tile; an
    // optional wide tile (key, width) is laid first; flip mirrors every tile.
    RepeatTile(std::string spriteName, double tileWidth, double width, bool loadFromSpriteSet,
               std::string wideName = "", double wideWidth = 0, bool flip = false);
    RepeatTile(const RepeatTile&) = delete;
    RepeatTile& operator=(const RepeatTile&) = delete;

    const eng::GroupPtr& getDisplayObject() const { return displayGroup; }
    const std::vector<eng::DisplayObjectPtr>& getObjectList() const { return objectList; }
    void update(double screenX);
    void increaseWidth(double extra) { width += extra; }
    void clean();

    std::string spriteName;
    double tileWidth = 64;
    double width = 0;       // the reach of the strip
    double innerWidth = 0;  // the span the tiles were laid out for
    bool loadFromSpriteSet = false;
    std::vector<eng::DisplayObjectPtr> objectList;
    eng::GroupPtr displayGroup;
    eng::GroupPtr innerGroup;  // its x is the strip's shift

private:
    bool cleaned_ = false;
};
