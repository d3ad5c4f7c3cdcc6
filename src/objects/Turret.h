#pragma once
// A fixed gun, optionally on a pole, that fires a steady stream along its
// angle while the heroine is within range; the first time it acts it fills
// the air with a volley as if it had been firing all along. Built with the
// fountain flag (map type "Fountain") it throws slower circular bullets under
// gravity, optionally double or two-coloured. Map type "Turret".
#include <optional>
#include <string>

#include "engine/Display.h"
#include "level/levelObject.h"

class Turret : public LevelObject {
public:
    static constexpr int VOLLEY = 25;
    static constexpr double RANGE_BEHIND = 200;   // beyond the left edge
    static constexpr double RANGE_AHEAD = 1000;   // plus the spawn offset
    static constexpr double DEFAULT_SPAWN_OFFSET = 350;
    static constexpr double TURRET_RATE = 0.1, FOUNTAIN_RATE = 0.2;  // seconds between shots
    static constexpr double DOUBLE_DROP = 16;     // the second gun sits this far below

    Turret(const MapRecord& record, bool fountain);
    void init() override;
    void update(double dt) override;
    void hide(bool hidden) override;
    void clean() override;
    void reset() override;
    std::optional<Extent> body() const override;
    bool isInRange() const;

    bool fountain = false;
    double angle = 0;
    double spawnRate = TURRET_RATE;
    double currentTime = 0;
    std::string polarity;
    std::optional<double> lifetime;  // of its bullets
    bool firstUpdate = true;
    eng::DisplayObjectPtr turret, bottomTurret, post;

private:
    double cx() const { return properties.x + properties.width / 2; }
    double cy() const { return properties.y + properties.height / 2; }
    void fillOptions(bool withOffset, double offsetTime) const;
    void flip();
    std::string recordColour() const;  // the record's, "red" when it has none
};
