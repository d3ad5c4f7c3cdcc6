#pragma once
// The endless ground, ceiling or floating strip: one solid body and one tile
// strip per kind, lengthened to the right by every later record of its kind.
#include <memory>
#include <optional>

#include "level/RepeatTile.h"
#include "level/levelObject.h"
#include "level/physicsBody.h"

class GroundRepeat : public RepeatStrip {
public:
    // kind: "ground", "ceiling" or "platform".
    GroundRepeat(const MapRecord& record, std::string kind);
    ~GroundRepeat() override;

    void init() override;
    void addGroundRepeat(const MapRecord& record) override;
    void update(double dt) override;
    void hide(bool) override {}
    void reset() override {}
    void clean() override;
    std::optional<Extent> body() const override;

    // The level calls this when a checkpoint is taken: a reset to that
    // checkpoint brings the strip back with the width it has now.
    void setCheckpoint() { checkpointWidth_ = currentWidth(); }
    // The level re-queued the strip at a reset: it takes the checkpoint's width
    // and becomes the level's strip of its kind again.
    void requeued();

    double currentWidth() const { return properties.width + addedWidth_; }

    std::string groundType;
    PhysicsBody bodyRecord;
    std::unique_ptr<RepeatTile> repeatTiles;
    eng::GroupPtr repeatGroup;

private:
    bool initialised_ = false;
    double addedWidth_ = 0;                  // every later record's width
    std::optional<double> checkpointWidth_;  // the whole width when the checkpoint was taken
};
