#pragma once
// The framework every boss is built on: the attack-script interpreter with
// its two command channels and the batch rule, the phase machine, the timed
// moves and turns of the boss's parts, the driving of its lasers and turret
// streams, damage with hit flash and smoke trail, the hit box and the energy
// bar. A boss class sets its fields and parts, supplies the hooks and queues
// its patterns; everything else happens here.
#include <array>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bosses/Boss.h"
#include "bosses/BossCommand.h"
#include "engine/Display.h"
#include "engine/Particles.h"
#include "objects/Laser.h"

// A display part a pattern may name. `angle` is the part's aim by the angle
// convention (its rotation is always minus it); `laser` the laser it carries.
struct BossPart {
    eng::DisplayObjectPtr obj;
    double angle = 0;
    double speed = 0;
    double targetAngle = 0;
    Laser* laser = nullptr;
};

// One turret stream per laser: the colour of its next bullet, the firing
// time since its last shot and the time between shots.
struct TurretStream {
    std::string polarity = "red";
    double currentTime = 0;
    double fireRate = 0.1;
};

// The bar at the bottom of the screen that shows the boss's health.
struct EnergyBar {
    eng::GroupPtr group;
    eng::GroupPtr flashGroup;
    eng::DisplayObjectPtr midBar, leftBar, rightBar, targetText;
    eng::DisplayObjectPtr leftBracket, rightBracket;
    double midWidth = 0;  // the mid bar's present width
    bool pooled = false;  // the pieces came from the level's pools
};

class BossCommon : public Boss {
public:
    // The boss's name in the trace ("boss1" ...).
    explicit BossCommon(std::string traceName);
    ~BossCommon() override;

    // ---- the Boss interface the framework supplies ----
    void update(double dt) override;
    std::string state() const override { return state_; }
    const Bounds& getCollisionBox() override;
    void takeDamage() override;
    bool canCollide() const override;
    void stop() override;
    double getHealth() const override { return health; }
    // The life cycle every boss shares: the health kept at a checkpoint, a
    // full restart, the removal at the fight's end or a death.
    void checkPoint() override { startHealth = health; }
    void restartLevel() override;
    void remove() override;

    // ---- script operations ----
    void initCommon();
    // The end of every boss's init: waiting in "init", its energy bar drawn.
    void finishInit();
    void updateCommands(int channel, double dt);
    bool nothingEnqueued() const;
    void clearEnqueued();
    void enqueuePattern(const BossPattern& pattern, int channel = 1);
    // Every pattern of one list of the scripts, in order, on channel 1.
    void enqueueList(const BossScripts& scripts, const std::string& list);
    void startRotation(std::vector<RunningCommand>& running, int index, double angle, double time);
    void startCanonRotation(std::vector<RunningCommand>& running, double angle, double time, const std::string& object);
    void startMove(std::vector<RunningCommand>& running, double x, double time, const std::string& object);
    void startDelay(std::vector<RunningCommand>& running, double time);

    // ---- weapons, damage and the bar ----
    void updateLasers(double dt);
    void changeLaserState(std::optional<int> index, const std::string& state);
    void changeTurretState(std::optional<int> index, const std::string& state);
    void switchPolarity(std::optional<int> index, std::optional<std::string> polarity);
    void setEnergyBar();
    void showEnergyBar();
    bool isDead() const { return health <= 0; }

    // ---- inspection (tests, tools, benchmarks) ----
    double healthValue() const { return health; }
    double startHealthValue() const { return startHealth; }
    size_t queued(int channel = 1) const { return channels_[channel - 1].queue.size(); }
    const std::deque<const BossCommand*>& queue(int channel = 1) const { return channels_[channel - 1].queue; }
    const std::vector<RunningCommand>& running(int channel = 1) const { return channels_[channel - 1].running; }
    const BossPart* part(const std::string& name) const;
    BossPart* part(const std::string& name);
    const std::vector<std::unique_ptr<Laser>>& getLasers() const { return lasers; }
    const std::vector<std::string>& getLaserState() const { return laserState; }
    const std::vector<std::string>& getTurretState() const { return turretState; }
    const std::vector<TurretStream>& getTurrets() const { return turrets; }
    const EnergyBar& getEnergyBar() const { return energyBar; }
    bool isFlashing() const { return flashTime > 0; }
    bool smokeStarted() const { return smokePlaying; }
    eng::Group* getBody() const { return body.get(); }
    const std::string& traceName() const { return traceName_; }

    // The energy bar's opening has ended (the bracket tween's completion).
    static void bossAnimationComplete();

protected:
    // ---- hooks the boss supplies ----
    // Queue the patterns for "flyIn", "wait", "startPhase1".."startPhase6".
    virtual void enqueue(const std::string& name) = 0;
    virtual void flash() = 0;
    virtual void unflash() = 0;
    virtual void bossExplode() = 0;
    virtual void bossFinalExplode() {}
    // Optional: an end test of phase n (absent: never), a loop of phase n
    // (true when the boss queued its next cycle itself), a phase-end step.
    virtual bool shouldEndPhase(int phase) { (void)phase; return false; }
    virtual bool loopPhase(int phase) { (void)phase; return false; }
    virtual void endPhase(int phase) { (void)phase; }
    virtual bool hasCallTrigger() const { return false; }
    virtual void callTrigger(RunningCommand& record) { (void)record; }
    virtual void updateAfter(double dt) { (void)dt; }
    virtual void stopAfter() {}

    // The common half of a reset (only from "init" or "done"; false otherwise):
    // current boss, state fields, health, bar, lasers and streams off.
    bool beginReset();
    // The closing half: "flyIn", the body shown, the bar opening.
    void endReset();
    // Every state change goes through here (it is traced).
    void setState(const std::string& s);
    // The parts a pattern names, by name; "canon" is the default source.
    BossPart& addPart(const std::string& name, eng::DisplayObjectPtr obj);
    // A pooled two-image part (or a plain placeholder where the pool is not
    // declared, as in tools and tests), white silhouette hidden.
    static eng::DisplayObjectPtr flashablePart(const std::string& key, double w, double h);
    static void setFlash(const eng::DisplayObjectPtr& part, bool white);
    // The hit flash of a whole boss: its parts' silhouettes and every laser's turret.
    void flashParts(std::initializer_list<const eng::DisplayObjectPtr*> parts, bool white);
    static void freePart(eng::DisplayObjectPtr& part);
    // A laser built from a mount on a part (the boss's body when none given).
    Laser& addLaser(double x, double y, double angle, const std::string& polarity, eng::Group* into);
    // The bar's build and clean-up (the boss's constructor and clean()).
    void addEnergyBar();
    void cleanEnergyBar();
    void hideEnergyBar();

    // ---- data fields ----
    std::string state_ = "init";
    double health = 1;
    double startHealth = 1;
    double DAMAGE = 1.0 / 32;
    eng::GroupPtr body;
    std::vector<std::unique_ptr<Laser>> lasers;
    std::vector<std::string> laserState;
    std::vector<TurretStream> turrets;
    std::vector<std::string> turretState;  // empty: the boss has no turret streams
    std::vector<double> laserLength;       // empty: the boss has no length list
    std::optional<double> BOMB_MOVE_X, BOMB_MOVE_Y;
    double BOMB_MOVE_TIME = 0.2;
    double BULLET_SPEED = 130;
    double WIDTH = 0, HEIGHT = 0;
    eng::DisplayObject* COLLISION_BODY = nullptr;
    std::optional<double> ANGLE_OFFSET;
    double SMOKE_TRAIL_X = 0, SMOKE_TRAIL_Y = 0;
    std::optional<int> SMOKE_TRAIL_PHASE;
    double explodeTimer = 0;
    Bounds collisionBox;
    bool noBombSound = false;
    bool wheelSpawnSound = false;
    EnergyBar energyBar;

private:
    struct Channel {
        std::deque<const BossCommand*> queue;
        std::vector<RunningCommand> running;
    };
    void runCommand(const BossCommand& c, std::vector<RunningCommand>& running);
    bool stepRunning(RunningCommand& r, double dt);  // true when it ended
    void phaseMachine(double dt);
    void phaseEnd(int phase);
    void die();
    void stateWait();
    void throwBomb(const BossCommand& c);
    void fireFan(const BossCommand& c);
    void updateFlash(double dt);
    void updateBarBlink(double dt);
    void placeSmoke();
    eng::Point partCentre(const std::string& name) const;

    static bool& signalEndSlide();  // shared by every boss: the bar has opened

    std::string traceName_;
    std::array<Channel, 2> channels_;
    int takingChannel_ = 0;                   // the channel whose batch is being taken
    std::optional<std::deque<const BossCommand*>> detached_;  // its queue, emptied while taken
    std::map<std::string, BossPart> parts_;
    bool startFlash = false;
    double flashTime = 0;
    double barFlashTime = 0;
    int barFlashCnt = 0;
    eng::particles::EmitterPtr smokeTrailEmitter;
    bool smokePlaying = false;
    uint64_t barTweens_[2] = {0, 0};
};

// The fan and stream bullets go through here to the level's bullet pool.
namespace bossFire {
void spawnBullet(double x, double y, double angle, double speed, const std::string& polarity, bool noScroll,
                 bool collide, std::optional<double> lifetime);
// Bullets asked for since the last reset (tests, benchmarks).
size_t count();
void resetCount();
}  // namespace bossFire
