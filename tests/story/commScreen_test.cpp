// The comm window: the dialogues' form, the banner's blinks, the line logic
// with taps and interrupts, download mode and the selection; and a dialogue
// run through in a real story level with taps.
#include <gtest/gtest.h>

#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "frame/global.h"
#include "level/levelManager.h"
#include "services/audioManager.h"
#include "services/menuDebug.h"
#include "frame/screenModule.h"
#include "story/StoryScript.h"
#include "story/commScreen.h"
#include "story/cutscene.h"
#include "story/storyManager.h"

namespace {

// The step handed to every update call below, one frame at 60 a second. The expected counts rest
// on it: 2000 ms is 120 frames and 500 ms is 30.
constexpr double F = 1.0 / 60;

// Each dialogue is compared with a hand-written form, so a changed row count, speaker or interrupt
// has to be changed here as well. forms[d - 1] is read without a bounds check, so a new dialogue
// needs its own entry in the table before NUM_DIALOGUES grows.
TEST(CommDialogues, EveryDialogueHasItsFormInPlainAscii) {
    struct Form {
        std::vector<std::pair<std::string, size_t>> lines;  // speaker, rows
        // Runs parallel to lines: entry i belongs to line i, so both lists need the same length.
        std::vector<bool> interrupt;
    };
    const Form forms[] = {
        {{{"bot", 5}, {"top", 6}, {"top", 2}, {"bot", 3}}, {false, false, false, false}},
        {{{"bot", 2}, {"top", 3}, {"bot", 6}}, {false, false, false}},
        {{{"bot", 1}, {"top", 3}}, {false, true}},
    };
    for (int d = 1; d <= commScreen::NUM_DIALOGUES; ++d) {
        const auto& dialogue = commScreen::dialogue(d);
        const Form& f = forms[d - 1];
        // Fatal on purpose: the loop below indexes the form by the dialogue's size and would read
        // past its end if the dialogue were longer.
        ASSERT_EQ(dialogue.size(), f.lines.size()) << "dialogue " << d;
        for (size_t i = 0; i < dialogue.size(); ++i) {
            const CommLine& l = dialogue[i];
            EXPECT_EQ(l.panel, f.lines[i].first) << d << "/" << i + 1;
            EXPECT_EQ(l.text.size(), f.lines[i].second) << d << "/" << i + 1;
            EXPECT_EQ(l.interrupt, f.interrupt[i]) << d << "/" << i + 1;
            for (const auto& row : l.text) {
                EXPECT_LE(row.size(), commScreen::MAX_ROW) << row;
                EXPECT_FALSE(row.empty());
                EXPECT_NE(row.front(), ' ') << row;
                EXPECT_NE(row.back(), ' ') << row;
                // The range runs from the space to the tilde. A character encoded in several UTF-8
                // bytes, such as a curly quote, fails here because its bytes lie above 0x7e.
                for (unsigned char c : row) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << row;
            }
        }
    }
    const auto& d3 = commScreen::dialogue(3);
    EXPECT_EQ(d3[0].text[0].size(), 5u) << "the brother's call types in two ticks";
    EXPECT_EQ(d3[1].delay, std::optional<double>(1.0));
    // Dialogue numbers start at 1, so 0 and 4 are the nearest numbers outside the range; both give
    // an empty dialogue, not a failure.
    EXPECT_TRUE(commScreen::dialogue(0).empty());
    EXPECT_TRUE(commScreen::dialogue(4).empty());
}

// Drives the comm window with no game screen running, so the tests have to call commScreen::update
// themselves. The harness is a member: it exists before SetUp runs and is destroyed after
// TearDown, so the modules are reset while the engine is still there.
class CommWindow : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        global::initFor(1.5);
        levelManager::resetForTests();
        levelManager::setGameMode("cutscene");
        audioManager::resetModule();
        commScreen::resetModule();
        eng::log::startCapture();
    }
    void TearDown() override {
        commScreen::resetModule();
        eng::log::stopCapture();
        // Lowered for all tests, though just one raises it: the setting belongs to a module and
        // not to the fixture, so it would make the lines of later tests advance without taps.
        menuDebug::setAutoTest(false);
        levelManager::resetForTests();
    }
    // One frame: the clock (tweens, timers, touches), then one update.
    void frame() {
        h.frame();
        commScreen::update(F);
    }
    // Answers how many frames ran until the predicate held, or -1 if it did not hold within n. The
    // check comes after the frame, so the smallest success is 1, and a test for more than 0
    // rejects the timeout.
    int framesUntil(const std::function<bool()>& pred, int n = 600) {
        for (int i = 1; i <= n; ++i) {
            frame();
            if (pred()) return i;
        }
        return -1;
    }
    void tap() { h.tap(240, 160); }
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
};

TEST_F(CommWindow, TheBannerBlinksTwiceThenTheWindowsOpenAndTheFirstLineFollows) {
    commScreen::init(true);
    commScreen::show(2);
    EXPECT_EQ(commScreen::state(), "incoming");
    EXPECT_TRUE(commScreen::banner()->isVisible);
    EXPECT_EQ(commScreen::banner()->text(), "INCOMING TRANSMISSION...");
    // The selection stays empty as long as the dialogue runs, which is why the tests can use its
    // presence as the sign that the dialogue has closed.
    EXPECT_FALSE(commScreen::getSelection().has_value());
    const int open = framesUntil([] { return commScreen::layer()->isVisible; });
    EXPECT_NEAR(open, 120, 2) << "2000 ms after show";
    EXPECT_DOUBLE_EQ(commScreen::banner()->alpha, 0) << "it stays transparent";
    const int first = framesUntil([] { return commScreen::bottomBox()->isPlaying(); });
    EXPECT_NEAR(first, 30, 2) << "the first line about 500 ms later";
    EXPECT_EQ(commScreen::lineIndex(), 2);
}

// A tap has two meanings, depending on the box: while a line types it completes the line, and once
// the line is whole it starts the next one or closes the dialogue. The second argument of show
// leaves out the banner and opens the windows at once.
TEST_F(CommWindow, TapsCompleteALineThenStartTheNextAndDialogueTwoClosesWithNextLevel) {
    commScreen::init(true);
    commScreen::show(2, true);
    tap();  // before the first line: no touch start on an open window yet... and ignored
    ASSERT_GT(framesUntil([] { return commScreen::bottomBox()->isPlaying(); }), 0);
    tap();
    frame();
    frame();
    EXPECT_FALSE(commScreen::bottomBox()->isPlaying()) << "shown whole";
    EXPECT_EQ(commScreen::lineIndex(), 2);
    tap();
    frame();
    frame();
    EXPECT_TRUE(commScreen::topBox()->isPlaying());
    EXPECT_TRUE(commScreen::bottomBox()->textLines().empty()) << "the windows were cleared";
    for (int i = 0; i < 6 && !commScreen::getSelection(); ++i) {
        tap();
        for (int k = 0; k < 3; ++k) frame();
    }
    EXPECT_EQ(commScreen::getSelection(), std::optional<std::string>("nextLevel"));
    EXPECT_FALSE(commScreen::layer()->isVisible);
    EXPECT_EQ(commScreen::state(), "done");
}

TEST_F(CommWindow, DialogueThreesInterruptKeepsTheBrothersLineAndWaitsItsDelay) {
    commScreen::init(true);
    commScreen::show(3, true);
    ASSERT_GT(framesUntil([] { return commScreen::bottomBox()->isPlaying(); }), 0);
    frame();
    EXPECT_FALSE(commScreen::bottomBox()->isPlaying()) << "five characters in two ticks";
    frame();
    EXPECT_TRUE(commScreen::topBox()->isPlaying()) << "started without a tap";
    EXPECT_EQ(commScreen::bottomBox()->textLines()[0]->text(), "Sis?!") << "and the other window stays";
    // isPlaying is already true while the box waits out its delay, so the wait is measured to the
    // first character that appears. The line's delay of 1.0 s makes 60 frames.
    const int typed = framesUntil([] { return !commScreen::topBox()->textLines()[0]->text().empty(); });
    EXPECT_NEAR(typed, 60, 2) << "it begins to type 1 s later";
    tap();
    frame();
    frame();
    EXPECT_FALSE(commScreen::topBox()->isPlaying());
    tap();
    frame();
    frame();
    EXPECT_EQ(commScreen::getSelection(), std::optional<std::string>("continue"));
}

// The third argument of show selects download mode. The dialogue closes after the same 120 frames
// at which the windows would otherwise open.
TEST_F(CommWindow, DownloadModeNeverOpensAndClosesAfterTheBlinks) {
    commScreen::init(true);
    commScreen::show(1, false, true);
    EXPECT_EQ(commScreen::banner()->text(), "INCOMING DOWNLOAD...");
    const int closed = framesUntil([] { return commScreen::getSelection().has_value(); });
    EXPECT_NEAR(closed, 120, 2);
    EXPECT_EQ(commScreen::getSelection(), std::optional<std::string>("continue"));
    EXPECT_FALSE(commScreen::layer()->isVisible);
}

// Closing has to cancel what show has scheduled. The first part closes 30 frames into the
// 120-frame banner, the second during the roughly 30-frame wait before the first line.
TEST_F(CommWindow, ADialogueClosedDuringItsBannerNeverOpensLater) {
    commScreen::init(true);
    commScreen::show(2);
    for (int i = 0; i < 30; ++i) frame();
    commScreen::hide();  // a story that ends or is skipped closes it
    // Here -1 is the wanted answer. 240 frames are twice the banner's length, so an opening that
    // was still scheduled would fall inside them.
    EXPECT_EQ(framesUntil([] { return commScreen::layer()->isVisible; }, 240), -1);
    // A dialogue closed early still gives its own selection, the same one as when it is read to
    // its end.
    EXPECT_EQ(commScreen::getSelection(), std::optional<std::string>("nextLevel"));
    // Opened at once and closed before its first line: no line starts later.
    commScreen::show(1, true);
    commScreen::hide();
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(commScreen::state(), "done");
}

TEST_F(CommWindow, AutomatedTestAdvancesEveryLineByItself) {
    menuDebug::setAutoTest(true);
    commScreen::init(true);
    commScreen::show(1, true);
    EXPECT_GT(framesUntil([] { return commScreen::getSelection().has_value(); }, 3000), 0);
    EXPECT_EQ(commScreen::getSelection(), std::optional<std::string>("continue"));
}

TEST_F(CommWindow, ADialogueThatCannotBeShownClosesAtOnceWithContinue) {
    struct Case {
        const char* mode;
        bool force;
        int index;
    };
    // Two reasons to refuse: the numbers 0 and 4 are out of range in a mode that does show
    // dialogues, while number 1 exists but modeRandom is not forced.
    const Case cases[] = {{"modeStory", false, 0}, {"modeStory", false, 4}, {"modeRandom", false, 1}};
    for (const auto& c : cases) {
        // Capture is started anew for each case, because the count below expects one error per
        // case and not a running total.
        eng::log::startCapture();
        levelManager::setGameMode(c.mode);
        commScreen::init(c.force);
        commScreen::show(c.index);
        EXPECT_EQ(commScreen::getSelection(), std::optional<std::string>("continue")) << c.mode << c.index;
        int errors = 0;
        // Searching backwards from position 0 can match at the very start only, so this counts
        // lines that begin with the prefix. Each true adds 1.
        for (const auto& l : eng::log::captured()) errors += l.rfind("ERROR: ", 0) == 0;
        EXPECT_EQ(errors, 1) << c.mode << c.index;
        frame();
        EXPECT_FALSE(commScreen::layer()->isVisible);
        commScreen::clean();
    }
}

TEST_F(CommWindow, ATouchEndWithoutAStartOnAnOpenWindowIsIgnored) {
    commScreen::init(true);
    commScreen::show(1, true);
    ASSERT_GT(framesUntil([] { return commScreen::bottomBox()->isPlaying(); }), 0);
    // The line must go on typing after this lone end. The full tap that follows completes it,
    // which shows that the box was able to react all along.
    h.release(1, 240, 160);  // an end whose start came before the window opened
    frame();
    frame();
    EXPECT_TRUE(commScreen::bottomBox()->isPlaying());
    tap();
    frame();
    EXPECT_FALSE(commScreen::bottomBox()->isPlaying());
}

// MAX_ROW limits the number of characters; this test measures the width as drawn. The room works
// out to 102 + 258 * UI_SCALE for the top window and 102 + 255 * UI_SCALE for the bottom one.
TEST_F(CommWindow, EveryRowFitsInsideItsTextArea) {
    // The text areas' right edges, less each box's left edge, in window units.
    const double room[2] = {70 + 516 * global::UI_SCALE / 2 - (-32), -70 + 510 * global::UI_SCALE / 2 - (-172)};
    for (int d = 1; d <= commScreen::NUM_DIALOGUES; ++d)
        for (const auto& line : commScreen::dialogue(d))
            for (const auto& row : line.text) {
                const double w = eng::fonts::measure(global::STORY_FONT, 12, row).x;
                // Four units are held back as a margin, so a row that just touches the edge of the
                // area fails too.
                EXPECT_LE(w, room[line.panel == "top" ? 0 : 1] - 4) << row;
            }
}

TEST_F(CommWindow, PortraitsFollowTheMode) {
    levelManager::setGameMode("modeStory");
    commScreen::init();
    auto dump = h.dump();
    EXPECT_NE(dump.find("teonisuitpic"), std::string::npos);
    // Without this the first window's portrait could still be in the second dump. Neither picture
    // name contains the other, so the searches cannot mix them up.
    commScreen::clean();
    levelManager::setGameMode("modeTutorial");
    commScreen::init();
    dump = h.dump();
    EXPECT_EQ(dump.find("teonisuitpic"), std::string::npos);
    EXPECT_NE(dump.find("teonipic"), std::string::npos);
}

}  // namespace

namespace {

// On the cutscene screen a commWindow step moves the dialogue itself; the
// screen then leaves it alone, so its lines type one tick a frame there too.
TEST_F(CommWindow, TheCutsceneScreenMovesTheDialogueOnceAFrame) {
    ScreenModule& screen = cutscene::screen();
    // The fixture's TearDown does not clear this pointer, so the test has to do it at its end.
    global::CURRENT_SCREEN = &screen;
    screen.init(99, {});  // no scene: the story below stands in for one
    const StoryScript s = {story::showCommWindow(), story::commWindow()};
    storyManager::playScript(s);
    // Unlike frame(), this makes no call to commScreen::update, so whatever moves the dialogue
    // here is the screen or the story's own step.
    auto step = [&] {
        h.frame();
        screen.update(F);
    };
    for (int i = 0; i < 120 && !commScreen::bottomBox()->isPlaying(); ++i) step();
    ASSERT_TRUE(commScreen::bottomBox()->isPlaying());
    const std::string row = commScreen::dialogue(1)[0].text[0];
    std::vector<size_t> shown;
    for (int i = 0; i < 3; ++i) {
        step();
        shown.push_back(commScreen::bottomBox()->textLines()[0]->text().size());
    }
    // Four more characters a step. If the story's step and the screen both moved the dialogue in
    // one frame, the text would grow faster than this.
    EXPECT_EQ(shown, (std::vector<size_t>{5, 9, 13})) << row;
    // Without the story's step the screen moves it: still once a frame.
    storyManager::hide();
    commScreen::show(1, true);
    for (int i = 0; i < 120 && !commScreen::bottomBox()->isPlaying(); ++i) step();
    shown.clear();
    for (int i = 0; i < 3; ++i) {
        step();
        shown.push_back(commScreen::bottomBox()->textLines()[0]->text().size());
    }
    EXPECT_EQ(shown, (std::vector<size_t>{5, 9, 13}));
    screen.clean();
    global::CURRENT_SCREEN = nullptr;
}

}  // namespace
