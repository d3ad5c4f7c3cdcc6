// A fixture level played by the executable with scripted touches, as an
// outside check sees it through --trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Harness.h"

namespace {

std::vector<nlohmann::json> play(const std::string& fixture, int frames, const std::string& input, std::string& out) {
    std::string dir = eng::test::makeTempDir("kivexe-level");
    std::string in = dir + "/in.txt", tr = dir + "/trace.jsonl";
    std::ofstream(in) << input;
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + KIVEXE_BINARY +
                      "' --headless --size 240x160 --seed 3 --resources '" +
                      (fixture[0] == '/' ? fixture : KIVEXE_TEST_FIXTURES + std::string("/levelscreen/") + fixture) +
                      "' --documents '" + dir + "/docs' --input '" + in + "' --trace '" + tr +
                      "' --request level modeTest --frames " + std::to_string(frames) + " >'" + dir +
                      "/out.txt' 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<nlohmann::json> lines;
    std::ifstream t(tr);
    for (std::string l; std::getline(t, l);) lines.push_back(nlohmann::json::parse(l));
    std::ifstream o(dir + "/out.txt");
    out.assign(std::istreambuf_iterator<char>(o), {});
    eng::test::removeTree(dir);
    return lines;
}

std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& lines, const std::string& ev) {
    std::vector<nlohmann::json> r;
    for (const auto& l : lines)
        if (l["ev"] == ev) r.push_back(l);
    return r;
}

}  // namespace

TEST(LevelHeadless, PitDeathRespawnAtTheCheckpointThenPauseAndQuit) {
    std::string out;
    // The level starts at frame 128 (after the test mode's loading); a tap on
    // the left half turns her red before the checkpoint at x 800.
    auto lines = play("pit", 800,
                      "150 touch began 60 160 1\n150 touch ended 60 160 1\n"
                      "700 key back up\n"
                      "702 touch began 240 266 1\n702 touch ended 240 266 1\n",
                      out);
    auto screens = only(lines, "screen");
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[1]["name"], "level");
    const long start = screens[1]["frame"];

    // While she plays, the scroll holds her at screen x 100.
    int checked = 0;
    for (const auto& s : only(lines, "state")) {
        if (!s.contains("levelState") || s["frame"].get<long>() <= start) continue;
        EXPECT_NEAR(s["x"].get<double>() - s["scroll"].get<double>(), 100, 1e-6) << s.dump();
        ++checked;
    }
    EXPECT_GT(checked, 300);

    auto cp = only(lines, "checkpoint");
    ASSERT_EQ(cp.size(), 1u);
    EXPECT_EQ(cp[0]["polarity"], "red");
    auto deaths = only(lines, "death");
    auto respawns = only(lines, "respawn");
    ASSERT_GE(deaths.size(), 1u);
    ASSERT_GE(respawns.size(), 1u);
    // One second of death wait (60 frames), then back at the checkpoint in red.
    EXPECT_NEAR(respawns[0]["frame"].get<double>() - deaths[0]["frame"].get<double>(), 61, 1);
    EXPECT_DOUBLE_EQ(respawns[0]["x"].get<double>(), 800);
    EXPECT_EQ(respawns[0]["polarity"], "red");
    EXPECT_EQ(respawns[0]["full"], false);

    // Pause (back key) and the overlay's quit: back to the menu.
    auto req = only(lines, "request");
    ASSERT_GE(req.size(), 2u);
    EXPECT_EQ(req.back()["target"], "menu");
    EXPECT_EQ(screens.back()["name"], "menu");
    EXPECT_EQ(out.find("not freed"), std::string::npos) << out;

    // The idle looped effects are paused and silenced every frame: the trace
    // tells only the changes. A channel is paused again only after it played
    // or resumed, and a volume line never repeats the channel's last value.
    std::map<std::string, std::string> lastEv;
    std::map<std::string, nlohmann::json> lastVolume;
    int pauses = 0;
    for (const auto& l : lines) {
        const std::string ev = l["ev"];
        if (ev != "audio.pause" && ev != "audio.resume" && ev != "audio.play" && ev != "audio.volume") continue;
        const std::string ch = l["channel"].dump();
        if (ev == "audio.pause") {
            ++pauses;
            EXPECT_NE(lastEv[ch], "audio.pause") << l.dump();
        }
        if (ev == "audio.volume") {
            EXPECT_NE(lastVolume[ch], l["value"]) << l.dump();
            lastVolume[ch] = l["value"];
        } else if (ev == "audio.pause") {
            lastEv[ch] = ev;
        } else {
            // A play or a resume: that channel, and so "all", may be paused again.
            if (ch == "\"all\"") lastEv.clear();
            lastEv[ch] = lastEv["\"all\""] = ev;
        }
    }
    EXPECT_LT(pauses, 40);
    EXPECT_LT(only(lines, "audio.volume").size(), 40u);
}

// A story request without a level number plays story level 1 throughout: the
// same parts, music and sounds as a request for level 1.
TEST(LevelHeadless, AStoryRequestWithoutANumberPlaysLevelOne) {
    auto run = [](const std::string& args) {
        std::string dir = eng::test::makeTempDir("kivexe-story");
        std::string tr = dir + "/trace.jsonl";
        std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + KIVEXE_BINARY +
                          "' --headless --size 240x160 --seed 3 --documents '" + dir + "/docs' --trace '" + tr +
                          "' --request level modeStory" + args + " --frames 400 >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::vector<std::string> seen;
        std::ifstream t(tr);
        for (std::string l; std::getline(t, l);) {
            auto j = nlohmann::json::parse(l);
            if (j["ev"] == "part") seen.push_back("part " + j["name"].get<std::string>());
            if (j["ev"] == "audio.play") seen.push_back("play " + j["path"].get<std::string>());
        }
        eng::test::removeTree(dir);
        return seen;
    };
    const auto withoutNumber = run(""), levelOne = run(" 1");
    EXPECT_EQ(withoutNumber, levelOne);
    EXPECT_NE(std::find(levelOne.begin(), levelOne.end(), "part maps/nextLevelEnd.map"), levelOne.end());
}

TEST(LevelHeadless, BeamsBurnInHerColourWithTheLoopedBurnSoundAndKillInTheOther) {
    // A red beam at x 400, cut at the ground, then a blue field over x 700 to
    // 764; she starts blue and reaches the beam 30-odd frames into the level.
    // The fixture's maps with the game's own sounds.
    namespace fs = std::filesystem;
    const fs::path res = eng::test::makeTempDir("kivexe-beams");
    fs::copy(fs::path(KIVEXE_TEST_FIXTURES) / "levelscreen/beams", res, fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(KIVEXE_RESOURCE_DIR) / "sounds", res / "sounds");
    std::string out;
    auto left = [](int frame) {
        return std::to_string(frame) + " touch began 60 160 1\n" + std::to_string(frame) + " touch ended 60 160 1\n";
    };
    auto xAt = [](const std::vector<nlohmann::json>& lines) {
        std::map<long, double> x;
        for (const auto& s : only(lines, "state"))
            if (s.contains("x")) x[s["frame"].get<long>()] = s["x"].get<double>();
        return x;
    };
    auto burnChannel = [](const std::vector<nlohmann::json>& lines, const std::string& ev) {
        std::vector<long> frames;
        for (const auto& l : only(lines, ev))
            if (l.value("channel", 0) == 5) frames.push_back(l["frame"].get<long>());
        return frames;
    };

    auto blue = play(res.string(), 220, "", out);
    auto deaths = only(blue, "death");
    ASSERT_EQ(deaths.size(), 1u) << out;
    EXPECT_EQ(deaths[0]["polarity"], "blue");
    EXPECT_NEAR(deaths[0]["x"].get<double>(), 395, 6);
    EXPECT_TRUE(burnChannel(blue, "audio.resume").empty());

    // Red for the beam, blue for the field: she burns through both and lives.
    auto both = play(res.string(), 320, left(150) + left(200), out);
    EXPECT_TRUE(only(both, "death").empty()) << out;
    const auto x = xAt(both);
    ASSERT_FALSE(x.empty());
    EXPECT_GT(x.rbegin()->second, 900);
    // "laser_burn" (its own looped channel) starts at each hazard and is
    // paused again once she is through.
    const auto resumed = burnChannel(both, "audio.resume");
    ASSERT_EQ(resumed.size(), 2u);
    EXPECT_NEAR(x.at(resumed[0]), 400, 6);
    EXPECT_GE(x.at(resumed[1]), 695);
    EXPECT_LE(x.at(resumed[1]), 705);
    const auto paused = burnChannel(both, "audio.pause");
    for (long r : resumed)
        EXPECT_TRUE(std::any_of(paused.begin(), paused.end(), [&](long p) { return p > r && p < r + 20; })) << r;
    EXPECT_EQ(out.find("not freed"), std::string::npos) << out;
    eng::test::removeTree(res.string());
}
