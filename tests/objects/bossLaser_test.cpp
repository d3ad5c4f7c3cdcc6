// The laser as a boss part, driven the way a boss drives it: built from a
// part record into a group of the boss's own (in screen units), updated with
// the part flag, turned, aimed, recoloured and switched on and off.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Display.h"
#include "laserWorld.h"

using namespace beams;

namespace {

MapRecord partRecord(double x, double y, double angle) {
    return rec("Laser", x, y, 0, 0,
                  {{"angle", angle}, {"polarity", std::string("red")}, {"collide", 1.0}});
}

struct BossRig : World {
    static constexpr double SCROLL = 4900;  // she stands at level x 5000
    eng::GroupPtr body = eng::display::newGroup();
    Laser a{partRecord(20, 40, 90)};   // at screen (220, 140) once the body is placed
    Laser b{partRecord(220, 40, 0)};   // at screen (420, 140)
    BossRig() {
        body->x = 200;
        body->y = 100;
        body->insert(a.init(true));
        body->insert(b.init(true));
        place(5000, 208);
        level::updateScroll();
    }
    ~BossRig() {
        a.clean();
        b.clean();
        body->removeSelf();
    }
    // One boss update of both lasers.
    void frame(std::optional<double> lengthA = std::nullopt, std::optional<double> offsetA = std::nullopt,
               double dt = DT) {
        hero->isHitByLaser = false;
        Laser::preCalc();
        a.update(dt, offsetA, "on", lengthA, true);
        b.update(dt, std::nullopt, "on", std::nullopt, true);
    }
    int index(const eng::DisplayObjectPtr& o, const Laser& l) const { return l.group->indexOf(o.get()); }
};

}  // namespace

TEST(BossLaser, BuildsWithoutPoleWithAHiddenFlashAndStartsOn) {
    BossRig boss;
    Laser& l = boss.a;
    EXPECT_FALSE(l.post);
    EXPECT_EQ(l.state, "on");
    EXPECT_EQ(l.laserLength, 600);
    ASSERT_TRUE(l.turret && l.flash && l.laser && l.sparks);
    EXPECT_FALSE(l.flash->isVisible);
    EXPECT_FALSE(l.turret->white->isVisible);
    EXPECT_EQ(spriteManager::poolName(l.flash.get()), "flash_red");
    EXPECT_EQ(l.group->parent(), boss.body.get());
    // Back to front: beam, sparks, turret, flash.
    EXPECT_LT(boss.index(l.laser, l), boss.index(l.sparks, l));
    EXPECT_LT(boss.index(l.sparks, l), boss.index(l.turret, l));
    EXPECT_LT(boss.index(l.turret, l), boss.index(l.flash, l));
    EXPECT_NEAR(l.turretScreenPosition().x, 220, 1e-9);
    EXPECT_NEAR(l.turretScreenPosition().y, 140, 1e-9);
}

TEST(BossLaser, AimTurnsAtMostThreeHundredSixtyDegreesASecondAndEndsEightShort) {
    BossRig boss;
    // A block between the two turrets: an aimed beam passes through it.
    boss.block(BossRig::SCROLL + 300, 120, 20, 40);
    boss.a.rotate(-90, true);  // pointing left, away from b
    boss.a.aim(&boss.b);
    boss.frame();
    EXPECT_NEAR(boss.a.angle, -84, 1e-9);  // 180 degrees away: one frame's 6
    EXPECT_NEAR(boss.a.turret->rotation, 84, 1e-9);
    boss.frame(std::nullopt, std::nullopt, 0.08);
    EXPECT_NEAR(boss.a.angle, -84 + 28.8, 1e-9);
    for (int i = 0; i < 40; ++i) boss.frame();
    EXPECT_NEAR(boss.a.angle, 90, 1e-9);
    EXPECT_NEAR(boss.a.drawnLength(), 200 - 8, 1e-9);
    EXPECT_NEAR(boss.a.laser->height(), 192, 1e-9);
    EXPECT_FALSE(boss.a.sparksShown());

    // Off, it keeps turning toward its target; reset keeps the aim.
    boss.b.rotate(0, true);
    boss.body->insert(boss.b.group);
    boss.a.changeState("off");
    boss.a.rotate(0, true);
    boss.frame();
    EXPECT_NEAR(boss.a.angle, 6, 1e-9);
    boss.a.reset();
    EXPECT_EQ(boss.a.aimAtObject, &boss.b);
    EXPECT_EQ(boss.a.angle, 90);

    // A target within 8 units counts as no length: the beam goes to the solid.
    Laser near(partRecord(24, 40, 90));
    boss.body->insert(near.init(true));
    boss.a.changeState("on");
    boss.a.aim(&near);
    boss.frame();
    EXPECT_NEAR(boss.a.drawnLength(), 80, 1e-9);
    boss.a.aim(nullptr);
    near.clean();
}

TEST(BossLaser, FixedLengthSkipsTheSolidTestAndIsNotShortenedAtHer) {
    BossRig boss;
    boss.block(BossRig::SCROLL + 290, 100, 20, 80);  // 70 units right of a's turret
    const struct {
        std::optional<double> length;
        bool herInTheWay;
        double drawn;
        bool sparks;
    } cases[] = {
        {std::nullopt, false, 70, false},
        {0.0, false, 70, false},
        {150.0, false, 150, false},
        // She stands 45 units from the turret, in its colour.
        {std::nullopt, true, 45, true},
        {150.0, true, 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length ? std::to_string(*c.length) : "none");
        boss.paint("red");
        if (c.herInTheWay) boss.place(BossRig::SCROLL + 270, 134);
        else boss.place(BossRig::SCROLL + 100, 300);
        boss.frame(c.length);
        EXPECT_EQ(boss.burning(), c.herInTheWay);
        EXPECT_NEAR(boss.a.drawnLength(), c.drawn, 1e-9);
        EXPECT_EQ(boss.a.sparksShown(), c.sparks);
    }
    // The other colour at the same place: killed, but not by a laser whose
    // turret its boss has hidden.
    boss.paint("blue");
    boss.place(BossRig::SCROLL + 270, 134);
    boss.a.turret->isVisible = false;
    boss.frame();
    EXPECT_FALSE(boss.dead());
    boss.a.turret->isVisible = true;
    boss.frame();
    EXPECT_TRUE(boss.dead());
}

TEST(BossLaser, AngleOffsetTurnsOnlyTheTestTheBeamIsDrawnInTheGroup) {
    BossRig boss;
    boss.block(BossRig::SCROLL + 290, 100, 20, 80);
    boss.a.rotate(0, true);  // drawn straight down inside the boss
    boss.frame(std::nullopt, 90.0);  // but tested to the right, as a turned boss shows it
    EXPECT_NEAR(boss.a.drawnLength(), 70, 1e-9);
    EXPECT_NEAR(boss.a.laser->x, 20, 1e-9);
    EXPECT_NEAR(boss.a.laser->y, 40 + 35, 1e-9);
    EXPECT_NEAR(boss.a.laser->rotation, 0, 1e-9);
}

TEST(BossLaser, RecolourKeepsTheBeamAndTurretToFrontRestoresTheOrder) {
    BossRig boss;
    boss.frame();
    Laser& l = boss.a;
    const double height = l.laser->height(), x = l.laser->x;
    auto oldBeam = l.laser;
    l.switchPolarity();
    EXPECT_EQ(l.polarity, "blue");
    EXPECT_NE(l.laser, oldBeam);
    EXPECT_EQ(spriteManager::poolName(l.laser.get()), "laser_blue");
    EXPECT_EQ(spriteManager::poolName(l.flash.get()), "flash_blue");
    EXPECT_EQ(l.sparks->spriteSet(), spriteManager::getSpriteSet("sparks_blue"));
    EXPECT_NEAR(l.laser->height(), height, 1e-9);
    EXPECT_NEAR(l.laser->x, x, 1e-9);
    EXPECT_TRUE(l.laser->isVisible);
    EXPECT_FALSE(l.flash->isVisible);
    // Beam, turret, sparks, flash until the boss brings the turret forward.
    EXPECT_LT(boss.index(l.laser, l), boss.index(l.turret, l));
    EXPECT_LT(boss.index(l.turret, l), boss.index(l.sparks, l));
    l.turretToFront();
    EXPECT_LT(boss.index(l.sparks, l), boss.index(l.turret, l));
    EXPECT_LT(boss.index(l.turret, l), boss.index(l.flash, l));
    auto same = l.laser;
    l.switchPolarity("blue");  // already blue
    EXPECT_EQ(l.laser, same);
    l.switchPolarity("red");
    EXPECT_EQ(l.polarity, "red");
    EXPECT_EQ(spriteManager::poolName(l.laser.get()), "laser_red");
    // Her colour now decides with the new one.
    boss.paint("red");
    boss.place(BossRig::SCROLL + 270, 134);
    boss.frame();
    EXPECT_TRUE(boss.burning());
    EXPECT_FALSE(boss.dead());
}

TEST(BossLaser, StatesFlashOffOnResetAndTheHitFlash) {
    BossRig boss;
    Laser& l = boss.a;
    l.changeState("flash");
    EXPECT_FALSE(l.laser->isVisible);
    EXPECT_FALSE(l.sparksShown());
    // Blink steps every 0.03 s: two frames each at 60 per second.
    std::vector<bool> seen;
    for (int i = 0; i < 8; ++i) {
        boss.frame();
        seen.push_back(l.flash->isVisible);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, true, true, false}));
    EXPECT_FALSE(l.laser->isVisible);
    l.changeState("on");
    EXPECT_FALSE(l.flash->isVisible);
    boss.frame();
    EXPECT_TRUE(l.laser->isVisible);
    EXPECT_GT(l.drawnLength(), 0);
    l.changeState("off");
    boss.frame();
    EXPECT_FALSE(l.laser->isVisible);
    EXPECT_EQ(l.drawnLength(), 0);

    l.flashTurret();
    EXPECT_FALSE(l.turret->body->isVisible);
    EXPECT_TRUE(l.turret->white->isVisible);
    l.unflashTurret();
    EXPECT_TRUE(l.turret->body->isVisible);
    EXPECT_FALSE(l.turret->white->isVisible);

    l.rotate(30, true);
    l.rotate(15);
    EXPECT_EQ(l.angle, 45);
    l.switchPolarity();
    l.changeState("on");
    l.hide(true);
    l.reset();
    EXPECT_EQ(l.angle, 90);
    EXPECT_EQ(l.polarity, "red");
    EXPECT_EQ(l.state, "off");
    EXPECT_TRUE(l.turret->isVisible);
    EXPECT_FALSE(l.laser->isVisible);
}
