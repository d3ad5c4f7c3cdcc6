#pragma once
// A hoop: a ring that launches a heroine of its colour in a fixed direction,
// once, and springs its middle ring as it does.
#include "engine/Display.h"
#include "level/levelObject.h"
#include "level/physicsBody.h"

class Boost : public LevelObject {
public:
    static constexpr double LAUNCH_SPEED = 550;
    static constexpr double RUN_SPEED = 330;

    explicit Boost(const MapRecord& record);
    ~Boost() override;

    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override;

    struct Body {
        double x = 0, y = 0, width = 0, height = 0, rotation = 0;
    };
    std::string state = "active";  // "active", "pullback", "spring", "recoil", "done"
    double stateTime = 0;
    double tilt = 0;  // degrees: the flight her launch and her run make together
    Body body;
    eng::DisplayObjectPtr loop1, loop2, loop3;
    eng::GroupPtr centerRing;

private:
    bool initialised_ = false;
};
