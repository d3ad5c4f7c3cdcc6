/*
 * Runs loads step by step, as a frame loop would, and compares the names of the steps with the
 * lists they should come from. A level load goes through its pools first, then the background's
 * files, the screen's list, the mode's list and any cutscene images; menu and cutscene loads have
 * a single list. The fixture resets the shared modules before each test and releases what was
 * loaded after it. The banner tests read trace events, because opening an address or creating a
 * web view shows there.
 */
#include <gtest/gtest.h>
#include "backgrounds/backgroundModule.h"
#include "engine/Harness.h"
#include "engine/Native.h"
#include "engine/Trace.h"
#include "frame/global.h"
#include "frame/loadingScreen.h"
#include "services/gameState.h"
#include "services/spriteManager.h"

namespace {

using V = std::vector<std::string>;

// Joins the lists in the order given, which matters because the tests compare whole sequences and
// not just contents.
V concat(std::initializer_list<const V*> lists) {
    V out;
    for (auto* l : lists) out.insert(out.end(), l->begin(), l->end());
    return out;
}

class LoadingScreen : public ::testing::Test {
protected:
    static eng::Config quiet() {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }
    void SetUp() override {
        // Cutscenes marked as seen change which images a story level loads, so a mark left by one
        // test would alter the lists of the next.
        gameState::resetModule();
        global::init();
        loadingScreen::init();
    }
    void TearDown() override {
        // Both calls must also cope with tests that loaded nothing or declared no pools, since
        // this runs after every test here.
        loadingScreen::doneLoading();
        spriteManager::clean();
    }
    // Shows the load as the frame loop does and runs it to the end; answers
    // every step's pool key or path.
    V load(const ScreenRequest& r) {
        loadingScreen::show(r.target, r.first, r.second);
        // Only levels have pools, and they must be declared before the first preload call because
        // their keys are the first steps. A request without a number, such as the tutorial's,
        // counts as level 1.
        if (r.target == "level") spriteManager::initPools(argText(r.first), argNumber(r.second).value_or(1));
        V steps;
        while (loadingScreen::preload(r.target, r.first, r.second)) {
            // Read after each preload call, since it tells only about the latest step.
            steps.push_back(loadingScreen::lastStep());
            loadingScreen::updateProgress(r.target);
            // Ends a load that never finishes, so the count check below fails instead of the test
            // hanging.
            if (steps.size() > 1000) break;
        }
        EXPECT_EQ(static_cast<int>(steps.size()), loadingScreen::getNumFiles(r.target));
        return steps;
    }
    // Asks the background itself for its files, so the expected lists follow it. startPreload
    // begins again from the first file and takes the flag that can add files; an empty answer from
    // preload marks the end. The name must be a known one, because findBackground gives null for
    // others and the pointer is used unchecked.
    V bgFiles(const std::string& name, bool arg) {
        auto* bg = findBackground(name);
        bg->startPreload(arg);
        V out;
        while (auto p = bg->preload()) out.push_back(*p);
        return out;
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the engine is there
    // for the module calls in both.
    eng::test::Harness h{quiet()};
};

TEST_F(LoadingScreen, StoryLevel21WithItsActIntroDue) {
    auto steps = load(ScreenRequest::level("modeStory", 21));
    const int pools = 52;
    // 52 + 9 + 47 + 22 + 8 + 6 = 144 steps. The test must stop here on a shorter list, because the
    // iterators below step 52 places into it.
    ASSERT_EQ(steps.size(), size_t(pools + 9 + 47 + 22 + 8 + 6));
    V pooled(steps.begin(), steps.begin() + pools);
    EXPECT_EQ(pooled, spriteManager::declaredKeys());
    V rest(steps.begin() + pools, steps.end());
    auto bg = bgFiles("bgInnerIndustrial", false);
    // Scene 4 is the intro that is still due. Scene 5 is loaded as well, and it stays in the list
    // for level 25 below, where scene 4 is gone.
    EXPECT_EQ(rest, concat({&bg, &loadingScreen::screenList("level"), &loadingScreen::modeList("modeStory"),
                            &loadingScreen::sceneList(4), &loadingScreen::sceneList(5)}));
}

TEST_F(LoadingScreen, ListChoicesPerRequest) {
    gameState::setCutsceneRevealed(1);  // level 11's intro already seen
    // The flag goes to the background: story 0 asks for bgCityscape with it set, the random mode
    // asks for the same background without it. The tutorial uses its own screen list in place of
    // the level one and adds scenes 1 and 2.
    const struct {
        const char* label;
        ScreenRequest request;
        const char* background;
        bool arg;
        std::vector<const V*> lists;
    } cases[] = {
        {"story 25", ScreenRequest::level("modeStory", 25), "bgInnerIndustrial", false,
         {&loadingScreen::screenList("level"), &loadingScreen::modeList("modeStory"), &loadingScreen::sceneList(5)}},
        {"story 11 seen", ScreenRequest::level("modeStory", 11), "bgIndustrial", false,
         {&loadingScreen::screenList("level"), &loadingScreen::modeList("modeStory")}},
        {"story 41", ScreenRequest::level("modeStory", 41), "bgAirport", false,
         {&loadingScreen::screenList("level"), &loadingScreen::modeList("modeStory"), &loadingScreen::sceneList(6)}},
        {"story 0", ScreenRequest::level("modeStory", 0), "bgCityscape", true,
         {&loadingScreen::screenList("level"), &loadingScreen::modeList("modeStory")}},
        {"tutorial", ScreenRequest::level("modeTutorial"), "bgIntro", false,
         {&loadingScreen::screenList("modeTutorial"), &loadingScreen::sceneList(1), &loadingScreen::sceneList(2)}},
        {"random", ScreenRequest::level("modeRandom"), "bgCityscape", false,
         {&loadingScreen::screenList("level"), &loadingScreen::modeList("modeRandom")}},
        {"switch", ScreenRequest::level("modeSwitch"), "bgForest", false,
         {&loadingScreen::screenList("level"), &loadingScreen::modeList("modeSwitch")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto steps = load(c.request);
        // The number of pools depends on the mode and level, so it is asked for after the load has
        // declared them and before the clean-up below.
        const size_t pools = spriteManager::declaredKeys().size();
        V rest(steps.begin() + pools, steps.end());
        V expected = bgFiles(c.background, c.arg);
        for (auto* l : c.lists) expected.insert(expected.end(), l->begin(), l->end());
        EXPECT_EQ(rest, expected);
        // The same release as in TearDown, needed here because several loads share one test.
        loadingScreen::doneLoading();
        spriteManager::clean();
    }
    EXPECT_EQ(load(ScreenRequest::menu()), loadingScreen::screenList("menu"));
    EXPECT_EQ(load(ScreenRequest::cutscene(3)), loadingScreen::sceneList(3));
    // Scene 8 has no images, so the first preload call already reports the end and the step count
    // matches a total of 0.
    EXPECT_TRUE(load(ScreenRequest::cutscene(8)).empty());
}

TEST_F(LoadingScreen, ListSizes) {
    EXPECT_EQ(loadingScreen::screenList("level").size(), 47u);
    EXPECT_EQ(loadingScreen::screenList("modeTutorial").size(), 23u);
    EXPECT_EQ(loadingScreen::screenList("menu").size(), 67u);
    EXPECT_EQ(loadingScreen::modeList("modeStory").size(), 22u);
    EXPECT_EQ(loadingScreen::modeList("modeGravity").size(), 1u);
    const size_t scenes[] = {4, 19, 8, 8, 6, 4, 2};
    // Scenes are numbered from 1, the array from 0.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(loadingScreen::sceneList(i).size(), scenes[i - 1]) << i;
    const struct {
        const char* name;
        bool arg;
        int files;
    } bgs[] = {{"bgCityscape", false, 8}, {"bgCityscape", true, 11}, {"bgIndustrial", false, 7},
               {"bgInnerIndustrial", false, 9}, {"bgIntro", false, 4}, {"bgForest", false, 11},
               {"bgAirport", false, 16}, {"bgSpace", false, 3}};
    for (const auto& b : bgs) {
        SCOPED_TRACE(b.name);
        auto* bg = findBackground(b.name);
        ASSERT_NE(bg, nullptr);
        bg->startPreload(b.arg);
        // Asked after startPreload because the flag changes the answer: bgCityscape has 8 files
        // without it and 11 with it.
        EXPECT_EQ(bg->getNumFiles(), b.files);
        EXPECT_EQ(static_cast<int>(bgFiles(b.name, b.arg).size()), b.files);
        EXPECT_EQ(bg->preload(), std::nullopt);  // stays through until the next start
        EXPECT_EQ(bg->preload(), std::nullopt);
    }
    EXPECT_EQ(bgFiles("bgCityscape", true).front(), "sprites/bg/city/city_bkg.png");
    EXPECT_EQ(bgFiles("bgCityscape", true).back(), "sprites/bg/intro/city_danger_end.jpg");
    EXPECT_EQ(findBackground("bgNowhere"), nullptr);
}

TEST_F(LoadingScreen, ProgressBarAndPlaceholders) {
    auto* bar = static_cast<eng::Rect*>(h.find("loadingBar"));
    ASSERT_NE(bar, nullptr);
    loadingScreen::doneLoading();  // nothing was ever loaded: nothing happens
    loadingScreen::show("menu", {}, {});
    EXPECT_TRUE(loadingScreen::isShowing());
    // show alone leaves the bar hidden; the first updateProgress brings it up.
    EXPECT_FALSE(bar->isVisible);
    ASSERT_TRUE(loadingScreen::preload("menu", {}, {}));
    loadingScreen::updateProgress("menu");
    EXPECT_TRUE(bar->isVisible);
    EXPECT_NEAR(bar->width(), 355.0 / 67, 1e-9);
    // The bar grows to the right from a fixed left edge, so its centre must move with its width.
    // After 1 of 67 steps it is about 5.3 wide with its centre near 65.15; when full it is 355
    // wide with its centre at 62.5 + 177.5 = 240.
    EXPECT_NEAR(bar->x - bar->width() / 2, 62.5, 1e-9);
    auto* holder = static_cast<eng::Group*>(h.find("loadingPlaceholders"));
    ASSERT_NE(holder, nullptr);
    while (loadingScreen::preload("menu", {}, {})) loadingScreen::updateProgress("menu");
    EXPECT_NEAR(bar->width(), 355, 1e-9);
    EXPECT_NEAR(bar->x - bar->width() / 2, 62.5, 1e-9);
    EXPECT_EQ(holder->numChildren(), 67u);
    // Each loaded image is kept by a hidden placeholder one unit wide, 67 of them for the 67 menu
    // files.
    for (const auto& c : holder->children()) {
        EXPECT_FALSE(c->isVisible);
        EXPECT_EQ(c->width(), 1);
    }
    loadingScreen::hide();
    EXPECT_FALSE(loadingScreen::isShowing());
    EXPECT_EQ(holder->numChildren(), 67u);  // held until the new screen is built
    loadingScreen::doneLoading();
    EXPECT_EQ(holder->numChildren(), 0u);
    // A repeated call finds nothing left to release and must do no harm.
    loadingScreen::doneLoading();
}

// Collects trace lines for as long as it lives. The sink keeps a pointer to this object, so the
// destructor has to take it away; a later trace line would otherwise write into a dead object. For
// the same reason it must not be copied or moved.
struct TraceSink {
    std::vector<nlohmann::json> lines;
    TraceSink() {
        eng::trace::setSink([this](const nlohmann::json& l) { lines.push_back(l); });
    }
    ~TraceSink() { eng::trace::setSink(nullptr); }
    int count(const std::string& ev) const {
        int n = 0;
        for (const auto& l : lines) n += l["ev"] == ev;
        return n;
    }
};

TEST_F(LoadingScreen, BannerLifeLinksAndErrors) {
    TraceSink t;
    eng::webview::setMode(eng::webview::Mode::Scripted);
    // SetUp has already run init, but before the scripted mode was set. This second call makes a
    // banner in that mode, and its page request is the one counted below.
    loadingScreen::init();
    ASSERT_TRUE(loadingScreen::hasBanner());
    EXPECT_TRUE(loadingScreen::bannerSwitch());
    EXPECT_FALSE(loadingScreen::houseAdAddress().empty());
    EXPECT_EQ(t.count("webview.request"), 1);
    // Shown only while loading; asked for its page again at every hide.
    loadingScreen::show("menu", {}, {});
    h.frame();
    loadingScreen::hide();
    EXPECT_EQ(t.count("webview.request"), 2);
    EXPECT_TRUE(loadingScreen::hasBanner());

    // A tapped web address opens outside; the banner goes and is made anew at the next hide.
    eng::webview::inject({"link", "https://kivexe.example/more", 0});
    h.frame();
    EXPECT_FALSE(loadingScreen::hasBanner());
    EXPECT_EQ(t.count("url.open"), 1);
    loadingScreen::show("menu", {}, {});
    loadingScreen::hide();
    EXPECT_TRUE(loadingScreen::hasBanner());
    // Any other kind of address is not opened.
    eng::webview::inject({"link", "file:///etc/passwd", 0});
    h.frame();
    // Still 1, from the web address before. The banner is dropped all the same, whether or not the
    // address was opened.
    EXPECT_EQ(t.count("url.open"), 1);
    EXPECT_FALSE(loadingScreen::hasBanner());
    // A hide without a show before it is enough to make a new banner.
    loadingScreen::hide();
    ASSERT_TRUE(loadingScreen::hasBanner());

    // A load error: off for the rest of the run.
    eng::webview::inject({"error", loadingScreen::houseAdAddress(), -1});
    h.frame();
    EXPECT_FALSE(loadingScreen::bannerSwitch());
    EXPECT_FALSE(loadingScreen::hasBanner());
    // The count so far is the mark to compare with: after the error neither show, hide nor a
    // direct loadBanner may create another web view.
    const int created = t.count("webview.create");
    loadingScreen::show("menu", {}, {});
    loadingScreen::hide();
    loadingScreen::loadBanner();
    EXPECT_FALSE(loadingScreen::hasBanner());
    EXPECT_EQ(t.count("webview.create"), created);
}

TEST_F(LoadingScreen, DesktopBannerFailsAtOnceAndStaysOff) {
    eng::webview::setMode(eng::webview::Mode::Failing);
    loadingScreen::init();
    ASSERT_TRUE(loadingScreen::hasBanner());
    // The banner exists right after init; the failure reaches the loading screen during this
    // frame.
    h.frame();
    EXPECT_FALSE(loadingScreen::hasBanner());
    EXPECT_FALSE(loadingScreen::bannerSwitch());
    // The mode is shared and outlives the fixture, so the failing one must not stay on for later
    // tests.
    eng::webview::setMode(eng::webview::Mode::Scripted);
}

TEST_F(LoadingScreen, NoBannerOnAndroid) {
    TraceSink t;
    // The platform has to be set before init, which decides there whether a banner is made.
    global::initFor(1.5, "Android");
    loadingScreen::init();
    EXPECT_FALSE(loadingScreen::bannerSwitch());
    loadingScreen::show("menu", {}, {});
    loadingScreen::hide();
    EXPECT_FALSE(loadingScreen::hasBanner());
    EXPECT_EQ(t.count("webview.create"), 0);
    global::initFor(1.5);
}

}  // namespace
