#pragma once
// A switch block: a bridge, or a wall when it is taller than wide, that is
// solid while the heroine has its colour and lets her through while she has
// the other one.
#include <vector>

#include "engine/Display.h"
#include "level/levelObject.h"
#include "level/physicsBody.h"

class SwitchBlock : public LevelObject, public PhysicsBodyOwner {
public:
    static constexpr double INSET = 25;
    static constexpr double PASSABLE_ALPHA = 0.3;

    explicit SwitchBlock(const MapRecord& record) : LevelObject(record) {}
    ~SwitchBlock() override;

    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override { hide(false); }
    void initWalls(const MapRecord& r);
    void initCaps(const MapRecord& r);
    void updateState();
    bool hasCollision() const { return state == "on"; }

    std::string state = "on";  // "on" solid, "off" passable
    std::string polarity;
    std::vector<eng::DisplayObjectPtr> sprites;
    PhysicsBody body;
    eng::RectPtr bodyRect;
    eng::GroupPtr walls, caps;

private:
    eng::DisplayObjectPtr borrow(const std::string& key, eng::Group& into, double x, double y, double rotation);
    bool initialised_ = false;
};
