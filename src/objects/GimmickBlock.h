#pragma once
// What a conveyor and a spring box share: a solid body of the collision world
// carrying its type and colour, a terrain block drawn under it, the coloured
// top strip with its end caps, and a row of arrows that shows "on" while the
// heroine has the object's colour and "off" while she has the other one.
#include <memory>
#include <string>

#include "engine/Display.h"
#include "engine/Sprite.h"
#include "level/RepeatTile.h"
#include "level/levelObject.h"
#include "level/physicsBody.h"
#include "level/platform.h"

class GimmickBlock : public LevelObject, public PhysicsBodyOwner {
public:
    explicit GimmickBlock(const MapRecord& record) : LevelObject(record) {}
    ~GimmickBlock() override;

    void hide(bool flag) override;
    void clean() override;
    void reset() override { hide(false); }
    // Each cap hidden while it lies beyond the left or right edge.
    void cullPlatform(const std::vector<eng::DisplayObjectPtr>& list);
    // Hangs from the ceiling: the record lies above the screen's top.
    bool ceiling() const { return properties.y < 0; }

    std::string polarity;
    std::unique_ptr<PlatformRecord> platform;  // the block under it (records taller than 16)
    PhysicsBody body;
    eng::RectPtr bodyRect;
    bool ioOn = true;
    GimmickWalls walls;  // the top strip and caps; walls.sprites is the object's group
    std::unique_ptr<RepeatTile> arrowTiles;
    eng::SpritePtr arrowEnd;

protected:
    // The block under it, for a record taller than 16.
    void buildBlock();
    // The body (of the given width), the group and the top strip.
    void buildBase(const std::string& type, double bodyWidth);
    // The arrow row and the end piece into the group, showing polarity + "On".
    void buildArrows(std::unique_ptr<RepeatTile> row, eng::SpritePtr end);
    // The scroll steps and the arrows' colour, every frame.
    void updateBase();
    void showArrows(const std::string& suffix);
    virtual void hideExtra(bool /*flag*/) {}
    virtual void cleanExtra() {}
    bool initialised_ = false;

private:
    bool inWorld_ = false;
    // The ceiling flag of a record too low for a block of its own.
    PlatformRecord flagOnly_;
};
