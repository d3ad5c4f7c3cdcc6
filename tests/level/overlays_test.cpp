// The in-level overlays as modules: the results panel's selection table and
// its reveal, the pause overlay's story form, the level banner and the
// unlock banner.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Trace.h"
#include "frame/global.h"
#include "level/levelInternal.h"
#include "level/levelManager.h"
#include "level/levelTitle.h"
#include "level/pauseScreen.h"
#include "level/resultsScreen.h"
#include "level/unlockMessage.h"
#include "services/audioManager.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"
#include "services/spriteManager.h"

namespace {

// Rendering is turned off because the tests read object properties, module state and trace lines,
// never a drawn picture.
eng::Config quiet() {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    return c;
}

// Records the trace lines written during its lifetime. The sink holds a pointer to this object, so
// the destructor has to detach it; otherwise the next trace line would be pushed into a destroyed
// vector.
struct Trace {
    std::vector<nlohmann::json> lines;
    Trace() {
        eng::trace::setSink([this](const nlohmann::json& l) { lines.push_back(l); });
    }
    ~Trace() { eng::trace::setSink(nullptr); }
    // An empty key counts each line of the event; with a key, the line's value must be equal too.
    // The lines are const here, and nlohmann's const operator[] requires the key to exist, so pass
    // only a key that each line of that event carries.
    int count(const std::string& ev, const std::string& key = "", const nlohmann::json& value = nullptr) const {
        int n = 0;
        for (const auto& l : lines)
            if (l["ev"] == ev && (key.empty() || l[key] == value)) ++n;
        return n;
    }
};

// The overlays are modules with state of their own rather than objects of the test, so state left
// by one test would reach the next one. SetUp and TearDown therefore both reset the level state,
// the level manager and the game state. The harness is a member: it exists before SetUp runs and
// is destroyed only after TearDown, so the clean calls still have an engine.
class Overlays : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        global::initFor(1.5);
        gameState::resetModule();
        levelManager::resetForTests();
        gameStatsManager::startLevel();
        level::internal::data().state.reset();
    }
    // All four overlays are cleaned whichever of them the test used, so each clean must accept an
    // overlay that was never built or has been cleaned already.
    void TearDown() override {
        resultsScreen::clean();
        pauseScreen::clean();
        levelTitle::clean();
        unlockMessage::clean();
        spriteManager::clean();
        level::internal::data().state.reset();
        levelManager::resetForTests();
        gameState::resetModule();
    }
    // The story mode's sprite sets (the panel's letters and orb).
    void storySets(int n) {
        // The pools come first, then preload is called until it returns false, and only then init
        // for the same mode and level.
        spriteManager::initPools("modeStory", n);
        while (spriteManager::preload()) {
        }
        spriteManager::init("modeStory", n);
    }
    // One frame of the level's results state.
    std::optional<std::string> step() {
        // The engine frame runs before the panel's update, and the selection is read last, so the
        // result shows what this frame's touches and timers did.
        h.frame();
        resultsScreen::update(1.0 / 60);
        return resultsScreen::getSelection();
    }
    // Returns how many frames it took, counting the first as 1, or -1 when the panel is still not
    // offered after n frames. The default 900 frames are 15 seconds, and callers assert a result
    // above 0 to catch the -1.
    int untilOffered(int n = 900) {
        for (int i = 1; i <= n; ++i) {
            step();
            if (resultsScreen::isOffered()) return i;
        }
        return -1;
    }
    eng::test::Harness h{quiet()};
};

// Screen points of the results panel's touch areas (panel origin 240, 140).
struct At {
    double x, y;
};
// Each point is the panel origin plus an offset inside the panel: LEFT is 240 - 124 = 116 across
// and 140 + 118 = 258 down. Moving the panel means shifting all of them.
constexpr At LEFT{116, 258}, MIDDLE{250, 258}, RIGHT{385, 258}, ENDLESS_RIGHT{320, 258};

}  // namespace

// Each case builds its own panel and goes through a full reveal, an early press, an accepted press
// and the closing. The early press uses the same point as the accepted one, so only the reveal can
// be the reason it is ignored.
TEST_F(Overlays, StoryResultsSelectionTable) {
    storySets(8);
    const struct Case {
        bool chapterEnded;
        At at;
        const char* selection;
        // Whether the choice is expected to fade the music. A plain retry or continue keeps it
        // playing; quitting fades it, and so does either choice after a chapter's end.
        bool musicFades;
    } cases[] = {
        {false, LEFT, "retry", false},
        {false, MIDDLE, "quit", true},
        {false, RIGHT, "continue", false},
        {true, RIGHT, "nextChapter", true},
        {true, LEFT, "retry", true},  // a retry after a chapter's end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection + std::string(c.chapterEnded ? " after a chapter end" : ""));
        gameState::resetModule();
        gameState::data().unlockedLevel = 8;
        gameState::data().level(7)->numDeaths = 2;
        levelManager::setLevelNum(8);  // level 7 just completed
        gameStatsManager::startLevel();
        gameStatsManager::addStat("deaths", 2);
        resultsScreen::init("modeStory");
        resultsScreen::startLevel();
        // Created anew in each case and after init, so the counts below start at zero and cover
        // only this panel's show and choice.
        Trace t;
        resultsScreen::show(c.chapterEnded, false);
        EXPECT_TRUE(resultsScreen::isShowing());
        EXPECT_EQ(resultsScreen::shownText("levelTitle"), "Level 8");
        // A press while the reveal runs does nothing; the back key neither, but it is taken.
        for (int i = 0; i < 30; ++i) step();
        h.tap(c.at.x, c.at.y);
        EXPECT_EQ(step(), std::nullopt);
        EXPECT_EQ(resultsScreen::backHandler(), std::optional<bool>(true));
        EXPECT_EQ(step(), std::nullopt);
        EXPECT_EQ(t.count("results.choice"), 0);
        ASSERT_GT(untilOffered(), 0);
        // The reveal typed its lines.
        EXPECT_EQ(resultsScreen::shownText("deathsLabel"), "Deaths");
        EXPECT_EQ(resultsScreen::shownText("deathsCount"), "2");
        EXPECT_EQ(resultsScreen::shownText("unlockedLine"), "Level 7 Unlocked");
        EXPECT_EQ(resultsScreen::shownText("replayLine"), "Replay for New Objectives");
        EXPECT_EQ(resultsScreen::shownText("lettersLabel"), "") << "the letters form stays hidden";

        h.tap(c.at.x, c.at.y);
        EXPECT_EQ(step(), std::nullopt) << "nothing while the panel closes";
        EXPECT_TRUE(resultsScreen::isBusy());
        std::optional<std::string> sel;
        // Starts at 1 for the frame stepped just after the tap; the step that finally brings the
        // selection is not counted. 167 ms at 60 frames a second is about 10 frames. The limit of
        // 30 ends the loop with an empty selection if the panel never closes.
        int frames = 1;
        while (!(sel = step()) && frames < 30) ++frames;
        EXPECT_EQ(sel, std::optional<std::string>(c.selection));
        EXPECT_NEAR(frames, 10, 2) << "about 167 ms after the press";
        EXPECT_FALSE(resultsScreen::isShowing());
        EXPECT_EQ(step(), sel) << "the selection stays until the next show";
        // A second press does nothing.
        h.tap(RIGHT.x, RIGHT.y);
        EXPECT_EQ(step(), sel);
        EXPECT_EQ(t.count("results.choice"), 1);
        // Filtering on the length of 167 ms, the same as the panel's closing time, keeps fades of
        // other lengths out of the count.
        EXPECT_EQ(t.count("audio.fade", "ms", 167.0), c.musicFades ? 1 : 0);
        resultsScreen::clean();
    }
}

TEST_F(Overlays, EndlessResultsSelectionTableAndTheHighlight) {
    const struct Case {
        At at;
        // The points at 320 and 290 both expect a retry, which checks that the area reaches well
        // to the left of the first point.
        const char* selection;
    } cases[] = {{LEFT, "quit"}, {ENDLESS_RIGHT, "retry"}, {{290, 258}, "retry"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        gameState::resetModule();
        // The table already holds the run's 812 twice. Only the first five of the ten entries
        // become rows, and the search for the run's score stops at the first match, row 1, not at
        // row 2.
        gameState::data().highScores[1] = {1500, 812, 812, 40, 30, 20, 0, 0, 0, 0};  // Gravity Wave counts coins
        gameStatsManager::startLevel();
        gameStatsManager::addStat("coins", 812);
        resultsScreen::init("modeGravity");
        // An endless run has no chapter to end, so the first argument is empty rather than false.
        resultsScreen::show(std::nullopt, false);
        EXPECT_TRUE(resultsScreen::isOffered()) << "offered at once";
        EXPECT_EQ(resultsScreen::scoreRows(), (std::vector<std::string>{"$1500", "$812", "$812", "$40", "$30"}));
        EXPECT_EQ(resultsScreen::highlightedRow(), 1) << "the older equal score is lit";
        h.tap(c.at.x, c.at.y);
        std::optional<std::string> sel;
        for (int i = 0; i < 30 && !sel; ++i) sel = step();
        EXPECT_EQ(sel, std::optional<std::string>(c.selection));
        resultsScreen::clean();
    }
    // The back key is the quit button.
    resultsScreen::init("modeSpeed");
    resultsScreen::show(std::nullopt, false);
    EXPECT_EQ(resultsScreen::scoreRows(), (std::vector<std::string>{"0 m", "0 m", "0 m", "0 m", "0 m"}));
    EXPECT_EQ(resultsScreen::highlightedRow(), 0) << "a score of 0 equals the empty slots";
    EXPECT_EQ(resultsScreen::backHandler(), std::optional<bool>(true));
    std::optional<std::string> sel;
    for (int i = 0; i < 30 && !sel; ++i) sel = step();
    EXPECT_EQ(sel, std::optional<std::string>("quit"));
}

TEST_F(Overlays, TestModeWithoutAScoreTableShowsEmptyRows) {
    // The test mode has no top table in the save data.
    ASSERT_EQ(gameState::getHighScores("modeTest"), nullptr);
    resultsScreen::init("modeTest");
    // After init the rows hold "0"; show finds no table and blanks them. The highlight is then -1,
    // since 0 would mean the top row.
    EXPECT_EQ(resultsScreen::scoreRows(), (std::vector<std::string>(5, "0")));
    resultsScreen::show(std::nullopt, false);
    EXPECT_TRUE(resultsScreen::isShowing());
    EXPECT_EQ(resultsScreen::scoreRows(), (std::vector<std::string>(5, "")));
    EXPECT_EQ(resultsScreen::highlightedRow(), -1);
    EXPECT_TRUE(resultsScreen::isOffered());
}

// Calls to the overlays that were not built must do nothing instead of failing, so the level can
// make them in any mode. The back handler still reports the key as taken.
TEST_F(Overlays, TutorialBuildsNoOverlaysButThePause) {
    levelManager::setGameMode("modeTutorial");
    resultsScreen::init("modeTutorial");
    levelTitle::init("modeTutorial");
    unlockMessage::init("modeTutorial");
    resultsScreen::show(true, true);
    resultsScreen::update(1);
    levelTitle::show(1);
    unlockMessage::show("Mode Unlocked: Switch");
    unlockMessage::update(1);
    EXPECT_FALSE(resultsScreen::isShowing());
    EXPECT_EQ(resultsScreen::getSelection(), std::nullopt);
    EXPECT_EQ(resultsScreen::backHandler(), std::optional<bool>(true));
    EXPECT_FALSE(levelTitle::isBuilt());
    EXPECT_EQ(unlockMessage::state(), "");
    pauseScreen::init();
    EXPECT_NE(pauseScreen::group(), nullptr);
}

// The level state at the time of show decides the form, so it has to be set first: "pausedStory"
// gives the title alone, "paused" the panel with its areas.
TEST_F(Overlays, PauseInAStorySceneShowsOnlyTheTitle) {
    pauseScreen::init();
    level::internal::data().state = "pausedStory";
    pauseScreen::show();
    EXPECT_TRUE(pauseScreen::storyTitle()->isVisible);
    EXPECT_FALSE(pauseScreen::group()->isVisible);
    h.tap(346, 266);  // the continue area does not answer
    h.frame();
    EXPECT_EQ(pauseScreen::getSelection(), std::nullopt);
    pauseScreen::hide();
    EXPECT_FALSE(pauseScreen::storyTitle()->isVisible);

    level::internal::data().state = "paused";
    pauseScreen::show();
    EXPECT_FALSE(pauseScreen::storyTitle()->isVisible);
    EXPECT_TRUE(pauseScreen::group()->isVisible);
    h.tap(346, 266);
    h.frame();
    EXPECT_EQ(pauseScreen::getSelection(), std::optional<std::string>("continue"));
    EXPECT_FALSE(pauseScreen::group()->isVisible) << "a choice hides the overlay";
    // Reading the selection does not use it up, so it can be polled more than once; hide is what
    // clears it below.
    EXPECT_EQ(pauseScreen::getSelection(), std::optional<std::string>("continue")) << "until the next show or hide";
    pauseScreen::hide();
    EXPECT_EQ(pauseScreen::getSelection(), std::nullopt);
    EXPECT_EQ(pauseScreen::getDBFilename(), "") << "the part label exists only in DEBUG builds";
}

// A pause area is pressed by the touch that began on it: the end of another
// touch there selects nothing, nor does a touch that began elsewhere after the
// pressing one ended away from the area.
TEST_F(Overlays, APauseAreaIsPressedOnlyByTheTouchThatBeganOnIt) {
    // One touch event, followed by a frame of its own. The id tells fingers apart, which is what
    // these cases depend on.
    struct Step {
        const char* phase;
        double x, y;
        int id;
    };
    const double RX = 134, RY = 266;  // the retry area
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::optional<std::string> selection;
    };
    const std::vector<Case> cases = {
        {"another touch ends on it",
         {{"began", RX, RY, 1}, {"moved", RX, 150, 1}, {"began", 400, 60, 2}, {"ended", RX, RY, 2}},
         std::nullopt},
        {"the pressing touch ends elsewhere, a new one begins elsewhere and ends on it",
         {{"began", RX, RY, 1}, {"ended", RX, 150, 1}, {"began", 400, 60, 1}, {"ended", RX, RY, 1}},
         std::nullopt},
        {"the pressing touch ends on it while another is down",
         {{"began", RX, RY, 1}, {"began", 400, 60, 2}, {"ended", RX, RY, 1}},
         std::optional<std::string>("retry")},
    };
    // The level hears every touch after the areas, as in the level screen.
    const int listener = eng::events::addTouchListener([](const eng::TouchEvent& e) {
        // Returning false leaves the touch unclaimed, so listening here does not take it from
        // anyone else.
        pauseScreen::anyTouched(e);
        return false;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pauseScreen::init();
        level::internal::data().state = "paused";
        // Shown again for each case, so that no press or selection of the case before carries
        // over.
        pauseScreen::show();
        for (const Step& st : c.steps) {
            h.touch(st.phase, st.x, st.y, st.id);
            h.frame();
        }
        EXPECT_EQ(pauseScreen::getSelection(), c.selection);
    }
    // The fixture's TearDown does not remove listeners, so the test takes its own off.
    eng::events::removeTouchListener(listener);
}

TEST_F(Overlays, LevelBannerPlaysInTheStoryModeOnly) {
    // In an endless mode the banner is built, yet show starts no play.
    levelManager::setGameMode("modeRandom");
    levelTitle::init("modeRandom");
    levelTitle::show(1);
    EXPECT_TRUE(levelTitle::isBuilt());
    EXPECT_FALSE(levelTitle::isPlaying());
    levelTitle::clean();

    levelManager::setGameMode("modeStory", 7);
    levelTitle::init("modeStory");
    // The cast gives null both for a missing object and for one that is not a text, so the
    // assertion below covers both.
    auto* text = dynamic_cast<eng::Text*>(h.find("levelText"));
    ASSERT_NE(text, nullptr);
    Trace t;
    levelTitle::show(7);
    EXPECT_EQ(text->text(), "LEVEL 7");
    EXPECT_TRUE(levelTitle::isPlaying());
    EXPECT_FALSE(text->isVisible) << "the text shows once the blurs arrive";
    h.frames(20);
    EXPECT_TRUE(text->isVisible);
    // One play lasts just under 2.5 s.
    int frames = 20;
    while (levelTitle::isPlaying() && frames < 400) {
        h.frame();
        ++frames;
    }
    // The count includes the 20 frames run above. 2.467 * 60 is 148.02, so 147 to 150 frames pass.
    EXPECT_NEAR(frames, 2.467 * 60, 2);
    EXPECT_FALSE(h.find("levelTitle")->isVisible);

    // Pausing cancels a play for good.
    levelTitle::show(8);
    // Thirty frames in, the text has already appeared and the play is far from over, so the pause
    // has something to cancel.
    h.frames(30);
    levelTitle::pause();
    EXPECT_FALSE(levelTitle::isPlaying());
    EXPECT_FALSE(h.find("levelTitle")->isVisible);
    const double x = text->x;
    levelTitle::unpause();
    // 200 frames are longer than a whole play of about 148, so a tween that survived the pause or
    // was restarted by unpause would have moved the text by now.
    h.frames(200);
    EXPECT_FALSE(h.find("levelTitle")->isVisible);
    EXPECT_DOUBLE_EQ(text->x, x) << "no tween of the cancelled play acts after the pause";
}

TEST_F(Overlays, UnlockBannerBlinksInWithTheLaterModeAndStaysUntilHidden) {
    unlockMessage::init("modeStory");
    EXPECT_EQ(unlockMessage::state(), "init");
    EXPECT_FALSE(unlockMessage::isShowing());
    // Two modes opened by one result: Gravity Wave (8 orbs) and Random - Hard
    // (2000 m in Random - Normal and 10 levels with all six letters).
    gameState::setUnlocked();
    // Ten levels give ten orbs, past the eight needed. The letters alternate between 1 and 2, so
    // both values have to count as collected.
    for (int n = 1; n <= 10; ++n) {
        gameState::data().level(n)->collected.stars = {1, 2, 1, 2, 1, 2};
        gameState::data().level(n)->collected.orb = 1;
    }
    gameState::data().highScores[0][0] = 2000;
    gameState::notifyUnlocked();
    EXPECT_EQ(unlockMessage::text(), "Mode Unlocked: Random - Hard");
    EXPECT_EQ(unlockMessage::state(), "start");
    std::vector<bool> seen;
    // A toggle every 1/30 s is one in every two updates, the first of them in the first update.
    // The six blinking phases fill 12 entries, and the last four show that the banner stays.
    for (int i = 0; i < 16; ++i) {
        unlockMessage::update(1.0 / 60);
        seen.push_back(unlockMessage::isShowing());
    }
    // A toggle every 1/30 s: shown, hidden, shown, hidden, shown, hidden, then shown for good.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false, true, true, false, false, true, true, false, false,
                                       true, true, true, true}));
    EXPECT_EQ(unlockMessage::state(), "wait");
    // The banner is hidden through gameState, just as notifyUnlocked started it, which ends the
    // sequence init, start, wait, done.
    gameState::hideUnlocked();
    EXPECT_EQ(unlockMessage::state(), "done");
    EXPECT_FALSE(unlockMessage::isShowing());
}

// The panel is built once and shown twice. The first reveal leaves the door at alpha 0 and scale
// 1.5, so the second show must put both back to 1 or the door would be visible by flag but not on
// screen.
TEST_F(Overlays, SecondFirstClearOfAScreenShowsTheCautionDoorAgain) {
    storySets(8);
    gameState::data().unlockedLevel = 8;
    gameState::data().level(7)->numDeaths = 0;
    levelManager::setLevelNum(8);
    resultsScreen::init("modeStory");
    resultsScreen::show(false, false);
    auto* door = h.find("tileCaution");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->isVisible);
    ASSERT_GT(untilOffered(), 0);
    EXPECT_DOUBLE_EQ(door->alpha, 0) << "dissolved";
    EXPECT_DOUBLE_EQ(door->xScale, 1.5);
    resultsScreen::backHandler();
    // Twenty frames cover the closing of about ten, so the second show does not come while the
    // panel is still busy.
    for (int i = 0; i < 20; ++i) step();
    // "continue": the next level ends in the same screen, again a first clear.
    gameState::data().unlockedLevel = 9;
    gameState::data().level(8)->numDeaths = 1;
    levelManager::setLevelNum(9);
    resultsScreen::show(false, false);
    EXPECT_TRUE(door->isVisible);
    EXPECT_DOUBLE_EQ(door->alpha, 1);
    EXPECT_DOUBLE_EQ(door->xScale, 1);
    // The count belongs to the level just completed: with the level number at 9 that is level 8
    // and its 1 death, not the 0 of level 7 from the first show.
    EXPECT_EQ(dynamic_cast<eng::Text*>(h.find("tileDeaths"))->text(), "DEATHS 1");
}
