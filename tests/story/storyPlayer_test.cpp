// The story player's step engine on small fixture scripts against a fake
// screen: the update counts of instant and async steps, touches, typing
// boxes, quick moves, groups, the step clock, end actions and the skip.
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Trace.h"
#include "engine/Tween.h"
#include "frame/global.h"
#include "frame/screenModule.h"
#include "level/levelManager.h"
#include "services/audioManager.h"
#include "services/gameState.h"
#include "services/menuDebug.h"
#include "story/StoryScript.h"
#include "story/storyManager.h"

namespace {

using namespace story;
// One frame in seconds, the step the player gets by default. The frame counts expected below are
// seconds times 60.
constexpr double F = 1.0 / 60;

// Records the story hooks the player calls.
struct FakeScreen : ScreenModule {
    // Hooks in the order they were called, with the argument written into the text. Tests compare
    // the whole list, so an extra, missing or swapped call fails.
    std::vector<std::string> calls;
    bool paused = false;
    const char* name() const override { return "fake"; }
    void init(const ScreenArg&, const ScreenArg&) override {}
    std::optional<ScreenRequest> update(double) override { return std::nullopt; }
    void clean() override {}
    void touchHandler(const eng::TouchEvent&) override {}
    // Returns the field, so a test can pause the screen for a single call and release it again.
    bool isPaused() override { return paused; }
    void storyFinished() override { calls.push_back("storyFinished"); }
    void tutorialFinished() override { calls.push_back("tutorialFinished"); }
    void tutorialLevelFinished() override { calls.push_back("tutorialLevelFinished"); }
    void levelComplete() override { calls.push_back("levelComplete"); }
    void showResults(bool b) override { calls.push_back(b ? "showResults(true)" : "showResults(false)"); }
};

// Runs the real player on a layer with six plain panels and two boxes. A script's effects are read
// from those objects, from the step index and from the hooks that the fake screen recorded.
class StoryPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        global::initFor(1.5);
        levelManager::resetForTests();
        levelManager::setGameMode("cutscene");
        audioManager::resetModule();
        // Points at a member of the fixture, so TearDown has to clear it before that member is
        // destroyed.
        global::CURRENT_SCREEN = &screen;
        // An empty layer (no scene) with a few fixture panels and boxes.
        storyManager::init(99);
        for (int i = 1; i <= 6; ++i) {
            auto r = eng::display::newRect(storyManager::layer(), 100, 100, 40, 40);
            // Hidden at first, so that a panel found visible later shows that a step has run.
            r->isVisible = false;
            // The starting x is written by hand, and tests read it back to put a panel where it
            // began, here at 100.
            storyManager::setPanel(i, r).startX = r->x;
        }
        storyManager::setTextBox(1, storyManager::loadTextClear({"a typed box of text"}, 240, 100));
        storyManager::setTextBox(2, storyManager::loadText({"a covered box"}, 240, 200));
    }
    void TearDown() override {
        storyManager::clean();
        global::CURRENT_SCREEN = nullptr;
        // The switch is global. Lowering it here also covers a test that stopped halfway, which
        // would otherwise leave later tests ending their waits by themselves.
        menuDebug::setAutoTest(false);
        levelManager::resetForTests();
    }
    void play(const StoryScript& s, const std::string& action = "startLevel") { storyManager::playScript(s, action); }
    // One frame: the engine's clock and tweens, then the player.
    void frame(double dt = F) {
        // Tweens move before the player does, so a tween that completes in this frame is already
        // over when the player updates. dt reaches the player alone: frame(0) still advances the
        // engine.
        h.frame();
        storyManager::update(dt);
    }
    // Sent between frames. The player acts on it in its next update, which is why tests call
    // frame() before looking at the result.
    void touch() { storyManager::touchHandler(eng::TouchEvent{"began", 10, 10}); }
    eng::DisplayObject& obj(int i) { return *storyManager::panel(i)->obj; }
    FakeScreen screen;
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
};

TEST_F(StoryPlayer, EveryStepTakesAFrameButRunsOfAsyncStepsStartTogether) {
    const StoryScript s = {show(1), show(2), show(3), hide(1), hide(2), hide(3), delay(10)};
    play(s);
    // The index counts from 1 and names the step that is waiting to run or running. After
    // playScript it is 1, and the first update moves it to 2.
    EXPECT_EQ(storyManager::stepIndex(), 1);
    for (int i = 1; i <= 6; ++i) {
        frame();
        EXPECT_EQ(storyManager::stepIndex(), i + 1);
    }
    EXPECT_FALSE(obj(3).isVisible) << "the sixth step ran in the sixth update";

    const StoryScript fades = {fadeout(1, 1).async(), fadeout(2, 1).async(), fadeout(3, 1).async(), delay(5)};
    play(fades);
    // Read before any frame: playScript itself puts the three async steps in the background and
    // goes on to the delay, which is step 4.
    EXPECT_EQ(storyManager::backgroundCount(), 3u);
    EXPECT_EQ(storyManager::stepIndex(), 4);
    frame();
    // A fade of 1 s loses 1/60 per frame, so after one frame each alpha is about 0.983. A panel
    // that started a frame late would still be at 1.
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(obj(i).alpha, 1 - F, 1e-9) << "all three ran in the first frame";
}

TEST_F(StoryPlayer, WaitForInputEndsOnTheFirstTouchAndNeverByItself) {
    const StoryScript s = {pan(1, 1).targetX(0).waitForInput(), show(2)};
    play(s);
    // Half of the 1 s pan from 100 to 0, so the panel is near 50 when the touch comes.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_GT(obj(1).x, 0) << "halfway";
    touch();
    frame();
    EXPECT_EQ(storyManager::stepIndex(), 2) << "ended short of its target";
    // Arriving does not end it.
    play(s);
    // The first run left the panel partway, so it is put back before the second run of the same
    // script.
    obj(1).x = storyManager::panel(1)->startX;
    // More than 3 s for a pan of 1 s: the panel has long arrived, and the step still waits.
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_DOUBLE_EQ(obj(1).x, 0);
    EXPECT_EQ(storyManager::stepIndex(), 1);
}

TEST_F(StoryPlayer, ATouchWhileABoxTypesCompletesItAndIsUsedUp) {
    // The delay of 5 s makes sure that the touch comes before the first letter is typed.
    const StoryScript s = {showText(1).delay(5), waitForTouch(), show(1)};
    play(s);
    frame();  // showText runs; the box waits its delay
    EXPECT_TRUE(storyManager::textBox(1)->isPlaying());
    touch();
    frame();
    EXPECT_FALSE(storyManager::textBox(1)->isPlaying()) << "completed at once, in its delay too";
    EXPECT_EQ(storyManager::textBox(1)->textLines()[0]->text(), "a typed box of text");
    EXPECT_EQ(storyManager::stepIndex(), 2) << "the touch did not also end the wait";
    // One more frame without a touch shows that the earlier one was not kept for the wait to find
    // later.
    frame();
    EXPECT_EQ(storyManager::stepIndex(), 2);
    touch();
    frame();
    EXPECT_EQ(storyManager::stepIndex(), 3);
}

TEST_F(StoryPlayer, AutomatedTestEndsWaitsWhenNothingTypes) {
    // From here no touch, jump or switch is sent, so each wait below ends through this setting
    // alone.
    menuDebug::setAutoTest(true);
    const StoryScript s = {showText(1), waitForTouch(), waitForJump(), waitForSwitch(), show(1)};
    play(s);
    frame();
    int frames = 0;
    // The limit makes a wait that never ends fail the checks below instead of hanging the run.
    while (storyManager::stepIndex() == 2 && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_FALSE(storyManager::textBox(1)->isPlaying());
    EXPECT_LE(frames, 6) << "the wait ends in the frame the box finishes";
    EXPECT_GE(frames, 4);
    frame();
    EXPECT_EQ(storyManager::stepIndex(), 4) << "waitForJump in its first run";
    frame();
    EXPECT_EQ(storyManager::stepIndex(), 5);
}

TEST_F(StoryPlayer, FlagsSurviveAPausedStoryAndAreLoweredAfterARun) {
    const StoryScript s = {waitForJump(), waitForSwitch(), show(1)};
    play(s);
    // Pressed before the two frames of zero time. The flag has to outlast them and be used up in
    // the first update with time in it.
    storyManager::jump();
    frame(0);  // the level's story is paused
    frame(0);
    frame();
    EXPECT_EQ(storyManager::stepIndex(), 2) << "the jump pressed while paused ends the prompt";
    storyManager::jump();  // the wrong half does nothing to a switch prompt
    // Two frames give the jump time to be lowered. If it were taken for a switch, the index would
    // already be 3.
    frame();
    frame();
    EXPECT_EQ(storyManager::stepIndex(), 2);
    storyManager::switchPolarity();
    frame();
    EXPECT_EQ(storyManager::stepIndex(), 3);
    // A touch while the screen is paused is ignored.
    const StoryScript t = {waitForTouch(), show(1)};
    play(t);
    // Paused only while the touch is delivered and released before the update, so the check shows
    // that the touch is dropped on arrival and not held back.
    screen.paused = true;
    touch();
    screen.paused = false;
    frame();
    EXPECT_EQ(storyManager::stepIndex(), 1);
}

TEST_F(StoryPlayer, AQuickMoveHoldsTheStepsUntilItsTweenCompletes) {
    const StoryScript s = {quickMove(1, 0.4).x(300), delay(0.5), show(2)};
    play(s);
    // The quick move's step is over after this update and the index is 2, but the steps behind it
    // are held until the tween is done.
    frame();
    EXPECT_TRUE(storyManager::isQuickMoveWaiting());
    touch();
    int frames = 0;
    while (storyManager::isQuickMoveWaiting() && frames < 60) {
        frame();
        ++frames;
        if (storyManager::isQuickMoveWaiting()) {
            EXPECT_EQ(storyManager::stepIndex(), 2);
        }
    }
    // 0.4 s at 60 frames a second is 24 frames, with one either way for the frame in which the
    // tween starts or ends.
    EXPECT_NEAR(frames, 24, 1);
    EXPECT_DOUBLE_EQ(obj(1).x, 300);
    // The delay counts only from the tween's end; the touch made meanwhile
    // is still seen by the first update after it.
    EXPECT_LE(storyManager::stepClock(), F + 1e-9);
    const StoryScript w = {quickMove(1, 0.4).x(100), waitForTouch(), show(3)};
    play(w);
    frame();
    touch();
    while (storyManager::isQuickMoveWaiting()) frame();
    // No frame is run after the wait is lifted, so the update that saw the tween end also took the
    // touch and moved on to step 3.
    EXPECT_EQ(storyManager::stepIndex(), 3);
}

TEST_F(StoryPlayer, SkippingDuringAQuickMoveCancelsItAndClearsTheWait) {
    // Set with an extra true, unlike the fixture's panels. This one is gone after hide(), while
    // panels 1 and 2 can still be used by the next script.
    auto& intro = storyManager::setPanel(7, eng::display::newRect(storyManager::layer(), 0, 0, 10, 10), true);
    intro.startX = intro.obj->x;
    const StoryScript s = {show(7), quickMove(7, 0.4).x(400), show(1)};
    play(s);
    // The first frame shows the panel and the second starts its tween, so the skip falls in the
    // middle of the move.
    frame();
    frame();
    ASSERT_TRUE(storyManager::isQuickMoveWaiting());
    EXPECT_EQ(eng::tween::count(), 1u);
    storyManager::hide();  // the skip button
    EXPECT_FALSE(storyManager::isQuickMoveWaiting());
    // The tween has to go together with its panel, or it would keep writing to an object that has
    // been removed.
    EXPECT_EQ(eng::tween::count(), 0u) << "no tween left on the freed panel";
    EXPECT_EQ(storyManager::panel(7), nullptr);
    // The next script of the screen runs.
    const StoryScript next = {show(1), show(2)};
    play(next);
    frame();
    frame();
    EXPECT_TRUE(obj(2).isVisible);
}

TEST_F(StoryPlayer, AGroupEndsInTheFirstFrameAllItsMembersAreDone) {
    // The longest member decides. The dissolves end at 3 + 4 = 7 s and the pans at 8 s, so the
    // step lasts about 8 * 60 = 480 frames.
    const StoryScript s = {
        group({dissolve(1, 2, 4).delay(3), dissolve(3, 4, 4).delay(3), pan(5, 8).targetX(-100), pan(6, 8).targetX(-100),
               panRight(1, 8).targetX(300), panRight(3, 8).targetX(300)}),
        show(2)};
    for (int i = 1; i <= 6; ++i) obj(i).isVisible = true;
    play(s);
    int frames = 0;
    while (storyManager::stepIndex() == 1 && frames < 1000) {
        frame();
        ++frames;
        // Frame 170 is about 2.8 s into the step, just short of the 3 s delay.
        if (frames == 170) {
            EXPECT_DOUBLE_EQ(obj(1).alpha, 1) << "the dissolves wait for 3 s of the step";
        }
    }
    EXPECT_NEAR(frames, 480, 2) << "about 8 s";
    EXPECT_DOUBLE_EQ(obj(1).alpha, 0);
    EXPECT_DOUBLE_EQ(obj(2).alpha, 1);
    EXPECT_DOUBLE_EQ(obj(5).x, -100);
}

TEST_F(StoryPlayer, BackgroundCommandsReadTheCurrentStepsClock) {
    // The async zoom needs a step clock of 3 s, but the clock starts again with each step: the
    // delay reaches 2 and the whiteout 0.5, so the zoom is still in the background at step 4.
    const StoryScript s = {zoom(1, 3, 0.3).async(), delay(2), whiteout(0.5), show(2)};
    play(s);
    while (storyManager::stepIndex() < 4) frame();
    EXPECT_EQ(storyManager::backgroundCount(), 1u) << "neither step's clock reached 3";
    // The growth itself adds up across steps: 0.3 over 3 s is 0.1 a second, and 2.5 s of it make a
    // scale of 1.25.
    EXPECT_NEAR(obj(1).xScale, 1 + 0.1 * 2.5, 0.01);
}

TEST_F(StoryPlayer, CutsceneOnlyStepsAndPansAndUnknownCommands) {
    // The fixture sets "cutscene", in which the step would act. Another mode is needed to see it
    // passed over.
    levelManager::setGameMode("modeStory");
    const StoryScript s = {fadeout(1).cutsceneOnly(), show(1)};
    play(s);
    frame();
    EXPECT_EQ(storyManager::stepIndex(), 2) << "done in its first frame without acting";
    EXPECT_DOUBLE_EQ(storyManager::member("blackFader")->alpha, 0);
    // A pan whose target lies to its right ends at once on the target.
    const StoryScript p = {pan(1, 5).targetX(400), show(2)};
    play(p);
    frame();
    EXPECT_DOUBLE_EQ(obj(1).x, 400);
    EXPECT_EQ(storyManager::stepIndex(), 2);
    // An unknown command waits until the skip.
    const StoryScript u = {op(StoryOp::unknown), show(3)};
    play(u);
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(storyManager::stepIndex(), 1);
    // Hiding carries out the end action although the script never reached its end. play() defaults
    // to "startLevel", hence the storyFinished hook.
    storyManager::hide();
    EXPECT_EQ(screen.calls.back(), "storyFinished");
}

TEST_F(StoryPlayer, TheFiveEndActionsCallTheirHooks) {
    struct Case {
        const char* action;
        std::vector<std::string> calls;
        // The state expected after the end: whether the layer still shows, whether the player
        // counts as finished, and whether the black background is up.
        bool layerVisible, finished, blackBackground;
    };
    const Case cases[] = {
        {"startLevel", {"storyFinished"}, false, false, false},
        {"continue", {"tutorialFinished"}, false, false, false},
        {"nextChapter", {"tutorialLevelFinished"}, true, false, true},
        {"endGame", {"levelComplete", "showResults(true)"}, true, true, false},
        {"escape", {}, false, false, false},
    };
    // Turns on a panel, the bars and the white fader, so that the common clean-up checked below
    // has something to undo.
    const StoryScript s = {show(1), showBar(), showSideBar(), whiteout(0)};
    for (const auto& c : cases) {
        screen.calls.clear();
        // Needed between cases: "endGame" leaves the player finished, and without a reset the
        // "escape" script after it would not run.
        storyManager::reset(0);
        play(s, c.action);
        // The level leaves its screen before updating the player again after
        // "nextChapter", so count only up to the first hook.
        for (int i = 0; i < 6 && screen.calls.empty(); ++i) frame();
        // Only "escape" gets here, as it calls no hook. The six extra frames would bring out a
        // late call.
        if (c.calls.empty())
            for (int i = 0; i < 6; ++i) frame();
        EXPECT_EQ(screen.calls, c.calls) << c.action;
        EXPECT_EQ(storyManager::layer()->isVisible, c.layerVisible) << c.action;
        EXPECT_EQ(storyManager::isFinished(), c.finished) << c.action;
        EXPECT_EQ(storyManager::member("blackBackground")->isVisible, c.blackBackground) << c.action;
        // The common clean-up.
        EXPECT_FALSE(obj(1).isVisible);
        EXPECT_FALSE(storyManager::member("bottomBar")->isVisible);
        EXPECT_FALSE(storyManager::member("leftSideBar")->isVisible);
        EXPECT_DOUBLE_EQ(storyManager::member("whiteFader")->alpha, 0);
    }
    // After "endGame" the player holds still until reset.
    storyManager::reset(0);
    play(s, "endGame");
    for (int i = 0; i < 6; ++i) frame();
    ASSERT_TRUE(storyManager::isFinished());
    const StoryScript t = {show(1)};
    // Starting a script does not lift the finished state. The show step never runs, and the panel
    // stays hidden from the clean-up before.
    storyManager::playScript(t, "startLevel");
    frame();
    EXPECT_FALSE(obj(1).isVisible);
    storyManager::reset(0);
    EXPECT_FALSE(storyManager::isFinished());
}

TEST_F(StoryPlayer, NextSceneKeepsTheEndAction) {
    // Static because the command keeps a pointer to this script, which therefore has to outlive
    // the one that names it.
    static const StoryScript second = {show(2)};
    const StoryScript first = {show(1), nextScene(second)};
    play(first, "continue");
    for (int i = 0; i < 5; ++i) frame();
    // The action was given to the first script only, and its hook comes once, after the second has
    // ended.
    EXPECT_EQ(screen.calls, std::vector<std::string>{"tutorialFinished"});
}

TEST_F(StoryPlayer, SpeedingUpTheBackgroundNeverChangesTheScript) {
    const StoryScript s = {fadeout(1, 2).async(), speedAsync(), delay(5)};
    // Kept for comparison after the run: the speed-up has to work on the player's own running
    // command and leave the time of 2 s in the script alone.
    const double written = *s[0].commands[0].time_;
    play(s);
    int frames = 0;
    while (storyManager::backgroundCount() > 0 && frames < 500) {
        frame();
        ++frames;
    }
    // 2 s would take 120 frames, and at double speed it takes 60.
    EXPECT_NEAR(frames, 60, 2) << "twice as fast";
    EXPECT_DOUBLE_EQ(*s[0].commands[0].time_, written);
    // A replay in the same run plays at the written speed.
    const StoryScript again = {fadeout(1, 2).async(), delay(5)};
    // The first fade ended at 0, so the panel is made opaque again for the second.
    obj(1).alpha = 1;
    play(again);
    frames = 0;
    while (storyManager::backgroundCount() > 0 && frames < 500) {
        frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 2);
}

TEST_F(StoryPlayer, MovesEaseFromTheirPreparedStartWithOffsetsWinning) {
    obj(1).x = 100;
    obj(1).y = 50;
    // The offset counts from where the panel stands when the move is prepared: 50 + 20 = 70, and
    // the 999 is ignored.
    const StoryScript s = {move(1, 1).x(300).yOffset(20).y(999).zoom(2).moveDelay(0.5).motion(storyManager::PANEL_EASE),
                           show(2)};
    play(s);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_DOUBLE_EQ(obj(1).x, 100) << "still in its delay";
    // 30 frames of delay and 30 of movement make half of the 1 s move: x halfway from 100 to 300,
    // y from 50 to 70 and the scale from 1 to 2. The tolerance on x is about one frame's travel,
    // as 200 / 60 is 3.3.
    for (int i = 0; i < 30; ++i) frame();  // progress 0.5: the curve passes 0.5
    EXPECT_NEAR(obj(1).x, 200, 3.5);
    EXPECT_NEAR(obj(1).y, 60, 0.5);
    EXPECT_NEAR(obj(1).xScale, 1.5, 0.02);
    while (storyManager::stepIndex() == 1) frame();
    EXPECT_DOUBLE_EQ(obj(1).x, 300);
    EXPECT_DOUBLE_EQ(obj(1).y, 70);
    EXPECT_DOUBLE_EQ(obj(1).yScale, 2);
}

TEST_F(StoryPlayer, TracesTheStartAndEndOfAScript) {
    std::vector<nlohmann::json> lines;
    // The sink writes to a local list by reference, so it has to be taken off again before the
    // test returns.
    eng::trace::setSink([&](const nlohmann::json& l) { lines.push_back(l); });
    const StoryScript s = {show(1)};
    play(s, "escape");
    frame();
    frame();
    eng::trace::setSink(nullptr);
    std::vector<std::string> evs;
    for (const auto& l : lines)
        if (l["ev"].get<std::string>().rfind("story", 0) == 0) evs.push_back(l["ev"]);
    // Exactly one start and one end, in this order. Events whose names do not begin with "story"
    // were left out above.
    EXPECT_EQ(evs, (std::vector<std::string>{"story.start", "story.end"}));
    for (const auto& l : lines)
        if (l["ev"] == "story.end") {
            EXPECT_EQ(l["action"], "escape");
        }
}

}  // namespace
