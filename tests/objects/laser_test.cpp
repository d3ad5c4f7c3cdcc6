// The laser turret in the level and as a boss part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "laserWorld.h"
#include "objects/Turret.h"

using namespace beams;

namespace {

// A turret at (300, 40) shooting straight down onto ground whose top is 240.
MapRecord downBeam(const std::string& polarity, std::vector<std::pair<std::string, MapValue>> more = {}) {
    std::vector<std::pair<std::string, MapValue>> keys = {{"angle", 0.0}, {"post", 0.0}, {"collide", 1.0}};
    if (!polarity.empty()) keys.emplace_back("polarity", polarity);
    for (auto& k : more) keys.push_back(k);
    return rec("Laser", 292, 32, 16, 16, keys);
}

struct Scene : World {
    std::unique_ptr<Laser> laser;
    explicit Scene(const MapRecord& r) {
        block(0, 240, 1024, 80);
        laser = std::make_unique<Laser>(r);
        laser->init();
    }
    ~Scene() {
        if (laser) laser->clean();
    }
    // One level frame as far as the laser is concerned.
    void frame() {
        hero->isHitByLaser = false;
        Laser::preCalc();
        laser->update(DT);
    }
};

}  // namespace

TEST(Laser, BeamOfHerColourBurnsAndStopsAtHerTheOtherKillsAndABlockCutsIt) {
    const struct {
        const char* laserColour;
        const char* herColour;
        double herX;
        bool burns, dies;
        double drawn;  // from the turret at y 40
        bool sparks;
    } cases[] = {
        // Her hazard box spans y 188..240: the beam stops at its top in either colour.
        {"red", "red", 300, true, false, 148, true},
        {"blue", "blue", 300, true, false, 148, true},
        {"red", "blue", 300, false, true, 148, false},
        {"blue", "red", 300, false, true, 148, false},
        // Without a colour it is drawn blue and kills her in both.
        {"", "blue", 300, false, true, 148, false},
        {"", "red", 300, false, true, 148, false},
        // Away from her the beam ends at the ground, without sparks.
        {"red", "red", 400, false, false, 200, false},
        {"red", "blue", 400, false, false, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.laserColour) + " beam, heroine " + c.herColour + " at " + std::to_string(c.herX));
        Scene s(downBeam(c.laserColour));
        s.paint(c.herColour);
        s.place(c.herX, 208);
        s.frame();
        EXPECT_EQ(s.burning(), c.burns);
        EXPECT_EQ(s.dead(), c.dies);
        EXPECT_NEAR(s.laser->drawnLength(), c.drawn, 1e-9);
        EXPECT_EQ(s.laser->sparksShown(), c.sparks);
        ASSERT_TRUE(s.laser->laser);
        EXPECT_EQ(spriteManager::poolName(s.laser->laser.get()),
                  std::string(c.laserColour) == "red" ? "laser_red" : "laser_blue");
        EXPECT_TRUE(s.laser->laser->isVisible);
        EXPECT_NEAR(s.laser->laser->height(), c.drawn, 1e-9);
        EXPECT_NEAR(s.laser->laser->y, 40 + c.drawn / 2, 1e-9);
        if (c.sparks) {
            ASSERT_TRUE(s.laser->sparks);
            EXPECT_NEAR(s.laser->sparks->x, 300, 1e-9);
            EXPECT_NEAR(s.laser->sparks->y, 188, 1e-9);  // her entry point
            EXPECT_EQ(s.laser->sparks->alpha, 1);
        }
    }
}

TEST(Laser, HerMoveThroughTheBeamKillsInTheOtherColourOnlyTheBoxCountsInHers) {
    // From x 250 to 350 in one frame: her box never overlaps the beam at x 300.
    for (const char* colour : {"red", "blue"}) {
        SCOPED_TRACE(colour);
        {
            Scene other(downBeam(colour));
            other.paint(std::string(colour) == "red" ? "blue" : "red");
            other.place(350, 208, 250, 208);
            other.frame();
            EXPECT_TRUE(other.dead());
            EXPECT_NEAR(other.laser->drawnLength(), 200, 1e-9);
        }
        Scene own(downBeam(colour));
        own.paint(colour);
        own.place(350, 208, 250, 208);
        own.frame();
        EXPECT_FALSE(own.dead());
        EXPECT_FALSE(own.burning());
    }
}

TEST(Laser, OddOriginsAndAHeroineWhoCannotBeHurt) {
    {
        // The turret inside her box: nothing of the beam shows, she still burns.
        Scene s(downBeam("red"));
        s.paint("red");
        s.place(300, 40);
        s.frame();
        EXPECT_TRUE(s.burning());
        EXPECT_EQ(s.laser->drawnLength(), 0);
        EXPECT_FALSE(s.laser->laser->isVisible);
        // She moves away: the beam is back at the ground.
        s.place(500, 208);
        s.frame();
        EXPECT_TRUE(s.laser->laser->isVisible);
        EXPECT_NEAR(s.laser->drawnLength(), 200, 1e-9);
    }
    {
        // The turret inside a solid: no beam at all, and she is safe below it.
        Scene s(downBeam("red"));
        s.block(280, 0, 64, 64);
        s.paint("blue");
        s.place(300, 208);
        s.frame();
        EXPECT_EQ(s.laser->drawnLength(), 0);
        EXPECT_FALSE(s.laser->laser->isVisible);
        EXPECT_FALSE(s.dead());
    }
    {
        // Dead (or taking the orb) she is not there for the beam.
        Scene s(downBeam("red"));
        s.paint("blue");
        s.place(300, 208);
        s.hero->state = "collectOrb";
        s.frame();
        EXPECT_NEAR(s.laser->drawnLength(), 200, 1e-9);
        EXPECT_FALSE(s.laser->sparksShown());
    }
}

TEST(Laser, ColourLengthsFollowHerColourInTheFrameSheSwitches) {
    Scene s(downBeam("red", {{"lengthRed", 100.0}, {"lengthBlue", 300.0}}));
    EXPECT_EQ(s.laser->properties.number("length"), 300);  // the larger, for drawing and spawning
    s.place(600, 208);
    s.paint("red");
    s.frame();
    EXPECT_NEAR(s.laser->drawnLength(), 100, 1e-9);
    s.paint("blue");
    s.frame();
    EXPECT_NEAR(s.laser->drawnLength(), 200, 1e-9);  // 300 long, cut by the ground
}

TEST(Laser, BuildsItsPoleAndSpawnOffsetFromTheRecord) {
    World w;
    const struct {
        std::vector<std::pair<std::string, MapValue>> keys;
        const char* pole;  // nullptr: none
        double height, top;
    } poles[] = {
        {{{"angle", 0.0}, {"post", 98.0}}, "post2", 100, 40},
        {{{"angle", 0.0}}, "post4", 360, 40},
        {{{"angle", 0.0}, {"post", 0.0}}, nullptr, 0, 0},
        {{{"angle", 0.0}, {"post", 50.0}, {"direction", std::string("up")}}, "post1", 52, -12},
    };
    for (const auto& c : poles) {
        Laser l(rec("Laser", 292, 32, 16, 16, c.keys));
        l.init();
        if (!c.pole) {
            EXPECT_FALSE(l.post);
        } else {
            ASSERT_TRUE(l.post);
            EXPECT_EQ(spriteManager::poolName(l.post.get()), c.pole);
            EXPECT_NEAR(l.post->height(), c.height, 1e-9);
            EXPECT_NEAR(l.post->contentBounds().yMin, c.top, 1e-9);
        }
        l.clean();
    }
    const struct {
        std::vector<std::pair<std::string, MapValue>> keys;
        double height;
        double spawnOffset;
    } offsets[] = {
        {{{"angle", -90.0}, {"length", 300.0}}, 16, 458},
        {{{"angle", -90.0}, {"length", 300.0}, {"rotation", 1.0}}, 16, 150},
        {{{"angle", -90.0}}, 16, 150},  // the default length never widens it
        {{{"angle", 90.0}, {"length", 300.0}}, 16, 150},
        {{{"angle", -90.0}, {"lengthRed", 100.0}, {"lengthBlue", 200.0}}, 0, 350},
    };
    for (const auto& c : offsets) {
        Laser l(rec("Laser", 0, 0, 16, c.height, c.keys));
        EXPECT_NEAR(l.spawnOffset, c.spawnOffset, 1e-9);
    }
    // A rightward beam is passed only once its end has scrolled out.
    Laser right(rec("Laser", 292, 32, 16, 16, {{"angle", 90.0}, {"length", 200.0}}));
    right.init();
    ASSERT_TRUE(right.body());
    EXPECT_NEAR(right.body()->x, 400, 1e-9);
    EXPECT_NEAR(right.body()->width, 216, 1e-9);
    right.clean();
}

// A turret's pole is a laser's: the class by its shown height, hung from the
// gun by its top centre (or standing on it, "up"), whatever reference point
// the pooled pole was given by the laser that had it last.
TEST(Laser, ATurretHangsItsPoleAsALaserDoesFromAPoleALaserGaveBack) {
    World w;
    const struct {
        std::vector<std::pair<std::string, MapValue>> keys;
        const char* pole;  // nullptr: none
        double height, top;
    } poles[] = {
        {{{"angle", 0.0}, {"post", 98.0}}, "post2", 100, 40},
        {{{"angle", 0.0}, {"post", 80.0}}, "post1", 82, 40},
        {{{"angle", 0.0}}, "post4", 360, 40},
        {{{"angle", 0.0}, {"post", 0.0}}, nullptr, 0, 0},
        {{{"angle", 0.0}, {"post", 50.0}, {"direction", std::string("up")}}, "post1", 52, -12},
    };
    for (const auto& c : poles) {
        SCOPED_TRACE(c.pole ? c.pole : "none");
        if (c.pole) {
            // The pole the turret borrows next was a laser's.
            Laser l(rec("Laser", 292, 32, 16, 16, {{"angle", 0.0}, {"post", c.height - 2}}));
            l.init();
            ASSERT_EQ(spriteManager::poolName(l.post.get()), c.pole);
            l.clean();
        }
        Turret t(rec("Turret", 292, 32, 16, 16, c.keys), false);
        t.init();
        if (!c.pole) {
            EXPECT_FALSE(t.post);
        } else {
            ASSERT_TRUE(t.post);
            EXPECT_EQ(spriteManager::poolName(t.post.get()), c.pole);
            EXPECT_NEAR(t.post->height(), c.height, 1e-9);
            EXPECT_NEAR(t.post->contentBounds().yMin, c.top, 1e-9);
            EXPECT_NEAR(t.post->contentBounds().yMax, c.top + c.height, 1e-9);
            EXPECT_NEAR((t.post->contentBounds().xMin + t.post->contentBounds().xMax) / 2, 300, 1e-9);
        }
        t.clean();
    }
}

TEST(Laser, RecordsWithoutAngleOrWithOneColourLengthGetADefaultAndOneErrorLine) {
    World w;
    const struct {
        std::vector<std::pair<std::string, MapValue>> keys;
        double angle, red, blue;
    } cases[] = {
        {{{"polarity", std::string("red")}}, 0, -1, -1},
        {{{"angle", 0.0}, {"lengthRed", 100.0}}, 0, 100, 600},
        {{{"angle", 0.0}, {"lengthBlue", 100.0}, {"length", 250.0}}, 0, 250, 100},
        // A length far past any int is taken and reported as it is.
        {{{"angle", 0.0}, {"lengthBlue", 100.0}, {"length", 1e12}}, 0, 1e12, 100},
    };
    for (const auto& c : cases) {
        eng::log::startCapture();
        Laser l(rec("Laser", 292, 32, 16, 16, c.keys));
        l.init();
        Laser::preCalc();
        l.update(DT);
        const auto lines = eng::log::captured();
        eng::log::stopCapture();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return s.rfind("ERROR: ", 0) == 0; }),
                  1);
        EXPECT_EQ(l.angle, c.angle);
        if (c.red >= 0) {
            EXPECT_EQ(l.properties.number("lengthRed"), c.red);
            EXPECT_EQ(l.properties.number("lengthBlue"), c.blue);
        }
        l.clean();
    }
}

TEST(Laser, BurnSoundLoopsWhileSheRunsThroughHerColourAndStopsAfter) {
    for (const char* colour : {"red", "blue"}) {
        SCOPED_TRACE(colour);
        Scene s(downBeam(colour));
        s.paint(colour);
        s.place(250, 208);
        int burnt = 0;
        for (int i = 0; i < 30; ++i) {
            eng::clock::advance(1000.0 / 60);
            s.hero->update(DT);
            Laser::preCalc();
            s.laser->update(DT);
            burnt += s.burning();
            s.hero->updateAfter(DT);
        }
        EXPECT_FALSE(s.dead());
        EXPECT_GT(s.hero->body.x, 330);
        EXPECT_GE(burnt, 1);
        // Played in exactly the frames she burned, stopped in every other.
        auto& ev = s.host.events;
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "play laser_burn"), burnt);
        auto firstPlay = std::find(ev.begin(), ev.end(), "play laser_burn");
        ASSERT_NE(firstPlay, ev.end());
        EXPECT_EQ(ev.back(), "stop laser_burn");
    }
    // The other colour: the run ends at the beam.
    Scene s(downBeam("red"));
    s.paint("blue");
    s.place(250, 208);
    for (int i = 0; i < 30 && !s.dead(); ++i) {
        eng::clock::advance(1000.0 / 60);
        s.hero->update(DT);
        Laser::preCalc();
        s.laser->update(DT);
        s.hero->updateAfter(DT);
    }
    EXPECT_TRUE(s.dead());
    EXPECT_LT(s.hero->body.x, 310);
}

TEST(Laser, AFastFallThroughAThinBeamInASlowFrameIsStillCaught) {
    // A level-wide beam at y 150; a frame of 0.08 s at 700 units per second
    // moves her 56 units, more than her box is tall.
    for (const char* colour : {"red", "blue"}) {
        SCOPED_TRACE(colour);
        World w;
        Laser l(rec("Laser", -8, 142, 16, 16,
                       {{"angle", 90.0}, {"post", 0.0}, {"length", 2000.0}, {"polarity", std::string(colour)}}));
        l.init();
        w.paint(std::string(colour) == "red" ? "blue" : "red");
        w.place(300, 100);
        w.hero->switchState("jump");
        w.hero->physics.velocity.y = 700;
        bool overlapped = false;
        for (int i = 0; i < 4 && !w.dead(); ++i) {
            eng::clock::advance(80);
            w.hero->update(0.08);
            const Bounds& b = w.hero->getCollisionBox();
            overlapped = overlapped || (b.yMin <= 150 && b.yMax >= 150);
            Laser::preCalc();
            l.update(0.08);
        }
        EXPECT_FALSE(overlapped) << "the box skipped the beam";
        EXPECT_TRUE(w.dead());
        l.clean();
    }
}
