// The game's own lists of images (preload lists, background pieces, pools)
// name only images the art generator draws, so every one of them exists in
// the build's resource folder with its variants (see art_inventory_test).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../../tools/artgen/artInventory.h"
#include "backgrounds/backgroundModule.h"
#include "engine/Harness.h"
#include "frame/loadingScreen.h"
#include "services/DisplayObjectPool.h"
#include "services/spriteManager.h"

namespace {

// The set is built from the art table on the first call and then shared by the tests of this file,
// which makes each lookup cheap.
const std::set<std::string>& inventory() {
    static const std::set<std::string> paths = [] {
        std::set<std::string> s;
        for (const auto& a : artinv::kArt) s.insert(a.path);
        return s;
    }();
    return paths;
}

eng::Config quiet() {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    return c;
}

}  // namespace

TEST(ArtGamePaths, PreloadListsNameDrawnImages) {
    // Counts every path checked, repeats included. Without the total at the end, a list that came
    // back empty would pass unnoticed.
    int n = 0;
    auto check = [&](const std::vector<std::string>& list, const std::string& what) {
        for (const auto& p : list) {
            EXPECT_TRUE(inventory().count(p)) << what << " names " << p << ", which the art generator does not draw";
            ++n;
        }
    };
    for (const char* s : {"level", "modeTutorial", "menu"}) check(loadingScreen::screenList(s), std::string("screen list ") + s);
    for (const char* m : {"modeStory", "modeRandom"}) check(loadingScreen::modeList(m), std::string("mode list ") + m);
    for (int k = 1; k <= 7; ++k) check(loadingScreen::sceneList(k), "scene list " + std::to_string(k));
    // One term for each of the twelve lists, three screens, two modes and seven scenes, 211 in
    // all. A changed list needs its term changed.
    EXPECT_EQ(n, 47 + 23 + 67 + 22 + 1 + 4 + 19 + 8 + 8 + 6 + 4 + 2);
}

TEST(ArtGamePaths, BackgroundPiecesAreDrawnImages) {
    eng::test::Harness h(quiet());
    int n = 0;
    for (const auto& name : backgroundNames()) {
        BackgroundModule* bg = findBackground(name);
        ASSERT_NE(bg, nullptr) << name;
        for (bool arg : {false, true}) {
            bg->startPreload(arg);
            // startPreload begins a pass, and preload then hands out one path per call until it
            // returns empty, which ends the loop.
            while (auto p = bg->preload()) {
                EXPECT_TRUE(inventory().count(*p)) << name << " preloads " << *p;
                ++n;
            }
        }
    }
    EXPECT_GT(n, 50);
}

TEST(ArtGamePaths, PoolImagesAreDrawnImages) {
    eng::test::Harness h(quiet());
    const struct {
        const char* mode;
        int n;
    } loads[] = {{"modeTutorial", 1}, {"modeStory", 0},  {"modeStory", 11},   {"modeStory", 21}, {"modeStory", 31},
                 {"modeStory", 41},   {"modeGravity", 1}, {"modeSwitch", 1}, {"modeRandom", 1}};
    std::set<std::string> seen;
    for (const auto& l : loads) {
        // The declared keys are read after the pools are set up for this mode and number, and
        // clean() below ends each load before the next begins.
        spriteManager::initPools(l.mode, l.n);
        for (const auto& key : spriteManager::declaredKeys()) {
            const DisplayObjectPool* pool = spriteManager::getPool(key);
            ASSERT_NE(pool, nullptr) << key;
            for (const std::string& f : {pool->filename, pool->filename2}) {
                // A pool may leave either filename empty; such a name stands for no image and is
                // skipped.
                if (f.empty()) continue;
                EXPECT_TRUE(inventory().count(f)) << "pool " << key << " makes objects of " << f;
                // Being a set, this counts an image once however many pools or loads use it.
                seen.insert(f);
            }
        }
        spriteManager::clean();
    }
    // every image-backed pool of the game was looked at
    EXPECT_GE(seen.size(), 80u);
}
