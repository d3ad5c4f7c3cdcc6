// The debug page's touch rules and actions, the frame statistics, and the way
// to the page from the menu only with DEBUG on.
#include <gtest/gtest.h>
#include "engine/Harness.h"
#include "engine/Log.h"
#include "frame/global.h"
#include "frame/main.h"
#include "level/levelManager.h"
#include "level/physicsManager.h"
#include "services/debugStats.h"
#include "services/gameSettings.h"
#include "services/menuDebug.h"

namespace {

// Rendering is off because these tests read objects, switches and log lines, not pixels.
eng::Config quiet(bool debug) {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    c.debug = debug;
    return c;
}

// The harness is a member, so the engine exists before SetUp() runs and outlives TearDown(), which
// still has page objects to clean.
class DebugPage : public ::testing::Test {
protected:
    void SetUp() override {
        // The third argument turns DEBUG on; the calls that leave it out turn it off again.
        global::initFor(1.5, "Linux", true);
        gameSettings::resetModule();
        gameSettings::loadSettings();
        debugStats::resetModule();
        // The switches belong to the module and outlast a test, so they are reset on both sides;
        // the toggle test relies on finding them off.
        menuDebug::resetSwitches();
        menuDebug::init();
        menuDebug::show();
    }
    void TearDown() override {
        menuDebug::clean();
        menuDebug::resetSwitches();
        debugStats::resetModule();
        gameSettings::resetModule();
        global::initFor(1.5);
    }
    eng::DisplayObject* item(const std::string& label) { return h_.find("debug:" + label); }
    // The object is used without a null check, so the label must be on the page. The frame
    // afterwards delivers the touch, and keeping release() separate lets a test look at the state
    // in between.
    void press(const std::string& label) {
        auto b = item(label)->contentBounds();
        h_.press(1, b.centerX(), b.centerY());
        h_.frame();
    }
    void release(const std::string& label) {
        auto b = item(label)->contentBounds();
        h_.release(1, b.centerX(), b.centerY());
        h_.frame();
    }
    eng::test::Harness h_{quiet(true)};
};

TEST_F(DebugPage, TogglesFlipWhenATouchBeginsAndAreTintedByTheirState) {
    struct Case {
        const char* label;
        std::function<bool()> state;
    };
    const Case cases[] = {
        {"Capture Mode", menuDebug::isCaptureMode},      {"Automated Test", menuDebug::isAutoTest},
        {"Log Performance", menuDebug::isLogPerformance}, {"Log Num Objects", menuDebug::isLogNumObjs},
        {"Show FPS", debugStats::isShowFPS},              {"Show Counters", debugStats::isShowCounters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(item(c.label), nullptr);
        EXPECT_FALSE(c.state());
        press(c.label);
        EXPECT_TRUE(c.state());  // at once, before the release
        // A toggle stays on the page, so update() has no destination to answer.
        EXPECT_FALSE(menuDebug::update().has_value());
        auto* t = static_cast<eng::Text*>(item(c.label));
        EXPECT_EQ(t->color().r, 0);
        EXPECT_EQ(t->color().g, 255);
        release(c.label);
        EXPECT_TRUE(c.state());  // releasing does nothing more
        // The second touch switches the state back off, and the tint then has full red again
        // instead of 0.
        press(c.label);
        release(c.label);
        EXPECT_FALSE(c.state());
        menuDebug::update();
        EXPECT_EQ(t->color().r, 255);
    }
    // "Show FPS" initialised the frame statistics.
    EXPECT_TRUE(debugStats::isInitialised());
    // Left edge at x 40, the right column at 280.
    EXPECT_NEAR(item("Capture Mode")->contentBounds().xMin, 40, 0.5);
    EXPECT_NEAR(item("Log Performance")->contentBounds().xMin, 280, 0.5);
}

// The volume set beforehand is not remembered: 0.3 goes to 0, and the next press gives 1, not 0.3.
TEST_F(DebugPage, EnableSoundGoesToZeroAndBackToFull) {
    gameSettings::setSoundVolume(0.3);
    press("Enable Sound");
    EXPECT_EQ(gameSettings::getSoundVolume(), 0);
    release("Enable Sound");
    press("Enable Sound");
    EXPECT_EQ(gameSettings::getSoundVolume(), 1);
    release("Enable Sound");
}

TEST_F(DebugPage, BackAndTestModeAnswerOnceAfterTheRelease) {
    press("<< BACK");
    EXPECT_FALSE(menuDebug::update().has_value());
    release("<< BACK");
    auto a = menuDebug::update();
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->page, "main");
    // Reading the answer uses it up, so a second update() must be empty or the page would be left
    // twice.
    EXPECT_FALSE(menuDebug::update().has_value());

    menuDebug::setCaptureMode(true);
    press("TEST MODE");
    release("TEST MODE");
    a = menuDebug::update();
    ASSERT_TRUE(a && a->request);
    EXPECT_EQ(*a->request, ScreenRequest::level("modeTest"));
    EXPECT_TRUE(menuDebug::isCaptureMode());  // the switches stay as set
}

TEST_F(DebugPage, SaveDataActionsRebuildThePages) {
    int rebuilt = 0;
    // The callback holds a reference to the local counter, so it has to be replaced with an empty
    // one before the test returns.
    menuDebug::setReinitPages([&] { ++rebuilt; });
    for (const char* label : {"Delete Save Data", "Skip Tutorial", "Unlock All"}) {
        press(label);
        release(label);
    }
    EXPECT_EQ(rebuilt, 3);
    menuDebug::setReinitPages({});
}

TEST_F(DebugPage, ARunOfSlowFramesCountsOneSignalAndLightsTheDotForSixtyFrames) {
    debugStats::init();
    menuDebug::setLogPerformance(true);
    menuDebug::setLogNumObjs(true);
    // The number shows up in the logged heading. TearDown() does not touch levelManager, so the
    // test sets it back to 1 itself.
    levelManager::setLevelNum(4);
    eng::log::startCapture();
    debugStats::startLevel();
    // A fast frame is about 0.0167 s; the slow one, 0.04 s, is above 1/30 (about 0.0333) but below
    // 0.05.
    const double fast = 1.0 / 60, slow = 0.04;
    debugStats::update(slow);
    EXPECT_TRUE(debugStats::isRedDotVisible());
    for (int i = 0; i < 30; ++i) debugStats::update(fast);
    debugStats::update(slow);  // within the 60 frames: no new signal, the dot stays
    // The sixty frames run from the latest slow frame: the first one is 90 frames back by now, yet
    // the dot is still lit, and it goes out on the sixtieth fast frame after the second.
    for (int i = 0; i < 59; ++i) debugStats::update(fast);
    EXPECT_TRUE(debugStats::isRedDotVisible());
    debugStats::update(fast);
    EXPECT_FALSE(debugStats::isRedDotVisible());
    debugStats::update(0.03);  // slower than 0.025 s but not 1/30
    // These seven bring the total to 100: 1 + 30 + 1 + 59 + 1 + 1 + 7.
    for (int i = 0; i < 7; ++i) debugStats::update(fast);
    // 100 frames: 3 longer than 0.02 and 0.025, 2 longer than 1/30, none longer than 0.05.
    debugStats::endLevel();
    debugStats::setCheckpoint("bomb/4");
    auto lines = eng::log::stopCapture();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "*** LEVEL 4 *******************************");
    EXPECT_EQ(lines[1], "3|3|3|2|0|2|1");
    // A search from the end limited to position 0 is a starts-with test, so the rest of the line
    // is left unchecked.
    EXPECT_EQ(lines[2].rfind("bomb/4|1|", 0), 0u) << lines[2];
    EXPECT_EQ(debugStats::frameRate(), 60);
    levelManager::setLevelNum(1);
}

TEST_F(DebugPage, CountersAndTimersWorkOnlyWithDebugWhileInitialised) {
    debugStats::setCounter("physicsBodies", 3);
    EXPECT_FALSE(debugStats::counter("physicsBodies"));  // not initialised yet
    debugStats::init();
    PhysicsBody a, b;
    a.width = b.width = a.height = b.height = 10;
    physicsManager::init();
    physicsManager::addBody(&a);
    // The bodies are locals registered by address, so both are removed before they go out of
    // scope.
    physicsManager::addBody(&b);
    EXPECT_EQ(debugStats::counter("physicsBodies"), 2);
    physicsManager::removeBody(&a);
    EXPECT_EQ(debugStats::counter("physicsBodies"), 1);
    physicsManager::removeBody(&b);
    // Removing both bodies left the counter at 0, so this makes it 1. Incrementing a name that was
    // never set does not create it.
    debugStats::incrementCounter("physicsBodies");
    debugStats::incrementCounter("never set");
    EXPECT_EQ(debugStats::counter("physicsBodies"), 1);
    EXPECT_FALSE(debugStats::counter("never set"));
    debugStats::startTime("update");
    h_.advance(5);
    debugStats::endTime("update");
    // The harness clock moved by 5 ms between start and end. A missing timer reads as -1 and fails
    // the check.
    EXPECT_NEAR(debugStats::timerMs("update").value_or(-1), 5, 1e-6);

    debugStats::resetModule();
    // The harness was configured with debug on, so it is this global setting that silences the
    // statistics.
    global::initFor(1.5);  // DEBUG off: nothing at all
    debugStats::init();
    debugStats::toggleFPS();
    debugStats::setCounter("x", 1);
    EXPECT_FALSE(debugStats::isInitialised());
    EXPECT_FALSE(debugStats::isShowFPS());
    EXPECT_FALSE(debugStats::counter("x"));
    eng::log::startCapture();
    // The switch is on, so the silence has to come from DEBUG being off.
    menuDebug::setLogNumObjs(true);
    debugStats::startLevel();
    EXPECT_TRUE(eng::log::stopCapture().empty());
}

// From start-up: the title page offers the page only with DEBUG on.
TEST(DebugPageFromTheMenu, OnlyWithDebugTheMenuLeadsToThePageAndOnToTheTestMode) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        eng::test::Harness h(quiet(debug));
        appMain::start();
        h.frame();
        eng::DisplayObject* entry = h.find("menu:DEBUG");
        // The entry must exist exactly when DEBUG is on, so one check serves both passes.
        EXPECT_EQ(entry != nullptr, debug);
        if (debug) {
            auto b = entry->contentBounds();
            h.tap(b.centerX(), b.centerY());
            h.frames(2);
            ASSERT_TRUE(menuDebug::isShown());
            auto t = h.find("debug:TEST MODE")->contentBounds();
            h.tap(t.centerX(), t.centerY());
            h.frames(2);
            EXPECT_TRUE(appMain::isLoading());
            // The request is compared while it is still pending, before the level itself has been
            // built.
            ASSERT_TRUE(appMain::pendingRequest());
            EXPECT_EQ(*appMain::pendingRequest(), ScreenRequest::level("modeTest"));
        }
        // Both passes share the modules' state, so it is cleared while this pass's harness is
        // still alive.
        appMain::stop();
        menuDebug::clean();
        menuDebug::resetSwitches();
    }
    global::initFor(1.5);
}

}  // namespace
