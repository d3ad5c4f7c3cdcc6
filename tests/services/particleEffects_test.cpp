// The level's particle effects: the emitters' attachments (counts and
// timing) and the own burst of squares, blobs and flashes.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/Clock.h"
#include "engine/Harness.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "level/level.h"
#include "services/particleManager.h"
#include "services/spriteManager.h"

namespace pt = eng::particles;

namespace {

// Checks two kinds of effect that the particle manager runs side by side: particles sent out by
// named emitters, counted by type in the engine's particle library, and a burst of pooled sprites,
// counted by the manager and found in the level's layers. The fixture fills the sprite pools,
// builds the layers and then starts the manager, and takes all this down in reverse. Tests start
// an effect, move time on by single frames and compare counts, positions and scales.
class ParticleEffects : public ::testing::Test {
protected:
    void SetUp() override {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        h_ = std::make_unique<eng::test::Harness>(c);
        eng::rng::seed(3);
        spriteManager::initPools("modeRandom", 1);
        // Preloading works in portions and returns true while more remains, so the empty loop runs
        // it to the end before the sprites are used.
        while (spriteManager::preload()) {
        }
        spriteManager::init("modeRandom", 1);
        level::makeLowerLayers();
        level::makeScrollLayer4();
        level::makeUpperLayers();
        particleManager::init("modeRandom");
    }
    // The manager is cleaned first, so that the burst's sprites leave the layers while layers and
    // pools still exist.
    void TearDown() override {
        particleManager::clean();
        level::removeLayers();
        spriteManager::clean();
        h_.reset();
    }
    // One level frame of ms milliseconds.
    void step(double ms = 1000.0 / 60) {
        // The clock takes milliseconds and the update takes seconds: a default step is 16.67 ms,
        // passed on as 0.0167. The clock moves first, so the update sees the new time.
        h_->advance(ms);
        particleManager::update(ms / 1000);
    }
    std::unique_ptr<eng::test::Harness> h_;
};

TEST_F(ParticleEffects, OneShotStartsSendOutTheirRatesAsCountsAtTheNextStep) {
    // The names in counts are particle types, not emitters; one start can send out several types.
    struct Case {
        const char* what;
        std::function<void()> start;
        std::vector<std::pair<const char*, size_t>> counts;
    };
    // The last two rows use numbers that yield no particles: 4 for the large explosion and 0 for
    // the large smoke. They must pass quietly with a count of 0.
    const Case cases[] = {
        {"explosion", [] { particleManager::startExplosion(100, 100); }, {{"Smoke", 2}, {"Fire", 3}}},
        {"medium", [] { particleManager::startMediumExplosion(100, 100, 2); }, {{"Smoke", 3}, {"Fire", 5}}},
        {"large smoke 2", [] { particleManager::startLargeSmoke(2, 100, 100, 1.2); }, {{"LargeSmoke", 2}}},
        {"large explosion 3", [] { particleManager::startLargeExplosion(3, 100, 100); }, {{"LargeFire", 5}}},
        {"large explosion 4", [] { particleManager::startLargeExplosion(4, 100, 100); }, {{"LargeFire", 0}}},
        {"large smoke 0", [] { particleManager::startLargeSmoke(0, 100, 100); }, {{"LargeSmoke", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        particleManager::reset();
        c.start();
        // Starting only arms the emitter; the particles appear with the first update after it.
        EXPECT_EQ(pt::liveCount(), 0u);
        step();
        for (auto [type, n] : c.counts) EXPECT_EQ(pt::liveCount(type), n) << type;
        // Nothing more follows a one-shot.
        for (int i = 0; i < 30; ++i) step();
        // An upper bound, since some particles may have expired within this half second. A higher
        // count would mean that the emitter kept sending.
        for (auto [type, n] : c.counts) EXPECT_LE(pt::liveCount(type), n) << type;
    }
    // Without a scale the emitter is back at 1.
    particleManager::startExplosion(10, 20, 2);
    // Emitters are kept and reused, so a scale left over from the previous call would enlarge this
    // explosion.
    particleManager::startExplosion(10, 20);
    EXPECT_EQ(particleManager::getEmitter("Explosion")->scale, 1);
    EXPECT_EQ(particleManager::getEmitter("Explosion")->x, 10);
}

TEST_F(ParticleEffects, ContinuousEmittersSendOutTheirRatesUntilStopped) {
    particleManager::startExploding(200, 150);
    // The emitters lie in a row around the given point, the outer ones 70 to each side: 200 - 70 =
    // 130 and 200 + 70 = 270.
    EXPECT_EQ(particleManager::getEmitter("Exploding")->x, 130);
    EXPECT_EQ(particleManager::getEmitter("Exploding3")->x, 270);
    particleManager::startExploding(200, 150, true);  // again: moved and restarted
    EXPECT_EQ(particleManager::getEmitter("Exploding")->x, 200);
    // With the last argument true the row stands upright: x stays at 200 and y runs from 150 - 70
    // = 80 to 150 + 70 = 220.
    EXPECT_EQ(particleManager::getEmitter("Exploding")->y, 80);
    EXPECT_EQ(particleManager::getEmitter("Exploding3")->y, 220);
    particleManager::startEmitter("SmokeTrail", 300, 165);
    for (int i = 0; i < 60; ++i) step();  // 1 s, before the first fire fades out
    // Per emitter 1 smoke and 4 fire a second; the trail 4 a second.
    EXPECT_NEAR(double(pt::liveCount("ExplodingSmoke")), 3, 1);
    // Three emitters with 4 fire particles a second each give 12 after one second. The tolerance
    // covers a particle that falls just before or after the last step.
    EXPECT_NEAR(double(pt::liveCount("ExplodingFire")), 12, 1);
    EXPECT_NEAR(double(pt::liveCount("SmokeParticles")), 4, 1);
    for (int i = 0; i < 60; ++i) step();
    // Fire fades out 1.17 s after its birth: about 12 a second x 1.17 s stay.
    EXPECT_NEAR(double(pt::liveCount("ExplodingFire")), 14, 2);
    // After two seconds at 4 a second all 8 are still there, so none of the trail's smoke has
    // expired yet.
    EXPECT_NEAR(double(pt::liveCount("SmokeParticles")), 8, 1);

    particleManager::stopExploding();
    particleManager::stopEmitter("SmokeTrail");
    // Taken at the moment of stopping, as the ceiling for the later count: a stopped emitter may
    // lose particles but not gain any.
    const size_t trail = pt::liveCount("SmokeParticles");
    for (int i = 0; i < 60; ++i) step();
    // The trail's smoke rises and fades for its 4 s; the fire is gone after 2 s.
    EXPECT_LE(pt::liveCount("SmokeParticles"), trail);
    // Stopping ends only the sending; smoke already in the air lives on.
    EXPECT_GT(pt::liveCount("SmokeParticles"), 0u);
    for (int i = 0; i < 150; ++i) step();
    EXPECT_EQ(pt::liveCount("ExplodingFire"), 0u);
    EXPECT_EQ(pt::liveCount("SmokeParticles"), 0u);
    // Unknown names do nothing.
    particleManager::startEmitter("Nothing", 1, 1);
    particleManager::stopEmitter("Nothing");
    EXPECT_EQ(particleManager::getEmitter("Nothing"), nullptr);
}

TEST_F(ParticleEffects, PauseFreezesTheLibraryAndResetClearsItsParticlesButNotTheBurst) {
    particleManager::startExploding(200, 150);
    for (int i = 0; i < 30; ++i) step();
    const size_t live = pt::liveCount();
    ASSERT_GT(live, 0u);
    particleManager::pause();
    // Five seconds are far longer than the 1.17 s life of a fire particle, so fire would have
    // expired if its age had kept counting. The manager is not updated meanwhile.
    for (int i = 0; i < 300; ++i) h_->advance(1000.0 / 60);  // 5 s frozen, not stepped
    particleManager::unpause();
    step();
    // The count may be higher, because the emitters run again in the step after the pause.
    EXPECT_GE(pt::liveCount(), live);  // nothing expired while frozen

    particleManager::explosion(100, 100, "red");
    particleManager::reset();
    EXPECT_EQ(pt::liveCount(), 0u);
    // The burst's pieces are sprites held by the manager, not library particles, so the reset
    // leaves all 15 and the flash in place.
    EXPECT_EQ(particleManager::numDebris(), 15u);
    EXPECT_EQ(particleManager::numFlashes(), 1u);
    EXPECT_TRUE(particleManager::getEmitter("Exploding")->running());  // emitters go on
}

TEST_F(ParticleEffects, TheBurstsPiecesAndFlashColours) {
    struct Case {
        const char* polarity;
        bool flashOnly;
        size_t debris;
        const char* blobs;
        const char* flash;
    };
    // In a full burst the flash has the colour opposite to the polarity, red with flashBlue, while
    // the big blobs share it. A flash on its own takes the polarity's colour.
    const Case cases[] = {
        {"red", false, 15, "bigRed", "flashBlue"},
        {"blue", false, 15, "bigBlue", "flashRed"},
        {"", false, 15, "bigBlue", "flashRed"},
        {"red", true, 0, nullptr, "flashRed"},
        {"blue", true, 0, nullptr, "flashBlue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.polarity) + (c.flashOnly ? " flash only" : ""));
        particleManager::clean();
        particleManager::init();
        particleManager::explosion(100, 120, c.polarity, c.flashOnly);
        EXPECT_EQ(particleManager::numDebris(), c.debris);
        ASSERT_EQ(particleManager::numFlashes(), 1u);
        // Everything went into fixed layer 2, at the point, in pool order.
        eng::Group* layer = level::fixedLayer(2);
        // The flash is a child of the same layer, hence one more than the debris: 16 for a full
        // burst and 1 for a flash alone.
        ASSERT_EQ(layer->numChildren(), c.debris + 1);
        std::map<std::string, int> pools;
        for (const auto& child : layer->children()) {
            // A sprite knows the pool it came from, which serves here to tell the kinds of piece
            // apart.
            ++pools[spriteManager::poolName(child.get())];
            EXPECT_EQ(child->x, 100);
            EXPECT_EQ(child->y, 120);
            EXPECT_TRUE(child->isVisible);
        }
        EXPECT_EQ(pools[c.flash], 1);
        if (c.blobs) {
            // Both small colours appear whatever the polarity; only the big blobs depend on it. 5
            // + 5 + 5 make up the 15 pieces of debris.
            EXPECT_EQ(pools["smallBlue"], 5);
            EXPECT_EQ(pools["smallRed"], 5);
            EXPECT_EQ(pools[c.blobs], 5);
        }
    }
    // levelSpace keeps the pieces in the level, in scroll layer 5.
    particleManager::clean();
    particleManager::init();
    // The arguments ask for a flash alone in level space, so one child is expected, at x 900
    // unchanged.
    particleManager::explosion(900, 50, "red", true, true);
    EXPECT_EQ(level::scrollLayer(5)->numChildren(), 1u);
    EXPECT_EQ(level::scrollLayer(5)->child(0)->x, 900);
}

TEST_F(ParticleEffects, AtMostThreeFlashesLiveAndEachGrowsThenShrinksInFiveUpdates) {
    for (int i = 0; i < 4; ++i) particleManager::explosion(100, 100, "red");
    // The limit applies to flashes only: four bursts leave 3 of them but 4 x 15 = 60 pieces of
    // debris.
    EXPECT_EQ(particleManager::numFlashes(), 3u);
    EXPECT_EQ(particleManager::numDebris(), 60u);  // the fourth burst still scatters

    particleManager::clean();
    particleManager::init();
    particleManager::explosion(100, 100, "blue", true);
    // A plain pointer to a sprite owned elsewhere. It is read only while the flash count is still
    // 1, not after the sprite has gone back to its pool.
    eng::DisplayObject* flash = level::fixedLayer(2)->child(0).get();
    EXPECT_DOUBLE_EQ(flash->xScale, 0.8);
    // The scale moves by 0.4 per update: from 0.8 up to 1.6 in two steps, then down to 0.4 in
    // three. The sixth update removes the flash instead of shrinking it to 0.
    for (double expected : {1.2, 1.6, 1.2, 0.8, 0.4}) {
        step();
        ASSERT_EQ(particleManager::numFlashes(), 1u);
        EXPECT_NEAR(flash->xScale, expected, 1e-9);
        EXPECT_NEAR(flash->yScale, expected, 1e-9);
    }
    step();
    EXPECT_EQ(particleManager::numFlashes(), 0u);
    EXPECT_EQ(level::fixedLayer(2)->numChildren(), 0u);  // back to its pool
}

TEST_F(ParticleEffects, SquaresFadeOutInTwentyUpdatesAndBlobsLiveAboutThreeQuartersOfASecond) {
    particleManager::explosion(100, 100, "red");
    // Zero stands for "not seen yet", which works because the loop counts its steps from 1.
    int squaresGone = 0, blobsGone = 0;
    // The limit of 60 steps, one second, keeps the test from running on if a piece is never
    // removed.
    for (int i = 1; i <= 60 && particleManager::numDebris() > 0; ++i) {
        step();
        const size_t n = particleManager::numDebris();
        // A burst has 10 small squares and 5 blobs. The squares go first, so a count of 5 or less
        // means that the blobs alone remain.
        if (!squaresGone && n <= 5) squaresGone = i;
        if (!blobsGone && n == 0) blobsGone = i;
    }
    EXPECT_EQ(squaresGone, 20);
    // 45 steps of 16.67 ms are 750 ms. One step of tolerance is allowed here, while the squares
    // must vanish at exactly the twentieth update.
    EXPECT_NEAR(blobsGone, 45, 1);
    // Every piece went back to its pool.
    EXPECT_EQ(level::fixedLayer(2)->numChildren(), 0u);
}

}  // namespace
