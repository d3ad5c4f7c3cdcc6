// The pause overlay and the results panel in headless runs of the
// executable with scripted touches, on small fixture levels with the game's
// own art and sounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/storyFixture.h"
#include "engine/Harness.h"

namespace fs = std::filesystem;

namespace {

struct Played {
    std::vector<nlohmann::json> lines;
    std::string docs;
    std::string dir;
    ~Played() {
        if (!dir.empty()) eng::test::removeTree(dir);
    }
    std::vector<nlohmann::json> of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : lines)
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
    // Frames of the sounds started with this file name.
    std::vector<long> played(const std::string& file) const {
        std::vector<long> out;
        for (const auto& l : of("audio.play"))
            if (l["path"].get<std::string>().find(file) != std::string::npos) out.push_back(l["frame"]);
        return out;
    }
    nlohmann::json file(const std::string& name) const {
        std::ifstream f(docs + "/" + name);
        return nlohmann::json::parse(f);
    }
};

// A resource folder of the fixture's maps and data over the game's own art
// and sounds; an optional save file to start from.
void play(Played& r, const std::string& fixture, const std::string& request, int frames, const std::string& input,
          const nlohmann::json& save = nullptr) {
    r.dir = eng::test::makeTempDir("kivexe-overlays");
    const fs::path res = storyfixture::resources(r.dir, fixture);
    r.docs = r.dir + "/docs";
    fs::create_directories(r.docs);
    if (!save.is_null()) std::ofstream(r.docs + "/saveFile") << save.dump();
    const std::string in = r.dir + "/in.txt", tr = r.dir + "/trace.jsonl";
    std::ofstream(in) << input;
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + KIVEXE_BINARY +
                            "' --headless --size 240x160 --seed 3 --resources '" + res.string() + "' --documents '" +
                            r.docs + "' --input '" + in + "' --trace '" + tr + "' --request level " + request +
                            " --frames " + std::to_string(frames) + " >'" + r.dir + "/out.txt' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream t(tr);
    for (std::string l; std::getline(t, l);) r.lines.push_back(nlohmann::json::parse(l));
}

// The level state of the frame's state line ("" when none).
std::string stateAt(const Played& r, long frame) {
    for (const auto& s : r.of("state"))
        if (s["frame"] == frame && s.contains("levelState") && s["levelState"].is_string()) return s["levelState"];
    return "";
}

// Screen points of the overlays' buttons: the pause panel is centred on the
// screen, the results panel 20 units above the centre.
constexpr const char* PAUSE_RETRY = "134 266";
constexpr const char* PAUSE_QUIT = "240 266";
constexpr const char* PAUSE_CONTINUE = "346 266";
constexpr const char* STORY_RIGHT = "385 258";
constexpr const char* ENDLESS_QUIT = "116 258";

std::string tap(long frame, const std::string& at, int id = 1) {
    return std::to_string(frame) + " touch began " + at + " " + std::to_string(id) + "\n" + std::to_string(frame) +
           " touch ended " + at + " " + std::to_string(id) + "\n";
}

}  // namespace

TEST(OverlaysHeadless, PauseChoicesAndTheSettingsItStores) {
    Played r;
    // The story fixture's level 7 starts at frame 133.
    std::string in = "200 key back up\n";
    // Begun on retry, ended on quit: nothing.
    in += std::string("202 touch began ") + PAUSE_RETRY + " 1\n202 touch ended " + PAUSE_QUIT + " 1\n";
    in += tap(204, "256.5 98");  // the sound slider's 0 end (scale 0.7)
    in += tap(206, "302 132");   // the music slider's middle: 0.5
    in += tap(208, "285 180");   // the swap switch's left half: ON
    in += tap(210, PAUSE_CONTINUE);
    in += "260 key back up\n" + tap(262, PAUSE_RETRY);
    in += "300 key menu down\n" + tap(302, PAUSE_QUIT);
    play(r, "story", "modeStory 7", 320, in);

    EXPECT_EQ(stateAt(r, 201), "paused");
    EXPECT_EQ(stateAt(r, 203), "paused") << "a touch that moves from retry to quit chooses nothing";
    auto choices = r.of("pause.choice");
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0]["selection"], "continue");
    EXPECT_EQ(choices[0]["frame"], 210);
    EXPECT_EQ(stateAt(r, 209), "paused");
    EXPECT_EQ(stateAt(r, 210), "play") << "the HUD carries the choice out in its update of that frame";

    // Retry restarts the level from its first part and plays on.
    EXPECT_EQ(choices[1]["selection"], "retry");
    bool restarted = false;
    for (const auto& s : r.of("respawn"))
        if (s["frame"] == 262 && s["full"] == true) restarted = true;
    EXPECT_TRUE(restarted);
    EXPECT_EQ(stateAt(r, 264), "play");

    // Quit goes to the menu.
    EXPECT_EQ(choices[2]["selection"], "quit");
    auto req = r.of("request");
    ASSERT_GE(req.size(), 2u);
    EXPECT_EQ(req.back()["target"], "menu");
    EXPECT_EQ(req.back()["frame"], 303) << "the request is answered in the frame after the choice";

    // Pausing paused every channel; continuing resumed them.
    bool pausedAll = false;
    for (const auto& p : r.of("audio.pause"))
        if (p["frame"] == 200 && p["channel"] == "all") pausedAll = true;
    EXPECT_TRUE(pausedAll);
    bool resumed = false;
    for (const auto& p : r.of("audio.resume"))
        if (p["frame"] == 210) resumed = true;
    EXPECT_TRUE(resumed);

    // The sliders and the switch wrote the settings file at once.
    auto settings = r.file("settings");
    EXPECT_DOUBLE_EQ(settings["soundVolume"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(settings["musicVolume"].get<double>(), 0.5);
    EXPECT_EQ(settings["swapControls"], true);
}

TEST(OverlaysHeadless, StoryEndRevealsTheResultsThenContinueRunsOn) {
    Played r;
    std::string in;
    in += tap(760, STORY_RIGHT) + "770 key back up\n";  // during the reveal: nothing (the key is taken)
    in += tap(1100, STORY_RIGHT);
    play(r, "story", "modeStory 7", 1200, in);

    auto results = r.of("results");
    ASSERT_EQ(results.size(), 1u);
    const long open = results[0]["frame"];
    EXPECT_EQ(results[0]["form"], "story");
    EXPECT_EQ(results[0]["level"], 7);
    EXPECT_EQ(results[0]["letters"], false) << "a first clear";
    EXPECT_EQ(stateAt(r, open), "results");
    ASSERT_LT(open, 760);

    // The reveal: the whiteout, the typed lines, the buttons' flash; then the
    // buttons are offered, about five seconds after the panel opened.
    auto whiteout = r.played("end_lvl_whiteout");
    ASSERT_EQ(whiteout.size(), 1u);
    EXPECT_EQ(whiteout[0], open + 1);
    auto offered = r.of("results.offered");
    ASSERT_EQ(offered.size(), 1u);
    const long offer = offered[0]["frame"];
    EXPECT_GT(offer - open, 280);
    EXPECT_LT(offer - open, 330);
    auto reveal = r.played("end_lvl_button_reveal");
    ASSERT_EQ(reveal.size(), 1u);
    EXPECT_LT(reveal[0], offer);
    EXPECT_GE(r.of("audio.resume").size(), 1u);  // the looped typing sound ran

    // The early press and the back key did nothing; the late press continues.
    auto choices = r.of("results.choice");
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0]["selection"], "continue");
    EXPECT_EQ(choices[0]["frame"], 1100);
    auto keys = r.of("key");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]["handled"], true);
    EXPECT_EQ(r.played("end_lvl_button_press"), std::vector<long>{1100});
    // The level gets the choice once the panel has closed (about 167 ms) and
    // runs on into level 8 in the same screen, with its banner.
    EXPECT_EQ(stateAt(r, 1105), "results");
    EXPECT_EQ(stateAt(r, 1115), "wait");
    auto intro = r.played("lvl_intro");
    ASSERT_EQ(intro.size(), 2u);
    EXPECT_GT(intro[1], 1105);
    EXPECT_LT(intro[1], 1115);
    EXPECT_EQ(r.of("screen").size(), 2u) << "no new screen";

    // The completion was saved before the panel opened.
    auto save = r.file("saveFile");
    EXPECT_EQ(save["unlockedLevel"], 8);
    EXPECT_EQ(save["numDeaths"][6], 0);  // entry 7 is level 7
}

TEST(OverlaysHeadless, EndlessDeathShowsTheTopFiveOneSecondLater) {
    Played r;
    // An older 45 m stands in the table; this run ends at 45 m as well.
    nlohmann::json save = {{"version", 3}, {"unlockedLevel", 1},
                           {"highScores", {{1500, 45, 30, 20, 10, 0, 0, 0, 0, 0}}}};
    play(r, "endless", "modeRandom", 560, tap(520, ENDLESS_QUIT), save);

    auto deaths = r.of("death");
    auto results = r.of("results");
    ASSERT_EQ(deaths.size(), 1u);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0]["frame"].get<double>() - deaths[0]["frame"].get<double>(), 61, 1);
    EXPECT_EQ(results[0]["form"], "endless");
    EXPECT_EQ(results[0]["rows"], nlohmann::json::parse(R"(["1500 m", "45 m", "45 m", "30 m", "20 m"])"));
    EXPECT_EQ(results[0]["highlight"], 1) << "the older equal score is the one lit";
    ASSERT_LT(results[0]["frame"].get<long>(), 520);
    auto choices = r.of("results.choice");
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0]["selection"], "quit");
    auto req = r.of("request");
    ASSERT_GE(req.size(), 2u);
    EXPECT_EQ(req.back()["target"], "menu");
    EXPECT_EQ(r.file("saveFile")["highScores"][0][2], 45);
}
