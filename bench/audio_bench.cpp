// Null audio backend benchmark: all 32 channels busy (looped pieces on the
// fixed channels, short one-shots that end and are started again on the
// others), with the calls a level makes in a frame. Prints one JSON line per
// figure (ms per frame and the share of the 16.67 ms frame budget).
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Harness.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

void figure(const std::string& name, double ms) {
    std::printf("{\"bench\":\"audio_null\",\"figure\":\"%s\",\"channels\":32,\"ms_per_frame\":%.5f,"
                "\"budget_fraction\":%.5f}\n",
                name.c_str(), ms, ms / kBudgetMs);
    std::fflush(stdout);
}

void writeWav(const std::string& path, double ms) {
    uint32_t frames = uint32_t(ms * 44.1), bytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string zeros(bytes, '\0');
    out.write(zeros.data(), std::streamsize(zeros.size()));
}

}  // namespace

int main() {
    std::string dir = test::makeTempDir("kivexe-abench");
    writeWav(dir + "/loop.wav", 2000);
    writeWav(dir + "/shot.wav", 120);
    clock::useVirtual(1000);
    audio::open(audio::Backend::Null);
    audio::reserveChannels(8);
    auto loop = audio::loadWhole(dir + "/loop.wav");
    auto music = audio::loadStream(dir + "/loop.wav");
    auto shot = audio::loadWhole(dir + "/shot.wav");
    if (!loop || !music || !shot) {
        std::printf("{\"bench\":\"audio_null\",\"error\":\"cannot load the sounds\"}\n");
        return 1;
    }
    long completions = 0;
    auto counted = [&completions](const audio::Completion&) { ++completions; };
    audio::play(music, 1, 3, counted);
    for (int ch = 3; ch <= 10; ++ch) audio::play(loop, ch, -1);
    // One-shots on every other channel; each restarts when it ends.
    std::function<void(const audio::Completion&)> again = [&](const audio::Completion& c) {
        ++completions;
        if (c.completed) audio::play(shot, c.channel, 0, again);
    };
    for (int ch = 11; ch <= 32; ++ch) audio::play(shot, ch, 0, again);
    audio::play(shot, 2, 0, again);

    const int kFrames = 20000;
    auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        clock::advance(1000.0 / 60);
        audio::deliverCompletions();
        // A frame's typical calls: a one-shot request (no free channel), a
        // paused-state query, and every 60th frame the volume of 30 channels.
        audio::play(shot);
        (void)audio::isPaused(1);
        if (i % 60 == 0)
            for (int ch = 3; ch <= 32; ++ch) audio::setVolume(ch, 0.8);
        if (!audio::isActive(1)) audio::play(music, 1, 3, counted);
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kFrames;
    figure("null_backend_32_channels", ms);
    int busy = 0;
    for (int ch = 1; ch <= 32; ++ch) busy += audio::isActive(ch);
    audio::close();
    test::removeTree(dir);
    return busy == 32 && completions > 0 ? 0 : 1;
}
