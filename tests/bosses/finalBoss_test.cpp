// The final boss: its thresholds held while a wheel is in hand, a thrown
// wheel against the heroine by colour (only the corners of her box count),
// and the bomb a wheel of her colour knocks off towards the head.
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/Boss4.h"
#include "objects/Bomb.h"
#include "objects/objectWorld.h"

using namespace objtest;

namespace {

class TestFinal : public Boss4 {
public:
    ~TestFinal() override {
        clean();
        level::setCurrentBoss(nullptr);
    }
    void force(const std::string& s) { setState(s); }
    void setHealth(double h) { health = h; }
    void fire(const char* name, std::vector<std::pair<std::string, std::string>> extra = {}) {
        RunningCommand r;
        r.command = "trigger";
        r.trigger = bossScript::trigger(name, std::nullopt, std::move(extra));
        callTrigger(r);
    }
    // The current wheel spawned in a colour ("" for a double wheel), grabbed and thrown standing still.
    Wheel& throwAt(const char* colour, double x, double y) {
        Wheel& w = wheelAt(getCurrentWheel());
        if (*colour)
            fire("spawn", {{"polarity", colour}});
        else
            fire("spawn");
        fire("grab");
        fire("throw", {{"xVelocity", "0"}, {"yVelocity", "0"}});
        w.group->x = x;
        w.group->y = y;
        return w;
    }
};

TEST(FinalBoss, ThresholdsWaitForTheWheelInHand) {
    World w;
    const std::pair<int, double> rows[] = {{1, 0.9}, {2, 0.8}, {3, 0.6}, {4, 0.4}, {5, 0.2}};
    for (auto [phase, threshold] : rows) {
        TestFinal b;
        b.reset({});
        b.force("phase" + std::to_string(phase));
        b.setHealth(threshold + 1.0 / 64);
        b.update(DT);
        EXPECT_EQ(b.state(), "phase" + std::to_string(phase)) << "above " << threshold;
        b.setHealth(threshold);
        b.fire("spawn", {{"polarity", "red"}});
        ASSERT_TRUE(b.wheelInHand());
        b.update(DT);
        EXPECT_EQ(b.state(), "phase" + std::to_string(phase)) << "a wheel in hand holds the phase";
        b.fire("grab");
        b.fire("throw", {{"xVelocity", "-330"}, {"yVelocity", "-20"}});
        EXPECT_FALSE(b.wheelInHand());
        EXPECT_EQ(b.getCurrentWheel(), 2);
        b.update(DT);
        EXPECT_EQ(b.state(), "wait") << "phase " << phase;
    }
    // Phase 6 has no threshold; health 0 destroys the boss there.
    TestFinal b;
    b.reset({});
    b.force("phase6");
    b.setHealth(0.01);
    b.update(DT);
    EXPECT_EQ(b.state(), "phase6");
    b.setHealth(0);
    b.update(DT);
    EXPECT_EQ(b.state(), "dead");
}

TEST(FinalBoss, AThrownWheelMeetsHerByColourAndOnlyAtTheCornersOfHerBox) {
    struct Case {
        const char* wheel;
        const char* hero;
        double dx, dy;  // the wheel's centre from her centre
        bool kills, knocks;
    };
    // Her hazard box is 10 by 52: its corner (+5, +26) is 20 from (+25, +26);
    // (+30, 0) overlaps her right edge but holds no corner.
    const Case cases[] = {
        {"red", "red", 25, 26, false, true},   {"red", "blue", 25, 26, true, false},
        {"blue", "blue", 25, 26, false, true}, {"", "red", 25, 26, true, false},
        {"", "blue", 25, 26, true, false},     {"red", "blue", 30, 0, false, false},
        {"", "red", 30, 0, false, false},
    };
    for (const Case& c : cases) {
        World world;
        world.place(1000, 214);
        world.hero->polarity = c.hero;
        TestFinal b;
        b.reset({});
        b.force("wait");
        auto& wheel = b.throwAt(c.wheel, 100 + c.dx, 214 + c.dy);
        b.update(DT);
        EXPECT_EQ(world.hero->isDead(), c.kills) << c.wheel << " wheel, " << c.hero << " heroine at " << c.dx;
        EXPECT_EQ(world.objects<Bomb>().size(), c.knocks ? 1u : 0u) << c.wheel << " " << c.hero;
        if (c.knocks) {
            const eng::DisplayObjectPtr& img = std::string(c.wheel) == "red" ? wheel.redBomb : wheel.blueBomb;
            EXPECT_FALSE(img->isVisible);
            b.update(DT);  // still touching: its bomb is gone, nothing more happens
            EXPECT_EQ(world.objects<Bomb>().size(), 1u);
            EXPECT_FALSE(world.hero->isDead());
        }
    }
}

TEST(FinalBoss, TheKnockedOffBombFliesAtTheHeadAt720) {
    World world;
    world.place(1000, 214);
    world.hero->polarity = "blue";
    TestFinal b;
    b.reset({});
    b.force("wait");
    b.throwAt("blue", 125, 240);
    const eng::Point aim = b.bombAim();
    b.update(DT);
    auto bombs = world.objects<Bomb>();
    ASSERT_EQ(bombs.size(), 1u);
    const Bomb& bomb = *bombs[0];
    EXPECT_EQ(bomb.state, "bounce");
    EXPECT_EQ(bomb.polarity, "blue");
    EXPECT_NEAR(std::hypot(bomb.velocityX, bomb.velocityY), 720, 1e-6);
    // Its direction from where it left the wheel points at the head's aim point, within 0.75 degrees.
    const double scroll = level::getScroll(true);
    const double want = std::atan2(aim.x - (bomb.properties.x + bomb.properties.width / 2 - scroll),
                                   aim.y - (bomb.properties.y + bomb.properties.height / 2));
    const double got = std::atan2(bomb.velocityX, bomb.velocityY);
    EXPECT_NEAR(got * 180 / M_PI, want * 180 / M_PI, 0.75 + 1e-6);
}

}  // namespace
