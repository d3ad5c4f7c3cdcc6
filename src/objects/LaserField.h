#pragma once
// The laser field (map type "LaserField"): a vertical barrier of one colour,
// 64 units wide. In its colour she passes through, burning; in the other
// colour it kills her. Without a colour it is drawn blue and kills her in both.
#include "engine/Display.h"
#include "level/levelObject.h"
#include "level/physicsBody.h"

class LaserField : public LevelObject {
public:
    static constexpr double WIDTH = 64;

    using LevelObject::LevelObject;
    ~LaserField() override;

    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override;
    std::optional<Extent> body() const override;

    eng::DisplayObjectPtr image;  // the pooled field image
    Bounds bounds;                 // its box, computed once at init

private:
    bool initialised_ = false;
};
