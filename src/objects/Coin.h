#pragma once
// A coin of the coin modes: taken in either colour, it counts one "coins"
// and spins away.
#include "engine/Display.h"
#include "engine/Sprite.h"
#include "level/levelObject.h"
#include "level/physicsBody.h"

class Coin : public LevelObject {
public:
    static constexpr double SIZE = 19;
    static constexpr double SPIN_FPS = 30;
    static constexpr double SPIN_FRAMES = 18;

    explicit Coin(const MapRecord& record) : LevelObject(record) {}
    ~Coin() override;

    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override;

    std::string state = "active";  // "active", "collected", "done"
    double spinFrame = 1;
    eng::DisplayObjectPtr coin;
    eng::SpritePtr spin;
    Bounds bounds;

private:
    bool initialised_ = false;
};
