// Where the ground has a gap, the screen shows what the background draws
// below the ground's top. Drawn on its own, with nothing of a level in front,
// each background is captured as her run carries its layers along, at the
// three aspects: from the ground's top (y 240) to the screen's bottom no
// pixel is left bare black.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "backgrounds/Parallax.h"
#include "backgrounds/backgroundModule.h"
#include "engine/Harness.h"
#include "engine/Renderer.h"
#include "frame/global.h"
#include "level/levelManager.h"
#include "services/menuDebug.h"

namespace {

struct Aspect {
    const char* name;
    int w, h;
};

struct Bare {
    int pixels = 0, firstRow = -1;  // bare pixels, the first row (in units) that shows one
};

// The capture's rows from the ground's top down (all but the last pixel row
// when asked), counted for pure black.
Bare bareBelowGround(bool lastRow) {
    eng::render::drawStage();
    SDL_Renderer* r = eng::render::renderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3);
    const double scale = h / global::MAX_HEIGHT;
    Bare out;
    for (int y = static_cast<int>((240 - global::FAR_TOP) * scale); y < h - (lastRow ? 0 : 1); ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            if (p[0] || p[1] || p[2]) continue;
            if (!out.pixels++) out.firstRow = static_cast<int>(y / scale + global::FAR_TOP);
        }
    return out;
}

}  // namespace

TEST(BackgroundPits, APitShowsTheBackgroundDownToTheScreensBottomAtEveryAspect) {
    struct Case {
        const char* name;
        bool arg;
        bool lastRow = true;  // the screen's last pixel row too
    };
    // The outer industrial is left out: its ground below the fence line is a
    // black cover by design, the same in a pit as under the fence. The
    // tutorial's strip has no backdrop and ends exactly at the bottom of a 4:3
    // screen, on a fraction of a pixel: the headless software renderer cuts a
    // copy's top and height down to whole pixels and leaves that last row, so
    // there the last row is not asked for.
    const std::vector<Case> cases = {{"bgCityscape", false}, {"bgCityscape", true}, {"bgInnerIndustrial", false},
                                     {"bgForest", false},    {"bgAirport", false},  {"bgIntro", false, false}};
    for (const Aspect& a : {Aspect{"3:2", 960, 640}, Aspect{"16:9", 1136, 640}, Aspect{"4:3", 960, 720}}) {
        auto cfg = eng::test::Harness::defaultConfig();
        cfg.width = a.w;
        cfg.height = a.h;
        eng::test::Harness h(cfg);
        ASSERT_TRUE(eng::render::active());
        global::initFor(static_cast<double>(a.w) / a.h);
        levelManager::resetForTests();
        levelManager::setLevelNum(1);
        menuDebug::setCaptureMode(false);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (c.arg ? " (intro strip)" : "") + " at " + a.name);
            BackgroundModule* bg = findBackground(c.name);
            ASSERT_NE(bg, nullptr);
            parallax::setHeroXForTests(0);
            bg->init(c.arg, 0);
            bg->show();
            int failures = 0;
            for (double x = 0; x <= 24000 && failures < 3; x += 331) {
                parallax::setHeroXForTests(x);
                bg->update(0);
                const Bare bare = bareBelowGround(c.lastRow || std::string(a.name) != "4:3");
                if (bare.pixels) {
                    ++failures;
                    ADD_FAILURE() << bare.pixels << " bare black pixels below the ground with her at x " << x
                                  << ", the first in row " << bare.firstRow;
                }
            }
            bg->clean();
        }
        parallax::setHeroXForTests(std::nullopt);
        levelManager::resetForTests();
    }
    global::initFor(1.5);
}
