#pragma once
#include <string>

#include "engine/Display.h"
#include "level/levelObject.h"

// Rains a column of falling bombs from its cannon: a full column at its first
// update, then one bomb every 0.2 s. Map type "BombDrop".
class BombDrop : public LevelObject {
public:
    static constexpr double DROP_INTERVAL = 0.2;
    static constexpr double FALL_SPEED = 300;
    static constexpr double COLUMN_STEP = 60;  // FALL_SPEED x DROP_INTERVAL

    explicit BombDrop(const MapRecord& record);
    void init() override;
    void update(double dt) override;
    void hide(bool hidden) override;
    void clean() override;
    void reset() override;

    std::string polarity;  // the record's, possibly empty (red bombs then)
    double dropTime = 0;
    bool firstUpdate = true;
    eng::DisplayObjectPtr body;
};
