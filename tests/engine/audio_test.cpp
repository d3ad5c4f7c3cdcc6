// The audio engine's channel model on the null backend (and, at the end, a
// smoke run of the SDL2_mixer backend on the dummy audio driver).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Audio.h"
#include "engine/AudioFileInfo.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Trace.h"
#include "support/audio_fixtures.h"

using namespace eng;

namespace {

class AudioNull : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::tempDir("audio");
        clock::useVirtual(1000);
        audio::open(audio::Backend::Null);
        tone_ = dir_ + "/tone100.wav";
        testsupport::writeWav(tone_, 100);
    }
    void TearDown() override {
        audio::close();
        trace::setSink({});
        clock::useReal();
        testsupport::removeDir(dir_);
    }
    // One frame: the clock moves, then completions are delivered.
    void frame(double ms = 10) {
        clock::advance(ms);
        audio::deliverCompletions();
    }
    std::string dir_, tone_;
};

struct Ends {
    std::vector<audio::Completion> list;
    audio::CompletionHandler handler() {
        return [this](const audio::Completion& c) { list.push_back(c); };
    }
};

TEST_F(AudioNull, LoadingGivesNothingForMissingOrEmptyFilesAndReadsDurations) {
    EXPECT_FALSE(audio::loadWhole(dir_ + "/missing.wav"));
    EXPECT_FALSE(audio::loadStream(dir_ + "/missing.mp3"));
    std::ofstream(dir_ + "/empty.mp3").close();
    EXPECT_FALSE(audio::loadWhole(dir_ + "/empty.mp3"));
    std::ofstream(dir_ + "/junk.mp3") << "not a sound at all";
    auto junk = audio::loadWhole(dir_ + "/junk.mp3");
    ASSERT_TRUE(junk);
    EXPECT_DOUBLE_EQ(audio::durationMs(junk), audio::DEFAULT_DURATION_MS);
    auto s = audio::loadStream(tone_);
    ASSERT_TRUE(s);
    EXPECT_NEAR(audio::durationMs(s), 100, 0.01);
    EXPECT_EQ(audio::pathOf(s), tone_);
    // Nothing plays nothing.
    EXPECT_EQ(audio::play(audio::Sound{}), 0);
}

TEST_F(AudioNull, HaltedOrFinishedChannelDoesNotReadAsPaused) {
    auto s = audio::loadWhole(tone_);
    ASSERT_EQ(audio::play(s, 5, -1), 5);
    audio::pause(5);
    EXPECT_TRUE(audio::isPaused(5));
    audio::stop(5);
    EXPECT_FALSE(audio::isPaused(5));
    EXPECT_FALSE(audio::isActive(5));

    // Pausing every channel leaves idle channels unpaused.
    audio::play(s, 12);
    audio::pause(audio::ALL);
    EXPECT_TRUE(audio::isPaused(12));
    EXPECT_FALSE(audio::isPaused(13));
    audio::resume(audio::ALL);
    EXPECT_FALSE(audio::isPaused(12));
    frame(150);  // ran out by itself
    EXPECT_FALSE(audio::isActive(12));
    EXPECT_FALSE(audio::isPaused(12));

    // A new play on a paused channel starts unpaused.
    audio::play(s, 6, -1);
    audio::pause(6);
    audio::play(s, 6);
    EXPECT_FALSE(audio::isPaused(6));
    EXPECT_TRUE(audio::isActive(6));
}

TEST_F(AudioNull, CompletionTellsCompletedFromStoppedFadedReplacedOrDisposed) {
    auto s = audio::loadWhole(tone_);
    auto other = audio::loadWhole(tone_);
    Ends e;
    audio::play(s, 11, 0, e.handler());  // runs out
    audio::play(s, 12, -1, e.handler());
    audio::play(s, 13, -1, e.handler());
    audio::play(s, 14, -1, e.handler());
    audio::play(other, 15, -1, e.handler());
    audio::stop(12);
    audio::fadeOut(13, 50);
    audio::play(s, 14);  // replaces the endless play
    audio::dispose(other);
    audio::dispose(other);            // a second dispose does nothing
    EXPECT_TRUE(e.list.empty()) << "completions arrive between frames, not inside the call";
    frame(20);
    ASSERT_EQ(e.list.size(), 3u);  // the stop, the replacement and the dispose
    for (auto& c : e.list) EXPECT_FALSE(c.completed) << "channel " << c.channel;
    EXPECT_TRUE(audio::isActive(13)) << "still fading";
    frame(40);  // the fade reaches silence at 50 ms
    ASSERT_EQ(e.list.size(), 4u);
    EXPECT_EQ(e.list[3].channel, 13);
    EXPECT_FALSE(e.list[3].completed);
    frame(50);  // channel 11 ran its 100 ms
    ASSERT_EQ(e.list.size(), 5u);
    EXPECT_EQ(e.list[4].channel, 11);
    EXPECT_TRUE(e.list[4].completed);
    EXPECT_EQ(e.list[4].sound, s);
}

TEST_F(AudioNull, RepeatsCountAfterTheFirstPlay) {
    auto s = audio::loadStream(tone_);
    struct Case {
        int loops;
        double endsAfterMs;
    };
    for (Case c : {Case{0, 100}, Case{1, 200}, Case{3, 400}}) {
        Ends e;
        audio::play(s, 1, c.loops, e.handler());
        frame(c.endsAfterMs - 5);
        EXPECT_TRUE(e.list.empty()) << "loops " << c.loops;
        EXPECT_TRUE(audio::isActive(1));
        frame(5);
        ASSERT_EQ(e.list.size(), 1u) << "loops " << c.loops;
        EXPECT_TRUE(e.list[0].completed);
        frame(1000);
        EXPECT_EQ(e.list.size(), 1u) << "completes once";
    }
    // For ever: still going after many lengths, also across one long frame.
    Ends e;
    audio::play(s, 1, -1, e.handler());
    frame(100000);
    EXPECT_TRUE(audio::isActive(1));
    EXPECT_TRUE(e.list.empty());
}

TEST_F(AudioNull, PausedTimeDoesNotCountAndSeekRestartsTheSamePlay) {
    auto s = audio::loadWhole(tone_);
    Ends e;
    audio::play(s, 3, 0, e.handler());
    frame(60);
    audio::pause(3);
    frame(500);
    EXPECT_TRUE(audio::isActive(3));
    audio::resume(3);
    audio::seek(3, 0);  // back to the start: 100 ms more
    frame(90);
    EXPECT_TRUE(e.list.empty());
    frame(10);
    ASSERT_EQ(e.list.size(), 1u);
    EXPECT_TRUE(e.list[0].completed);

    // A seek on a paused channel keeps it paused.
    audio::play(s, 4, -1);
    audio::pause(4);
    audio::seek(4, 0);
    EXPECT_TRUE(audio::isPaused(4));
}

TEST_F(AudioNull, HandlerMayStartTheNextPieceAtOnce) {
    auto s = audio::loadStream(tone_);
    int pieces = 0;
    std::function<void(const audio::Completion&)> next = [&](const audio::Completion& c) {
        if (!c.completed) return;
        ++pieces;
        audio::play(s, 1, 0, next);
    };
    audio::play(s, 1, 0, next);
    for (int i = 0; i < 35; ++i) frame(10);
    EXPECT_EQ(pieces, 3);
    EXPECT_TRUE(audio::isActive(1));
    audio::fadeOut(1, 20);
    frame(30);
    EXPECT_EQ(pieces, 3) << "a faded piece is followed by nothing";
    EXPECT_FALSE(audio::isActive(1));
}

TEST_F(AudioNull, MasterVolumeCoversTheMusicChannelToo) {
    audio::setVolume(audio::ALL, 0.8);
    audio::setMaster(0);
    for (int ch : {1, 2, 3, 11, 32}) EXPECT_EQ(audio::effectiveVolume(ch), 0.0) << ch;
    audio::setMaster(1);
    EXPECT_DOUBLE_EQ(audio::effectiveVolume(1), 0.8);
    audio::setVolume(1, 0.5);
    audio::setMaster(0.5);
    EXPECT_DOUBLE_EQ(audio::effectiveVolume(1), 0.25);
    audio::setVolume(7, 3);  // kept in 0..1
    EXPECT_DOUBLE_EQ(audio::volume(7), 1.0);
}

TEST_F(AudioNull, AutomaticChoiceNeverPicksAReservedChannel) {
    audio::reserveChannels(8);
    auto s = audio::loadWhole(tone_);
    std::vector<int> got;
    for (int i = 0; i < 40; ++i) got.push_back(audio::play(s));
    for (int i = 0; i < 24; ++i) EXPECT_EQ(got[size_t(i)], 9 + i);
    for (int i = 24; i < 40; ++i) EXPECT_EQ(got[size_t(i)], 0) << "no channel free";
    // Paused channels are not free either; a finished one is.
    audio::stop(20);
    EXPECT_EQ(audio::play(s), 20);
    audio::pause(audio::ALL);
    EXPECT_EQ(audio::play(s), 0);
    audio::stop(audio::ALL);
    EXPECT_EQ(audio::play(s), 9);
    // A given channel may still be a reserved one.
    EXPECT_EQ(audio::play(s, 3), 3);
    EXPECT_EQ(audio::play(s, 33), 0);
}

// Every call is traced, but a pause or a volume only when it changes what
// the channel does: a level that pauses its idle loops every frame writes
// nothing for them.
TEST_F(AudioNull, EveryCallIsTracedButPausesAndVolumesOnlyWhenTheyChange) {
    std::vector<nlohmann::json> lines;
    trace::setSink([&](const nlohmann::json& l) { lines.push_back(l); });
    auto s = audio::loadWhole(tone_);
    audio::pause(5);  // nothing plays there
    audio::setVolume(5, 1);
    audio::setMaster(1);
    audio::play(s, 4, 2);
    audio::pause(4);
    audio::pause(4);
    audio::pause(audio::ALL);
    audio::resume(audio::ALL);
    audio::setVolume(4, 0.5);
    audio::setVolume(4, 0.5);
    audio::setVolume(audio::ALL, 0.5);  // channel 5 and the others change
    audio::setVolume(audio::ALL, 0.5);
    audio::setMaster(0);
    audio::setMaster(0);
    audio::fadeOut(4, 30);
    audio::rewind(s);
    audio::stop(4);
    frame(10);
    std::vector<std::string> evs;
    for (auto& l : lines) evs.push_back(l["ev"]);
    EXPECT_EQ(evs, (std::vector<std::string>{"audio.play", "audio.pause", "audio.resume", "audio.volume",
                                             "audio.volume", "audio.volume", "audio.fade", "audio.rewind",
                                             "audio.stop", "audio.end"}));
    EXPECT_EQ(lines[0]["channel"], 4);
    EXPECT_EQ(lines[0]["path"], tone_);
    EXPECT_EQ(lines[0]["loops"], 2);
    EXPECT_EQ(lines[1]["channel"], 4);
    EXPECT_EQ(lines[2]["channel"], "all");
    EXPECT_EQ(lines[3]["channel"], 4);
    EXPECT_EQ(lines[4]["channel"], "all");
    EXPECT_EQ(lines[5]["channel"], "master");
    EXPECT_EQ(lines[5]["value"], 0.0);
    EXPECT_EQ(lines[6]["ms"], 30.0);
    EXPECT_EQ(lines[9]["completed"], false);
    for (auto& l : lines) EXPECT_TRUE(l.contains("frame"));
}

TEST(AudioFileInfo, ReadsLengthsFromHeaders) {
    std::string dir = testsupport::tempDir("audioinfo");
    testsupport::writeWav(dir + "/a.wav", 250, 22050, 1);
    EXPECT_NEAR(*audiofile::durationMsOfFile(dir + "/a.wav"), 250, 0.05);
    // A constant-rate MP3 stream: 10 frames of MPEG-1 layer III at 128 kbit/s, 44.1 kHz.
    std::string mp3 = "ID3";
    mp3 += std::string("\x03\x00\x00\x00\x00\x00\x04", 7) + std::string(4, '\0');  // a 4-byte tag body
    for (int i = 0; i < 10; ++i) {
        std::string frame(417, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        frame[3] = char(0x00);
        mp3 += frame;
    }
    EXPECT_NEAR(*audiofile::durationMs(mp3), 10 * 1152 * 1000.0 / 44100, 0.01);
    EXPECT_FALSE(audiofile::durationMs("plain text"));

    // A Xing/Info frame with a LAME tag: frame count less encoder delay and padding.
    std::string info(417, '\0');
    const unsigned char head[4] = {0xFF, 0xFB, 0x90, 0x00};
    for (int i = 0; i < 4; ++i) info[size_t(i)] = char(head[i]);
    size_t x = 4 + 32;
    info.replace(x, 4, "Info");
    info[x + 7] = 0x0F;                 // frames, bytes, TOC and quality present
    info[x + 11] = 100;                 // 100 frames
    size_t tag = x + 12 + 4 + 100 + 4;
    info.replace(tag, 9, "LAME3.100");
    info[tag + 21] = char(1728 >> 4);   // delay 1728, padding 2624
    info[tag + 22] = char(((1728 & 15) << 4) | (2624 >> 8));
    info[tag + 23] = char(2624 & 255);
    std::string withNext = info + std::string(mp3.end() - 417, mp3.end());
    EXPECT_NEAR(*audiofile::durationMs(withNext), (100 * 1152 - 1728 - 2624) * 1000.0 / 44100, 0.01);
    testsupport::removeDir(dir);
}

// The real backend, on SDL's dummy audio driver (it consumes sound in real time).
TEST(AudioMixer, SmokeRunOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string dir = testsupport::tempDir("mixer");
    testsupport::writeWav(dir + "/blip.wav", 60);
    clock::useReal();
    if (!audio::open(audio::Backend::Mixer)) {
        testsupport::removeDir(dir);
        GTEST_SKIP() << "no audio device: " << Mix_GetError();
    }
    ASSERT_EQ(audio::backend(), audio::Backend::Mixer);
    EXPECT_FALSE(audio::loadWhole(dir + "/missing.wav"));
    auto chunk = audio::loadWhole(dir + "/blip.wav");
    auto music = audio::loadStream(dir + "/blip.wav");
    ASSERT_TRUE(chunk);
    ASSERT_TRUE(music);
    EXPECT_NEAR(audio::durationMs(chunk), 60, 2);

    audio::reserveChannels(8);
    Ends e;
    audio::setVolume(1, 1);
    audio::setMaster(0);
    ASSERT_EQ(audio::play(music, 1, 1, e.handler()), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "master 0 silences the music too";
    audio::setMaster(1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    int ch = audio::play(chunk, 0, 0, e.handler());
    EXPECT_EQ(ch, 9);
    int looped = audio::play(chunk, 3, -1, e.handler());
    ASSERT_EQ(looped, 3);
    audio::pause(3);
    EXPECT_TRUE(audio::isPaused(3));
    audio::seek(3, 0);
    EXPECT_TRUE(audio::isPaused(3)) << "a seek keeps the pause";

    // Wait (real time) for the one-shot and the two plays of the music.
    Uint32 start = SDL_GetTicks();
    while (e.list.size() < 2 && SDL_GetTicks() - start < 3000) {
        SDL_Delay(5);
        audio::deliverCompletions();
    }
    ASSERT_EQ(e.list.size(), 2u);
    for (auto& c : e.list) EXPECT_TRUE(c.completed) << "channel " << c.channel;
    EXPECT_GE(SDL_GetTicks() - start, 100u) << "music with one repeat plays twice";

    audio::stop(3);
    EXPECT_FALSE(audio::isPaused(3));
    audio::play(music, 1, -1, e.handler());
    audio::fadeOut(1, 30);
    start = SDL_GetTicks();
    while (e.list.size() < 4 && SDL_GetTicks() - start < 3000) {
        SDL_Delay(5);
        audio::deliverCompletions();
    }
    ASSERT_EQ(e.list.size(), 4u);
    EXPECT_FALSE(e.list[2].completed);  // the stop of channel 3
    EXPECT_FALSE(e.list[3].completed);  // the faded music
    audio::dispose(chunk);
    audio::dispose(chunk);
    audio::close();
    testsupport::removeDir(dir);
}

}  // namespace

namespace {

// The null backend's lengths are the ones the mixer decodes, for the game's
// own sound files (the music is checked on its first piece of each folder).
TEST(AudioFileInfo, HeaderLengthsMatchTheDecodedGameSounds) {
    namespace fs = std::filesystem;
    fs::path root = KIVEXE_RESOURCE_DIR;
    if (!fs::exists(root / "sounds")) GTEST_SKIP() << "no sound content built";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0);
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(root / "sounds"))
        if (e.path().extension() == ".mp3") files.push_back(e.path());
    for (const char* music : {"music", "music_android"}) {
        if (!fs::exists(root / music)) continue;
        std::set<fs::path> folders;
        for (auto& e : fs::recursive_directory_iterator(root / music))
            if (e.is_regular_file() && folders.insert(e.path().parent_path()).second) files.push_back(e.path());
    }
    ASSERT_FALSE(files.empty());
    for (auto& f : files) {
        auto header = audiofile::durationMsOfFile(f.string());
        Mix_Chunk* c = Mix_LoadWAV(f.string().c_str());
        ASSERT_NE(c, nullptr) << f;
        double decoded = c->alen / 4.0 / 44.1;
        Mix_FreeChunk(c);
        ASSERT_TRUE(header) << f;
        EXPECT_NEAR(*header, decoded, 1.0) << f;
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

// Damaged sound files on the real backend: a few bytes of each format, a
// header cut short. Each loads as nothing (or as a sound that plays) and,
// under the sanitizers, leaves nothing behind at exit.
TEST(AudioMixer, DamagedSoundFilesLoadWithoutLeaking) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string dir = testsupport::tempDir("mixerdamaged");
    testsupport::writeWav(dir + "/whole.wav", 60);
    std::string wav;
    {
        std::ifstream in(dir + "/whole.wav", std::ios::binary);
        wav.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::vector<std::pair<std::string, std::string>> files = {
        {"riff4.wav", "RIFF"},        {"id3.mp3", std::string("ID3\x03", 4)}, {"ogg4.ogg", "OggS"},
        {"zero4.mp3", std::string(4, '\0')}, {"header.wav", wav.substr(0, 44)}, {"cut.wav", wav.substr(0, 60)},
        {"empty.mp3", ""},
    };
    for (const auto& [name, bytes] : files) std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    clock::useReal();
    if (!audio::open(audio::Backend::Mixer)) {
        testsupport::removeDir(dir);
        GTEST_SKIP() << "no audio device: " << Mix_GetError();
    }
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(name);
            for (bool stream : {false, true}) {
                auto s = stream ? audio::loadStream(dir + "/" + name) : audio::loadWhole(dir + "/" + name);
                if (s) {
                    audio::play(s, stream ? 1 : 0, 0);
                    audio::dispose(s);
                }
            }
        }
    }
    audio::close();
    testsupport::removeDir(dir);
}
