#pragma once
// The respawn point: taken once the heroine's front edge reaches its centre;
// she respawns there with her feet on its bottom edge, in the colour she had.
#include <string>
#include "engine/Sprite.h"
#include "level/levelObject.h"

class Checkpoint : public LevelObject {
public:
    explicit Checkpoint(const MapRecord& record);
    ~Checkpoint() override;
    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    // Its group at the record's bottom centre, as wide as what it draws.
    std::optional<Extent> body() const override;

    std::string state = "waiting";
    bool noCheckpoint = false;
    eng::GroupPtr bodyGroup;
    eng::SpritePtr white, red, blue;
    eng::DisplayObjectPtr checkpointImage;
    double currentFrame = 1;

private:
    bool initialised_ = false;
};
