/*
 * Checks shared layout numbers and font names, small maths helpers, the Bezier curve, the debug
 * switches and the arguments of a screen request. The functions under test are mostly plain input
 * and output, so the cases sit in tables or single lines. global and menuDebug keep their values
 * between calls, so tests that change them set them back: initFor(1.5) for a 3:2 screen,
 * resetSwitches for the switches.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "frame/bezierCurve.h"
#include "frame/global.h"
#include "frame/screenModule.h"
#include "services/menuDebug.h"

namespace {

// One row for each aspect ratio. The far edges lie evenly around the point 240, 160, the middle of
// a 480 by 320 layout, so they can be negative.
struct AreaCase {
    const char* name;
    double aspect;
    double maxWidth, maxHeight, farLeft, farRight, farTop, farBottom, headerScale;
};

TEST(Global, VisibleAreaPerDevice) {
    // The layout grows only along the side where the screen has room. 4:3 is narrower than 3:2, so
    // the width stays 480 and the height becomes 480 / (4/3) = 360, with edges at 160 - 180 = -20
    // and 160 + 180 = 340. 16:9 is wider, so the height stays 320 and the width grows.
    const AreaCase cases[] = {
        {"16:9", 16.0 / 9, 320 * 16.0 / 9, 320, 240 - 160 * 16.0 / 9, 240 + 160 * 16.0 / 9, 0, 320, 0.95},
        {"4:3", 4.0 / 3, 480, 360, 0, 480, -20, 340, 1},
        {"3:2", 1.5, 480, 320, 0, 480, 0, 320, 0.95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        global::initFor(c.aspect);
        EXPECT_NEAR(global::MAX_WIDTH, c.maxWidth, 1e-9);
        EXPECT_NEAR(global::MAX_HEIGHT, c.maxHeight, 1e-9);
        EXPECT_NEAR(global::FAR_LEFT, c.farLeft, 1e-9);
        EXPECT_NEAR(global::FAR_RIGHT, c.farRight, 1e-9);
        EXPECT_NEAR(global::FAR_TOP, c.farTop, 1e-9);
        EXPECT_NEAR(global::FAR_BOTTOM, c.farBottom, 1e-9);
        EXPECT_DOUBLE_EQ(global::UI_HEADER_SCALE, c.headerScale);
        // The fixed all-device area covers the visible area of every supported device.
        EXPECT_GE(global::FAR_LEFT, global::ALL_DEVICE_LEFT);
        EXPECT_LE(global::FAR_RIGHT, global::ALL_DEVICE_RIGHT);
        EXPECT_GE(global::FAR_TOP, global::ALL_DEVICE_TOP);
        EXPECT_LE(global::FAR_BOTTOM, global::ALL_DEVICE_BOTTOM);
    }
    // 16:9 in rounded numbers as the layouts see them.
    global::initFor(16.0 / 9);
    EXPECT_NEAR(global::MAX_WIDTH, 568.89, 0.005);
    EXPECT_NEAR(global::FAR_LEFT, -44.44, 0.005);
    EXPECT_NEAR(global::FAR_RIGHT, 524.44, 0.005);
    global::initFor(1.5);
}

TEST(Global, PlatformFontsAndSwitches) {
    global::initFor(1.5, "Win", true);
    EXPECT_EQ(global::STORY_FONT, "Eurostile-Bold");
    EXPECT_EQ(global::DB_FONT, "Arial");
    EXPECT_TRUE(global::DEBUG);
    EXPECT_FALSE(global::ANDROID_VERSION);
    // The second set-up must replace everything the first one chose, including the DEBUG value
    // that was true.
    global::initFor(1.5, "Android", false);
    EXPECT_EQ(global::STORY_FONT, "EurostileBold");
    EXPECT_EQ(global::DB_FONT, "Futura-Medium");
    EXPECT_EQ(global::FONT, "Insane Hours 2");
    EXPECT_TRUE(global::ANDROID_VERSION);
    EXPECT_FALSE(global::DEBUG);
    global::initFor(1.5);
    EXPECT_DOUBLE_EQ(global::UI_SCALE, 0.46875);
    // An assertion that ends the test, because the reads up to index 5 below would run past a
    // shorter list. MODES and MODE_NAMES are matched by index.
    ASSERT_EQ(global::MODES.size(), 6u);
    EXPECT_EQ(global::MODES[0], "modeRandom");
    EXPECT_EQ(global::MODE_NAMES[0], "Random - Normal");
    EXPECT_EQ(global::MODES[5], "modeRandomInsane");
    EXPECT_EQ(global::MODE_NAMES[5], "Random - Insane");
}

// Both ends of the range are allowed, and the side the angle comes from decides which one is
// reached: 540 - 360 stays at 180, while -540 + 360 stays at -180. The case 360e9 + 90 is a
// billion turns away, too many to take off one at a time.
TEST(Global, FitAngle) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in, out;
    } cases[] = {
        {540, 180}, {-190, 170}, {180, 180}, {-180, -180}, {0, 0},   {360, 0},    {190, -170},
        {-540, -180}, {900, 180}, {720, 0}, {360e9 + 90, 90}, {-361, -1}, {179.5, 179.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(global::fitAngle(c.in), c.out, 1e-6);
    }
    // Angles that no number of whole turns brings into range end at once.
    EXPECT_EQ(global::fitAngle(inf), 0);
    EXPECT_EQ(global::fitAngle(-inf), 0);
    // NaN is unequal to everything, so this also shows that the NaN does not come back out.
    EXPECT_EQ(global::fitAngle(std::nan("")), 0);
    EXPECT_EQ(global::fitAngle(1e308), global::fitAngle(1e308));  // finishes, finite
    EXPECT_TRUE(std::isfinite(global::fitAngle(-1e308)));
}

TEST(Global, BitsSignNormalize) {
    EXPECT_EQ(global::bitAnd(0, 12345), 0);
    EXPECT_EQ(global::bitAnd(12345, 0), 0);
    EXPECT_EQ(global::bitAnd(5, 3), 1);
    EXPECT_EQ(global::bitAnd(31, 16), 16);
    EXPECT_EQ(global::bitAnd(6, 6), 6);
    // hasbit takes the value of a bit, not its position: 5 is 4 + 1, so 4 is in it and 2 is not.
    EXPECT_TRUE(global::hasbit(5, 4));
    EXPECT_FALSE(global::hasbit(5, 2));
    EXPECT_EQ(global::bit(1), 1);
    // Positions count from 1, so position 5 is 2 to the power 4, or 16.
    EXPECT_EQ(global::bit(5), 16);
    EXPECT_EQ(global::sign(-3), -1);
    EXPECT_EQ(global::sign(0), 0);
    EXPECT_EQ(global::sign(0.001), 1);
    // The vector has length 5, which gives 3 / 5 and -4 / 5.
    auto v = global::normalize(3, -4);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, -0.8);
    EXPECT_TRUE(global::IsNearlyZero(0.00009));
    // The limit itself is outside, and the size counts without its sign; otherwise a negative
    // number would pass as small.
    EXPECT_FALSE(global::IsNearlyZero(-0.0001));
}

TEST(Global, ShuffleKeepsElementsAndShortLists) {
    std::vector<int> none;
    EXPECT_TRUE(global::shuffle(none).empty());
    std::vector<int> one{7};
    EXPECT_EQ(global::shuffle(one), std::vector<int>{7});
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    auto copy = many;
    global::shuffle(many);
    // The shuffle works in place and may give any order, so only the contents are compared:
    // sorting restores the start list if nothing was lost or doubled.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, copy);
}

TEST(BezierCurve, EndsAndEasings) {
    BezierCurve path({10, 20}, {30, -5}, {70, 90}, {100, 40});
    auto p0 = path.calculate(0), p1 = path.calculate(1);
    EXPECT_DOUBLE_EQ(p0.x, 10);
    EXPECT_DOUBLE_EQ(p0.y, 20);
    EXPECT_DOUBLE_EQ(p1.x, 100);
    EXPECT_DOUBLE_EQ(p1.y, 40);

    // The easing curves of the game: x control values 0, 0, 1, 1 give 3t^2 - 2t^3.
    const BezierCurve easings[] = {
        {{0, 0}, {0, 0.2}, {1, 0.8}, {1, 1}},
        {{0, 0}, {0, 0}, {1, 0.8}, {1, 1}},
        {{0, 0}, {0, 0.05}, {1, 0.95}, {1, 1}},
    };
    for (const auto& e : easings) {
        // Half way, 3 * 0.25 - 2 * 0.125 = 0.5. The y control values differ between the curves but
        // have no influence on x.
        EXPECT_DOUBLE_EQ(e.calculate(0.5).x, 0.5);
        for (double t : {0.0, 0.1, 0.25, 0.7, 1.0}) EXPECT_NEAR(e.calculate(t).x, 3 * t * t - 2 * t * t * t, 1e-12);
    }
    // The story panels' curve: x values 0, 0.1, 0.9, 1 give 0.3t + 2.1t^2 - 1.4t^3.
    BezierCurve panel({0, 1}, {0.1, 0}, {0.9, 0}, {1, 1});
    // 0.15 + 0.525 - 0.175 = 0.5.
    EXPECT_DOUBLE_EQ(panel.calculate(0.5).x, 0.5);
    for (double t : {0.0, 0.2, 0.6, 1.0})
        EXPECT_NEAR(panel.calculate(t).x, 0.3 * t + 2.1 * t * t - 1.4 * t * t * t, 1e-12);
}

TEST(MenuDebug, SwitchesStartOffAndLogging) {
    menuDebug::resetSwitches();
    EXPECT_FALSE(menuDebug::isCaptureMode());
    EXPECT_FALSE(menuDebug::isAutoTest());
    EXPECT_FALSE(menuDebug::isDBLogging());
    menuDebug::setLogNumObjs(true);
    EXPECT_TRUE(menuDebug::isDBLogging());
    // Either log switch turns isDBLogging on, so this one goes off first and the next check rests
    // on the performance switch alone.
    menuDebug::setLogNumObjs(false);
    menuDebug::setLogPerformance(true);
    EXPECT_TRUE(menuDebug::isDBLogging());
    menuDebug::setAutoTest(true);
    EXPECT_TRUE(menuDebug::isAutoTest());
    menuDebug::resetSwitches();
    EXPECT_FALSE(menuDebug::isDBLogging());
    EXPECT_FALSE(menuDebug::isAutoTest());
}

TEST(ScreenRequest, ArgumentsFromWordsAndJson) {
    EXPECT_EQ(argNumber(argFromWord("12")), 12);
    EXPECT_EQ(argText(argFromWord("modeStory")), "modeStory");
    // A word becomes a number only if all of it is one; otherwise it stays text.
    EXPECT_EQ(argText(argFromWord("12x")), "12x");
    EXPECT_EQ(argToJson(ScreenArg{}), nullptr);
    EXPECT_EQ(argToJson(ScreenArg{3}), 3);
    EXPECT_EQ(argToJson(ScreenArg{std::string("modeRandom")}), "modeRandom");
    auto r = ScreenRequest::level("modeStory", 4);
    EXPECT_EQ(r.target, "level");
    EXPECT_EQ(argNumber(r.second), 4);
    EXPECT_TRUE(argIsNothing(ScreenRequest::menu().first));
}

}  // namespace
