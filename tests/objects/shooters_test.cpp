#include <gtest/gtest.h>

#include <cmath>

#include "objectWorld.h"
#include "objects/Bomb.h"
#include "objects/BombDrop.h"
#include "objects/Firework.h"
#include "objects/Turret.h"

using namespace objtest;
namespace bm = bulletManager;

namespace {

MapRecord gun(const std::string& type, double cx, double cy, std::initializer_list<std::pair<const char*, MapValue>> keys) {
    MapRecord r = World::record(type, cx - 16, cy - 16, 32, 32);
    for (const auto& [k, v] : keys) r.set(k, v);
    return r;
}

// Frames at which the pool grew, after the first update.
std::vector<int> shotFrames(World& w, int frames) {
    std::vector<int> out;
    int before = bm::liveCount();
    for (int f = 1; f <= frames; ++f) {
        w.frame();
        if (bm::liveCount() > before) out.push_back(f);
        before = bm::liveCount();
    }
    return out;
}

}  // namespace

TEST(Turrets, TheTimerStartsAgainFromZeroSoATenthOfASecondIsSevenFramesAt60) {
    struct Case {
        const char* type;
        std::optional<double> rate;
        int every;
    };
    // Six steps of 1/60 add up to just under 0.1 in floating point.
    const std::vector<Case> cases = {{"Turret", std::nullopt, 7}, {"Fountain", std::nullopt, 13}, {"Turret", 0.5, 31}};
    for (const Case& c : cases) {
        World w;
        w.place(-5000, 0);  // out of range: no volley, no shots, but the timer runs
        MapRecord r = gun(c.type, 400, 100, {{"angle", 90.0}, {"lifetime", 100.0}});
        if (c.rate) r.set("spawnRate", *c.rate);
        w.add(r);
        w.frame();
        w.place(170, 208);  // now in range
        auto frames = shotFrames(w, 4 * c.every + 1);
        ASSERT_GE(frames.size(), 3u) << c.type;
        for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], c.every) << c.type;
    }
}

TEST(Turrets, TheFirstUpdateInRangeFillsTheAirWithAPreAgedVolley) {
    World w;
    w.place(100, 208);
    auto* t = static_cast<Turret*>(w.add(gun("Turret", 500, 100, {{"angle", 90.0}, {"polarity", std::string("red")},
                                                                  {"alternate", true}})));
    w.frame();
    // The volley alone: the timer has only reached 1/60.
    ASSERT_EQ(bm::liveCount(), 25);
    auto live = bm::live();
    // The oldest in the list was pre-aged 0 s, the newest 2.4 s (plus one frame each).
    EXPECT_NEAR(live.front()->x, 500 + 200.0 / 30 + 200 * (1.0 / 60), 1e-6);
    EXPECT_NEAR(live.back()->x, 500 + 200.0 / 30 + 200 * (2.4 + 1.0 / 60), 1e-6);
    // Alternating colours along the stream, and the stream goes on with the alternation.
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(live[i]->polarity, i % 2 == 0 ? bm::Colour::Red : bm::Colour::Blue) << i;
    EXPECT_EQ(t->polarity, "blue");
    w.frames(6);
    ASSERT_EQ(bm::liveCount(), 26);
    EXPECT_EQ(bm::live().back()->polarity, bm::Colour::Blue);
}

TEST(Turrets, RangeLifetimeAndTheFountainsLooksComeFromTheRecord) {
    {
        World w;
        w.place(-5000, 0);  // out of range at its first update: never a volley
        w.add(gun("Turret", 400, 100, {{"angle", 90.0}}));
        w.frame();
        w.place(170, 208);
        w.frames(3);
        EXPECT_EQ(bm::liveCount(), 0);
    }
    {
        // A lifetime of 0 stays 0 even with a length: nothing is ever seen.
        World w;
        w.add(gun("Turret", 400, 100, {{"angle", 90.0}, {"lifetime", 0.0}, {"length", 400.0}}));
        w.frames(30);
        EXPECT_EQ(bm::liveCount(), 0);
    }
    {
        // A length of 400 makes the bullets live 2 s, for a fountain too.
        World w;
        auto* f = static_cast<Turret*>(w.add(gun("Fountain", 400, 100, {{"angle", 150.0}, {"length", 400.0},
                                                                         {"double", true}, {"alternate", true},
                                                                         {"polarity", std::string("blue")}})));
        ASSERT_TRUE(f->lifetime.has_value());
        EXPECT_DOUBLE_EQ(*f->lifetime, 2);
        w.frame();
        EXPECT_EQ(bm::liveCount(), 10) << "pre-ages 0, 0.2, ..., 1.8 are below the 2 s lifetime";
        for (const bm::Bullet* b : bm::live()) {
            EXPECT_EQ(b->frame, 7);
            EXPECT_EQ(b->polarity, bm::Colour::Both);
            EXPECT_TRUE(b->gravity);
        }
    }
}

TEST(Turrets, ARecordWithoutAnAngleFiresDownWithOneErrorLine) {
    World w;
    eng::log::startCapture();
    auto* t = static_cast<Turret*>(w.add(gun("Turret", 400, 100, {{"polarity", std::string("red")}})));
    auto* f = static_cast<Firework*>(w.add(gun("Firework", 400, 100, {{"polarity", std::string("red")}})));
    auto lines = eng::log::stopCapture();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("ERROR: ", 0), 0u);
    EXPECT_EQ(t->angle, 0);
    EXPECT_EQ(f->angle, 0);
}

// A shooter record without a colour fires red, says so once, and an
// alternating one alternates red and blue like any other: never a
// colourless stream that kills in both colours.
TEST(Turrets, AShooterWithoutAColourFiresRedWithOneErrorLine) {
    World w;
    w.place(100, 208);
    eng::log::startCapture();
    auto* t = static_cast<Turret*>(w.add(gun("Turret", 500, 100, {{"angle", 90.0}, {"alternate", true}})));
    auto* f = static_cast<Turret*>(w.add(gun("Fountain", 500, 200, {{"angle", 150.0}})));
    auto* r = static_cast<Firework*>(w.add(gun("Firework", 300, 100, {{"angle", 0.0}})));
    w.frames(7);  // the volleys, the ring, and the turret's first shot
    // Made again after a respawn, they say nothing more.
    for (LevelObject* o : std::initializer_list<LevelObject*>{t, f, r}) {
        o->clean();
        o->init();
    }
    auto lines = eng::log::stopCapture();
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("ERROR: ", 0), 0u) << l;
    EXPECT_NE(lines[0].find("polarity"), std::string::npos) << lines[0];
    EXPECT_EQ(r->state, "init") << "made again";
    EXPECT_EQ(t->polarity, "red");
    int red = 0, blue = 0, thrown = 0, ring = 0;
    for (const bm::Bullet* b : bm::live()) {
        EXPECT_NE(b->polarity, bm::Colour::None);
        if (b->gravity) {
            ++thrown;
            EXPECT_EQ(b->polarity, bm::Colour::Red) << "the fountain";
        } else if (b->collide) {
            ++ring;
            EXPECT_EQ(b->polarity, bm::Colour::Red) << "the firework's ring";
        } else {
            (b->polarity == bm::Colour::Red ? red : blue)++;
        }
    }
    EXPECT_EQ(ring, 13);
    EXPECT_GT(thrown, 0);
    EXPECT_EQ(red + blue, 26) << "the volley and one shot";
    EXPECT_EQ(red, 13);
    EXPECT_EQ(blue, 13);
}

TEST(Fireworks, TheRocketLaunchesWhenSheIsNearAndBurstsIntoThirteen) {
    World w;
    w.place(100, 208);
    auto* f = static_cast<Firework*>(w.add(gun("Firework", 400, 200, {{"angle", 160.0}, {"polarity", std::string("red")}})));
    w.frames(10);
    EXPECT_EQ(f->state, "init") << "300 units ahead: not yet";
    w.place(151 + 0.5, 208);
    w.frame();
    EXPECT_EQ(f->state, "firework");
    int frames = 0;
    while (f->state == "firework" && frames < 300) {
        w.frame();
        ++frames;
    }
    EXPECT_EQ(f->state, "done");
    // Up at 400 * cos(160) = -376 u/s against 300 u/s^2: it starts to fall after ~1.25 s.
    EXPECT_NEAR(frames, 76, 2);
    ASSERT_EQ(bm::liveCount(), 13);
    for (const bm::Bullet* b : bm::live()) {
        EXPECT_EQ(b->polarity, bm::Colour::Red);
        EXPECT_TRUE(b->collide);
        EXPECT_DOUBLE_EQ(b->lifetime, 0.7);
        EXPECT_NEAR(std::hypot(b->velocityX, b->velocityY), 240, 1e-9);
    }
    // 0 and 360 degrees: two bullets fly straight down together.
    auto live = bm::live();
    EXPECT_NEAR(live.front()->x, live.back()->x, 1e-9);
    w.frames(60);
    EXPECT_EQ(bm::liveCount(), 0);
}

TEST(Fireworks, LaunchedDownwardWithoutALifetimeItBurstsInItsFirstFlightFrame) {
    World w;
    auto* f = static_cast<Firework*>(w.add(gun("Firework", 100, 100, {{"angle", 0.0}})));
    w.frame();
    ASSERT_EQ(f->state, "firework");
    w.frame();
    EXPECT_EQ(f->state, "done");
}

TEST(BombDrops, TheColumnIsFullAtOnceAndADropFollowsEveryThirteenFrames) {
    World w;
    w.add(World::record("BombDrop", 384, -40, 32, 32));  // centre y -24
    w.frame();
    w.initPending();  // the level initialises them by its next range check
    // -24, 36, ..., 276: six while above the bottom edge.
    EXPECT_EQ(w.objects<Bomb>().size(), 6u);
    for (Bomb* b : w.objects<Bomb>()) EXPECT_EQ(b->polarity, "red") << "no colour drops red bombs";
    std::vector<int> drops;
    size_t before = 6;
    for (int f = 1; f <= 40; ++f) {
        w.frame();
        w.initPending();
        if (w.objects<Bomb>().size() > before) drops.push_back(f);
        before = w.objects<Bomb>().size();
    }
    ASSERT_GE(drops.size(), 3u);
    EXPECT_EQ(drops[1] - drops[0], 13);
    EXPECT_EQ(drops[2] - drops[1], 13);
    // Falling bombs leave below the bottom margin.
    w.frames(120);
    int gone = 0;
    for (Bomb* b : w.objects<Bomb>()) gone += b->state == "offScreen";
    EXPECT_GE(gone, 6);
}
