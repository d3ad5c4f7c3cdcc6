#pragma once
// The solid terrain block of map type "Body": one invisible rectangle in the
// collision world (its width rounded down to whole 64-unit tiles) and the
// terrain drawing over the record's full width.
#include <memory>

#include "engine/Display.h"
#include "level/levelObject.h"
#include "level/physicsBody.h"
#include "level/platform.h"

class Collision : public LevelObject {
public:
    explicit Collision(const MapRecord& record) : LevelObject(record) {}
    ~Collision() override;

    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override { hide(false); }
    std::optional<Extent> body() const override;

    PhysicsBody bodyRecord;
    eng::RectPtr rect;
    std::unique_ptr<PlatformRecord> platformRecord;

private:
    bool initialised_ = false;
    bool inWorld_ = false;
};
