#pragma once
// A thin door in the heroine's way: when she reaches it, it bursts and its
// broken half flies forward and falls away. It never stops her.
#include "engine/Display.h"
#include "level/levelObject.h"

class Door : public LevelObject {
public:
    static constexpr double FORWARD_SPEED = 400;
    static constexpr double FALL_ACCELERATION = 1500;

    explicit Door(const MapRecord& record) : LevelObject(record) {}
    ~Door() override;

    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override { hide(false); }

    std::string state = "closed";  // "closed", "broken"
    eng::GroupPtr group;
    eng::DisplayObjectPtr door, broken;
    double velocityY = 0;

private:
    bool initialised_ = false;
};
