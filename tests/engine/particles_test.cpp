// The particle library, exercised with the game's own smoke and fire types.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Clock.h"
#include "engine/Harness.h"
#include "engine/Particles.h"
#include "services/particleManager.h"
#include "engine/Random.h"

using namespace eng;
namespace pfx = eng::particles;

namespace {

// The game's own "Smoke" and "Fire" types.
pfx::ParticleType smoke() { return particleManager::particleType("Smoke"); }
// Returned by value, so a test may change the fields without touching the game's own definition.
pfx::ParticleType fire() { return particleManager::particleType("Fire"); }

// Time moves only through frames() or the clock, and the seed is fixed, so counts and ages come
// out the same on each run.
class Particles : public ::testing::Test {
protected:
    // The clock is made virtual before init so that no real time enters the first step. Types and
    // emitters are defined before attach, which ignores names it does not know.
    void SetUp() override {
        clock::useVirtual(5000);
        rng::seed(7);
        pfx::clear();
        pfx::init();
        auto s = smoke();
        pfx::defineType("Smoke", s);
        // "Smoke" is already stored as a copy, so these changes shape only "SmokeParticles".
        s.speed = {50, 20};
        s.fadeInPerSec = 1;
        s.fadeOutPerSec = -0.5;
        s.fadeOutDelayMs = 1500;
        pfx::defineType("SmokeParticles", s);
        pfx::defineType("Fire", fire());
        pfx::defineEmitter("SmokeTrail", 300, 165, -20, true);
        // Four particles per second for 9999 ms without delay; the emitter loops.
        pfx::attach("SmokeTrail", "SmokeParticles", 4, 9999, 0);
        pfx::defineEmitter("Explosion", 0, 0, 0, false);
        pfx::attach("Explosion", "Smoke", 2, 200, 0);
        pfx::attach("Explosion", "Fire", 3, 200, 0);
    }
    void TearDown() override {
        pfx::clear();
        clock::useReal();
    }
    // The clock moves first, because step() works from the time that has passed since the step
    // before.
    void frames(int n, double ms = 1000.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock::advance(ms);
            pfx::step();
        }
    }
};

// A one-shot start reads the attached rate as a number of particles: 2 smoke and 3 fire at once,
// whatever the 200 ms duration says.
TEST_F(Particles, OneShotSendsItsRateAsACountOnce) {
    auto e = pfx::emitter("Explosion");
    e->x = 100;
    e->y = 80;
    pfx::start("Explosion", pfx::Start::OneShot);
    EXPECT_EQ(pfx::liveCount(), 0u) << "emitted at the next step";
    frames(1);
    EXPECT_EQ(pfx::liveCount("Smoke"), 2u);
    EXPECT_EQ(pfx::liveCount("Fire"), 3u);
    EXPECT_FALSE(e->running());
    // Thirty frames are 500 ms, well past the 200 ms for which a normal start would emit, and
    // still no particle is added.
    frames(30);
    EXPECT_EQ(pfx::liveCount(), 5u) << "nothing more after the burst";
    // Fire has no speed and a disc of radius 10 (times the scale) around the emitter.
    for (auto& p : pfx::live()) {
        // Particles are kept in the order of birth and smoke was attached first, so indexes 0 and
        // 1 are smoke and 2 is the first fire.
        if (p.type != pfx::live()[2].type) continue;
        EXPECT_LE(std::hypot(p.x - 100, p.y - 80), 10.0 + 1e-9);
    }
    // Scale 2 doubles the area, the speed and the drawn size of newborns only.
    pfx::removeLiveParticles();
    e->scale = 2;
    pfx::start("Explosion", pfx::Start::OneShot);
    frames(1);
    for (auto& p : pfx::live()) EXPECT_EQ(p.birthScale, 2.0);
}

TEST_F(Particles, ContinuousEmissionFollowsRateDurationDelayAndLooping) {
    pfx::defineEmitter("Once", 0, 0, 0, false);
    // 10 per second over 500 ms makes the 5; the delay shifts the whole span.
    pfx::attach("Once", "Fire", 10, 500, 200);  // 5 particles between 200 and 700 ms
    pfx::start("Once");
    frames(1, 199);
    EXPECT_EQ(pfx::liveCount(), 0u) << "nothing before the delay";
    // 199 + 11 x 50 = 749 ms, past the end at 700, so the emission is complete and the emitter has
    // stopped by itself.
    frames(11, 50);
    EXPECT_EQ(pfx::liveCount(), 5u);
    EXPECT_FALSE(pfx::emitter("Once")->running()) << "a non-looping emitter stops";

    pfx::removeLiveParticles();
    pfx::defineEmitter("Loop", 0, 0, 0, true);
    pfx::attach("Loop", "Fire", 10, 100, 0);  // one particle per 100 ms cycle
    pfx::start("Loop");
    frames(10, 100);
    EXPECT_EQ(pfx::liveCount(), 10u);
    EXPECT_TRUE(pfx::emitter("Loop")->running()) << "a looping emitter starts over";
    pfx::stop("Loop");
    frames(2, 100);  // the oldest fire is 1100 ms old: alpha 0.1
    EXPECT_EQ(pfx::liveCount(), 10u) << "stopped: no more, the live ones finish their lives";
    // Another 2000 ms is a whole fire lifetime, so even the youngest particle is gone.
    frames(20, 100);
    EXPECT_EQ(pfx::liveCount(), 0u);
}

TEST_F(Particles, FreezeStopsTimeForParticlesAndEmission) {
    pfx::start("SmokeTrail");
    frames(60);  // one second: 4 particles
    ASSERT_EQ(pfx::liveCount(), 4u);
    // A copy, not a reference: compared with the live list itself the checks below could not fail.
    auto before = pfx::live();
    pfx::freeze();
    frames(600);  // ten frozen seconds
    EXPECT_EQ(pfx::liveCount(), 4u);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(pfx::live()[i].x, before[i].x);
        EXPECT_EQ(pfx::live()[i].y, before[i].y);
        EXPECT_EQ(pfx::live()[i].ageMs, before[i].ageMs);
    }
    pfx::resume();
    frames(1);
    EXPECT_NEAR(pfx::live()[0].ageMs, before[0].ageMs + 1000.0 / 60, 1e-6) << "frozen time does not count";
    // With the frame above this makes one more unfrozen second, so four particles join the first
    // four.
    frames(59);
    EXPECT_EQ(pfx::liveCount(), 8u);
    // Freeze and resume between two steps: only the unfrozen part counts.
    double age0 = pfx::live()[0].ageMs;
    // 10 ms before the freeze and 6 ms after it count, the 500 between do not: the age grows by
    // 16.
    clock::advance(10);
    pfx::freeze();
    clock::advance(500);
    pfx::resume();
    clock::advance(6);
    pfx::step();
    EXPECT_NEAR(pfx::live()[0].ageMs, age0 + 16, 1e-6);
}

TEST_F(Particles, SmokeRisesFadesAndDiesAtItsLifetime) {
    pfx::start("SmokeTrail");
    frames(1, 250);  // the first particle
    ASSERT_EQ(pfx::liveCount(), 1u);
    pfx::stop("SmokeTrail");
    // Copied, because the particle's birth values are needed after later steps have changed it.
    pfx::Particle p0 = pfx::live()[0];
    // Speed along direction -20 (0 = up, clockwise): up and to the left.
    EXPECT_LT(p0.vy, 0);
    EXPECT_LT(p0.vx, 0);
    EXPECT_NEAR(std::atan2(p0.vx, -p0.vy) * 180 / 3.14159265358979, -20, 1e-6);
    // Born on the line through the emitter at right angles to its direction.
    double along = (p0.x - 300) * std::sin(-20 * 3.14159265358979 / 180) - (p0.y - 165) * std::cos(-20 * 3.14159265358979 / 180);
    EXPECT_NEAR(along, 0, 1e-9);
    EXPECT_LE(std::hypot(p0.x - 300, p0.y - 165), 5 + 1e-9);
    frames(1, 1000);
    const pfx::Particle& p = pfx::live()[0];
    // Over this one second vy changes by -0.007 x 980 = -6.86; y grows downwards, so a negative
    // change is upwards.
    EXPECT_NEAR(p.vy - p0.vy, -0.007 * 980, 1e-9) << "weight accelerates smoke upwards";
    EXPECT_NEAR(p.alpha, std::min(1.0, p0.alpha + 1.0), 1e-9);
    EXPECT_NEAR(p.r, 235, 1e-9);
    EXPECT_NEAR(p.b, 240, 1e-9);
    frames(1, 2000);  // age 3000: fading out at -0.5/s since 1500 ms
    // Faded for 3000 - 1500 = 1500 ms: 1 - 0.5 x 1.5 = 0.25.
    EXPECT_NEAR(pfx::live()[0].alpha, 1.0 - 0.5 * 1.5, 1e-9);
    frames(1, 1000);  // age 4000: its lifetime
    EXPECT_EQ(pfx::liveCount(), 0u);
}

TEST_F(Particles, TypesAreCopiedAndDrawsComeFromTheEffectsStream) {
    auto t = fire();
    pfx::defineType("Mine", t);
    t.lifetimeMs = 1;
    EXPECT_EQ(pfx::type("Mine")->lifetimeMs, 2000);

    rng::seed(99);
    // The first three numbers the game would draw. After reseeding, the particles must leave that
    // sequence alone, or effects would alter the game's chances.
    double expected[3] = {rng::random(), rng::random(), rng::random()};
    rng::seed(99);
    pfx::start("SmokeTrail");
    // 600 frames are ten seconds, at 4 per second.
    frames(600);  // forty particles drawn
    EXPECT_EQ(rng::random(), expected[0]);
    EXPECT_EQ(rng::random(), expected[1]);
    EXPECT_EQ(rng::random(), expected[2]);
}

TEST_F(Particles, UnknownNamesDoNothingAndClearRemovesEverything) {
    pfx::start("Nope");
    pfx::stop("Nope");
    pfx::attach("Nope", "Fire", 1, 1, 0);
    pfx::attach("Explosion", "Nope", 1, 1, 0);
    EXPECT_EQ(pfx::emitter("Nope"), nullptr);
    pfx::start("SmokeTrail");
    frames(60);
    EXPECT_GT(pfx::liveCount(), 0u);
    // The handle keeps the emitter's memory alive after clear() has dropped it from the library.
    auto held = pfx::emitter("SmokeTrail");
    pfx::clear();
    EXPECT_EQ(pfx::liveCount(), 0u);
    EXPECT_EQ(pfx::emitter("SmokeTrail"), nullptr);
    EXPECT_EQ(pfx::type("Fire"), nullptr);
    EXPECT_EQ(pfx::node(), nullptr);
    held->x = 5;  // a handle kept past clear is harmless
    frames(10);
    EXPECT_EQ(pfx::liveCount(), 0u);
}

}  // namespace


namespace {

// Drawn by the one node on the stage, fire added onto what lies behind it.
TEST(ParticlesDrawn, FireShowsWhereTheEmitterIsAndAddsOntoTheBackground) {
    test::Harness h;
    pfx::clear();
    // Added to the stage before init creates the particle node, so the fire is drawn over it.
    auto bg = display::newRect(nullptr, 0, 0, 480, 320);
    bg->setFillColor(0, 0, 120);
    pfx::init();
    auto f = fire();
    f.image = "no/such/fire.png";  // drawn as plain squares without its image
    // With a point area all three squares sit on the emitter, so the one pixel sampled there is
    // sure to be covered.
    f.area = pfx::Area::Point;
    f.scale = {1, 0};
    pfx::defineType("Fire", f);
    pfx::defineEmitter("Explosion", 120, 100, 0, false);
    pfx::attach("Explosion", "Fire", 3, 200, 0);
    pfx::start("Explosion", pfx::Start::OneShot);
    h.frame();
    pfx::step();
    ASSERT_EQ(pfx::liveCount(), 3u);
    ASSERT_NE(pfx::node(), nullptr);
    EXPECT_EQ(pfx::node()->parent(), &display::stage());
    std::string dir = test::makeTempDir("pfx-shot");
    ASSERT_TRUE(h.capture(dir + "/shot.png"));
    SDL_Surface* s = IMG_Load((dir + "/shot.png").c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    // Takes content coordinates of the 480 x 320 stage and scales them to the picture, whatever
    // its size. The pitch is in bytes and a pixel has four, hence the division by 4.
    auto px = [&](double cx, double cy) {
        Point p = {cx * rgb->w / 480.0, cy * rgb->h / 320.0};
        uint32_t v = static_cast<uint32_t*>(rgb->pixels)[int(p.y) * (rgb->pitch / 4) + int(p.x)];
        return std::array<int, 3>{int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
    };
    // The second point is far from the emitter and shows the plain background, the value to
    // compare with.
    auto at = px(120, 100), away = px(400, 250);
    EXPECT_EQ(away[2], 120);
    EXPECT_GT(at[0], 100) << "fire is drawn at the emitter";
    EXPECT_GE(at[2], 120) << "additive: the blue behind it stays";
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
    test::removeTree(dir);
    pfx::clear();
}

}  // namespace
