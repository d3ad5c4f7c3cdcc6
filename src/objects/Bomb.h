#pragma once
// A small coloured mine. It lies still, glides along a short eased move or
// falls, and waits for the heroine: in the other colour she is killed, in its
// own colour she kicks it off up and to the right, and it explodes on the
// current boss (one hit) or on a solid. Kicked bombs are the only way to hurt
// a boss. Map type "Bomb"; the level's spawnBomb and spawnBombDrop make more.
#include <optional>
#include <string>

#include "engine/Display.h"
#include "level/levelObject.h"
#include "level/physicsBody.h"

class Bomb : public LevelObject {
public:
    static constexpr double KICK_ANGLE = 120;   // degrees: up and to the right
    static constexpr double KICK_SPREAD = 15;   // degrees, centred on the angle
    static constexpr double KICK_SPEED = 600;   // units per second
    static constexpr double MARGIN = 16;        // off-screen margin above and below
    static constexpr double SOLID_PROBE_X = -8; // the solid test looks this far left of the centre

    explicit Bomb(const MapRecord& record);
    void init() override;
    void update(double dt) override;
    void hide(bool hidden) override;
    void clean() override;
    void reset() override;
    // Where it is now: a thrown bomb comes to rest far from its record, and
    // the level must not take it for passed while it still lies ahead.
    std::optional<Extent> body() const override { return Extent{x, bounds.xMax - bounds.xMin}; }

    // The kick; a given angle offset and spread factor replace those of the
    // current boss (the final boss aims a bomb it has just made).
    void bounceBomb(std::optional<double> angleOffset = std::nullopt,
                    std::optional<double> spreadFactor = std::nullopt);

    // "active", "bounce", "explode" or "offScreen".
    std::string state = "active";
    double currentTime = 0;
    double velocityX = 0, velocityY = 0;
    std::string polarity = "red";
    double x = 0, y = 0;  // the centre, level units
    Bounds bounds;
    eng::DisplayObjectPtr image;

private:
    double centreX() const { return properties.x + properties.width / 2; }
    double centreY() const { return properties.y + properties.height / 2; }
    void refreshBounds();
    void vanish(const std::string& newState);
};
