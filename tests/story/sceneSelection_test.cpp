// The choice of scenes and scripts by mode, level number and reveal flags,
// the reveal flags written to the save, and the tutorial prompts' halves.
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Harness.h"
#include "frame/global.h"
#include "level/levelManager.h"
#include "services/gameSettings.h"
#include "services/gameState.h"
#include "story/storyInternal.h"
#include "story/storyManager.h"
#include "story/storyScenes.h"

namespace {

// Looks at which scripts are chosen without playing them. Reveal flags and the intro flag live in
// module state, so both are reset before and after each test.
class SceneSelection : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        global::initFor(1.5);
        gameState::resetModule();
        gameSettings::resetModule();
        levelManager::resetForTests();
        storyManager::internal::state().introFlag = false;
    }
    void TearDown() override {
        storyManager::clean();
        storyManager::internal::state().introFlag = false;
        levelManager::resetForTests();
        gameState::resetModule();
    }
    // Leaves out the init, unlike a full entry into a level, so that a test can ask playIntroScene
    // first, while the flags are still untouched.
    void enter(const std::string& mode, int n) {
        levelManager::setGameMode(mode);
        levelManager::setLevelNum(n);
    }
    // A null script becomes "-", the mark the table uses for no scene.
    static std::string name(const StoryScript* s) { return s ? storyScenes::nameOf(s) : "-"; }
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
};

// Each row gives the state before entering a level and what init must make of it: the scene to
// start with, the scripts held for the winch and the end, the end action and the reveal flags
// afterwards.
TEST_F(SceneSelection, TheContextTableOverModeLevelAndFlags) {
    struct Case {
        const char* mode;
        int level;
        std::vector<int> revealed;  // flags set before
        bool nextChapter;           // signalNextChapter before
        bool introAnswer;           // playIntroScene before init
        const char* start;
        const char* winch;
        const char* end;
        const char* action;
        std::vector<int> revealedAfter;
    };
    // Levels 11, 21 and 41 go with reveal flags 1, 2 and 3. A flag already set keeps the intro
    // from playing, unless signalNextChapter was called: level 11 with flag 1 set gives no scene,
    // but scene3 after the signal. Level 31 shows the other side: the signal makes playIntroScene
    // answer true, yet there is no scene to start and no flag is set.
    const Case cases[] = {
        {"modeTutorial", 1, {}, false, false, "scene1", "tutorialPrompts", "tutorialEnd", "nextChapter", {}},
        {"modeStory", 0, {}, false, false, "-", "level0Winch", "level0Escape", "escape", {}},
        {"modeStory", 1, {}, false, false, "-", "-", "-", "", {}},
        {"modeStory", 11, {}, false, true, "scene3", "-", "-", "", {1}},
        {"modeStory", 11, {1}, false, false, "-", "-", "-", "", {1}},
        {"modeStory", 11, {1}, true, true, "scene3", "-", "-", "", {1}},
        {"modeStory", 21, {}, false, true, "scene4", "-", "scene5LeadIn", "endGame", {2}},
        {"modeStory", 21, {2}, false, false, "-", "-", "scene5LeadIn", "endGame", {2}},
        {"modeStory", 25, {}, false, false, "-", "-", "scene5LeadIn", "endGame", {}},
        {"modeStory", 30, {}, false, false, "-", "-", "scene5LeadIn", "endGame", {}},
        {"modeStory", 31, {}, true, true, "-", "-", "-", "", {}},
        {"modeStory", 35, {}, false, false, "-", "-", "-", "", {}},
        {"modeStory", 41, {3}, true, true, "scene6", "-", "endingLeadIn", "endGame", {3}},
        {"modeStory", 41, {}, false, true, "scene6", "-", "endingLeadIn", "endGame", {3}},
        {"modeStory", 50, {}, false, false, "-", "-", "endingLeadIn", "endGame", {}},
        {"modeRandom", 1, {}, false, false, "-", "-", "-", "", {}},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.mode) + " " + std::to_string(c.level);
        // Every row starts from a blank save; otherwise the flags revealed by one row would
        // suppress the intros of the next.
        gameState::resetModule();
        for (int f : c.revealed) gameState::setCutsceneRevealed(f);
        storyManager::internal::state().introFlag = false;
        if (c.nextChapter) storyManager::signalNextChapter();
        enter(c.mode, c.level);
        // Must be asked before init, which sets the reveal flag and lowers the intro flag, the two
        // things the answer depends on.
        EXPECT_EQ(storyManager::playIntroScene(c.level), c.introAnswer) << what;
        storyManager::init();
        EXPECT_EQ(storyManager::playStory(), std::string(c.start) != "-") << what;
        EXPECT_EQ(name(storyManager::currentScript()), c.start) << what;
        EXPECT_EQ(name(storyManager::heldWinchScript()), c.winch) << what;
        EXPECT_EQ(name(storyManager::heldEndScript()), c.end) << what;
        EXPECT_EQ(storyManager::heldEndAction(), c.action) << what;
        // All three flags are checked, so a row also fails when init reveals an act other than its
        // own.
        for (int f = 1; f <= 3; ++f) {
            const bool want = std::find(c.revealedAfter.begin(), c.revealedAfter.end(), f) != c.revealedAfter.end();
            EXPECT_EQ(gameState::isCutsceneRevealed(f), want) << what << " flag " << f;
        }
        EXPECT_FALSE(storyManager::introFlag()) << "every init lowers it";
        EXPECT_FALSE(storyManager::layer()->isVisible);
        EXPECT_EQ(storyManager::playWinch(), std::string(c.winch) != "-") << what;
        storyManager::clean();
    }
}

// playIntroScene only answers a question: flag 2 is still down after it, and init is what sets and
// saves it.
TEST_F(SceneSelection, ARevealFlagIsSavedAndPlayIntroSceneChangesNothing) {
    enter("modeStory", 21);
    EXPECT_TRUE(storyManager::playIntroScene(21));
    EXPECT_FALSE(gameState::isCutsceneRevealed(2));
    storyManager::init();
    EXPECT_TRUE(gameState::isCutsceneRevealed(2));
    // Read back from the file.
    gameState::resetModule();
    // The reset before this has dropped the flags in memory, so a flag that is set now can only
    // have come from the saved file.
    gameState::loadGame();
    EXPECT_TRUE(gameState::isCutsceneRevealed(2));
    // The same question as at the start now gets the opposite answer, because the scene has been
    // revealed.
    EXPECT_FALSE(storyManager::playIntroScene(21));
}

TEST_F(SceneSelection, ACutsceneSetsNoFlagAndLowersARaisedIntroFlag) {
    storyManager::signalNextChapter();
    levelManager::setGameMode("cutscene");
    // In cutscene mode the argument is the scene's number. Scene 3 is the one that reveals flag 1
    // when level 11 plays it; watched as a cutscene it must leave that flag down.
    storyManager::init(3);
    EXPECT_EQ(name(storyManager::currentScript()), "scene3");
    EXPECT_FALSE(storyManager::introFlag());
    EXPECT_FALSE(gameState::isCutsceneRevealed(1));
    storyManager::clean();
    storyManager::init(9);  // outside 1..7: an empty story that ends at once
    // True even though there is no script, unlike a level without a scene, where playStory answers
    // false.
    EXPECT_TRUE(storyManager::playStory());
    EXPECT_EQ(storyManager::currentScript(), nullptr);
}

TEST_F(SceneSelection, TheLayersFixedMembersStandWhereTheyMask) {
    // By the table above, level 35 holds no start, winch or end script, so the fixed members are
    // examined without a scene at work on them.
    enter("modeStory", 35);
    storyManager::init();
    auto bounds = [](const char* n) { return storyManager::member(n)->contentBounds(); };
    // The side bars stand 30 units outside the 480-unit width, from -30 and 510 outwards, while
    // leftBar2 and rightBar2 meet its edges exactly. The bottom bar covers 270 to 320.
    EXPECT_DOUBLE_EQ(bounds("leftSideBar").xMax, -30);
    EXPECT_DOUBLE_EQ(bounds("rightSideBar").xMin, 510);
    EXPECT_DOUBLE_EQ(bounds("leftBar2").xMax, 0);
    EXPECT_DOUBLE_EQ(bounds("rightBar2").xMin, 480);
    EXPECT_DOUBLE_EQ(bounds("bottomBar").yMin, 270);
    EXPECT_DOUBLE_EQ(bounds("bottomBar").height(), 50);
    EXPECT_DOUBLE_EQ(storyManager::member("blackFader")->alpha, 0);
    // The fader waits visible but fully transparent, so raising its alpha is enough to darken the
    // scene; the background is switched off by visibility instead.
    EXPECT_TRUE(storyManager::member("blackFader")->isVisible);
    EXPECT_FALSE(storyManager::member("blackBackground")->isVisible);
    // From the back: background first, faders last.
    auto& layer = *storyManager::layer();
    // Children are drawn in index order, so child 0 lies behind the rest and the last child covers
    // them. Anything added after the faders would stay bright during a fade.
    EXPECT_EQ(layer.child(0)->name, "blackBackground");
    EXPECT_EQ(layer.child(layer.numChildren() - 1)->name, "whiteFader");
    EXPECT_EQ(layer.child(layer.numChildren() - 2)->name, "blackFader");
    EXPECT_DOUBLE_EQ(storyManager::HEIGHT_FACTOR(), 1);
    EXPECT_NEAR(storyManager::STRIP_FACTOR(), 320.0 / 360, 1e-12);
}

}  // namespace
