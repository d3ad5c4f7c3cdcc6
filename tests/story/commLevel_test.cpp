// Comm dialogues opened by the level in a real story level, run through to
// their selection (dialogue 2 goes on into the next level, dialogue 3 back
// to the run), and the cutscene screen's skip button.
#include <gtest/gtest.h>

#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "frame/main.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "services/menuDebug.h"
#include "services/spriteManager.h"
#include "story/commScreen.h"
#include "story/cutscene.h"
#include "story/storyInternal.h"
#include "story/storyManager.h"

namespace {

class CommInLevel : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        levelManager::resetForTests();
        namesManager::reload();
        objectFactory::registerBuiltInTypes();
        commScreen::resetModule();
        // She plays by herself and cannot die while the dialogue runs; the
        // lines then advance as soon as nothing types.
        menuDebug::setAutoTest(true);
        appMain::start();
        appMain::setStartRequest(ScreenRequest::level("modeStory", 1));
        for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();
        ASSERT_TRUE(level::getState().has_value());
        h.frames(300);  // past the level's start trigger
    }
    void TearDown() override {
        menuDebug::setAutoTest(false);
        level::screen().clean();
        appMain::stop();
        spriteManager::clean();
        levelManager::resetForTests();
    }
    // Taps until the level leaves its comm state; answers the taps made.
    int tapThrough() {
        int taps = 0;
        for (int i = 0; i < 2000 && level::getState() == "commScreen"; ++i) {
            if (i % 20 == 19) {
                h.tap(240, 160, 7);
                ++taps;
            }
            h.frame();
        }
        return taps;
    }
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
};

TEST_F(CommInLevel, DialoguesTwoAndThreeEndWithTheirSelections) {
    const std::pair<int, const char*> cases[] = {{2, "nextLevel"}, {3, "continue"}};
    for (const auto& [dialogue, selection] : cases) {
        level::showCommScreen(dialogue);
        ASSERT_EQ(level::getState(), "commScreen");
        h.frames(150);  // the banner's blinks and the opening
        EXPECT_TRUE(commScreen::layer()->isVisible) << dialogue;
        EXPECT_GT(tapThrough(), 0) << dialogue;
        EXPECT_EQ(commScreen::getSelection(), std::optional<std::string>(selection));
        EXPECT_EQ(level::getState(), "wait") << dialogue;
        EXPECT_FALSE(commScreen::layer()->isVisible);
        level::startLevel();
    }
}

}  // namespace

namespace {

// The cutscene screen from start-up: its skip button takes the touch that
// begins on it, so a box being typed is not completed, and the next update
// goes back to the menu; other touches reach the story.
TEST(CutsceneScreen, TheSkipButtonTakesItsTouchAndReturnsToTheMenu) {
    eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
    levelManager::resetForTests();
    appMain::start();
    appMain::setStartRequest(ScreenRequest::cutscene(1));
    auto typing = [] {
        StoryText* b = storyManager::textBox(1);
        return b && b->isPlaying();
    };
    for (int i = 0; i < 600 && !typing(); ++i) h.frame();
    ASSERT_TRUE(typing()) << "the prologue's first box waits out its delay";
    // Delivered now, between frames, as the engine delivers it.
    eng::TouchEvent e;
    e.phase = "began";
    e.x = e.xStart = 470;
    e.y = e.yStart = 10;
    e.id = 1;
    eng::events::dispatchTouch(e);
    EXPECT_TRUE(cutscene::quitRequested());
    EXPECT_FALSE(storyManager::internal::state().touched) << "the skip's touch is not the story's";
    // Elsewhere a touch is the story's.
    e.x = e.xStart = 240;
    e.y = e.yStart = 160;
    e.id = 2;
    eng::events::dispatchTouch(e);
    EXPECT_TRUE(storyManager::internal::state().touched);
    for (int i = 0; i < 120 && appMain::currentScreen() == &cutscene::screen(); ++i) h.frame();
    ASSERT_NE(appMain::currentScreen(), nullptr);
    EXPECT_STREQ(appMain::currentScreen()->name(), "menu");
    appMain::currentScreen()->clean();  // the loop does not clean the screen it stops on
    appMain::stop();
    levelManager::resetForTests();
}

}  // namespace
