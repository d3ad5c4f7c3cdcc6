// The boss framework: the batch rule, the phase machine, damage, the hit box,
// the energy bar and the life cycle, on a small boss of the test's own.
#include <gtest/gtest.h>

#include <map>

#include "bosses/bossCommon.h"
#include "engine/Clock.h"
#include "engine/Trace.h"
#include "engine/Tween.h"
#include "level/Trigger.h"
#include "level/level.h"

namespace {

using namespace bossScript;

// Two lasers on its body, a turret stream each, a cannon; its patterns are
// whatever the test gives it.
class TestBoss : public BossCommon {
public:
    TestBoss() : BossCommon("testBoss") {
        WIDTH = 100;
        HEIGHT = 20;
        DAMAGE = 0.25;
        SMOKE_TRAIL_PHASE = 3;
        body = eng::display::newGroup();
        addPart("body", body);
        auto canon = eng::display::newGroup(body);
        addPart("canon", canon);
        addPart("other", eng::display::newGroup(body));
        addLaser(0, 10, 0, "red", body.get());
        addLaser(20, 10, 0, "red", body.get());
        turrets = {TurretStream{}, TurretStream{}};
        turretState = {"off", "off"};
        body->x = 100;
        body->y = 60;
        addEnergyBar();
        initCommon();
    }
    ~TestBoss() override {
        cleanEnergyBar();
        if (level::getCurrentBoss() == this) level::setCurrentBoss(nullptr);
    }
    void reset(const MapRecord&) override {
        if (beginReset()) endReset();
    }
    void startPhase2() override { setState("phase2"); }
    void startPhase3() override { setState("phase3"); }
    void startPhase4() override { setState("phase4"); }
    void startPhase5() override { setState("phase5"); }
    void startPhase6() override { setState("phase6"); }
    void force(const std::string& s) { setState(s); }
    void setHealth(double h) { health = h; }
    double x(const std::string& p) { return part(p)->obj->x; }

    std::map<std::string, BossPattern> requests;  // enqueue name -> pattern
    std::vector<std::string> asked;               // every enqueue request
    std::vector<std::string> fired;               // trigger names, in order
    std::map<int, bool> endTest;                  // phase -> its end test answers
    int flashes = 0, unflashes = 0, explodes = 0, finals = 0;
    double explodeFor = 2.5;
    bool triggers = true;

protected:
    void enqueue(const std::string& name) override {
        asked.push_back(name);
        auto it = requests.find(name);
        if (it != requests.end()) enqueuePattern(it->second);
    }
    void flash() override { ++flashes; }
    void unflash() override { ++unflashes; }
    void bossExplode() override {
        ++explodes;
        if (explodeFor > 0) {
            setState("exploding");
            explodeTimer = explodeFor;
        }
    }
    void bossFinalExplode() override { ++finals; }
    bool shouldEndPhase(int phase) override { return endTest.count(phase) && endTest[phase]; }
    bool hasCallTrigger() const override { return triggers; }
    void callTrigger(RunningCommand& r) override { fired.push_back(r.trigger.name.value_or("")); }
};

constexpr double kDt = 1.0 / 60;

class BossFramework : public ::testing::Test {
protected:
    void SetUp() override { bossFire::resetCount(); }
    TestBoss boss;
    // Queue a pattern in a fighting phase with no end and no refill.
    void run(const BossPattern& p) {
        boss.force("phase2");
        boss.requests["startPhase2"] = {};
        boss.enqueuePattern(p);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) boss.update(kDt);
    }
};

TEST_F(BossFramework, FreshResetQueuesTheFlyInThenTheFirstCycleWhileTheFlyInsMoveRuns) {
    static const BossPattern flyIn = batches({{move(300, 0.5)}});
    static const BossPattern cycle = batches({{move(200, 0.1)}});
    boss.requests = {{"flyIn", flyIn}, {"startPhase1", cycle}};
    boss.reset({});
    EXPECT_EQ(boss.state(), "flyIn");
    step();
    EXPECT_EQ(boss.state(), "phase1");
    EXPECT_EQ(boss.asked, std::vector<std::string>{"flyIn"});
    EXPECT_EQ(boss.queued(), flyIn.size());
    step();  // takes the move; the queue is empty at once, so phase 1's cycle is queued in this update
    EXPECT_EQ(boss.running().size(), 1u);
    EXPECT_EQ(boss.asked, (std::vector<std::string>{"flyIn", "startPhase1"}));
    int frames = 0;
    while (!boss.running().empty() && frames < 100) step(), ++frames;
    EXPECT_EQ(frames, 29);  // 0.5 s: the move's first step came with its batch
    EXPECT_DOUBLE_EQ(boss.x("body"), 300);
    EXPECT_EQ(boss.queued(), cycle.size());  // the cycle waits for the next update
    step();
    EXPECT_EQ(boss.running().size(), 1u);
    EXPECT_EQ(boss.running()[0].targetX, 200);
}

TEST_F(BossFramework, InstantBatchesTakeOneUpdateEachAndTwoWaitsCostOne) {
    static const BossPattern p = {show("other"), wait(), hide("other"), wait(), wait(), show("other"), wait()};
    run(p);
    boss.part("other")->obj->isVisible = false;
    step();
    EXPECT_TRUE(boss.part("other")->obj->isVisible);
    step();
    EXPECT_FALSE(boss.part("other")->obj->isVisible);
    step();  // the empty batch between the two waits
    EXPECT_FALSE(boss.part("other")->obj->isVisible);
    EXPECT_EQ(boss.queued(), 2u);
    step();
    EXPECT_TRUE(boss.part("other")->obj->isVisible);
    EXPECT_EQ(boss.queued(), 0u);
}

TEST_F(BossFramework, CommandsAfterThePatternsLastWaitJoinTheNextPatternsFirstBatch) {
    static const BossPattern a = batches({{delay(0.05)}}, {laserOff(1), turretOn(1)});
    static const BossPattern b = batches({{canonRotate(-95, 0.5)}});
    run(a);
    boss.enqueuePattern(b);
    boss.changeLaserState(1, "flash");
    int frames = 0;
    while (boss.getLaserState()[0] == "flash" && frames < 100) step(), ++frames;
    EXPECT_EQ(boss.getTurretState()[0], "on");
    ASSERT_EQ(boss.running().size(), 1u);  // the turn began in the same update
    EXPECT_EQ(boss.running()[0].command, "canonRotate");

    // Queued last, the commands after the wait form a batch of their own.
    TestBoss lone;
    lone.force("phase2");
    lone.requests["startPhase2"] = {};
    lone.enqueuePattern(a);
    lone.changeLaserState(1, "flash");
    int loneFrames = 0;
    while (lone.getLaserState()[0] == "flash" && loneFrames < 100) lone.update(kDt), ++loneFrames;
    EXPECT_EQ(loneFrames, frames);
    EXPECT_TRUE(lone.running().empty());
    EXPECT_EQ(lone.queued(), 0u);
}

TEST_F(BossFramework, TriggersWithAndWithoutDelayAndTheRotationThatHoldsTheBatch) {
    static const BossPattern p =
        batches({{canonRotate(35, 0.35), trigger("now"), trigger("later", 0.2)}, {trigger("next")}});
    run(p);
    step();
    EXPECT_EQ(boss.fired, std::vector<std::string>{"now"});
    int frames = 1;
    while (boss.fired.size() < 2 && frames < 100) step(), ++frames;
    EXPECT_EQ(frames, 12);  // 0.2 s from the batch's first update
    while (boss.fired.size() < 3 && frames < 100) step(), ++frames;
    EXPECT_EQ(frames, 22);  // the rotation ends in update 21, the next batch is taken in 22
    EXPECT_DOUBLE_EQ(boss.part("canon")->angle, 35);
    EXPECT_DOUBLE_EQ(boss.part("canon")->obj->rotation, -35);

    // A boss without callTrigger takes the command without effect and holds nothing.
    TestBoss deaf;
    deaf.triggers = false;
    deaf.force("phase2");
    deaf.requests["startPhase2"] = {};
    deaf.enqueuePattern(p);
    deaf.update(kDt);
    EXPECT_TRUE(deaf.running().size() == 1 && deaf.running()[0].command == "canonRotate");
}

TEST_F(BossFramework, StateWaitEndsThePhaseWhileMovesRunOnAndTheBatchWalksTheEmptiedQueue) {
    static const BossPattern rest = batches({{move(50, 0.1)}});
    static const BossPattern p = {move(400, 0.2), state("other"), state("wait"), show("other"), wait(),
                                  hide("other"), wait()};
    boss.requests["wait"] = rest;
    boss.part("other")->obj->isVisible = false;
    run(p);
    step();
    EXPECT_EQ(boss.state(), "wait");
    EXPECT_TRUE(boss.part("other")->obj->isVisible);  // behind the state command, up to the next wait
    EXPECT_EQ(boss.queued(), rest.size());             // the rest is dropped; the rest pattern waits
    while (!boss.running().empty()) step();
    EXPECT_DOUBLE_EQ(boss.x("body"), 400);
    step();
    EXPECT_EQ(boss.running()[0].targetX, 50);
    EXPECT_TRUE(boss.part("other")->obj->isVisible);
}

TEST_F(BossFramework, TimedCommandsWithoutTimeActAtOnce) {
    static const BossPattern p = batches({{move(333, 0), canonRotate(40, 0), laserRotate(2, -30, -1), delay(0)},
                                          {laserRotateNow(1, 77)}});
    run(p);
    step();
    EXPECT_DOUBLE_EQ(boss.x("body"), 333);
    EXPECT_DOUBLE_EQ(boss.part("canon")->angle, 40);
    EXPECT_DOUBLE_EQ(boss.getLasers()[1]->angle, -30);
    EXPECT_TRUE(boss.running().empty());
    step();
    EXPECT_DOUBLE_EQ(boss.getLasers()[0]->angle, 77);
}

TEST_F(BossFramework, MovesAreEasedAndReachTheirTargetExactly) {
    static const BossPattern p = batches({{move(160, 1)}});
    run(p);
    boss.part("body")->obj->x = 100;
    step(30);
    EXPECT_NEAR(boss.x("body"), 130, 0.5);  // half the time: half the way (3t^2 - 2t^3)
    step(5);
    double t = 35.0 / 60, e = t * t * (3 - 2 * t);
    EXPECT_NEAR(boss.x("body"), 100 + 60 * e, 1e-9);
    step(30);
    EXPECT_DOUBLE_EQ(boss.x("body"), 160);
}

// One update in a phase with health at 0, with or without its end test.
TEST_F(BossFramework, PhaseMachineHealthTestsAndEndTests) {
    struct Case {
        const char* state;
        bool ends;
        const char* after;
        bool restQueued;
    };
    const Case cases[] = {
        {"phase1", false, "dead", false}, {"phase1", true, "dead", false},   // health first
        {"phase2", false, "phase2", false}, {"phase2", true, "wait", true},  // no health test
        {"phase3", false, "dead", false}, {"phase3", true, "dead", false},   // after the end, and it wins
        {"phase4", false, "phase4", false}, {"phase4", true, "wait", true},
        {"phase5", true, "dead", false},  {"phase6", true, "dead", false},
        {"phase6", false, "dead", false},
    };
    static const BossPattern rest = batches({{delay(1)}});
    for (const Case& c : cases) {
        TestBoss b;
        b.requests["wait"] = rest;
        b.force(c.state);
        b.setHealth(0);
        int phase = c.state[5] - '0';
        b.endTest[phase] = c.ends;
        b.update(kDt);
        EXPECT_EQ(b.state(), c.after) << c.state << (c.ends ? " ending" : "");
        EXPECT_EQ(b.queued() > 0, c.restQueued) << c.state;
        if (std::string(c.after) == "dead") {
            EXPECT_FALSE(b.getEnergyBar().group->isVisible);
        }
    }
}

TEST_F(BossFramework, RefillAskedForEachTimeThePhaseQueueRunsEmpty) {
    static const BossPattern cycle = batches({{delay(0.1)}});
    boss.requests["startPhase3"] = cycle;
    boss.force("phase3");
    step();
    EXPECT_EQ(std::count(boss.asked.begin(), boss.asked.end(), "startPhase3"), 1);
    step(8);  // the cycle's delay is taken in the next update, and its queue is empty then
    EXPECT_EQ(std::count(boss.asked.begin(), boss.asked.end(), "startPhase3"), 3);
}

TEST_F(BossFramework, DeathExplosionAndTheLoopItReleases) {
    boss.force("phase3");
    boss.setHealth(0);
    step();
    EXPECT_EQ(boss.state(), "dead");
    boss.changeLaserState(std::nullopt, "on");
    step();
    EXPECT_EQ(boss.state(), "exploding");
    EXPECT_EQ(boss.explodes, 1);
    EXPECT_EQ(boss.getLaserState(), (std::vector<std::string>{"off", "off"}));
    EXPECT_TRUE(boss.canCollide());  // hits still land while it explodes
    boss.takeDamage();
    EXPECT_EQ(boss.healthValue(), 0);
    int frames = 0;
    while (boss.state() == "exploding" && frames < 1000) step(), ++frames;
    EXPECT_EQ(frames, 150);
    EXPECT_EQ(boss.state(), "wait");
    EXPECT_EQ(boss.finals, 1);
    EXPECT_FALSE(boss.canCollide());
}

TEST_F(BossFramework, DamageFlashAndSmoke) {
    boss.reset({});
    boss.force("phase2");
    boss.requests["startPhase2"] = batches({{delay(10)}});
    boss.takeDamage();
    EXPECT_FALSE(boss.smokeStarted());  // before its smoke phase
    step();
    EXPECT_TRUE(boss.isFlashing());
    EXPECT_EQ(boss.flashes, 1);
    step();
    EXPECT_TRUE(boss.isFlashing());
    boss.takeDamage();  // within the flash: it starts again in full
    step();
    step();
    EXPECT_TRUE(boss.isFlashing());
    step();
    EXPECT_FALSE(boss.isFlashing());
    EXPECT_EQ(boss.unflashes, 2);  // the first ended as the second began
    boss.force("phase3");
    boss.takeDamage();
    EXPECT_TRUE(boss.smokeStarted());
    EXPECT_DOUBLE_EQ(boss.healthValue(), 0.25);
    boss.takeDamage();
    boss.takeDamage();
    EXPECT_EQ(boss.healthValue(), 0);  // never below 0
    EXPECT_EQ(boss.getEnergyBar().midWidth, 0);
    EXPECT_FALSE(boss.canCollide());
}

TEST_F(BossFramework, HitBoxIsOneRecordInLevelUnits) {
    const Bounds& a = boss.getCollisionBox();
    EXPECT_DOUBLE_EQ(a.xMin, 100 + level::getScroll() - 50);
    EXPECT_DOUBLE_EQ(a.yMax, 70);
    boss.getBody()->x = 300;
    const Bounds& b = boss.getCollisionBox();
    EXPECT_EQ(&a, &b);
    EXPECT_DOUBLE_EQ(a.xMax, 350 + level::getScroll());
}

TEST_F(BossFramework, LifeCycleResetOnlyFromInitOrDoneCheckpointAndRestart) {
    boss.reset({});
    EXPECT_EQ(level::getCurrentBoss(), &boss);
    boss.takeDamage();
    boss.force("phase2");
    boss.reset({});  // in play: nothing
    EXPECT_EQ(boss.state(), "phase2");
    boss.takeDamage();
    boss.checkPoint();
    boss.takeDamage();
    boss.remove();
    EXPECT_EQ(boss.state(), "done");
    EXPECT_FALSE(boss.getBody()->isVisible);
    boss.reset({});
    EXPECT_DOUBLE_EQ(boss.healthValue(), 0.5);  // the health at the checkpoint
    EXPECT_DOUBLE_EQ(boss.getEnergyBar().midWidth, 150);
    EXPECT_TRUE(boss.getEnergyBar().group->isVisible);
    boss.restartLevel();
    EXPECT_EQ(boss.state(), "init");
    boss.reset({});
    EXPECT_DOUBLE_EQ(boss.healthValue(), 1);
}

TEST_F(BossFramework, TurretStreamsAlternateAndKeepTheirClock) {
    static const BossPattern p = batches({{turretOn(1)}});
    run(p);
    step();  // on, and its first bullet comes when 0.1 s of firing time have passed
    size_t before = bossFire::count();
    int frames = 0;
    while (bossFire::count() == before && frames < 100) step(), ++frames;
    EXPECT_EQ(boss.getTurrets()[0].polarity, "blue");  // the first bullet was red
    step(4);  // 0.066 s since the shot
    boss.changeTurretState(1, "off");
    step(20);
    before = bossFire::count();
    boss.changeTurretState(1, "on");
    frames = 0;
    while (bossFire::count() == before && frames < 100) step(), ++frames;
    EXPECT_EQ(frames, 2);  // the 0.034 s left
    EXPECT_EQ(boss.getTurrets()[0].polarity, "red");
}

TEST_F(BossFramework, TraceLinesForStateChangesAndHits) {
    std::vector<nlohmann::json> lines;
    eng::trace::setSink([&](const nlohmann::json& l) {
        if (l["ev"].get<std::string>().rfind("boss", 0) == 0) lines.push_back(l);
    });
    boss.reset({});
    boss.takeDamage();
    eng::trace::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["ev"], "boss");
    EXPECT_EQ(lines[0]["name"], "testBoss");
    EXPECT_EQ(lines[0]["state"], "flyIn");
    EXPECT_EQ(lines[0]["health"], 1.0);
    EXPECT_EQ(lines[1]["ev"], "boss.hit");
    EXPECT_EQ(lines[1]["health"], 0.75);
}

}  // namespace

namespace {

MapRecord triggerRecord(const char* name) {
    MapRecord r;
    r.type = "Trigger";
    r.width = 16;
    r.height = 320;
    r.set("triggerName", std::string(name));
    return r;
}

// A phase trigger or the fight's end met with no current boss (a respawn
// before the re-entry record, or capture mode) does nothing.
TEST(BossTriggers, PhaseAndEndTriggersActOnTheCurrentBossAndOnNothingWithoutOne) {
    level::setCurrentBoss(nullptr);
    for (const char* name : {"bossPhase2", "bossPhase3", "bossPhase4", "bossPhase5", "bossPhase6", "bossEnd"}) {
        Trigger t(triggerRecord(name));
        t.triggerName = name;
        t.fire();
        EXPECT_EQ(level::getCurrentBoss(), nullptr) << name;
    }
    TestBoss boss;
    boss.reset({});
    Trigger phase3(triggerRecord("bossPhase3"));
    phase3.triggerName = "bossPhase3";
    phase3.fire();
    EXPECT_EQ(boss.state(), "phase3");
    Trigger end(triggerRecord("bossEnd"));
    end.triggerName = "bossEnd";
    end.fire();
    EXPECT_EQ(boss.state(), "done");
    EXPECT_EQ(level::getCurrentBoss(), nullptr);
}

}  // namespace

namespace {

// Every reset opens the bar from its closed brackets; the end of the opening
// starts six blinks a thirtieth of a second apart, then bar and text stay.
TEST(BossEnergyBar, OpensBlinksAndShortensFromTheLeft) {
    eng::clock::useVirtual(1000);
    eng::tween::cancelAll();
    TestBoss boss;
    for (int round = 0; round < 2; ++round) {
        boss.reset({});
        const EnergyBar& e = boss.getEnergyBar();
        EXPECT_TRUE(e.group->isVisible);
        EXPECT_FALSE(e.flashGroup->isVisible);
        EXPECT_DOUBLE_EQ(e.leftBracket->x, 0);
        EXPECT_DOUBLE_EQ(e.rightBracket->x, 0);
        eng::tween::step(eng::clock::nowMs() + 250);
        EXPECT_GT(e.rightBracket->x, 0);
        EXPECT_LT(e.rightBracket->x, 155);
        eng::tween::step(eng::clock::nowMs() + 500);
        EXPECT_DOUBLE_EQ(e.leftBracket->x, -155);
        EXPECT_DOUBLE_EQ(e.rightBracket->x, 155);
        boss.update(1.0 / 60);  // the slide's end: the bar shows with the beep
        EXPECT_TRUE(e.flashGroup->isVisible);
        EXPECT_FALSE(e.targetText->isVisible);
        int toggles = 0;
        bool last = true;
        for (int i = 0; i < 30; ++i) {
            boss.update(1.0 / 30);
            if (e.flashGroup->isVisible != last) ++toggles, last = e.flashGroup->isVisible;
        }
        EXPECT_EQ(toggles, 6);  // hidden and shown three times, then it stays
        EXPECT_TRUE(e.flashGroup->isVisible);
        EXPECT_TRUE(e.targetText->isVisible);
        boss.remove();
        EXPECT_FALSE(e.group->isVisible);
    }
    // The right end stays; the mid bar shortens from the left and the left cap follows.
    boss.takeDamage();
    const EnergyBar& e = boss.getEnergyBar();
    EXPECT_DOUBLE_EQ(e.midWidth, 225);
    EXPECT_DOUBLE_EQ(e.midBar->contentBounds().xMax - e.group->x, 150);
    EXPECT_NEAR(e.leftBar->contentBounds().xMax - e.group->x, -75, 1e-9);
}

}  // namespace
