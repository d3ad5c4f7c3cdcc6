#pragma once
// The interface the four bosses offer the level, the triggers, the spawns,
// the enemy manager and the kicked bombs. Each boss class supplies what it
// needs; the rest stays a no-op.
#include <optional>
#include <string>
#include "level/mapRecord.h"
#include "level/physicsBody.h"

// How a kicked bomb flies while a boss is current: its speed factor, its
// angle offset (degrees) and, when given, its spread factor. A value the
// boss leaves out keeps the bomb's default (1, 0, 1).
struct BombOffsets {
    double speedFactor = 1;
    double angleOffset = 0;
    std::optional<double> spreadFactor;
};

class Boss {
public:
    virtual ~Boss() = default;
    // A fresh fight (acts only while the state is "init" or "done").
    virtual void reset(const MapRecord& spawnRecord) { (void)spawnRecord; }
    // The re-entry after a death: the enemy manager passes "wait".
    virtual void setInitState(const std::string& state) { (void)state; }
    virtual void update(double dt) { (void)dt; }
    // "init", "flyIn", "phase1".."phase6", "wait", "dead", "exploding", "done".
    virtual std::string state() const { return {}; }
    virtual void startPhase2() {}
    virtual void startPhase3() {}
    virtual void startPhase4() {}
    virtual void startPhase5() {}
    virtual void startPhase6() {}
    // The level tells the boss of every checkpoint taken (it stores its health).
    virtual void checkPoint() {}
    virtual bool canCollide() const { return false; }
    // The hit box in level units; the same record at every call.
    virtual const Bounds& getCollisionBox() {
        static const Bounds none{};
        return none;
    }
    virtual void takeDamage() {}
    // Nothing: kicked bombs fly with their defaults.
    virtual std::optional<BombOffsets> getBombOffsets() const { return std::nullopt; }
    virtual void remove() {}
    virtual void stop() {}
    virtual void restartLevel() {}
    virtual void clean() {}
    virtual bool isFiring() const { return false; }
    virtual double getHealth() const { return 0; }
};
