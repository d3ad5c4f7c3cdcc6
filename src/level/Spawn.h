#pragma once
// Brings in an enemy ship, a boss or the end of a level once the heroine
// reaches its x.
#include <string>
#include "level/levelObject.h"

class Spawn : public LevelObject {
public:
    explicit Spawn(const MapRecord& record) : LevelObject(record) {}
    void init() override;
    void update(double dt) override;
    void reset() override;

    std::string spawnType = "A";
    bool triggered = false;
};
