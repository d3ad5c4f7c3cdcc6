// The sound effects on the null backend: the table and its channel plan, the
// replay gaps, the volumes, pause and resume, and the missing-file message.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <vector>
#include "engine/Audio.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "services/audioManager.h"
#include "services/gameSettings.h"
#include "services/musicManager.h"

namespace audio = eng::audio;

namespace {

// An empty argument keeps the harness's default resources; a test passes a folder of its own only
// to make the sound files missing.
eng::Config quiet(const std::string& resources = {}) {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    if (!resources.empty()) c.resources = resources;
    return c;
}

// Runs the sound effects on a fresh harness per test and collects the traced plays in plays_. The
// table is not loaded here: each test calls loadSounds itself, and then init, because some check
// the state between the two.
class SoundEffects : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        // A test may have left a sink that refers to its own locals, which are gone by now. The
        // sink is dropped first so that nothing traced during the resets can reach them.
        eng::trace::setSink({});
        audioManager::resetModule();
        musicManager::resetModule();
        gameSettings::resetModule();
        h_.reset();
    }
    // The harness comes first, as the modules work on its engine. The listeners tie the settings
    // to the audio modules, which is how a test's setSoundVolume reaches the channels.
    void start(const std::string& resources = {}) {
        h_ = std::make_unique<eng::test::Harness>(quiet(resources));
        gameSettings::resetModule();
        gameSettings::loadSettings();
        gameSettings::setVolumeListeners(musicManager::setVolume, audioManager::setVolume);
        audioManager::resetModule();
        musicManager::resetModule();
        eng::trace::setSink([this](const nlohmann::json& l) {
            if (l["ev"] == "audio.play" && l["channel"].get<int>() > 0) plays_.push_back(l);
        });
    }
    // One-shot plays traced since the last call (channel > 0).
    std::vector<nlohmann::json> takePlays() {
        auto p = std::move(plays_);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly before new
        // plays are added.
        plays_.clear();
        return p;
    }
    // Takes the whole record, so plays of other paths are discarded along with the ones counted.
    int playsOf(const std::string& path) {
        auto p = takePlays();
        return int(std::count_if(p.begin(), p.end(), [&](const nlohmann::json& l) { return l["path"] == path; }));
    }
    std::unique_ptr<eng::test::Harness> h_;
    std::vector<nlohmann::json> plays_;
};

TEST_F(SoundEffects, TheTableHoldsFiftyOneKeysWithTheLoopsOnTheirFixedChannels) {
    audioManager::loadSounds();
    EXPECT_EQ(audioManager::numKeys(), 51u);
    const std::vector<std::pair<const char*, int>> loops = {
        {"speed_slide", 3}, {"flier_lasershots", 4}, {"laser_burn", 5}, {"laser_hum", 6},
        {"laser_blip", 7},  {"text_type", 8},        {"boss2_autoshoot", 9}, {"Thunder", 10}};
    for (auto [key, ch] : loops) {
        const auto* e = audioManager::entry(key);
        // Stops the test on a missing key, since the next lines dereference the entry.
        ASSERT_NE(e, nullptr) << key;
        EXPECT_TRUE(e->loop) << key;
        EXPECT_EQ(e->channel, ch) << key;
        EXPECT_TRUE(e->sound) << key;
    }
    // playBuffer is a key's own replay gap in seconds; "jump" has none and falls back to the
    // common gap, which the replay test below puts at 0.05.
    EXPECT_DOUBLE_EQ(audioManager::entry("bomb_touch")->playBuffer.value_or(0), 0.1);
    EXPECT_FALSE(audioManager::entry("jump")->playBuffer.has_value());
    EXPECT_TRUE(audioManager::entry("winch")->isStream);
    EXPECT_FALSE(audioManager::entry("coin")->isStream);
    EXPECT_EQ(audio::pathOf(audioManager::entry("Thunder")->sound), "sounds/Props/Thunder_2.mp3");
    EXPECT_EQ(audio::pathOf(audioManager::entry("fan_shots")->sound), "sounds/Enemies/Fan_shots.mp3");
    EXPECT_EQ(audioManager::entry("colour_shift"), nullptr);

    // A key already in the table keeps its first definition.
    audioManager::loadSoundFromFile("jump", "sounds/Props/coin.mp3");
    EXPECT_EQ(audio::pathOf(audioManager::entry("jump")->sound), "sounds/Character/jump.mp3");
}

TEST_F(SoundEffects, InitSetsTheLoopsUpPausedAndSilentUntilTheFirstPlay) {
    audioManager::loadSounds();
    audioManager::init();
    for (int ch = 3; ch <= 10; ++ch) EXPECT_TRUE(audio::isPaused(ch)) << ch;
    EXPECT_FALSE(audio::isActive(11));
    EXPECT_EQ(audio::master(), 0);
    // An unknown key is enough to raise the master volume from 0 to 1, so this happens before the
    // key is looked up or regardless of the result.
    audioManager::playSound("no such key");
    EXPECT_EQ(audio::master(), 1);  // every call, also one that does nothing more
}

// Channels 9 and 10 hold the paused loops of "boss2_autoshoot" and "Thunder":
// a one-shot must never take them, or they could not be resumed after a pause.
TEST_F(SoundEffects, OneShotsNeverLandOnTheMusicOrLoopChannels) {
    audioManager::loadSounds();
    audioManager::init();
    // Stop the two unreserved-looking loops so their channels are free.
    audio::stop(9);
    audio::stop(10);
    // Empties the record, so that the channels gathered below come from the one-shots alone.
    takePlays();
    // 24 different keys for the 22 channels from 11 to 32: "jet" is the 22nd and takes the last
    // one, "metalcreak" and "metalimpact" find none. Different keys also keep the replay gap out
    // of play.
    const char* keys[] = {"jump", "land", "coin", "death", "checkpoint", "trampoline", "hoop_boost", "letter_pu",
                          "bombshoot", "bomb_touch", "firework_launch", "firework_explode", "small_single_pop",
                          "small_single_bass_pop", "bullet_pelt", "energy_land", "fan_shots", "letter_popup",
                          "special_pu", "winch", "broken_door", "jet", "metalcreak", "metalimpact"};
    std::set<int> used;
    for (const char* k : keys) audioManager::playSound(k);
    for (const auto& p : takePlays()) used.insert(p["channel"].get<int>());
    EXPECT_EQ(used.size(), 22u);  // 11..32, then nothing is free
    EXPECT_EQ(*used.begin(), 11);
    EXPECT_EQ(*used.rbegin(), 32);
    // The two that found no channel recorded no start: they may try again at once.
    EXPECT_TRUE(audioManager::entry("jet")->usedTime.has_value());
    EXPECT_FALSE(audioManager::entry("metalimpact")->usedTime.has_value());
    // No time passes between the failed try and this one. Had the failure recorded a start, the
    // gap would drop the second try even with channel 11 free.
    audio::stop(11);
    audioManager::playSound("metalimpact");
    auto again = takePlays();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["channel"], 11);
}

TEST_F(SoundEffects, AOneShotWithinItsGapIsDropped) {
    audioManager::loadSounds();
    audioManager::init();
    struct Case {
        const char* key;
        double elapsed;
        bool playsAgain;
    };
    // The gap is inclusive: "jump" is dropped after 0.04 and plays at exactly 0.05, and
    // "bomb_touch" with its own 0.1 is dropped after 0.09 and plays at 0.1. "winch", a stream,
    // follows the same rule.
    const Case cases[] = {
        {"jump", 0.0, false},        {"jump", 0.04, false},        {"jump", 0.05, true},
        {"jump", 0.2, true},         {"bomb_touch", 0.05, false},  {"bomb_touch", 0.09, false},
        {"bomb_touch", 0.1, true},   {"winch", 0.03, false},       {"winch", 0.06, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " after " + std::to_string(c.elapsed));
        // Frees the channels for each row; otherwise a play could fail for want of a channel and
        // look like one dropped by the gap.
        audioManager::stopAll();
        audioManager::update(10);  // any earlier start long past
        const std::string path = audio::pathOf(audioManager::entry(c.key)->sound);
        takePlays();
        audioManager::playSound(c.key);
        EXPECT_EQ(playsOf(path), 1);
        // The replay clock counts the frame loop's steps.
        double left = c.elapsed;
        // An elapsed time of 0.05 is walked in three steps of 1/60. The small bound keeps a
        // rounding remainder from adding a step, and the summed steps can still be off by
        // rounding, so the rows at exactly the gap also test that this does no harm.
        while (left > 1e-12) {
            const double dt = std::min(left, 1.0 / 60);
            audioManager::update(dt);
            left -= dt;
        }
        audioManager::playSound(c.key);
        EXPECT_EQ(playsOf(path), c.playsAgain ? 1 : 0);
    }
}

TEST_F(SoundEffects, VolumeZeroStartsNothingAndSilencesRunningEffectsAtOnce) {
    audioManager::loadSounds();
    audioManager::init();
    // Discards what was traced up to here, so that the count below covers only the two calls that
    // follow.
    takePlays();
    audioManager::playSound("coin");
    audioManager::playSound("laser_burn");
    EXPECT_EQ(takePlays().size(), 1u);  // the loop resumes its own channel: no new play
    EXPECT_FALSE(audio::isPaused(5));

    // The listener set in start passes the change on at once, so all effect channels are silent
    // without an update in between.
    gameSettings::setSoundVolume(0);
    for (int ch = 3; ch <= 32; ++ch) EXPECT_EQ(audio::volume(ch), 0) << ch;
    audioManager::stopSound("laser_burn");
    // One second is well past the gap of "jump", so only the zero volume can be what keeps it from
    // starting.
    audioManager::update(1);
    audioManager::playSound("jump");
    audioManager::playSound("laser_burn");
    EXPECT_TRUE(takePlays().empty());
    EXPECT_TRUE(audio::isPaused(5));
    EXPECT_FALSE(audioManager::entry("laser_burn")->isPlaying);

    gameSettings::setSoundVolume(0.6);
    for (int ch = 3; ch <= 32; ++ch) EXPECT_DOUBLE_EQ(audio::volume(ch), 0.6) << ch;
    EXPECT_DOUBLE_EQ(audio::volume(1), 1);  // the music keeps its own
}

TEST_F(SoundEffects, LoopsPlayOnceResumeAfterAPauseOnlyWhilePlayingAndRestartFromTheStart) {
    audioManager::loadSounds();
    audioManager::init();
    gameSettings::setSoundVolume(0.8);
    audioManager::playSound("laser_hum");
    // The second call on a running loop must leave it as it is, neither pausing nor doubling it.
    audioManager::playSound("laser_hum");
    EXPECT_TRUE(audioManager::entry("laser_hum")->isPlaying);
    EXPECT_FALSE(audio::isPaused(6));
    EXPECT_DOUBLE_EQ(audio::volume(6), 0.8);
    audioManager::playSound("Thunder");
    audioManager::playSound("coin");

    audioManager::pauseAll();
    // Channels 6 and 10 are the two loops just played, and 11 is where "coin" landed as the first
    // one-shot.
    for (int ch : {6, 10, 11}) EXPECT_TRUE(audio::isPaused(ch)) << ch;
    // Stopping during the pause must clear the loop's playing state, because unpauseAll resumes
    // only the loops that were playing.
    audioManager::stopSound("Thunder");
    audioManager::unpauseAll();
    EXPECT_FALSE(audio::isPaused(6));
    EXPECT_FALSE(audio::isPaused(11));
    EXPECT_TRUE(audio::isPaused(10));   // stopped while paused: stays paused
    EXPECT_TRUE(audio::isPaused(3));    // never played: stays paused
    EXPECT_EQ(audio::volume(10), 0);

    // A level restart stops the one-shots; the loops go on.
    audioManager::restartLevel();
    EXPECT_FALSE(audio::isActive(11));
    EXPECT_TRUE(audio::isActive(6));
    EXPECT_FALSE(audio::isPaused(6));

    // Played again after a stop: from the start, at the sound volume.
    std::vector<nlohmann::json> seeks;
    // Replaces the fixture's sink, so plays are no longer collected from here on.
    eng::trace::setSink([&](const nlohmann::json& l) {
        if (l["ev"] == "audio.seek") seeks.push_back(l);
    });
    audioManager::playSound("Thunder");
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks[0]["channel"], 10);
    EXPECT_EQ(seeks[0]["ms"], 0);
    EXPECT_DOUBLE_EQ(audio::volume(10), 0.8);
}

TEST_F(SoundEffects, FadeOutTakesTheMusicWithIt) {
    audioManager::loadSounds();
    musicManager::loadMenuMusic();
    musicManager::playTrack("menu");
    audioManager::init();
    musicManager::playTrack("menu");
    audioManager::playSound("special_pu");
    std::set<int> faded;
    eng::trace::setSink([&](const nlohmann::json& l) {
        // A fade traced without a channel number is noted as 0, standing for all channels at once.
        if (l["ev"] == "audio.fade") faded.insert(l["channel"].is_number() ? l["channel"].get<int>() : 0);
    });
    audioManager::fadeOut();
    // Either one fade over everything or separate fades of the music on 1 and the effect on 11
    // will do.
    EXPECT_TRUE(faded.count(0) || (faded.count(1) && faded.count(11)));
    h_->frames(120);  // 1 s at the default step, and some
    EXPECT_FALSE(audio::isActive(1));
    EXPECT_FALSE(audio::isActive(11));
}

TEST_F(SoundEffects, AMissingFileIsReportedAtEveryLoadAndItsKeyPlaysNothing) {
    const std::string empty = eng::test::makeTempDir("nosounds");
    // The old harness must be gone before start builds the next one: assigning to the pointer
    // alone would construct the new one while the old still exists.
    h_.reset();
    start(empty);
    eng::log::startCapture();
    audioManager::loadSounds();
    audioManager::loadStream("sounds/UI/exit_menu.mp3");  // the same path again: a second line
    auto lines = eng::log::stopCapture();
    // One line for each of the 51 keys plus one for the repeated loadStream; a failed load is not
    // remembered as already reported.
    EXPECT_EQ(lines.size(), 52u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: cannot load sound sounds/UI/exit_menu.mp3"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: cannot load sound sounds/Props/Thunder_2.mp3"), 1);
    // Keys without a sound still enter the table, so their number does not depend on the files.
    EXPECT_EQ(audioManager::numKeys(), 51u);

    eng::log::startCapture();
    // With no sounds loaded, init leaves the loop channels inactive, and neither it nor the plays
    // below log anything: the loads have already reported the files.
    audioManager::init();
    for (int ch = 3; ch <= 10; ++ch) EXPECT_FALSE(audio::isActive(ch));
    audioManager::playSound("jump");
    audioManager::playSound("laser_burn");
    audioManager::playSound("colour_shift");
    EXPECT_TRUE(takePlays().empty());
    EXPECT_TRUE(eng::log::stopCapture().empty());
    eng::test::removeTree(empty);
}

}  // namespace
