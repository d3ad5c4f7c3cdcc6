#pragma once
// A launcher that fires a spinning rocket when the heroine comes near; the
// rocket flies under gravity and bursts into a ring of bullets of its
// colour. Map type "Firework".
#include <array>
#include <optional>
#include <string>

#include "engine/Display.h"
#include "level/levelObject.h"

class Firework : public LevelObject {
public:
    static constexpr double TRIGGER_DISTANCE = 250;
    static constexpr double LAUNCH_SPEED = 400;
    static constexpr double GRAVITY = 300;
    static constexpr double SPIN = 180;          // degrees per second
    static constexpr int BURST = 13;             // 0, 30, ..., 360: the first and last coincide
    static constexpr double BURST_STEP = 30;
    static constexpr double BURST_LIFETIME = 0.7;

    explicit Firework(const MapRecord& record);
    void init() override;
    void update(double dt) override;
    void hide(bool hidden) override;
    void clean() override;
    void reset() override;
    std::optional<Extent> body() const override;

    // "init" (waiting), "firework" (in flight), "done" (burst).
    std::string state = "init";
    double angle = 0;
    double x = 0, y = 0, rotation = 0;  // the rocket, level units
    double velocityX = 0, velocityY = 0;
    double flightTime = 0;
    std::string colour;                 // of the rocket and its ring
    eng::DisplayObjectPtr turret;       // the launcher
    eng::GroupPtr rocket;               // the rocket (the level reads body(), its extent)
    std::array<eng::DisplayObjectPtr, 4> objects;  // its parts

private:
    double cx() const { return properties.x + properties.width / 2; }
    double cy() const { return properties.y + properties.height / 2; }
    void burst();
};
