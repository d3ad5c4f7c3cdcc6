// Every scene played through in the context that holds it, to its end
// action (touches and prompts answered by the automated test), and the
// closing scenes of levels 30 and 50 replayed unchanged after a retry.
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Harness.h"
#include "frame/global.h"
#include "frame/screenModule.h"
#include "level/levelManager.h"
#include "services/audioManager.h"
#include "services/gameSettings.h"
#include "services/gameState.h"
#include "services/menuDebug.h"
#include "services/musicManager.h"
#include "story/commScreen.h"
#include "story/creditsManager.h"
#include "story/storyInternal.h"
#include "story/storyManager.h"

namespace {

// A screen that does nothing except record, in order, the end hooks called on it. Its update is
// empty, so the story moves only when the tests update it.
struct Hooks : ScreenModule {
    std::vector<std::string> calls;
    const char* name() const override { return "hooks"; }
    void init(const ScreenArg&, const ScreenArg&) override {}
    std::optional<ScreenRequest> update(double) override { return std::nullopt; }
    void clean() override {}
    void touchHandler(const eng::TouchEvent&) override {}
    void storyFinished() override { calls.push_back("storyFinished"); }
    void tutorialFinished() override { calls.push_back("tutorialFinished"); }
    void tutorialLevelFinished() override { calls.push_back("tutorialLevelFinished"); }
    void levelComplete() override { calls.push_back("levelComplete"); }
    // The argument is dropped: the tests see that the results were asked for, not with which
    // value.
    void showResults(bool) override { calls.push_back("showResults"); }
};

class ScenePlay : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        global::initFor(1.5);
        gameState::resetModule();
        levelManager::resetForTests();
        audioManager::resetModule();
        commScreen::resetModule();
        // The hooks are a member of the fixture, so TearDown must clear this pointer before the
        // object goes away.
        global::CURRENT_SCREEN = &hooks;
        menuDebug::setAutoTest(true);
    }
    void TearDown() override {
        storyManager::clean();
        commScreen::resetModule();
        menuDebug::setAutoTest(false);
        global::CURRENT_SCREEN = nullptr;
        levelManager::resetForTests();
        storyManager::internal::state().introFlag = false;
    }
    // Puts the story into one level's context, and the order matters: the old story is cleaned up
    // first, then mode, level and intro flag are set, because storyManager::init chooses its
    // scenes from them and lowers the flag. commScreen::init comes after the mode for a similar
    // reason, since its portraits depend on it.
    void enter(const std::string& mode, int n, bool intro = false) {
        storyManager::clean();
        levelManager::setGameMode(mode);
        levelManager::setLevelNum(n);
        storyManager::internal::state().introFlag = intro;
        storyManager::init();
        commScreen::init();
    }
    // Frames until a hook is called (or the layer hides itself); answers the frames.
    int runToEnd(int limit = 60 * 150) {
        // Emptied here so that a second run in the same test is judged by its own hooks alone. The
        // default limit of 60 * 150 is 9000 frames, or 150 seconds of play; -1 means the scene did
        // not end within it.
        hooks.calls.clear();
        for (int i = 1; i <= limit; ++i) {
            h.frame();
            storyManager::update(1.0 / 60);
            // A commWindow step in the story has already moved the dialogue in this frame, and a
            // second update would type its lines at double speed. The story must therefore be
            // updated before this question is asked.
            if (!storyManager::updatedCommWindow()) commScreen::update(1.0 / 60);
            // The hidden layer counts as an end because the escape scene calls no hook. The loop
            // stops in the frame of the first hook, so a case that expects levelComplete and
            // showResults passes only if both come in that same frame.
            if (!hooks.calls.empty() || !storyManager::layer()->isVisible) return i;
        }
        return -1;
    }
    Hooks hooks;
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
};

TEST_F(ScenePlay, EveryScriptRunsToItsEndActionInItsLevel) {
    struct Case {
        const char* mode;
        int level;
        bool intro;
        const char* which;  // "start", "crane", "end"
        // The hooks expected, in order. An empty list means the scene ends by hiding its layer.
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"modeTutorial", 1, false, "start", {"storyFinished"}},
        {"modeTutorial", 1, false, "crane", {"tutorialFinished"}},
        {"modeTutorial", 1, false, "end", {"tutorialLevelFinished"}},
        {"modeStory", 0, false, "crane", {"tutorialFinished"}},
        {"modeStory", 0, false, "end", {}},
        {"modeStory", 11, true, "start", {"storyFinished"}},
        {"modeStory", 21, true, "start", {"storyFinished"}},
        {"modeStory", 30, false, "end", {"levelComplete", "showResults"}},
        {"modeStory", 41, true, "start", {"storyFinished"}},
        {"modeStory", 50, false, "end", {"levelComplete", "showResults"}},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.mode) + " " + std::to_string(c.level) + " " + c.which;
        enter(c.mode, c.level, c.intro);
        if (std::string(c.which) == "start") {
            ASSERT_TRUE(storyManager::playStory()) << what;
            // playStory chooses the script but leaves the layer hidden, and runToEnd takes a
            // hidden layer for the end of the scene.
            storyManager::show();
        } else if (std::string(c.which) == "crane") {
            ASSERT_TRUE(storyManager::winchFinished()) << what;
        } else {
            storyManager::endLevelStory();
        }
        const int frames = runToEnd();
        EXPECT_GT(frames, 0) << what << " ran to its end";
        EXPECT_EQ(hooks.calls, c.calls) << what;
        if (c.calls.empty()) {
            EXPECT_FALSE(storyManager::layer()->isVisible) << what << ": escape only hides the layer";
        }
    }
}

// The retry goes through reset and not through a new init, so reset alone has to undo what the
// scene did to panels, text boxes and credits.
TEST_F(ScenePlay, ARetryAfterLevelThirtyOrFiftyReplaysTheSceneFromItsStart) {
    for (int level : {30, 50}) {
        enter("modeStory", level);
        struct Place {
            double x, y, xs, ys, alpha, rot;
            bool visible;
            // Compares the doubles exactly, so reset has to bring back the very start values; a
            // panel that ends up merely close to its place fails.
            bool operator==(const Place&) const = default;
        };
        auto places = [] {
            std::map<int, Place> out;
            for (const auto& [i, p] : storyManager::panels()) {
                // Panels without a live object are left out. As the map is compared whole, a panel
                // that the scene removed and reset did not bring back shows up as a missing key.
                if (!p.obj || p.obj->isRemoved()) continue;
                const auto& o = *p.obj;
                out[i] = {o.x, o.y, o.xScale, o.yScale, o.alpha, o.rotation, o.isVisible};
            }
            return out;
        };
        // Taken after init and before the first step, while nothing has moved yet.
        const auto before = places();
        storyManager::endLevelStory();
        ASSERT_GT(runToEnd(), 0) << level;
        ASSERT_TRUE(storyManager::isFinished());
        if (level == 50) {
            EXPECT_GT(creditsManager::linesGroup()->numChildren(), 0u) << "the credits rolled";
        }
        storyManager::reset(level);
        EXPECT_FALSE(storyManager::layer()->isVisible);
        EXPECT_FALSE(storyManager::isFinished());
        EXPECT_EQ(places(), before) << level << ": the panels are back in their start places";
        for (const auto& [i, box] : storyManager::textBoxes()) EXPECT_DOUBLE_EQ(box->getAlpha(), 1) << i;
        if (level == 50) {
            EXPECT_EQ(creditsManager::linesGroup()->numChildren(), 0u) << "the credits panel is empty again";
        }
        storyManager::endLevelStory();
        // The replay must begin at the script's first step and not go on from where the finished
        // run stopped.
        EXPECT_EQ(storyManager::stepIndex(), 1);
        EXPECT_GT(runToEnd(), 0);
        EXPECT_EQ(hooks.calls, (std::vector<std::string>{"levelComplete", "showResults"})) << "played again";
    }
}

TEST_F(ScenePlay, TheTutorialPromptsFollowTheSwapSetting) {
    for (bool swap : {false, true}) {
        // Set before enter, because the prompts are laid out when the story is initialised.
        gameSettings::setSwapControls(swap);
        enter("modeTutorial", 1);
        auto jump = storyManager::panel(12)->obj->contentBounds();
        auto caption = storyManager::panel(14)->obj->x;
        // 240 is the middle of the 480-unit width. Unswapped, the jump highlight must lie wholly
        // in the right half; swapped, its left edge falls below 240 and the comparison turns
        // round.
        EXPECT_EQ(jump.xMin >= 240, !swap) << "the jump highlight covers the jump half";
        EXPECT_EQ(caption > 240, !swap);
        // 120 and 360 are the centres of the two halves. Panels 14 and 15 trade places: 360 and
        // 120 unswapped, 120 and 360 swapped.
        EXPECT_DOUBLE_EQ(caption, swap ? 120 : 360);
        EXPECT_DOUBLE_EQ(storyManager::panel(15)->obj->x, swap ? 360 : 120);
    }
    // TearDown does not reset the game settings, so the swap has to be taken back here.
    gameSettings::setSwapControls(false);
}

}  // namespace
