// Laser wheels (normal and double) and laser fields against the heroine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "laserWorld.h"
#include "level/levelManager.h"
#include "objects/BigWheel.h"
#include "objects/LaserField.h"

using namespace beams;

namespace {

// A wheel centred on (300, 150); unscaled its rim halves cross x 220 (red)
// and x 380 (blue) between y 125 and 175.
MapRecord wheel(std::vector<std::pair<std::string, MapValue>> keys, double w = 100, double h = 100) {
    return rec("BigWheel", 300 - w / 2, 150 - h / 2, w, h, std::move(keys));
}

struct WheelScene : World {
    BigWheel w;
    explicit WheelScene(const MapRecord& r) : w(r) { w.init(); }
    ~WheelScene() { w.clean(); }
    void frame(double dt = DT) {
        hero->isHitByLaser = false;
        w.update(dt);
    }
};

}  // namespace

TEST(BigWheel, EachHalfBurnsInItsColourAndKillsInTheOther) {
    const struct {
        const char* wheelPolarity;
        const char* her;
        double x, fromX;  // her centre now and a frame ago
        bool burns, dies;
    } cases[] = {
        {"red", "red", 220, 220, true, false},
        {"red", "blue", 220, 220, false, true},
        {"red", "blue", 380, 380, true, false},
        {"red", "red", 380, 380, false, true},
        // Blue turns the wheel half round: blue on the left.
        {"blue", "blue", 220, 220, true, false},
        {"blue", "red", 220, 220, false, true},
        // Across the blue half between two frames, overlapping it in neither.
        {"red", "red", 400, 360, false, true},
        {"red", "blue", 400, 360, false, false},
        // Inside the wheel, clear of the rim.
        {"red", "blue", 300, 300, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wheelPolarity) + " wheel, " + c.her + " at " + std::to_string(c.x));
        WheelScene s(wheel({{"polarity", std::string(c.wheelPolarity)}, {"rotation", 0.0}}));
        s.paint(c.her);
        s.place(c.x, 144, c.fromX, 144);
        s.frame();
        EXPECT_EQ(s.burning(), c.burns);
        EXPECT_EQ(s.dead(), c.dies);
    }
}

TEST(BigWheel, TurnsFortyFiveDegreesASecondTimesItsSpeedFactor) {
    const struct {
        std::vector<std::pair<std::string, MapValue>> keys;
        double after;  // degrees after one second
    } cases[] = {
        {{}, 45},
        {{{"rotation", -1.0}}, -45},
        {{{"rotation", 0.0}}, 0},
        {{{"rotation", 2.0}, {"angle", 30.0}}, 120},
        {{{"polarity", std::string("blue")}, {"rotation", 0.0}}, 180},
    };
    for (const auto& c : cases) {
        WheelScene s(wheel(c.keys));
        s.place(5000, 208);
        for (int i = 0; i < 60; ++i) s.frame();
        EXPECT_NEAR(s.w.rotation, c.after, 1e-9);
        ASSERT_TRUE(s.w.group);
        EXPECT_NEAR(s.w.group->rotation, c.after, 1e-9);
    }
    // After a quarter turn clockwise the red half is on top: her box at the
    // top of the rim meets it.
    WheelScene s(wheel({{"angle", 90.0}, {"rotation", 0.0}}));
    s.paint("red");
    s.place(300, 74);
    s.frame();
    EXPECT_TRUE(s.burning());
}

TEST(BigWheel, ScaleImagesAndThePassBox) {
    World world;
    const struct {
        std::vector<std::pair<std::string, MapValue>> keys;
        double width;
        const char* image;
        double scale, groupScale, passWidth;
    } cases[] = {
        {{}, 100, "bigWheel", 1, 1, 197},
        {{{"scale", 1.0}}, 176, "bigWheel", 1, 1, 176},
        {{{"scale", 1.0}, {"alternate", 1.0}}, 88, "doubleWheel_half", 0.5, 1, 88},
        {{{"scale", 1.0}, {"alternate", 1.0}}, 197, "doubleWheel", 197 * 0.5 / 88, 197 * 0.5 / 88, 197},
    };
    for (const auto& c : cases) {
        BigWheel w(wheel(c.keys, c.width, c.width));
        w.init();
        ASSERT_TRUE(w.laserWheel);
        EXPECT_EQ(spriteManager::poolName(w.laserWheel.get()), c.image);
        EXPECT_NEAR(w.scale, c.scale, 1e-9);
        EXPECT_NEAR(w.group->xScale, c.groupScale, 1e-9);
        if (w.properties.has("scale")) {
            EXPECT_NEAR(w.properties.number("scale"), c.scale, 1e-9);
        }
        EXPECT_NEAR(w.body()->width, c.passWidth, 1e-9);
        EXPECT_EQ(std::count_if(w.rimMarks.begin(), w.rimMarks.end(), [](auto& m) { return m != nullptr; }),
                  w.isDouble() ? 0 : 8);
        w.clean();
    }
}

TEST(BigWheel, DoubleWheelKillsInBothColoursOnlyWhenACornerIsInside) {
    // Width 88: scale 0.5, a kill circle of radius 44 round (300, 150).
    const struct {
        double x, y;  // her centre (her box is 10 by 52, centred 6 below it)
        bool dies;
    } cases[] = {
        {300 + 35, 144, true},    // right corners at x 340, y 124 and 176: inside (about 41 away)
        {300 - 35, 144, true},
        // The rim pokes into the side of her box (x 336..346 holds the
        // circle's point at 344) while every corner lies 44.4 away.
        {300 + 41, 144, false},
        {300 + 60, 144, false},
    };
    for (const char* colour : {"red", "blue"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(colour) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
            WheelScene s(wheel({{"scale", 1.0}, {"alternate", 1.0}, {"rotation", 0.0}}, 88, 88));
            s.paint(colour);
            s.place(c.x, c.y);
            s.frame();
            EXPECT_EQ(s.dead(), c.dies);
            EXPECT_FALSE(s.burning());
        }
    }
}

TEST(BigWheel, DoubleWheelWithoutScaleGetsScaleOneAndOneErrorLine) {
    World world;
    eng::log::startCapture();
    BigWheel w(wheel({{"alternate", 1.0}}));
    w.init();
    const auto lines = eng::log::stopCapture();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return s.rfind("ERROR: ", 0) == 0; }),
              1);
    EXPECT_EQ(w.scale, 1);
    EXPECT_EQ(spriteManager::poolName(w.laserWheel.get()), "doubleWheel");
    // Its circle has the full radius of 88.
    world.place(300 + 80, 144);
    w.update(DT);
    EXPECT_TRUE(world.dead());
    w.clean();
}

TEST(BigWheel, InsideWheelIsReportedOnLevelFifteenOnlyAndNotByDoubleWheels) {
    const struct {
        int level;
        bool isDouble;
        bool reported;
    } cases[] = {{15, false, true}, {14, false, false}, {15, true, false}};
    for (const auto& c : cases) {
        levelManager::setLevelNum(c.level);
        std::vector<std::pair<std::string, MapValue>> keys = {{"rotation", 0.0}};
        if (c.isDouble) {
            keys.emplace_back("alternate", 1.0);
            keys.emplace_back("scale", 1.0);
        }
        WheelScene s(wheel(keys, 20, 20));  // a small double wheel stays clear of her
        s.place(300 + 60, 150);
        s.frame();
        EXPECT_EQ(s.hero->isInsideWheel, c.reported);
        EXPECT_FALSE(s.dead());
    }
    levelManager::setLevelNum(1);
}

TEST(LaserField, HerColourPassesBurningTheOtherKillsNoColourKillsBoth) {
    const struct {
        const char* field;
        const char* her;
        double x;
        bool burns, dies;
        const char* image;
    } cases[] = {
        {"red", "red", 300, true, false, "laserField_red"},
        {"red", "blue", 300, false, true, "laserField_red"},
        {"blue", "blue", 300, true, false, "laserField_blue"},
        {"blue", "red", 300, false, true, "laserField_blue"},
        {"", "red", 300, false, true, "laserField_blue"},
        {"", "blue", 300, false, true, "laserField_blue"},
        // Edges that only touch count: her box's right edge at the field's left.
        {"blue", "red", 263, false, true, "laserField_blue"},
        {"blue", "red", 262, false, false, "laserField_blue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " field, " + c.her + " at " + std::to_string(c.x));
        World w;
        std::vector<std::pair<std::string, MapValue>> keys;
        if (*c.field) keys.emplace_back("polarity", std::string(c.field));
        // 64 wide round x 300, from the top of the screen to the ground.
        LaserField f(rec("LaserField", 268, 0, 64, 240, keys));
        f.init();
        ASSERT_TRUE(f.image);
        EXPECT_EQ(spriteManager::poolName(f.image.get()), c.image);
        EXPECT_NEAR(f.image->height(), 240, 1e-9);
        w.paint(c.her);
        w.place(c.x, 208);
        f.update(DT);
        EXPECT_EQ(w.burning(), c.burns);
        EXPECT_EQ(w.dead(), c.dies);
        f.clean();
    }
}

TEST(LaserField, BurnSoundRunsWhileSheCrossesHerColour) {
    World w;
    w.block(0, 240, 1024, 80);
    LaserField f(rec("LaserField", 268, 0, 64, 240, {{"polarity", std::string("blue")}}));
    f.init();
    w.paint("blue");
    w.place(200, 208);
    int burnt = 0;
    for (int i = 0; i < 40; ++i) {
        eng::clock::advance(1000.0 / 60);
        w.hero->update(DT);
        f.update(DT);
        burnt += w.burning();
        w.hero->updateAfter(DT);
    }
    EXPECT_FALSE(w.dead());
    EXPECT_GT(w.hero->body.x, 340);
    // 74 units of overlap at 5.5 a frame.
    EXPECT_GE(burnt, 13);
    EXPECT_EQ(std::count(w.host.events.begin(), w.host.events.end(), "play laser_burn"), burnt);
    EXPECT_EQ(w.host.events.back(), "stop laser_burn");
    f.clean();
}
