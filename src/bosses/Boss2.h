#pragma once
// The second boss: a machine standing at the right edge with one leg down to
// the floor and one up to the ceiling, a cannon in its middle and a laser
// turret (with a bullet stream) at the end of each leg.
#include "bosses/bossCommon.h"

class Boss2 : public BossCommon {
public:
    Boss2();
    void reset(const MapRecord& spawnRecord) override;
    void setInitState(const std::string& state) override;
    void startPhase2() override;
    void startPhase3() override;
    void clean() override;
    std::optional<BombOffsets> getBombOffsets() const override { return BombOffsets{1.2, -30, std::nullopt}; }

    static const BossScripts& scripts();

protected:
    void enqueue(const std::string& name) override;
    bool shouldEndPhase(int phase) override { return phase == 1 && health <= 0.5; }
    void flash() override;
    void unflash() override;
    void bossExplode() override;
    void bossFinalExplode() override;

private:
    eng::DisplayObjectPtr box, foot, foot2, thigh, thigh2, canonInner;
    eng::GroupPtr canon;
};
