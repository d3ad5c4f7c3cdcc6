#pragma once
// A gravity zone: a stretch of level in which a heroine of the zone's colour
// runs upside down. A band tinted in her colour, with drifting arrows that
// point the zone's way, shows it.
#include <vector>

#include "engine/Display.h"
#include "engine/Sprite.h"
#include "level/levelObject.h"

class Gravity : public LevelObject {
public:
    static constexpr double MARGIN = 64;
    static constexpr double ARROW_SPACING = 140;
    static constexpr double FIRST_ARROW = 70;
    static constexpr double DROP = 30;
    static constexpr double DRIFT = 20;

    explicit Gravity(const MapRecord& record) : LevelObject(record) {}
    ~Gravity() override;

    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override;

    std::string state = "waiting";  // "waiting", "active", "done"
    std::string polarity;
    std::string lastPolarity = "red";
    eng::RectPtr background;
    eng::GroupPtr arrowGroup;
    double arrowOffset = 0;
    std::vector<eng::DisplayObjectPtr> arrows;
    size_t firstHidden = 1, firstShown = 1;  // counted from 1
    bool firstFrame = true;

private:
    void tint(const std::string& colour);
    bool initialised_ = false;
};
