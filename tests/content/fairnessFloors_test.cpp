// What fairness asks of a part depends on where a player first meets it:
// the narrowest window by story level or endless mode, and the time she
// must live after a respawn.
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "floors.h"
#include "level/namesManager.h"

TEST(FairnessFloors, ByWhereThePartIsFirstMet) {
    eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
    namesManager::reload();
    const struct {
        const char* path;
        int floor;
    } cases[] = {
        {"maps/intro/tutorial1.map", 8},  // the tutorial
        {"maps/turrets/1.map", 8},        // story level 1 (and "Random - Normal")
        {"maps/bigwheel/1.map", 6},       // story level 11
        {"maps/mode_speed/1.map", 5},     // story level 27
        {"maps/mode_switch/1.map", 4},    // story level 31 on
        {"maps/mixed_hard/1.map", 3},     // story level 41 on
        {"maps/mode_speed/b4.map", 4},    // only "Super Speed" draws it
        {"maps/mode_gravity/1.map", 4},   // only "Gravity Wave"
        {"maps/fixtures/lasers.map", 0},  // no mode reads it
    };
    for (const auto& c : cases) EXPECT_EQ(prove::windowFloor(c.path), c.floor) << c.path << " " << prove::firstMet(c.path);
    prove::Variant story{"maps/mixed_hard/1.map", 0, false, "blue", 1.5, 1, {}};
    EXPECT_EQ(prove::graceFloor(story), 45);
    prove::Variant insane = story;
    insane.mask = 5;
    EXPECT_EQ(prove::graceFloor(insane), 30);
    prove::Variant normal{"maps/turrets/1.map", 5, true, "red", 1.5, 1, {}};
    EXPECT_EQ(prove::graceFloor(normal), 45);
}

TEST(FairnessFloors, AJitteredClockStepsInItsRangeTheSameEachTime) {
    EXPECT_DOUBLE_EQ(prove::clockStepMs(0, 7), 1000.0 / 60.0);
    double sum = 0;
    for (int f = 0; f < 1000; ++f) {
        const double ms = prove::clockStepMs(2, f);
        EXPECT_GE(ms, prove::kJitterMinMs);
        EXPECT_LE(ms, prove::kJitterMaxMs);
        EXPECT_DOUBLE_EQ(ms, prove::clockStepMs(2, f));
        sum += ms;
    }
    EXPECT_NEAR(sum / 1000, (prove::kJitterMinMs + prove::kJitterMaxMs) / 2, 0.1);
    EXPECT_NE(prove::clockStepMs(1, 10), prove::clockStepMs(2, 10));
}
