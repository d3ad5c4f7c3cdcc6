/*
 * Tests the bullet pool by spawning shots with SpawnBullet, stepping the world and reading back
 * the live list or the heroine's state. Angles run from straight down at 0 to the right at 90, and
 * a shot starts a thirtieth of a second along its path. The tests set flags on the options they
 * get from GetDefaultOptions and call it again when the next shot must start from plain defaults.
 * World builds the level around her, so a test that wants no hits first places her far away at x
 * -1000.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "objectWorld.h"

using namespace objtest;
namespace bm = bulletManager;

TEST(BulletPool, AtMostThreeHundredFlyAndTheSurplusIsDroppedSilently) {
    World w;
    w.place(-1000, 0);  // far away: nothing hits her
    eng::log::startCapture();
    bm::BulletOptions& o = bm::GetDefaultOptions();
    // The count must stay above POOL_SIZE, or no shot would be surplus and the test would pass
    // without trying the drop.
    for (int i = 0; i < 350; ++i) bm::SpawnBullet(0, 0, 90, 100, "red", o);
    w.frame();
    auto lines = eng::log::stopCapture();
    EXPECT_EQ(bm::liveCount(), bm::POOL_SIZE);
    EXPECT_TRUE(lines.empty());
    // Once bullets end, the freed ones serve new shots.
    bm::reset();
    EXPECT_EQ(bm::liveCount(), 0);
    for (int i = 0; i < 10; ++i) bm::SpawnBullet(0, 0, 90, 100, "red", o);
    EXPECT_EQ(bm::liveCount(), 10);
}

TEST(BulletPool, HerColourIsAbsorbedAnyOtherColourKillsHer) {
    struct Case {
        const char* hers;
        const char* bullet;
        bool isDouble, alternate;
        bool kills;
    };
    const std::vector<Case> cases = {
        {"red", "red", false, false, false},  {"blue", "blue", false, false, false},
        {"red", "blue", false, false, true},  {"blue", "red", false, false, true},
        {"blue", "", false, false, true},     {"red", "", false, false, true},  // a shooter without a colour
        {"red", "red", true, true, true},     {"blue", "blue", true, true, true},  // two-coloured
    };
    // A fresh world for each case, because a death in one would carry over into the next.
    for (const Case& c : cases) {
        World w;
        w.hero->polarity = c.hers;
        bm::BulletOptions& o = bm::GetDefaultOptions();
        o.isDouble = c.isDouble;
        o.alternate = c.alternate;
        // From just above her, straight down into her box.
        bm::SpawnBullet(w.hero->body.x, w.hero->body.y - 30, 0, 200, c.bullet, o);
        // At 200 units a second the shot starts 6.7 units along and covers 33.3 more in ten
        // frames. It goes from 30 above her position to 10 below it, so it cannot miss her box.
        w.frames(10);
        EXPECT_EQ(w.hero->isDead(), c.kills) << c.hers << " / " << c.bullet;
        EXPECT_EQ(bm::liveCount(), 0) << "the bullet is gone either way";
    }
}

TEST(BulletPool, LooksFollowTheOptionsAndTheColour) {
    struct Case {
        bool circle, isDouble, alternate;
        const char* colour;
        int frame;
        double scale, rotation, dy;
        bm::Colour polarity;
    };
    using C = bm::Colour;
    // A plain shot is drawn at half scale and turned by minus its angle, while circles and doubles
    // keep scale 1 and no rotation. isDouble outranks circle and moves the bullet 8 down;
    // alternate then makes it count as both colours.
    const std::vector<Case> cases = {
        {false, false, false, "red", 2, 0.5, -30, 0, C::Red},   {false, false, false, "blue", 1, 0.5, -30, 0, C::Blue},
        {true, false, false, "red", 4, 1, 0, 0, C::Red},        {true, false, false, "", 3, 1, 0, 0, C::None},
        {true, true, false, "red", 6, 1, 0, 8, C::Red},         {false, true, false, "blue", 5, 1, 0, 8, C::Blue},
        {true, true, true, "red", 7, 1, 0, 8, C::Both},
    };
    for (const Case& c : cases) {
        World w;
        w.place(-1000, 0);
        bm::BulletOptions& o = bm::GetDefaultOptions();
        o.circle = c.circle;
        o.isDouble = c.isDouble;
        o.alternate = c.alternate;
        // Speed 0 cancels the head start, so any change in y comes from the look alone.
        bm::SpawnBullet(100, 100, 30, 0, c.colour, o);
        const bm::Bullet* b = bm::live().at(0);
        EXPECT_EQ(b->frame, c.frame);
        EXPECT_EQ(b->scale, c.scale);
        EXPECT_EQ(b->rotation, c.rotation);
        EXPECT_EQ(b->y, 100 + c.dy);
        EXPECT_EQ(b->polarity, c.polarity);
    }
}

TEST(BulletPool, ABulletStartsAThirtiethAlongItsPathAndLivesUntilItsAgeExceedsItsLifetime) {
    World w;
    w.place(-1000, 0);
    bm::BulletOptions& o = bm::GetDefaultOptions();
    o.lifetime = 10.0 / 60 + 1.0 / 30;  // exactly ten frames after its head start (up to rounding)
    bm::SpawnBullet(0, 0, 90, 300, "red", o);
    EXPECT_NEAR(bm::live().at(0)->x, 10, 1e-9);
    EXPECT_NEAR(bm::live().at(0)->currentTime, 1.0 / 30, 1e-12);
    int frames = 0;
    // The age is 1/30 + n/60 after n frames and must exceed the lifetime, so rounding decides
    // between frame 10 and 11. The cap of 100 ends the loop if the bullet never does.
    while (bm::liveCount() > 0 && frames < 100) {
        w.frame();
        ++frames;
    }
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);

    // Pre-aged: offsetTime 1 of 5 leaves 4 s; not below the lifetime ends at the next update.
    o = bm::GetDefaultOptions();
    o.offsetTime = 1;
    o.gravity = true;
    bm::SpawnBullet(0, 0, 90, 100, "red", o);
    const bm::Bullet* b = bm::live().at(0);
    // The head start of 100/30 stays in the position on top of one second's travel, but the age
    // reads 1, not 1 + 1/30. Gravity adds 100 to the fall speed in that second and so 50 to y.
    EXPECT_NEAR(b->x, 100.0 / 30 + 100, 1e-9);
    EXPECT_NEAR(b->y, 50, 1e-9);
    EXPECT_NEAR(b->velocityY, 100, 1e-9);
    EXPECT_DOUBLE_EQ(b->currentTime, 1);
    bm::reset();
    o = bm::GetDefaultOptions();
    o.offsetTime = 5;
    bm::SpawnBullet(0, 0, 90, 100, "red", o);
    w.frame();
    EXPECT_EQ(bm::liveCount(), 0);
}

TEST(BulletPool, ScreenSpaceBulletsAddTheScrollForHitsAndSolids) {
    World w;
    w.place(1100, 200);  // scroll 1000: her box is around screen x 100
    w.solid(1300, 0, 64, 320);  // a wall at screen x 300..364
    bm::BulletOptions& o = bm::GetDefaultOptions();
    o.noScroll = true;
    o.collide = true;
    // It starts at screen x 220 and gains 10 a frame, so it reaches the wall's edge at 300 after 8
    // of the 12 frames. The second shot ends near 420, beyond the wall.
    bm::SpawnBullet(200, 100, 90, 600, "red", o);   // into the wall
    o.collide = false;
    bm::SpawnBullet(280, 100, 90, 600, "red", o);   // through it, kept
    w.frames(12);
    ASSERT_EQ(bm::liveCount(), 1);
    EXPECT_GT(bm::live()[0]->x, 364);
    // A level-space bullet at the same screen point misses her by a thousand units.
    bm::reset();
    // Fetched again to drop noScroll, since this shot must fly in level units.
    o = bm::GetDefaultOptions();
    bm::SpawnBullet(100, 150, 0, 100, "red", o);
    w.frames(20);
    EXPECT_FALSE(w.hero->isDead());
    o.noScroll = true;
    bm::SpawnBullet(100, 150, 0, 100, "red", o);
    w.frames(20);
    EXPECT_TRUE(w.hero->isDead());
}

TEST(BulletPool, WhileSheCannotTakeDamageBulletsPassThroughHer) {
    World w;
    w.hero->state = "collectOrb";
    bm::BulletOptions& o = bm::GetDefaultOptions();
    bm::SpawnBullet(w.hero->body.x, w.hero->body.y - 30, 0, 200, "red", o);
    w.frames(10);
    // Absorbing the bullet or dying from it would both remove it, so a count of 1 rules out
    // either.
    EXPECT_EQ(bm::liveCount(), 1);
}
