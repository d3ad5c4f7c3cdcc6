/*
 * Drives a real Character through short scenes and checks her motion, states, sounds and counters
 * against numbers worked out by hand. Each test builds a Level, which sets up the virtual clock
 * and the physics manager, lays terrain with block() and steps time with frame(); a jump press
 * made between two frames is acted on in an update after it. FakeHost takes the place of the game
 * around her and records what she reports. The clock and the physics manager are shared, so two
 * Levels must not be alive at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <memory>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "level/Character.h"
#include "level/physicsManager.h"

namespace pm = physicsManager;

namespace {

constexpr double DT = 1.0 / 60.0;
// The same frame in milliseconds for the clock, as DT is in seconds for the motion. Change both
// together, or the 100 ms press windows drift against the jump arcs.
constexpr double FRAME_MS = 1000.0 / 60.0;

// Tallies calls by name. A name that was never reported reads as 0 through operator[], so a test
// can ask for one without checking that it exists.
struct FakeHost : CharacterHost {
    std::map<std::string, int> sounds, stats, flags;
    int died = 0, inputDisabled = 0, inputEnabled = 0, attachedToCrane = 0;
    double metres = 0;
    bool autoTest = false;
    void addObject(const eng::DisplayObjectPtr&, int) override {}
    void playSound(const std::string& k) override { sounds[k]++; }
    void addStat(const std::string& k, int n) override { stats[k] += n; }
    void achievementFlag(const std::string& f) override { flags[f]++; }
    void addDistance(double m) override { metres += m; }
    void hudPlayerDied() override { died++; }
    void hudDisableInput() override { inputDisabled++; }
    void hudEnableInput() override { inputEnabled++; }
    void craneAttach(const eng::SpritePtr&, const eng::SpritePtr&) override { attachedToCrane++; }
    bool isAutoTest() const override { return autoTest; }
};

// A small fake level: terrain blocks from top-left corners, and the heroine.
struct Level {
    // A deque, because the physics manager is handed pointers to these bodies: push_back leaves
    // existing elements where they are, while a vector could move them when it grows. Members are
    // destroyed in reverse order, so the heroine goes before the host she points to.
    std::deque<PhysicsBody> store;
    FakeHost host;
    std::unique_ptr<Character> hero;
    Level() {
        // Starts at 1000 rather than 0, since the tests read a jumpTriggeredTime of 0 as no press
        // stored.
        eng::clock::useVirtual(1000);
        pm::reset();
        hero = std::make_unique<Character>(&host);
    }
    // Runs before the members are destroyed, so the manager is reset while the bodies still exist.
    ~Level() { pm::reset(); }
    PhysicsBody* block(double left, double top, double w, double h, std::string type = "",
                       std::string polarity = "", std::string direction = "") {
        store.push_back(PhysicsBody{});
        PhysicsBody& b = store.back();
        // Bodies are placed by their centre: block(-100, 240, 20000, 80) gives x 9900 and y 280,
        // with the surface at 240.
        b.x = left + w / 2;
        b.y = top + h / 2;
        b.width = w;
        b.height = h;
        b.type = type;
        b.polarity = polarity;
        b.direction = direction;
        pm::addBody(&b);
        // The registered body itself, so a test can change it in the middle of a scene, as the
        // conveyor test does with its colour.
        return &b;
    }
    void frame() {
        // The clock moves first, so a press made just before this call is already one frame, about
        // 16.7 ms, old when update() looks at it.
        eng::clock::advance(FRAME_MS);
        hero->update(DT);
        hero->updateAfter(DT);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until she is on the ground again (at most n); answers how many ran.
    int framesUntilLanded(int n) {
        for (int i = 1; i <= n; ++i) {
            frame();
            if (hero->state == "run" || hero->state == "stand" || hero->state == "slide") return i;
        }
        return -1;
    }
};

}  // namespace

// Jump speed 540 against gravity 1500 at 60 fps: the integrator moves by the
// velocity from before each frame's gravity, so the rise is the sum of
// (540 - 25k) / 60 for k = 0..21 = 101.75 units, and she lands in the 45th update.
TEST(Character, HeldJumpPeakAndLanding) {
    Level lv;
    lv.block(-100, 240, 20000, 80);
    lv.frames(3);
    // At rest on ground whose top is 240 her centre is at 208, 32 above it; the rises below are
    // measured from here.
    ASSERT_DOUBLE_EQ(lv.hero->body.y, 208);
    lv.hero->jump();
    double top = lv.hero->body.y;
    int landed = -1;
    for (int i = 1; i <= 60 && landed < 0; ++i) {
        lv.frame();
        top = std::min(top, lv.hero->body.y);
        // The first update is left out, so that the run she takes off from cannot count as a
        // landing.
        if (i > 1 && lv.hero->state == "run") landed = i;
    }
    EXPECT_NEAR(208 - top, 101.75, 1e-9);
    EXPECT_EQ(landed, 45);
    EXPECT_DOUBLE_EQ(lv.hero->body.y, 208);
    EXPECT_EQ(lv.host.sounds["jump"], 1);
    EXPECT_EQ(lv.host.sounds["land"], 1);
    EXPECT_EQ(lv.host.stats["jumps"], 1);
}

TEST(Character, TappedJumpStartsHalvedAndPeaksLower) {
    Level lv;
    lv.block(-100, 240, 20000, 80);
    lv.frames(2);
    lv.hero->jump();
    lv.hero->stopJump();  // released before the jump began
    lv.frame();
    // Half of 540 is 270, so the first frame lifts her 4.5 units instead of 9.
    EXPECT_NEAR(208 - lv.hero->body.y, 270.0 / 60, 1e-9);
    double top = lv.hero->body.y;
    for (int i = 0; i < 30; ++i) {
        lv.frame();
        top = std::min(top, lv.hero->body.y);
    }
    // sum of (270 - 25k) / 60 for k = 0..10
    EXPECT_NEAR(208 - top, 1595.0 / 60, 1e-9);
}

TEST(Character, ReleaseWhileFallingChangesNothing) {
    Level lv;
    lv.block(-100, 240, 20000, 80);
    lv.frames(2);
    lv.hero->jump();
    // Gravity adds 25 a frame, so after 30 frames her speed is -540 + 750 = 210, downwards.
    lv.frames(30);  // past the peak
    const double vy = lv.hero->physics.velocity.y;
    ASSERT_GT(vy, 0);
    lv.hero->stopJump();
    EXPECT_DOUBLE_EQ(lv.hero->physics.velocity.y, vy);
}

// A press is kept for 100 ms: one made 3 frames before the landing frame is
// 67 ms old in the update after it and starts a jump; one made 9 frames
// before is 167 ms old and is dropped.
TEST(Character, JumpBufferBeforeLanding) {
    for (int early : {3, 9}) {
        Level lv;
        lv.block(-100, 240, 20000, 80);
        lv.frames(2);
        lv.hero->jump();
        // 45 is the landing update found in HeldJumpPeakAndLanding; a change of jump speed or
        // gravity moves it, and this count must follow.
        lv.frames(45 - early);
        lv.hero->jump();
        lv.frames(early);
        // She lands in this update and still reads as running: the stored press is acted on, or
        // dropped, only in the next one.
        ASSERT_EQ(lv.hero->state, "run") << early;
        lv.frame();
        if (early == 3)
            EXPECT_EQ(lv.hero->state, "jump") << "a 67 ms old press starts a jump";
        else
            EXPECT_EQ(lv.hero->state, "run") << "a 167 ms old press is dropped";
        EXPECT_EQ(lv.hero->jumpTriggeredTime, 0) << early;
    }
}

// Running off the end of a block: a press within 100 ms of the fall still
// jumps (and a later release does not halve it); a later press waits.
TEST(Character, EdgeGrace) {
    for (int after : {4, 7}) {
        Level lv;
        lv.block(-100, 240, 500, 80);  // ends at x 400
        lv.block(900, 240, 20000, 80);
        int fell = 0;
        // She covers 5.5 units a frame from x 170, so her centre needs about 42 frames to reach
        // the edge at 400. Zero means not fallen yet, and the loop limit keeps a missed fall from
        // hanging the test.
        for (int i = 0; i < 120 && !fell; ++i) {
            lv.frame();
            if (lv.hero->state == "jump") fell = i;
        }
        ASSERT_GT(fell, 0);
        EXPECT_DOUBLE_EQ(lv.hero->currentFrame, 13);
        // After 4 frames the press comes 67 ms into the fall and the next update 83 ms into it,
        // both inside 100 ms; after 7 frames they come at 117 and 133 ms, both outside.
        lv.frames(after);
        lv.hero->jump();
        lv.frame();
        if (after == 4) {
            EXPECT_LT(lv.hero->physics.velocity.y, 0) << "jump within the grace";
            EXPECT_EQ(lv.host.stats["jumps"], 1);
            const double vy = lv.hero->physics.velocity.y;
            lv.hero->stopJump();
            EXPECT_DOUBLE_EQ(lv.hero->physics.velocity.y, vy) << "the fall disabled the release";
        } else {
            EXPECT_GT(lv.hero->physics.velocity.y, 0) << "no jump after the grace";
            EXPECT_NE(lv.hero->jumpTriggeredTime, 0) << "the press stays stored";
        }
    }
}

TEST(Character, RightConveyorPushBuildsUpToLimit) {
    Level lv;
    lv.block(-100, 240, 20000, 80, "Conveyor", "blue", "right");
    std::vector<double> push;
    for (int i = 0; i < 10; ++i) {
        lv.frame();
        push.push_back(lv.hero->physics.velocity.x);
    }
    // The push grows by 50 a frame: 350 after seven, then 380 where an eighth full step would give
    // 400.
    EXPECT_DOUBLE_EQ(push[0], 50);
    EXPECT_DOUBLE_EQ(push[6], 350);
    EXPECT_DOUBLE_EQ(push[7], 380);
    EXPECT_DOUBLE_EQ(push[9], 380);
    EXPECT_EQ(lv.hero->state, "slide");
}

TEST(Character, LeftConveyorAndOtherColour) {
    Level lv;
    PhysicsBody* c = lv.block(-100, 240, 20000, 80, "Conveyor", "blue", "left");
    lv.frame();
    // A left belt acts in full from the first frame, with no build-up.
    EXPECT_DOUBLE_EQ(lv.hero->physics.velocity.x, -170);
    EXPECT_EQ(lv.host.flags["slowedDown"], 1);
    c->polarity = "red";
    lv.frame();
    // She is blue, so a red belt has no hold on her and the push is gone within one frame.
    EXPECT_DOUBLE_EQ(lv.hero->physics.velocity.x, 0);
}

TEST(Character, GravityZoneFlipsWithHerColour) {
    Level lv;
    lv.block(-100, 240, 20000, 80);
    lv.frames(2);
    lv.hero->setGravity("blue");
    // The direction follows zone and colour at once; the flip state and the turned sprite are
    // checked after an update.
    EXPECT_EQ(lv.hero->getDownDirection(), -1);
    lv.frame();
    EXPECT_EQ(lv.hero->state, "flip");
    EXPECT_DOUBLE_EQ(lv.hero->body.yScale, -1);
    lv.hero->switchPolarity();  // now red: upright again
    EXPECT_EQ(lv.hero->getDownDirection(), 1);
    lv.frame();
    EXPECT_DOUBLE_EQ(lv.hero->body.yScale, 1);
    EXPECT_EQ(lv.hero->state, "flip");
}

TEST(Character, DeathBounds) {
    {
        // The inner braces end this Level before the next one is built; otherwise its destructor
        // would reset the physics manager under the second scene.
        Level lv;  // nothing under her
        int frames = 0;
        while (!lv.hero->isDead() && frames < 120) {
            lv.frame();
            ++frames;
        }
        EXPECT_TRUE(lv.hero->isDead());
        EXPECT_GT(lv.hero->body.y, 350 - 40);
        EXPECT_EQ(lv.host.died, 1);
        EXPECT_EQ(lv.host.sounds["death"], 1);
        lv.hero->killPlayer();
        EXPECT_EQ(lv.host.died, 1) << "a dead heroine dies once";
        EXPECT_FALSE(lv.hero->canTakeDamage());
    }
    {
        // A zone of the other colour: she falls down (d = 1) yet dies above -75.
        Level lv;
        lv.hero->setGravity("red");
        lv.hero->body.y = -80;
        // Body and target are moved together, so both agree on the new height before the update.
        lv.hero->targetPosition.y = -80;
        lv.frame();
        EXPECT_EQ(lv.hero->getDownDirection(), 1);
        EXPECT_TRUE(lv.hero->isDead());
    }
}

TEST(Character, DistanceAndScaleSpeed) {
    Level lv;
    lv.block(-100, 240, 20000, 80);
    lv.frames(60);
    EXPECT_NEAR(lv.hero->body.x, 170 + 330, 1e-6);
    // She has run 330 units, which is 9.295 metres: getDistance() rounds down, while the host
    // receives the unrounded sum of the frames.
    EXPECT_EQ(lv.hero->getDistance(), 9);  // floor(330 / 35.5)
    EXPECT_NEAR(lv.host.metres, 330 / 35.5, 1e-9);
    lv.hero->setScaleSpeed(0.8);
    const double x0 = lv.hero->body.x;
    lv.frames(60);
    EXPECT_NEAR(lv.hero->body.x - x0, 264, 1e-6);
}

TEST(Character, ResetToCheckpoint) {
    Level lv;
    lv.hero->polarity = "red";
    // A checkpoint sets both place and colour; the plain reset() below goes back to x 170, blue
    // and running.
    lv.hero->reset(Character::CheckpointPlace{1200, 160, 80}, std::string("red"));
    EXPECT_DOUBLE_EQ(lv.hero->body.x, 1200);
    EXPECT_DOUBLE_EQ(lv.hero->body.y, 208);
    EXPECT_EQ(lv.hero->polarity, "red");
    lv.hero->reset();
    EXPECT_DOUBLE_EQ(lv.hero->body.x, 170);
    EXPECT_EQ(lv.hero->polarity, "blue");
    EXPECT_EQ(lv.hero->state, "run");
}

TEST(Character, HoopBoost) {
    Level lv;
    lv.block(-100, 240, 20000, 80);
    lv.frames(2);
    const double tx = lv.hero->targetPosition.x;
    // The hoop is 30 units ahead of her target. That gap is closed over 15 frames, 2 units each on
    // top of the 5.5 she runs, and the 16th frame is back to 5.5.
    lv.hero->boost(tx + 30, 150, 0, -1);  // angle 90: straight up
    EXPECT_DOUBLE_EQ(lv.hero->physics.velocity.y, -550);
    EXPECT_EQ(lv.hero->state, "boost");
    double x = lv.hero->body.x;
    for (int i = 0; i < 15; ++i) {
        lv.frame();
        EXPECT_NEAR(lv.hero->body.x - x, 330.0 / 60 + 2, 1e-9) << i;
        x = lv.hero->body.x;
    }
    lv.frame();
    EXPECT_NEAR(lv.hero->body.x - x, 330.0 / 60, 1e-9);
    // No gravity during the boost: 9 frames at 550 up, then gravity again.
    EXPECT_EQ(lv.hero->state, "jump") << "after 0.15 s she falls";
}

TEST(Character, JumpVariants) {
    struct Case {
        double r;
        double run;
        const char* seq;
    };
    // 0.8 still gives the plain jump, so the first bound lies above it. The last case repeats 0.95
    // with no run speed, where the draw must not matter.
    const Case cases[] = {{0.5, 330, "jump"}, {0.8, 330, "jump"}, {0.85, 330, "jump2"}, {0.95, 330, "jump3"},
                          {0.95, 0, "jump"}};
    for (const Case& c : cases) {
        Level lv;
        lv.hero->runSpeed = c.run;
        eng::rng::forceNext({c.r});
        lv.hero->switchState("jump");
        // Both colour sprites take the same sequence, so a colour switch in the air can carry on
        // with the same jump.
        EXPECT_EQ(lv.hero->blue->sequence(), c.seq) << c.r;
        EXPECT_EQ(lv.hero->red->sequence(), c.seq) << c.r;
    }
}

TEST(Character, ColourSwitchKeepsFrame) {
    Level lv;
    lv.block(-100, 240, 20000, 80);
    lv.frames(7);
    const double f = lv.hero->currentFrame;
    // Past the first frames, so a kept frame can be told from an animation that began again.
    ASSERT_GT(f, 3);
    lv.hero->switchPolarity();
    EXPECT_DOUBLE_EQ(lv.hero->currentFrame, f);
    EXPECT_EQ(lv.hero->polarity, "red");
    EXPECT_TRUE(lv.hero->red->isVisible);
    EXPECT_FALSE(lv.hero->blue->isVisible);
    EXPECT_EQ(lv.host.stats["colorSwitch"], 1);
    lv.frame();
    EXPECT_EQ(lv.host.flags["outsideWheel"], 1);
}

TEST(Character, StopRunningWalksThenStands) {
    Level lv;
    lv.block(-100, 240, 40000, 80);
    lv.frames(10);
    lv.hero->stopRunning(2);
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 8; ++i) {
        lv.frame();
        // Notes a state only when it changes. Recording starts after a frame, and "run" is not
        // expected, so slowing down must begin in the first update.
        if (seen.empty() || seen.back() != lv.hero->state) seen.push_back(lv.hero->state);
    }
    const std::vector<std::string> expected = {"run2walk", "walk", "walk2stand"};
    EXPECT_EQ(seen, expected);
    EXPECT_DOUBLE_EQ(lv.hero->runSpeed, 0);
    const double x = lv.hero->body.x;
    lv.frames(10);
    EXPECT_DOUBLE_EQ(lv.hero->body.x, x) << "she has come to rest";
    EXPECT_DOUBLE_EQ(lv.hero->currentFrame, 30) << "walk2stand holds its last frame";
}

TEST(Character, CraneHoldIgnoresDamageAndInput) {
    Level lv;
    lv.block(-100, 240, 20000, 80);
    lv.hero->startTutorial();
    EXPECT_EQ(lv.host.attachedToCrane, 1);
    // While she hangs on the crane a kill, a jump and a colour switch must all leave no trace; the
    // press after endTutorial() shows that input works again.
    lv.hero->killPlayer();
    lv.hero->jump();
    lv.hero->switchPolarity();
    EXPECT_FALSE(lv.hero->isDead());
    EXPECT_EQ(lv.hero->jumpTriggeredTime, 0);
    EXPECT_EQ(lv.hero->polarity, "blue");
    lv.hero->endTutorial();
    lv.hero->jump();
    EXPECT_NE(lv.hero->jumpTriggeredTime, 0);
}

TEST(Character, AutomatedTestCannotDie) {
    Level lv;
    lv.host.autoTest = true;
    lv.hero->killPlayer();
    EXPECT_FALSE(lv.hero->isDead());
    EXPECT_EQ(lv.hero->polarity, "red") << "she switches colour instead";
    // Below the height at which a fall kills her in DeathBounds, so only the automated test flag
    // keeps her alive.
    lv.hero->body.y = 360;
    lv.hero->targetPosition.y = 360;
    lv.frame();
    EXPECT_FALSE(lv.hero->isDead());
    EXPECT_LT(lv.hero->physics.velocity.y, 0) << "thrown back up";
}
