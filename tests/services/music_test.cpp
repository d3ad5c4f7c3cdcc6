// The music on the null backend: each act's chain of pieces by its state
// table, the boss switch, restarts, pauses, the loading table and pieces
// whose files are missing.
#include <gtest/gtest.h>
#include <filesystem>
#include <vector>
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "services/audioManager.h"
#include "services/gameSettings.h"
#include "services/musicManager.h"
#include "frame/global.h"
#include "frame/main.h"

namespace audio = eng::audio;
namespace fs = std::filesystem;

namespace {

// Runs the music manager in a headless harness whose frames last 100 ms and checks what reaches
// the music channel. A trace sink set by the fixture turns each play event on channel 1 into a
// record of path and loop count, and each fade event into its length, so tests drive the manager,
// run frames and compare those lists. The managers keep module-wide state, so it is reset before
// and after each test. Level music has to be loaded before it is played. The last two tests build
// their own harness and query the audio layer directly.
struct Piece {
    std::string path;
    int loops;
    bool operator==(const Piece&) const = default;
};

// Lets the test library print a failed comparison readably. The number is the loop count, so "x0"
// is a piece that plays once and "x3" one that plays four times.
std::ostream& operator<<(std::ostream& o, const Piece& p) { return o << p.path << " x" << p.loops; }

class Music : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // The sink's lambda holds this fixture's address, so it is removed first, before the lists it
    // writes to are gone. The modules are reset while the harness still exists, and the harness
    // goes last.
    void TearDown() override {
        eng::trace::setSink({});
        audioManager::resetModule();
        musicManager::resetModule();
        gameSettings::resetModule();
        h_.reset();
    }
    // Builds the whole setup, either from SetUp or again from a test that needs another resource
    // folder. An empty argument keeps the default folder.
    void start(const std::string& resources = {}) {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        // All frame counts in these tests rest on this value: 10 frames are one second, and the
        // default limit of 60000 frames is 100 minutes of simulated time.
        c.frameMs = 100;  // long pieces: big steps
        if (!resources.empty()) c.resources = resources;
        h_ = std::make_unique<eng::test::Harness>(c);
        gameSettings::resetModule();
        gameSettings::loadSettings();
        audioManager::resetModule();
        musicManager::resetModule();
        // A fixed seed makes random draws repeat from run to run.
        eng::rng::seed(1);
        // The event name is tested first and the other keys are read only on a match, because
        // reading a missing key of a const JSON object is undefined behaviour. Plays on other
        // channels are ignored.
        eng::trace::setSink([this](const nlohmann::json& l) {
            if (l["ev"] == "audio.play" && l["channel"] == 1)
                pieces_.push_back({l["path"].get<std::string>(), l["loops"].get<int>()});
            if (l["ev"] == "audio.fade" && l["channel"] == 1) fades_.push_back(l["ms"].get<double>());
        });
    }
    // Runs frames until n pieces have started on channel 1 (or time is up).
    void runUntilPieces(size_t n, int maxFrames = 60000) {
        // The size is checked before each frame, so nothing runs if n pieces are already recorded.
        // Running out of frames is silent, which is why callers that index the list assert its
        // size first.
        for (int i = 0; i < maxFrames && pieces_.size() < n; ++i) h_->frame();
    }
    std::unique_ptr<eng::test::Harness> h_;
    // Grows from the start of the test. A test clears it to look only at what starts after that
    // point.
    std::vector<Piece> pieces_;
    std::vector<double> fades_;
};

// Relative to the resource folder and with a trailing slash, so it matches traced paths as they
// are and can also be appended to a folder on disk.
const std::string ACT1 = "music/Act 1/FinalMissionLoops/";

TEST_F(Music, ActOneChainsItsPiecesInTheOrderAndWithTheRepeatsOfItsTable) {
    musicManager::loadLevelMusic("modeStory", 1);
    musicManager::playLevelMusic();
    musicManager::playLevelMusic();  // a second call in the same screen does nothing
    runUntilPieces(9);
    ASSERT_GE(pieces_.size(), 9u);
    // The second number counts repeats after the first play: loop2 with 3 is heard four times
    // before loop3 follows. Only these first seven entries are compared exactly.
    const std::vector<Piece> start = {
        {ACT1 + "Final Mission_begin.mp3", 0}, {ACT1 + "Final_Mission_loop1.mp3", 1},
        {ACT1 + "Final_Mission_loop2.mp3", 3}, {ACT1 + "Final_Mission_loop3.mp3", 1},
        {ACT1 + "Final_Mission_loop4.mp3", 0}, {ACT1 + "Final_Mission_loop5.mp3", 1},
        {ACT1 + "Final_Mission_loop2.mp3", 3},
    };
    for (size_t i = 0; i < start.size(); ++i) EXPECT_EQ(pieces_[i], start[i]) << i;
    // Past the fixed opening only the shape is checked: a loop file of this act with three
    // repeats. Searching backwards from position 0 can match only at the start, so it works as a
    // prefix test.
    for (size_t i = start.size(); i < pieces_.size(); ++i) {
        EXPECT_EQ(pieces_[i].loops, 3);
        EXPECT_EQ(pieces_[i].path.rfind(ACT1 + "Final_Mission_loop", 0), 0u) << pieces_[i];
    }
    EXPECT_FALSE(musicManager::isNotPlaying());
}

// Each piece starts only when the previous one has run all its plays.
TEST_F(Music, APieceStartsWhenThePreviousOneHasPlayedAllItsRepeats) {
    musicManager::loadLevelMusic("modeStory", 5);
    musicManager::playLevelMusic();
    // The first piece is already on channel 1 without a frame having run, so its length can be
    // read here. It has no repeats, so this is also the expected wait for the second piece.
    const double begin = audio::durationMs(audio::soundOn(1));
    const double loop1 = audio::durationMs(musicManager::loadStream("Act 1/FinalMissionLoops/Final_Mission_loop1"));
    // With a length of 0 the timing check below would say nothing about waiting for the end.
    ASSERT_GT(begin, 0);
    const double t0 = eng::clock::nowMs();
    runUntilPieces(2);
    // A change of piece is seen only at a frame, so the measured time moves in steps of 100 ms.
    // The tolerance of 250 ms allows two such steps.
    EXPECT_NEAR(eng::clock::nowMs() - t0, begin, 250);
    const double t1 = eng::clock::nowMs();
    runUntilPieces(3);
    EXPECT_NEAR(eng::clock::nowMs() - t1, 2 * loop1, 250);  // "play1": twice
}

TEST_F(Music, TheBossSwitchFadesChannelOneThenRunsTheBossPiecesOnceEach) {
    musicManager::loadMenuMusic();
    musicManager::loadLevelMusic("modeStory", 10);
    musicManager::playLevelMusic();
    h_->frames(20);
    pieces_.clear();
    musicManager::playBossMusic();
    // The fade is issued inside the call, before any frame runs. Comparing the whole list also
    // shows that loading and starting the level music caused no fade of their own.
    ASSERT_EQ(fades_, std::vector<double>{1000});
    EXPECT_FALSE(musicManager::isNotPlaying());  // the switch is pending
    // Nine frames are 900 ms, just short of the 1000 ms fade.
    h_->frames(9);
    EXPECT_TRUE(pieces_.empty());                // still fading
    runUntilPieces(4);
    const std::string B = "music/Boss/Mayday on Mars Pieces/";
    // Four pieces are awaited although the arrangement has three: the fourth equals the first,
    // which shows that the chain wraps round. Each has 0 repeats.
    const std::vector<Piece> boss = {{B + "mayday-on-mars-loop1.mp3", 0},
                                     {B + "mayday-on-mars_full_loop.mp3", 0},
                                     {B + "mayday-on-mars-loop02.mp3", 0},
                                     {B + "mayday-on-mars-loop1.mp3", 0}};
    EXPECT_EQ(pieces_, boss);
    EXPECT_FALSE(musicManager::isSwitchPending());
}

TEST_F(Music, AFadeOrAStopDuringAPendingSwitchCancelsIt) {
    musicManager::loadMenuMusic();
    // The first pass cancels with a fade and the second with a stop. Each pass reloads and
    // restarts the level music, so the second does not depend on how the first ended.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which ? "stopTrack" : "fadeOut");
        musicManager::loadLevelMusic("modeRandom", std::nullopt);
        musicManager::playLevelMusic();
        h_->frames(5);
        pieces_.clear();
        musicManager::playBossMusic();
        if (which)
            musicManager::stopTrack();
        else
            musicManager::fadeOut(200);
        // Checked before any frame: the pending switch is dropped by the call itself, not when the
        // fade finishes.
        EXPECT_FALSE(musicManager::isSwitchPending());
        // Three seconds, well beyond both the 200 ms fade and the 1000 ms of the switch. A switch
        // that survived would have put a boss piece in the list by now.
        h_->frames(30);
        EXPECT_TRUE(pieces_.empty());
        EXPECT_FALSE(audio::isActive(1));
    }
}

TEST_F(Music, RestartBringsTheLevelMusicBackOnlyWhenSomethingElseReplacedIt) {
    musicManager::loadMenuMusic();
    musicManager::loadLevelMusic("modeStory", 12);
    musicManager::playLevelMusic();
    h_->frames(3);
    pieces_.clear();
    musicManager::restartLevel();  // the level music plays: it goes on
    h_->frames(3);
    EXPECT_TRUE(pieces_.empty());

    musicManager::playTrack("A Chromium Dark");
    ASSERT_EQ(pieces_.size(), 1u);
    // A single track is started with -1 loops, unlike the pieces of a chain, whose counts here are
    // 0 or more.
    EXPECT_EQ(pieces_[0], (Piece{"music/Act 1/A Chromium Dark_1022.mp3", -1}));
    musicManager::restartLevel();
    // The restart takes effect within the call, with no frame in between, and goes back to the
    // arrangement's beginning rather than to where it was interrupted.
    ASSERT_EQ(pieces_.size(), 2u);
    EXPECT_EQ(pieces_[1], (Piece{"music/Act 2/Qarneth Dawn parts/qarneth-dawn_beginning.mp3", 0}));
    EXPECT_EQ(audio::master(), 1);
    // One more piece proves that the restart revived the chain and not just its first sound.
    runUntilPieces(3);
    EXPECT_EQ(pieces_[2], (Piece{"music/Act 2/Qarneth Dawn parts/qarneth-dawn_full_loop.mp3", 0}));
}

TEST_F(Music, APieceThatEndsWhilePausedIsFollowedByItsSuccessorPausedAtOnce) {
    audioManager::loadSounds();
    musicManager::loadLevelMusic("modeStory", 1);
    musicManager::playLevelMusic();
    audioManager::pauseAll();
    // A paused channel counts as not playing, so this query alone cannot tell a pause from a stop.
    EXPECT_TRUE(musicManager::isNotPlaying());
    audioManager::unpauseAll();
    // The game paused while the channel still runs (a pause between the
    // piece's last sample and its end): the next piece starts paused.
    musicManager::pause();
    runUntilPieces(2);
    ASSERT_EQ(pieces_.size(), 2u);
    // The successor was started, since its play event is in the list, and then paused, so it waits
    // at its beginning until everything is resumed.
    EXPECT_TRUE(audio::isPaused(1));
    audioManager::unpauseAll();
    EXPECT_FALSE(audio::isPaused(1));
    EXPECT_FALSE(musicManager::isNotPlaying());
}

TEST_F(Music, EachModeAndLevelLoadsItsActAndScenes) {
    musicManager::loadMenuMusic();
    // One row per mode and level: tracks that must be loaded, tracks that must not, and the file
    // of the first piece, or null where there is no arrangement.
    struct Case {
        const char* mode;
        std::optional<int> n;
        bool arrangement;
        std::vector<const char*> loaded, notLoaded;
        const char* firstPiece;  // "loopBegin"'s file
    };
    // Several rows sit on the borders between acts: level 10 still has the pieces of Act 1 and 11
    // those of Act 2, while 40 has Act 4 and 41 Act 5. Cutscenes count differently: number 3
    // already has Act 2.
    const Case cases[] = {
        {"modeStory", 0, true, {"loopBegin", "play3", "loop5"}, {"loopFull", "Hanger"}, "Act 1/FinalMissionLoops/Final Mission_begin"},
        {"modeStory", 10, true, {"play1"}, {"A Chromium Dark"}, "Act 1/FinalMissionLoops/Final Mission_begin"},
        {"modeStory", 11, true, {"A Chromium Dark", "loopFull", "loop4"}, {"loop5", "play1"}, "Act 2/Qarneth Dawn parts/qarneth-dawn_beginning"},
        {"modeStory", 21, true, {"Spaces8", "Qube2", "loop3"}, {"loop4", "loopFull"}, "Act 3/Into Hell pieces/Into Hell_839"},
        {"modeStory", 40, true, {"loop5"}, {"Starbright", "loopFull"}, "Act 4/Runing Scared PIeces/Running Scared_beginning"},
        {"modeStory", 41, true, {"A Chromium Dark 2", "Starbright", "loopFull"}, {"loop4"}, "Act 5/Judgement Day PIeces/Judgement Day_beginning"},
        {"modeTutorial", std::nullopt, false, {"Hanger", "Qube"}, {"loopBegin"}, nullptr},
        {"cutscene", 3, true, {"A Chromium Dark", "loopFull"}, {"Hanger"}, "Act 2/Qarneth Dawn parts/qarneth-dawn_beginning"},
        {"cutscene", 6, false, {"A Chromium Dark 2"}, {"loopBegin"}, nullptr},
        {"modeRandomHard", std::nullopt, true, {"loopFull"}, {}, "Act 2/Qarneth Dawn parts/qarneth-dawn_beginning"},
        {"modeSpeed", std::nullopt, true, {"loop3"}, {}, "Act 3/Into Hell pieces/Into Hell_839"},
        {"modeSwitch", std::nullopt, true, {"loop5"}, {}, "Act 4/Runing Scared PIeces/Running Scared_beginning"},
        {"modeRandomInsane", std::nullopt, true, {"loopFull"}, {}, "Act 5/Judgement Day PIeces/Judgement Day_beginning"},
        {"modeGravity", std::nullopt, true, {"play5"}, {}, "Act 1/FinalMissionLoops/Final Mission_begin"},
        {"modeTest", std::nullopt, true, {"play5"}, {}, "Act 1/FinalMissionLoops/Final Mission_begin"},
    };
    for (const Case& c : cases) {
        // A missing level number appears as -1 in the failure text.
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.n.value_or(-1)));
        musicManager::loadLevelMusic(c.mode, c.n);
        EXPECT_EQ(musicManager::hasLevelArrangement(), c.arrangement);
        for (auto t : c.loaded) EXPECT_TRUE(musicManager::isTrackLoaded(t)) << t;
        for (auto t : c.notLoaded) EXPECT_FALSE(musicManager::isTrackLoaded(t)) << t;
        // These were loaded once before the loop. Finding them in every round shows that unloading
        // the level music leaves the menu and boss tracks alone.
        for (auto t : {"menu", "boss1", "boss2", "bossFull"}) EXPECT_TRUE(musicManager::isTrackLoaded(t)) << t;
        pieces_.clear();
        musicManager::playLevelMusic();
        if (c.firstPiece) {
            ASSERT_EQ(pieces_.size(), 1u);
            EXPECT_EQ(pieces_[0].path, musicManager::pathFor(c.firstPiece));
        } else {
            EXPECT_TRUE(pieces_.empty());
            musicManager::restartLevel();
            EXPECT_TRUE(pieces_.empty());  // no arrangement: nothing to restart
        }
        // Playback is stopped before the streams it uses are unloaded.
        audioManager::stopAll();
        musicManager::unloadLevelMusic();
        // Each row must start without the last one's tracks: level 11 loads "loopFull", and the
        // row for level 21 requires it to be absent.
        EXPECT_FALSE(musicManager::isTrackLoaded("loopBegin"));
    }
}

TEST_F(Music, TheUsersOwnMusicKeepsTheMusicChannelsSilent) {
    gameSettings::setMusicVolume(0.7);
    musicManager::loadMenuMusic();
    musicManager::setOtherAudioForTest(true);
    musicManager::playTrack("menu");
    // The stored volume is 0.7, yet both music channels go to 0 while other audio is reported. The
    // setting itself is kept for later.
    musicManager::setVolume();
    EXPECT_EQ(audio::volume(1), 0);
    EXPECT_EQ(audio::volume(2), 0);
    // Resuming checks for other audio again and applies the volume by itself; no further volume
    // call is needed.
    musicManager::appResume();  // the desktop has no such music
    EXPECT_DOUBLE_EQ(audio::volume(1), 0.7);
    EXPECT_DOUBLE_EQ(audio::volume(2), 0.7);
    EXPECT_DOUBLE_EQ(musicManager::getVolume(), 0.7);
}

// A piece with no sound never ends on the platform: the chain treats it as
// ended at once, and an arrangement with no sound at all plays nothing.
TEST_F(Music, PiecesWithoutSoundAreSkippedAndAnAllSilentArrangementDoesNotStall) {
    const std::string res = eng::test::makeTempDir("somemusic");
    const std::string real = KIVEXE_RESOURCE_DIR;
    // Only two of the act's files are copied, so the other pieces of the chain are missing in a
    // controlled way.
    for (const char* f : {"Final Mission_begin.mp3", "Final_Mission_loop2.mp3"}) {
        fs::create_directories(res + "/" + ACT1);
        fs::copy_file(real + "/" + ACT1 + f, res + "/" + ACT1 + f);
    }
    // The old harness must go first: the assignment in start builds the new one before it releases
    // the old, so two would exist at once.
    h_.reset();
    start(res);
    eng::log::startCapture();
    musicManager::loadLevelMusic("modeStory", 3);
    musicManager::playLevelMusic();
    // Four records are the opening piece and three rounds of loop2. Between the first two rounds
    // the table also has loop3, loop4 and loop5, which are all passed over.
    runUntilPieces(4);
    ASSERT_GE(pieces_.size(), 4u);
    EXPECT_EQ(pieces_[0], (Piece{ACT1 + "Final Mission_begin.mp3", 0}));
    // play1 is missing: on to play2, the one loop that is there.
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(pieces_[i], (Piece{ACT1 + "Final_Mission_loop2.mp3", 3})) << i;
    auto lines = eng::log::stopCapture();
    // Exactly one message for the capture, which spans loading and playing: passing over the
    // missing piece does not log it again.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "ERROR: cannot load sound " + ACT1 + "Final_Mission_loop1.mp3"), 1);
    // The next level start loads the pieces again and says so again.
    audioManager::stopAll();
    musicManager::unloadLevelMusic();
    eng::log::startCapture();
    musicManager::loadLevelMusic("modeStory", 3);
    lines = eng::log::stopCapture();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "ERROR: cannot load sound " + ACT1 + "Final_Mission_loop1.mp3"), 1);
    pieces_.clear();

    // Act 2's pieces are all missing: nothing plays and nothing hangs.
    audioManager::stopAll();
    musicManager::unloadLevelMusic();
    pieces_.clear();
    musicManager::loadLevelMusic("modeRandomHard", std::nullopt);
    musicManager::playLevelMusic();
    h_->frames(10);
    EXPECT_TRUE(pieces_.empty());
    // Nothing sounds, yet this stays false, so a false result does not prove that channel 1 is
    // active.
    EXPECT_FALSE(musicManager::isNotPlaying());
    // The boss switch with nothing to fade starts the boss music at once
    // (here it is missing too: still nothing, and no pending switch).
    musicManager::playBossMusic();
    EXPECT_FALSE(musicManager::isSwitchPending());
    eng::test::removeTree(res);
}

}  // namespace

namespace {

TEST(MusicPaths, OnAndroidEveryPieceComesFromMusicAndroidAsOgg) {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    eng::test::Harness h(c);
    // Switching the platform changes both folder and extension, from music and mp3 to
    // music_android and ogg.
    global::initFor(1.5, "Android");
    musicManager::loadMenuMusic();
    EXPECT_EQ(audio::pathOf(musicManager::loadStream("mainmenu")), "music_android/mainmenu.ogg");
    EXPECT_EQ(musicManager::pathFor("Act 4/Runing Scared PIeces/Running Scared_loop03"),
              "music_android/Act 4/Runing Scared PIeces/Running Scared_loop03.ogg");
    musicManager::loadLevelMusic("modeSwitch", std::nullopt);
    EXPECT_TRUE(musicManager::isTrackLoaded("loop5"));
    global::initFor(1.5);
    // The same name gives the desktop path as soon as the platform is switched back, so paths are
    // worked out per call and not remembered.
    EXPECT_EQ(musicManager::pathFor("mainmenu"), "music/mainmenu.mp3");
    // Drops the streams loaded under the other platform, so later tests do not find them. The
    // local harness is still alive here.
    audioManager::resetModule();
    musicManager::resetModule();
}

// The frame loop resumes everything when the screen wants music while the
// music channel is paused and no switch is pending.
TEST(MusicFrameLoop, APausedMusicChannelIsResumedWhenTheScreenWantsMusic) {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    eng::test::Harness h(c);
    appMain::start();
    // One frame is enough for the application to bring up its first screen and start the menu
    // music.
    h.frame();
    ASSERT_TRUE(audio::isActive(1));  // the menu track
    audioManager::pauseAll();
    EXPECT_TRUE(audio::isPaused(1));
    // Nothing in the test asks for a resume; the single frame does it.
    h.frame();
    EXPECT_FALSE(audio::isPaused(1));
    // The application is stopped before the modules it uses are reset.
    appMain::stop();
    audioManager::resetModule();
    musicManager::resetModule();
}

}  // namespace
