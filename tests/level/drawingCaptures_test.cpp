// The renderer's shortcuts (opaque images copied, not blended; scenery scaled
// once and copied 1:1; rows under later opaque draws left out; the software
// renderer's copies and blends done on its pixels directly) give the very
// pixels the plain draw gives: a level of each act, captured at several
// moments both ways, byte for byte.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Harness.h"
#include "support/storyFixture.h"
#include "engine/Renderer.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "engine/Files.h"
#include "services/achievementManager.h"
#include "services/gameState.h"
#include "services/menuDebug.h"
#include "services/spriteManager.h"

namespace {

struct Capture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

Capture drawn(bool plain) {
    eng::render::setPlainDrawing(plain);
    eng::render::drawStage();
    eng::render::setPlainDrawing(false);
    Capture c;
    SDL_Renderer* r = eng::render::renderer();
    SDL_GetRendererOutputSize(r, &c.w, &c.h);
    c.rgb.resize(size_t(c.w) * c.h * 3);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, c.rgb.data(), c.w * 3);
    return c;
}

void save(const Capture& c, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(c.rgb.data()), c.w, c.h, 24, c.w * 3,
                                                        SDL_PIXELFORMAT_RGB24);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

struct Case {
    const char* name;
    const char* mode;
    int level;
    int width, height;
};

class DrawingCaptures : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override {
        menuDebug::resetSwitches();
        level::screen().clean();
        appMain::stop();
        spriteManager::clean();
        levelManager::resetForTests();
    }
};

eng::Config sized(int w, int h) {
    auto c = eng::test::Harness::defaultConfig();
    c.width = w;
    c.height = h;
    return c;
}

}  // namespace

TEST_P(DrawingCaptures, ShortcutsDrawTheSamePixelsAsThePlainDraw) {
    const Case& c = GetParam();
    eng::test::Harness h(sized(c.width, c.height));
    ASSERT_TRUE(eng::render::active());
    levelManager::resetForTests();
    namesManager::reload();
    objectFactory::registerBuiltInTypes();
    appMain::start();
    menuDebug::setAutoTest(true);  // she runs the level through, and lives
    appMain::setStartRequest(ScreenRequest::level(c.mode, c.level));
    for (int i = 0; i < 3000 && level::getState() != std::optional<std::string>("play"); ++i) {
        // An act's opening story is skipped, as a player may.
        if (level::getState() == std::optional<std::string>("story") && i % 30 == 0) h.tap(470, 10);
        h.frame();
    }
    ASSERT_EQ(level::getState(), std::optional<std::string>("play"));
    // The level's first frames (the loading screen fading), then on into it.
    int at = 0;
    for (int mark : {1, 12, 150, 400, 700}) {
        for (; at < mark; ++at) h.frame();
        const Capture fast = drawn(false);
        // The renderer's own blits (SDL's pixels, done here) are part of it.
        EXPECT_GT(eng::render::lastDrawStats().ownBlits, 0) << c.name << ", frame " << mark;
        const Capture plain = drawn(true);
        ASSERT_EQ(fast.rgb.size(), plain.rgb.size());
        size_t differ = 0;
        for (size_t i = 0; i < fast.rgb.size(); ++i) differ += fast.rgb[i] != plain.rgb[i];
        if (differ) {
            const std::string base = std::string(::testing::TempDir()) + "drawing-" + c.name + "-" + std::to_string(mark);
            save(fast, base + "-fast.png");
            save(plain, base + "-plain.png");
        }
        EXPECT_EQ(differ, 0u) << c.name << ", frame " << mark << " of the level (captures in " << ::testing::TempDir()
                              << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(EachAct, DrawingCaptures,
                         ::testing::Values(Case{"city", "modeStory", 1, 960, 640},
                                           Case{"intro", "modeStory", 0, 960, 640},
                                           Case{"industrial", "modeStory", 11, 960, 640},
                                           Case{"innerIndustrial", "modeStory", 21, 960, 640},
                                           Case{"forest", "modeStory", 31, 960, 640},
                                           Case{"airport", "modeStory", 41, 960, 640},
                                           Case{"airportWide", "modeStory", 45, 1136, 640},
                                           Case{"forestNarrow", "modeSwitch", 1, 960, 720},
                                           Case{"tutorial", "modeTutorial", 1, 960, 640}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawingCapturesAtTheEnd, TheResultsPanelOpeningDrawsTheSamePixels) {
    // The story fixture (level 7 on one plain part) over the game's art: the
    // panel grows and fades in, its images a fraction of a pixel off their
    // size, which SDL scales as it blends them.
    eng::test::Harness h(sized(960, 640));
    ASSERT_TRUE(eng::render::active());
    namespace fs = std::filesystem;
    const std::string dir = eng::test::makeTempDir("kivexe-resultsdraw");
    const fs::path res = storyfixture::resources(dir, "story");
    eng::files::setResourceRoot(res.string());
    levelManager::resetForTests();
    namesManager::reload();
    objectFactory::registerBuiltInTypes();
    appMain::start();
    appMain::setStartRequest(ScreenRequest::level("modeStory", 7));
    int resultsAt = -1, own = 0;
    size_t differ = 0;
    for (int f = 1; f < 3000 && (resultsAt < 0 || f <= resultsAt + 60); ++f) {
        h.frame();
        if (resultsAt < 0 && level::getState() == std::optional<std::string>("results")) resultsAt = f;
        if (resultsAt < 0 || (f - resultsAt) % 3 != 0) continue;
        const Capture fast = drawn(false);
        own += eng::render::lastDrawStats().ownScaled;
        const Capture plain = drawn(true);
        for (size_t i = 0; i < fast.rgb.size(); ++i) differ += fast.rgb[i] != plain.rgb[i];
        if (differ && f == resultsAt) {
            save(fast, std::string(::testing::TempDir()) + "drawing-results-fast.png");
            save(plain, std::string(::testing::TempDir()) + "drawing-results-plain.png");
        }
    }
    ASSERT_GE(resultsAt, 0) << "the results panel never opened";
    EXPECT_EQ(differ, 0u) << "bytes that differ over the panel's first second";
    EXPECT_GT(own, 0) << "no image scaled by the renderer itself";
    storyfixture::stopGame();
    eng::test::removeTree(dir);
}
