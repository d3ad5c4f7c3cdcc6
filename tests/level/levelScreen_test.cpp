#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "frame/global.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/Character.h"
#include "level/Checkpoint.h"
#include "level/GroundRepeat.h"
#include "level/ingameUI.h"
#include "level/level.h"
#include "level/levelInternal.h"
#include "level/levelManager.h"
#include "level/mapLoader.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "services/gameSettings.h"
#include "services/menuDebug.h"
#include "services/debugStats.h"
#include "services/gameState.h"
#include "services/spriteManager.h"
#include "story/commScreen.h"

namespace {

struct Trace {
    std::vector<nlohmann::json> lines;
    Trace() {
        eng::trace::setSink([this](const nlohmann::json& l) { lines.push_back(l); });
    }
    ~Trace() { eng::trace::setSink(nullptr); }
    std::vector<nlohmann::json> of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : lines)
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
};

bool debugRun = false;  // the run's --debug (DEBUG) for the suites that want it

eng::Config quiet() {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    c.debug = debugRun;
    return c;
}

// The real frame loop from start-up straight into the test mode's level, on
// a small fixture resource folder.
class LevelScreen : public ::testing::Test {
protected:
    void start(const std::string& fixture) {
        eng::files::setResourceRoot(std::string(KIVEXE_TEST_FIXTURES) + "/levelscreen/" + fixture);
        levelManager::resetForTests();
        namesManager::reload();
        objectFactory::registerBuiltInTypes();
        appMain::start();
        appMain::setStartRequest(ScreenRequest::level("modeTest"));
        for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();
        ASSERT_TRUE(level::getState().has_value()) << "the level screen started";
    }
    void TearDown() override {
        level::screen().clean();  // the loop does not clean the screen it stops on
        appMain::stop();
        spriteManager::clean();
        levelManager::resetForTests();
    }
    Character& hero() { return *level::getPlayer(); }
    // Frames until the predicate holds (at most n); answers how many ran.
    template <class F>
    int until(F pred, int n = 2000) {
        for (int i = 1; i <= n; ++i) {
            h.frame();
            if (pred()) return i;
        }
        return -1;
    }
    eng::test::Harness h{quiet()};
};

}  // namespace

TEST_F(LevelScreen, ScrollHoldsHerAtScreenXHundredAndPartsStreamOneAFrame) {
    Trace t;
    start("loop");
    const size_t partsAtStart = t.of("part").size();
    for (int i = 0; i < 240; ++i) {
        h.frame();
        ASSERT_DOUBLE_EQ(level::scrollLayer(1)->x + hero().body.x, 100) << "frame " << i;
        ASSERT_DOUBLE_EQ(level::getScroll(), hero().body.x - 100);
    }
    // Parts are read when she reaches the loaded end minus the visible right edge.
    auto parts = t.of("part");
    ASSERT_GT(parts.size(), partsAtStart);
    long lastFrame = -1;
    for (const auto& p : parts) {
        EXPECT_NE(p["frame"].get<long>(), lastFrame) << "at most one part a frame";
        lastFrame = p["frame"];
    }
    auto states = t.of("state");
    ASSERT_FALSE(states.empty());
    const auto& s = states.back();
    for (const char* key : {"levelState", "x", "y", "polarity", "dead", "scroll", "part", "loadedEnd", "distance", "coins"})
        EXPECT_TRUE(s.contains(key)) << key;
}

TEST_F(LevelScreen, PitDeathWaitsOneSecondAndRespawnsAtTheCheckpointInHerColour) {
    Trace t;
    start("pit");
    // Turn red before the checkpoint (at x 800, 32 wide): a tap on the left half.
    h.tap(60, 160);
    ASSERT_GT(until([&] { return t.of("checkpoint").size() == 1; }), 0);
    EXPECT_EQ(t.of("checkpoint")[0]["polarity"], "red");
    EXPECT_GE(hero().body.x + 25, 816);
    EXPECT_LT(hero().body.x + 25 - 330.0 / 60, 816) << "taken in the first frame her front edge reached its centre";
    h.tap(60, 160);  // blue again: she still respawns red
    ASSERT_GT(until([&] { return hero().isDead(); }), 0);
    ASSERT_GT(until([&] { return level::getState() == "deadWait"; }, 2), 0);
    const int deathsBefore = static_cast<int>(t.of("death").size());
    EXPECT_EQ(deathsBefore, 1);
    int waited = until([&] { return !t.of("respawn").empty(); }, 120);
    EXPECT_GE(waited, 59);
    EXPECT_LE(waited, 61);
    auto r = t.of("respawn")[0];
    EXPECT_EQ(r["full"], false);
    EXPECT_DOUBLE_EQ(r["x"].get<double>(), 800);
    EXPECT_EQ(r["polarity"], "red");
    EXPECT_DOUBLE_EQ(hero().body.y, 208);
    EXPECT_EQ(level::getState(), "play");
    EXPECT_EQ(t.of("death").size(), 1u) << "the death is counted once";
}

// What a partial reset keeps: the objects saved at the checkpoint come back
// (cleaned and queued again), those built after it are gone until their part
// is read again.
TEST_F(LevelScreen, PartialResetRequeuesSavedObjectsAndDropsLaterOnes) {
    Trace t;
    start("pit");
    auto count = [](double partStart) {
        auto inPart = [&](const LevelObject& o) { return o.properties.x >= partStart && o.properties.x < 2400; };
        int n = 0;
        for (const auto& o : level::activeObjects()) n += inPart(*o);
        for (const auto& o : objectFactory::pending()) n += inPart(*o);
        return n;
    };
    ASSERT_GT(until([&] { return hero().isDead(); }), 0);
    EXPECT_EQ(count(1600), 1) << "the second part's block was read after the checkpoint";
    ASSERT_GT(until([&] { return !t.of("respawn").empty(); }), 0);
    EXPECT_EQ(count(1600), 0) << "dropped by the reset";
    int saved = 0;
    for (const auto& o : objectFactory::pending()) saved += o->saved;
    for (const auto& o : level::activeObjects()) saved += o->saved;
    EXPECT_EQ(saved, 2) << "the first part's block and the checkpoint come back";
    EXPECT_DOUBLE_EQ(mapLoader::state().loadedEnd, 1600) << "the loaded end goes back to the checkpoint's";
    ASSERT_GT(until([&] { return count(1600) == 1; }), 0) << "the second part is read again";
}

TEST_F(LevelScreen, RestartGoesBackToTheFirstPart) {
    Trace t;
    start("pit");
    until([&] { return t.of("checkpoint").size() == 1; });
    level::restartLevel();
    auto r = t.of("respawn");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["full"], true);
    EXPECT_DOUBLE_EQ(hero().body.x, 170);
    EXPECT_EQ(hero().polarity, "blue");
    EXPECT_EQ(t.of("part").back()["name"], "maps/nextLevel.map");
}

TEST_F(LevelScreen, LoopTriggerRepeatsItsPartUntilReleasedThenTheMenu) {
    Trace t;
    start("loop");
    // Part 2 holds a loop trigger: once read, reaching the loaded end reads it again.
    ASSERT_GT(until([&] {
                  int n = 0;
                  for (const auto& p : t.of("part")) n += p["name"] == "maps/nextLevelLoop.map";
                  return n >= 3;
              }),
              0);
    EXPECT_EQ(level::isLooping(), std::optional<std::string>("maps/nextLevelLoop.map"));
    // The boss triggers fire with no boss: nothing happens (and nothing breaks).
    EXPECT_EQ(level::getCurrentBoss(), nullptr);
    level::breakLoop();
    ASSERT_GT(until([&] { return t.of("part").back()["name"] == "maps/end.map"; }), 0);
    // The mode has no part left: the level asks for the menu.
    ASSERT_GT(until([&] { return t.of("request").size() >= 2; }), 0);  // the first is the start request
    EXPECT_EQ(t.of("request").back()["target"], "menu");
}

TEST_F(LevelScreen, PauseFreezesTheLevelAndKeysFollowTheTable) {
    start("loop");
    h.frames(5);
    EXPECT_EQ(h.key("menu", "down"), std::nullopt);
    EXPECT_EQ(level::getState(), "paused");
    const double x = hero().body.x;
    h.frames(10);
    EXPECT_DOUBLE_EQ(hero().body.x, x) << "a paused frame moves nothing";
    EXPECT_EQ(h.key("back", "up"), std::optional<bool>(true));
    EXPECT_EQ(level::getState(), "play");
    h.frame();
    EXPECT_GT(hero().body.x, x);
    // Hidden HUD (the crane, a story scene): the back key does not pause.
    ingameUI::hide();
    h.key("back", "up");
    EXPECT_EQ(level::getState(), "play");
}

// Pausing and unpausing set the state like every change but the starting
// state and the level-end story: the state clock starts again, and coming
// back to "play" shows the HUD.
TEST_F(LevelScreen, PauseAndUnpauseGoThroughTheStateSetter) {
    start("loop");
    h.frames(30);
    EXPECT_GT(level::internal::data().stateClock, 0.4);
    ingameUI::setPaused();
    ASSERT_EQ(level::getState(), "paused");
    EXPECT_DOUBLE_EQ(level::internal::data().stateClock, 0);
    h.frames(3);
    ingameUI::hide();  // hidden while paused (a story command)
    EXPECT_EQ(h.key("back", "up"), std::optional<bool>(true));
    ASSERT_EQ(level::getState(), "play");
    EXPECT_DOUBLE_EQ(level::internal::data().stateClock, 0);
    EXPECT_TRUE(ingameUI::isVisible()) << "back in play, the HUD shows";
}

// A ground strip saved at a checkpoint while still pending, then lengthened by
// a part read after the checkpoint: that part is read again after the reset,
// so the strip must come back with the width it had at the checkpoint.
TEST_F(LevelScreen, PendingStripSavedAtACheckpointComesBackWithItsCheckpointWidth) {
    start("loop");
    h.frames(2);
    auto ground = [](double width) {
        MapRecord r;
        r.type = "GroundRepeat";
        r.x = 100000;  // far ahead: it stays pending
        r.y = 240;
        r.width = width;
        r.height = 80;
        return r;
    };
    auto* strip = dynamic_cast<GroundRepeat*>(objectFactory::build(ground(320)));
    ASSERT_NE(strip, nullptr);
    objectFactory::build(ground(640));
    MapRecord cp;
    cp.type = "Checkpoint";
    cp.x = hero().body.x;
    cp.y = 160;
    cp.width = 32;
    cp.height = 80;
    level::setCheckpoint(cp, "blue", false);
    objectFactory::build(ground(640));  // a part read after the checkpoint
    EXPECT_DOUBLE_EQ(strip->currentWidth(), 1600);
    level::internal::reset(false);
    ASSERT_FALSE(objectFactory::pending().empty());
    EXPECT_EQ(objectFactory::strip(objectFactory::StripKind::Ground), strip);
    EXPECT_DOUBLE_EQ(strip->currentWidth(), 960);
}

// A checkpoint counts as passed by its group at the record's bottom centre:
// one with hide draws nothing, so it is hidden once that centre is more than
// the heroine's screen x behind her, not the record's right edge.
TEST_F(LevelScreen, CheckpointIsHiddenByItsGroupNotItsRecord) {
    start("loop");
    h.frames(2);
    MapRecord r;
    r.type = "Checkpoint";
    r.x = 1000;
    r.y = 160;
    r.width = 32;
    r.height = 80;
    r.set("hide", 1.0);
    objectFactory::pending().push_back(std::make_unique<Checkpoint>(r));
    Checkpoint* cp = static_cast<Checkpoint*>(objectFactory::pending().back().get());
    ASSERT_GT(until([&] { return cp->state == "reached"; }), 0);
    // Centre 1016, empty group: hidden once her x passes 1016 + 100 - FAR_LEFT.
    // The hide test runs before her move of the frame.
    ASSERT_GT(until([&] { return cp->hidden; }), 0);
    const double xAtTest = hero().body.x - 330.0 / 60;
    EXPECT_GT(xAtTest, 1016 + 100 - global::FAR_LEFT);
    EXPECT_LE(xAtTest - 330.0 / 60, 1016 + 100 - global::FAR_LEFT);
}

// With DEBUG on, the frame statistics hear of the level's start, of every
// checkpoint taken and of the results, and count the level's objects.
class LevelScreenDebug : public LevelScreen {
protected:
    static void SetUpTestSuite() { debugRun = true; }
    static void TearDownTestSuite() {
        debugRun = false;
        global::initFor(1.5);
    }
    void SetUp() override {
        menuDebug::setLogPerformance(true);
        menuDebug::setLogNumObjs(true);
    }
    void TearDown() override {
        LevelScreen::TearDown();
        menuDebug::resetSwitches();
    }
};

TEST_F(LevelScreenDebug, FrameStatisticsFollowTheLevel) {
    Trace t;
    eng::log::startCapture();
    start("pit");
    ASSERT_GT(until([&] { return t.of("checkpoint").size() == 1; }), 0);
    EXPECT_EQ(debugStats::counter("levelObjectsActive"), static_cast<double>(level::activeObjects().size()));
    EXPECT_EQ(debugStats::counter("levelObjects"), static_cast<double>(objectFactory::pending().size()));
    level::showResults(false);
    auto fields = [](const std::string& l) { return std::count(l.begin(), l.end(), '|') + 1; };
    int levelLines = 0, checkpointLines = 0, endLines = 0;
    for (const auto& l : eng::log::stopCapture()) {
        if (l == "*** LEVEL 1 *******************************") ++levelLines;
        if (fields(l) == 3) ++checkpointLines;
        if (fields(l) == 7 && l.rfind("0|", 0) == 0) ++endLines;
    }
    EXPECT_EQ(levelLines, 1) << "the level start";
    EXPECT_EQ(checkpointLines, 1) << "the checkpoint taken";
    EXPECT_EQ(endLines, 1) << "the results";
}

// The debug freeze stops the whole frame, the HUD and the state clock
// included, until a touch begins anywhere.
TEST_F(LevelScreen, DebugFreezeHoldsUntilATouchBegins) {
    start("loop");
    h.frames(3);
    level::setDebugPause();
    const double x = hero().body.x, clock = level::internal::data().stateClock;
    h.frames(10);
    EXPECT_DOUBLE_EQ(hero().body.x, x);
    EXPECT_DOUBLE_EQ(level::internal::data().stateClock, clock);
    h.press(1, 400, 160);
    h.frame();
    EXPECT_GT(hero().body.x, x);
}

TEST_F(LevelScreen, ResultsAndCommSelections) {
    start("loop");
    h.frames(2);
    level::showCommScreen(2);
    EXPECT_EQ(level::getState(), "commScreen");
    EXPECT_FALSE(ingameUI::isVisible());
    h.frame();  // dialogue 2 ends with "nextLevel": the run goes on in the same screen
    EXPECT_EQ(level::getState(), "wait");
    EXPECT_TRUE(ingameUI::isVisible());
    EXPECT_TRUE(ingameUI::isInputEnabled());
    level::startLevel();
    EXPECT_EQ(level::getState(), "play");
    level::showCommScreen(1);
    h.frame();
    EXPECT_EQ(level::getState(), "wait");
    // Results: the quit choice asks for the menu in the next frame.
    level::showResults(false);
    EXPECT_EQ(level::getState(), "results");
    EXPECT_EQ(h.key("back", "up"), std::optional<bool>(true));  // the panel's quit
    // The panel closes (about 167 ms) before the level gets the choice.
    EXPECT_GT(until([] { return !level::getState().has_value(); }, 20), 5)
        << "the level screen was cleaned for the menu";
}

TEST_F(LevelScreen, HudTwoFingersAndTheSlideRelease) {
    start("loop");
    h.frames(3);
    // One finger on each half: she switches and jumps.
    h.press(2, 100, 160);
    h.press(3, 380, 160);
    h.frame();
    EXPECT_EQ(hero().polarity, "red");
    EXPECT_EQ(ingameUI::jumpTouches().count(3), 1u);
    EXPECT_EQ(ingameUI::switchTouches().count(2), 1u);
    h.frame();
    EXPECT_EQ(hero().state, "jump");
    // A slide of 150 units in one event releases the jump.
    h.frames(2);
    const double vy = hero().physics.velocity.y;
    h.move(3, 230, 160);
    h.frame();
    EXPECT_TRUE(ingameUI::rePressFlag());
    EXPECT_EQ(ingameUI::jumpTouches().count(3), 0u);
    EXPECT_GT(hero().physics.velocity.y, vy) << "upward speed halved";
    // Lifting it before it moves again clears the re-press flag.
    h.release(3, 230, 160);
    h.frame();
    EXPECT_FALSE(ingameUI::rePressFlag());
    h.release(2, 100, 160);
    h.frame();
    EXPECT_TRUE(ingameUI::switchTouches().empty());
    EXPECT_EQ(hero().polarity, "red") << "lifting the switch finger does nothing more";
}

TEST_F(LevelScreen, SwapControlsAndCancelledTouches) {
    start("loop");
    gameSettings::setSwapControls(true);
    h.frames(3);
    h.tap(100, 160);  // jumps with the halves swapped
    h.frame();
    EXPECT_EQ(hero().polarity, "blue");
    EXPECT_EQ(hero().state, "jump");
    h.frames(60);
    h.press(4, 100, 160);
    h.frame();
    ASSERT_EQ(ingameUI::jumpTouches().count(4), 1u);
    h.touch("cancelled", 100, 160, 4);
    h.frame();
    EXPECT_EQ(ingameUI::jumpTouches().count(4), 0u) << "a cancelled touch counts as ended";
    gameSettings::setSwapControls(false);
}

TEST_F(LevelScreen, PauseAreaConsumesOnlyTouchesThatBeganOnIt) {
    start("loop");
    h.frames(3);
    h.press(5, 380, 100);  // a jump touch
    h.frame();
    ASSERT_EQ(ingameUI::jumpTouches().count(5), 1u);
    // It ends over the pause area: the HUD still gets its release.
    h.release(5, 30, 20);
    h.frame();
    EXPECT_EQ(ingameUI::jumpTouches().count(5), 0u);
    EXPECT_EQ(level::getState(), "play");
    // A touch that begins on the pause area toggles the pause and does not jump.
    h.tap(30, 20, 6);
    h.frame();
    EXPECT_EQ(level::getState(), "paused");
    EXPECT_EQ(ingameUI::jumpTouches().count(6), 0u);
}

TEST_F(LevelScreen, DeathOutsidePlayStillGoesThroughTheDeathWait) {
    start("loop");
    h.frames(3);
    level::showCommScreen(1);
    h.frame();
    ASSERT_EQ(level::getState(), "wait");
    hero().killPlayer();
    h.frame();
    EXPECT_EQ(level::getState(), "deadWait");
    h.frames(62);
    EXPECT_EQ(level::getState(), "play");
    EXPECT_FALSE(hero().isDead());
}

TEST_F(LevelScreen, LateCraneCompletionDoesNothing) {
    start("loop");
    h.frames(2);
    // Not carrying her in: a crane report is ignored.
    level::winchFinished();
    h.frame();
    EXPECT_EQ(level::getState(), "play");
    appMain::stop();
    level::winchFinished();  // after clean
    SUCCEED();
}

// A respawn before any checkpoint goes back to the start: the first part is
// read at once, so she stands on its ground in the respawn frame (no fall, no
// landing sound), and a loop held at the death does not go on streaming.
TEST_F(LevelScreen, ARespawnWithoutACheckpointStandsOnTheFirstPart) {
    for (bool loopHeld : {false, true}) {
        SCOPED_TRACE(loopHeld ? "loop held" : "no loop");
        Trace t;
        start("pit");
        h.frames(20);
        ASSERT_TRUE(t.of("checkpoint").empty());
        if (loopHeld) level::setLoop();  // holds the part read last
        const size_t partsBefore = t.of("part").size();
        level::respawnNoDeath();
        ASSERT_GT(until([&] { return !t.of("respawn").empty(); }, 3), 0);
        EXPECT_EQ(t.of("respawn")[0]["full"], false);
        EXPECT_LT(hero().body.x, 170 + 330.0 / 60 + 1) << "back at the start";
        EXPECT_DOUBLE_EQ(hero().body.y, 208) << "on the ground in the respawn frame";
        EXPECT_EQ(level::isLooping(), std::nullopt);
        auto parts = t.of("part");
        ASSERT_GT(parts.size(), partsBefore);
        EXPECT_EQ(parts[partsBefore]["name"], "maps/nextLevel.map") << "the mode's first part, from x 0";
        h.frames(5);
        EXPECT_DOUBLE_EQ(hero().body.y, 208);
        for (const auto& p : t.of("audio.play"))
            EXPECT_EQ(p["path"].get<std::string>().find("/land"), std::string::npos) << p.dump();
        TearDown();
    }
}
