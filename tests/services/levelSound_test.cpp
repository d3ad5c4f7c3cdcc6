// "Random - Normal" from start-up, as the trace shows its sound: act 1's level
// music chained on channel 1 by its table, one-shots only on 11..32 and never
// within their gap, and nothing at all with the sound volume at 0.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>
#include "engine/Harness.h"

namespace {

// Must equal the --frame-ms value in the command below, since it turns frame distances in the
// trace into seconds.
constexpr double FRAME_MS = 50;

// Plays the real binary in its own process and returns its trace, one JSON value per line. The
// folder goes back through dir, and the caller removes it.
std::vector<nlohmann::json> run(const std::string& settings, std::string& dir) {
    dir = eng::test::makeTempDir("kivexe-sound");
    std::filesystem::create_directories(dir + "/docs");
    // With an empty string no settings file exists and the game starts on its defaults. The
    // temporary stream closes at the end of the statement, so the file is complete before the game
    // reads it.
    if (!settings.empty()) std::ofstream(dir + "/docs/settings") << settings;
    // Jumps on the right half all along, and a colour switch now and then.
    std::ostringstream input;
    // A touch lasts three frames of every six. Each ninth one is on the left: f = 166 gives 27,
    // which divides by 9. The last begins at 3994 and ends at 3997, inside the run.
    for (int f = 130; f < 4000; f += 6) {
        const int x = (f / 6) % 9 == 0 ? 100 : 400;
        input << f << " touch began " << x << " 160 1\n" << f + 3 << " touch ended " << x << " 160 1\n";
    }
    std::ofstream(dir + "/in.txt") << input.str();
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + KIVEXE_BINARY +
                            "' --headless --size 240x160 --seed 5 --frame-ms 50 --frames 4000 --documents '" + dir +
                            "/docs' --input '" + dir + "/in.txt' --trace '" + dir + "/trace.jsonl' --request level modeRandom >'" +
                            dir + "/out.txt' 2>'" + dir + "/err.txt'";
    // A failed run is recorded but does not stop here; without a trace the callers find no level
    // start and stop there.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<nlohmann::json> lines;
    std::ifstream t(dir + "/trace.jsonl");
    for (std::string l; std::getline(t, l);) lines.push_back(nlohmann::json::parse(l));
    return lines;
}

// Gives the frame at which the level screen first appears, or -1. The name is read only for screen
// events, as looking up an absent key in a const JSON object is undefined.
int levelStart(const std::vector<nlohmann::json>& lines) {
    for (const auto& l : lines)
        if (l["ev"] == "screen" && l["name"] == "level") return l["frame"].get<int>();
    return -1;
}

TEST(LevelSound, RandomNormalChainsActOneAndKeepsOneShotsOffTheLoopChannels) {
    std::string dir;
    auto lines = run("", dir);
    const int start = levelStart(lines);
    ASSERT_GT(start, 0);
    const std::string A1 = "music/Act 1/FinalMissionLoops/";
    const std::vector<std::pair<std::string, int>> expected = {
        {A1 + "Final Mission_begin.mp3", 0}, {A1 + "Final_Mission_loop1.mp3", 1}, {A1 + "Final_Mission_loop2.mp3", 3},
        {A1 + "Final_Mission_loop3.mp3", 1}, {A1 + "Final_Mission_loop4.mp3", 0}, {A1 + "Final_Mission_loop5.mp3", 1},
        {A1 + "Final_Mission_loop2.mp3", 3}};
    std::vector<std::pair<std::string, int>> music;
    std::map<std::string, int> lastStart;
    int oneShots = 0;
    for (const auto& l : lines) {
        // Sounds from before the level, such as the menu's, are left out.
        if (l["ev"] != "audio.play" || l["frame"].get<int>() < start) continue;
        const int ch = l["channel"].get<int>();
        const std::string path = l["path"].get<std::string>();
        if (ch == 1) {
            music.emplace_back(path, l["loops"].get<int>());
        } else if (l["loops"] == 0 && ch != 0) {
            ++oneShots;
            EXPECT_GE(ch, 11) << path;
            const int f = l["frame"].get<int>();
            if (lastStart.count(path)) {
                // At 50 ms a frame, a sound may repeat on the next frame, but bomb_touch needs
                // two. The 1e-9 absorbs rounding when the distance equals the gap.
                const double gap = (path.find("bomb_touch") != std::string::npos) ? 0.1 : 0.05;
                EXPECT_GE((f - lastStart[path]) * FRAME_MS / 1000 + 1e-9, gap) << path << " at " << f;
            }
            // Kept per path, so different sounds may start on the same frame.
            lastStart[path] = f;
        }
    }
    // The chain may run on past the table; this keeps the indexing below in range.
    ASSERT_GE(music.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(music[i], expected[i]) << i;
    // Without a single one-shot the checks in the loop would pass without testing anything.
    EXPECT_GT(oneShots, 0);
    eng::test::removeTree(dir);
}

TEST(LevelSound, WithTheSoundVolumeAtZeroNoEffectStarts) {
    std::string dir;
    auto lines = run(R"({"version": 2, "musicVolume": 1, "soundVolume": 0, "swapControls": false})", dir);
    const int start = levelStart(lines);
    ASSERT_GT(start, 0);
    int music = 0;
    for (const auto& l : lines) {
        if (l["frame"].get<int>() < start) continue;
        if (l["ev"] == "audio.play") {
            const int ch = l["channel"].get<int>();
            if (ch == 1) ++music;
            // Only the loops' silent set-up on their own channels.
            if (ch != 1) {
                EXPECT_TRUE(ch >= 3 && ch <= 10 && l["loops"] == -1) << l.dump();
            }
        }
        // The channel is tested for being a number first, because converting another type would
        // throw. Resuming one of channels 3 to 10 would mean an effect loop had started.
        if (l["ev"] == "audio.resume" && l["channel"].is_number()) {
            const int ch = l["channel"].get<int>();
            EXPECT_FALSE(ch >= 3 && ch <= 10) << l.dump();
        }
    }
    EXPECT_GT(music, 0);  // the music has its own volume
    eng::test::removeTree(dir);
}

}  // namespace
