#pragma once
// One of a story level's six title letters. It carries a colour and can be
// taken only while the heroine has that colour; out of her colour it is drawn
// faint. Its id (1..6) is handed out when its record is built, in file order.
#include "engine/Sprite.h"
#include "level/levelObject.h"
#include "level/physicsBody.h"

class Star : public LevelObject {
public:
    static constexpr double FAINT = 0.4;
    static constexpr double SCALE = 0.5;

    Star(const MapRecord& record, int starId);
    ~Star() override;

    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override;
    // The frame of the "kivexe" set: blue letters 1..5, red 6..10; letter 6
    // shows letter 4's.
    int getFrame() const;

    int starId;
    std::string state = "active";  // "active", "collected"
    eng::SpritePtr sprite;
    Bounds bounds;

private:
    bool initialised_ = false;
};
