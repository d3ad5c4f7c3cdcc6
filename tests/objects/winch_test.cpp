// The intro crane: where it is built, its 5 s move and 3 s lowering onto her
// start point, and what is left of it once it has been removed.
#include <gtest/gtest.h>

#include "objects/winch.h"
#include "support/objectWorld.h"

namespace {

using testworld::World;

// Steps the engine clock, tweens and timers by ms in frame-sized steps.
void advance(double ms) {
    for (double t = 0; t < ms; t += testworld::FRAME_MS) {
        eng::clock::advance(testworld::FRAME_MS);
        eng::tween::step(eng::clock::nowMs());
        eng::timer::step(eng::clock::nowMs());
    }
}

}  // namespace

TEST(Winch, BuiltOnlyForTheTutorialAndStoryLevelZero) {
    struct Case {
        const char* mode;
        int level;
        bool built;
    } cases[] = {{"modeTutorial", 1, true}, {"modeStory", 0, true}, {"modeStory", 1, false}, {"modeRandom", 1, false}};
    for (const Case& c : cases) {
        World w(c.mode, c.level);
        winch::init();
        EXPECT_EQ(winch::isBuilt(), c.built) << c.mode << " " << c.level;
        // Where nothing is built, every call does nothing.
        winch::show();
        winch::hide();
        winch::clean();
        EXPECT_FALSE(winch::isBuilt());
    }
}

TEST(Winch, CarriesHerInAndSetsHerDownOnHerStartPointAfterEightSeconds) {
    World w("modeTutorial");
    winch::init();
    w.hero->startTutorial();  // takes her sprites into the hook
    ASSERT_TRUE(winch::isBuilt());
    EXPECT_EQ(w.hero->red->parent(), winch::hook());
    EXPECT_EQ(w.hero->blue->parent(), winch::hook());
    EXPECT_FALSE(winch::crane()->isVisible);

    winch::show();
    EXPECT_TRUE(winch::crane()->isVisible);
    EXPECT_DOUBLE_EQ(winch::crane()->x, winch::START_X);
    advance(2500);  // quadratic out: three quarters of the way at half time
    EXPECT_NEAR(winch::crane()->x, -100 + 266 * 0.75, 2);
    EXPECT_DOUBLE_EQ(winch::arm()->y, 80);
    advance(2500 + 1500);  // half the lowering
    EXPECT_DOUBLE_EQ(winch::crane()->x, 166);
    EXPECT_NEAR(winch::arm()->y, 130, 3);
    advance(1600);
    EXPECT_DOUBLE_EQ(winch::hookPosition().x, 170);
    EXPECT_DOUBLE_EQ(winch::hookPosition().y, 208);
    EXPECT_EQ(eng::tween::count(), 0u);
    winch::clean();
    // Her sprites are hers: they leave the hook when the crane goes.
    EXPECT_EQ(w.hero->red->parent(), level::scrollLayer(3));
    EXPECT_FALSE(w.hero->red->isRemoved());
}

TEST(Winch, RemovedCraneLeavesNothingRunningAndARestartBuildsItAgain) {
    World w("modeStory", 0);
    winch::init();
    winch::show();
    advance(500);
    // Removed mid-move (the level's completion): no move, no lowering, no sound.
    winch::hide();
    EXPECT_FALSE(winch::isBuilt());
    EXPECT_EQ(eng::tween::count(), 0u);
    advance(9000);
    EXPECT_FALSE(winch::isBuilt());

    // A restart takes her into the hook and shows the crane: it is built anew
    // and runs its whole course.
    w.hero->startTutorial();
    EXPECT_TRUE(winch::isBuilt());
    EXPECT_EQ(w.hero->red->parent(), winch::hook());
    winch::show();
    advance(8100);
    EXPECT_DOUBLE_EQ(winch::hookPosition().y, 208);
    winch::clean();
}
