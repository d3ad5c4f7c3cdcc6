#pragma once
// The first boss: a flying hull near the top of the screen with a cannon
// under its centre and four laser turrets along its underside.
#include "bosses/bossCommon.h"

class Boss1 : public BossCommon {
public:
    Boss1();
    void reset(const MapRecord& spawnRecord) override;
    void setInitState(const std::string& state) override;
    void startPhase2() override;
    void startPhase3() override;
    void clean() override;

    // The attack scripts (tests check them).
    static const BossScripts& scripts();

protected:
    void enqueue(const std::string& name) override;
    bool shouldEndPhase(int phase) override { return phase == 1 && health <= 0.5; }
    void flash() override;
    void unflash() override;
    void bossExplode() override;
    void bossFinalExplode() override;

private:
    eng::DisplayObjectPtr box, canonInner;
    eng::GroupPtr canon;
    eng::CirclePtr canonFire;
};
