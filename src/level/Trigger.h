#pragma once
// Fires one trigger event once the heroine reaches its x plus its offset.
// A loop trigger acts as it is built: the part now loading repeats.
#include <string>
#include "level/levelObject.h"

class Trigger : public LevelObject {
public:
    explicit Trigger(const MapRecord& record);
    void init() override;
    void update(double dt) override;
    void reset() override;
    void fire();

    double offset = 0;
    std::string triggerName;
    bool triggered = false;
};
