#pragma once
// A laser mounted on a boss part, as the boss framework drives it: the boss
// builds it from a record of its own ({x, y, width 0, height 0, angle,
// polarity, collide}), inserts the group it answers into one of its parts and
// tells it every frame in which state it is and how long its beam may be.
#include <memory>
#include <optional>
#include <string>
#include "engine/Display.h"
#include "level/mapRecord.h"

class BossLaser {
public:
    virtual ~BossLaser() = default;
    // The laser's group (turret, beam, sparks, warning flash), in no layer.
    virtual eng::GroupPtr group() const = 0;
    virtual double angle() const = 0;
    virtual const MapRecord& properties() const = 0;
    virtual std::string polarity() const = 0;
    virtual std::string laserState() const = 0;
    virtual void rotate(double angle, bool absolute) = 0;
    virtual void aim(BossLaser* target) = 0;
    virtual void update(double dt, std::optional<double> angleOffset, const std::string& state,
                        std::optional<double> length) = 0;
    virtual void changeState(const std::string& state) = 0;
    virtual void switchPolarity(std::optional<std::string> polarity) = 0;
    virtual void turretToFront() = 0;
    virtual void flashTurret() = 0;
    virtual void unflashTurret() = 0;
    virtual void reset() = 0;
    virtual void clean() = 0;
    // The beam's length as last drawn (0 while no beam shows).
    virtual double beamLength() const = 0;

    // Written by the framework: the group the laser is mounted in when that
    // is not the boss's body, and the timed rotation's speed and target.
    eng::Group* parentBody = nullptr;
    double speed = 0;
    double targetAngle = 0;
};

// A boss laser built from the boss's record (made and initialised as a boss part).
std::unique_ptr<BossLaser> makeBossLaser(const MapRecord& record);
