#pragma once
// The interface the four bosses offer the level, the triggers, the spawns and
// the bombs. Each boss class supplies what it needs; the rest stays a no-op.
#include <string>
#include "level/mapRecord.h"
#include "level/physicsBody.h"

class Boss {
public:
    virtual ~Boss() = default;
    virtual void reset(const MapRecord& spawnRecord) { (void)spawnRecord; }
    virtual void setInitState() {}
    virtual void update(double dt) { (void)dt; }
    virtual std::string state() const { return {}; }
    virtual void startPhase2() {}
    virtual void startPhase3() {}
    virtual void startPhase4() {}
    virtual void startPhase5() {}
    virtual void startPhase6() {}
    // The level tells the boss of every checkpoint taken (it stores its health).
    virtual void checkPoint() {}
    virtual bool canCollide() const { return false; }
    virtual Bounds getCollisionBox() const { return {}; }
    virtual void takeDamage() {}
    virtual void remove() {}
    virtual void stop() {}
    virtual void restartLevel() {}
    virtual void clean() {}
    virtual bool isFiring() const { return false; }
};
