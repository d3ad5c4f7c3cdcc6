#pragma once
// A spring box: it throws a heroine of its colour away from it when she lands
// on it or bumps into it, and bounces its coloured top as it does. One that
// hangs from the ceiling throws her downwards when she touches its underside.
#include "objects/GimmickBlock.h"

class SpringBox : public GimmickBlock {
public:
    static constexpr double TRAVEL = 16;
    static constexpr double SPRING_TIME = 0.1;
    static constexpr double RECOIL_TIME = 0.4;
    static constexpr double STRIP_HEIGHT = 5;

    explicit SpringBox(const MapRecord& record) : GimmickBlock(record) {}
    void init() override;
    void update(double dt) override;
    void spring() override;

    std::string state = "rest";  // "rest", "spring", "recoil"
    double stateTime = 0;
    eng::DisplayObjectPtr springFeet[2];
    Bounds bounds;  // the strip along the body's bottom edge

protected:
    void hideExtra(bool flag) override;
    void cleanExtra() override;
};
