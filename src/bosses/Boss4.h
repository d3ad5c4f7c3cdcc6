#pragma once
// The final boss: a scorpion machine at the right edge with a throwing arm,
// a head with a fan gun and a bomb source, three energy wheels, four lasers
// and four docked drones. It throws wheels (one of her colour carries a bomb
// she knocks back at it), fires fans, rears up to sweep its lasers and drop
// bombs, and launches its drones.
#include <array>
#include <memory>

#include "bosses/bossCommon.h"
#include "objects/Ship.h"

class Boss4 : public BossCommon {
public:
    static constexpr double WHEEL_RADIUS = 29.4;
    static constexpr double WHEEL_FLOOR = 240;
    static constexpr double WHEEL_GRAVITY = 1500;

    Boss4();
    ~Boss4() override;
    void reset(const MapRecord& spawnRecord) override;
    void setInitState(const std::string& state) override;
    void startPhase2() override { startPhase(2); }
    void startPhase3() override { startPhase(3); }
    void startPhase4() override { startPhase(4); }
    void startPhase5() override { startPhase(5); }
    void startPhase6() override { startPhase(6); }
    void clean() override;
    bool isFiring() const override;
    std::optional<BombOffsets> getBombOffsets() const override { return BombOffsets{1.2, -22, std::nullopt}; }

    static const BossScripts& scripts();

    // A wheel: its images, colour, state and flight.
    struct Wheel {
        eng::GroupPtr group, images;
        eng::DisplayObjectPtr both, red, blue, redBomb, blueBomb;
        std::string polarity = "both";
        std::string state = "init";  // "init", "spawn", "wait", "grab", "moving"
        double stateTimer = 0, xVelocity = 0, yVelocity = 0;
    };
    const std::array<Wheel, 3>& getWheels() const { return wheels; }
    bool wheelInHand() const { return isThrowing; }
    int getCurrentWheel() const { return currentWheel; }
    // The screen point the knocked-off bomb of a wheel is aimed at.
    eng::Point bombAim() const;

protected:
    void enqueue(const std::string& name) override;
    bool shouldEndPhase(int phase) override;
    bool loopPhase(int phase) override;
    void endPhase(int phase) override;
    bool hasCallTrigger() const override { return true; }
    void callTrigger(RunningCommand& record) override;
    void updateAfter(double dt) override;
    void stopAfter() override;
    void flash() override;
    void unflash() override;
    void bossExplode() override;
    void bossFinalExplode() override;

    void resetWheel(Wheel& w);
    void knockOff(Wheel& w);
    Wheel& wheelAt(int i) { return wheels[static_cast<size_t>(i - 1)]; }

private:
    void startPhase(int n);
    void pick(std::initializer_list<const char*> names);
    eng::Point hitCentre() const;
    eng::GroupPtr upperBody, armGroup, head, wheelLayer;
    eng::DisplayObjectPtr circgen, arm, neck, box, frontfoot, headInner, backfoot;
    eng::RectPtr collision;
    std::array<Wheel, 3> wheels;
    std::array<std::unique_ptr<Ship>, 4> ship;
    int currentWheel = 1;
    bool isThrowing = false;
};
