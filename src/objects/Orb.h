#pragma once
// A story level's orb: taken in either colour, it grows while it flies to the
// middle of the screen, waits, is recorded, and sends the heroine back to her
// last checkpoint without counting a death.
#include "engine/Sprite.h"
#include "level/levelObject.h"
#include "level/physicsBody.h"

class Orb : public LevelObject {
public:
    static constexpr double FLIGHT_TIME = 1;
    static constexpr double WAIT_TIME = 1;
    static constexpr double START_SCALE = 0.12;
    static constexpr double TARGET_SCALE = 0.48;
    static constexpr double SMALL_SCALE = 0.6;
    static constexpr double BOUNDS_FACTOR = 0.08;

    explicit Orb(const MapRecord& record) : LevelObject(record) {}
    ~Orb() override;

    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override;

    std::string state = "active";  // "active", "collected", "wait", "done"
    double frame = 1;
    double clock = 0;
    double startScale = START_SCALE, targetScale = TARGET_SCALE;
    eng::Point startPos, targetPos;
    eng::SpritePtr big, small;
    Bounds bounds;

private:
    bool initialised_ = false;
    bool pickedUp_ = false;  // taken in this play of the object: the big orb is out
};
