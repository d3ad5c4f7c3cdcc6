// Map objects played by the executable, as an outside check sees them
// through --trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Harness.h"

namespace {

struct HeadlessRun {
    std::vector<nlohmann::json> lines;
    std::string out;
    nlohmann::json save;  // the documents folder's "saveFile" at the end, if any
    std::vector<nlohmann::json> only(const std::string& ev) const {
        std::vector<nlohmann::json> r;
        for (const auto& l : lines)
            if (l["ev"] == ev) r.push_back(l);
        return r;
    }
};

// resources: a fixture folder under levelscreen/, or "" for the build's own.
// save: the documents folder's "saveFile" at the start, or "" for none.
HeadlessRun play(const std::string& resources, const std::string& request, int frames, const std::string& input = "",
                 const std::string& save = "") {
    std::string dir = eng::test::makeTempDir("kivexe-objects");
    if (!save.empty()) {
        std::system(("mkdir -p '" + dir + "/docs'").c_str());
        std::ofstream(dir + "/docs/saveFile") << save;
    }
    std::string in = dir + "/in.txt", tr = dir + "/trace.jsonl";
    std::ofstream(in) << input;
    std::string res = resources.empty() ? std::string(KIVEXE_RESOURCE_DIR)
                                        : std::string(KIVEXE_TEST_FIXTURES) + "/levelscreen/" + resources;
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + KIVEXE_BINARY +
                      "' --headless --size 240x160 --seed 3 --resources '" + res + "' --documents '" + dir +
                      "/docs' --input '" + in + "' --trace '" + tr + "' --request level " + request + " --frames " +
                      std::to_string(frames) + " >'" + dir + "/out.txt' 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    HeadlessRun r;
    std::ifstream t(tr);
    for (std::string l; std::getline(t, l);) r.lines.push_back(nlohmann::json::parse(l));
    std::ifstream o(dir + "/out.txt");
    r.out.assign(std::istreambuf_iterator<char>(o), {});
    std::ifstream saved(dir + "/docs/saveFile");
    if (saved) r.save = nlohmann::json::parse(saved, nullptr, false);
    eng::test::removeTree(dir);
    return r;
}

}  // namespace

TEST(ObjectsHeadless, TheCraneCarriesHerInAtTheStartOfTheTutorialAndOfStoryLevelZero) {
    for (const char* request : {"modeTutorial", "modeStory 0"}) {
        // The tutorial opens with its prologue, which the skip button (top
        // right) ends once the HUD shows it; once she is down, both levels
        // hand on to their crane script, which taps on either half (a jump, a
        // colour switch, a touch) take through.
        auto tapAt = [](long f, int x, int y) {
            const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + " 1\n";
            return std::to_string(f) + " touch began" + at + std::to_string(f) + " touch ended" + at;
        };
        const long levelFrame = play("", request, 200).only("screen").at(1)["frame"];
        std::string skip;
        if (std::string(request) == "modeTutorial") skip = tapAt(levelFrame + 5, 470, 10);
        // The crane takes 8 s from the level's start; taps from then on.
        const long from = levelFrame + 520;
        for (int i = 0; i < 24; ++i) skip += tapAt(from + 15 * i, i % 2 ? 100 : 380, 160);
        const int frames = static_cast<int>(from + 24 * 15 + 60);
        HeadlessRun r = play("", request, frames, skip);
        EXPECT_FALSE(r.only("story.start").empty());
        EXPECT_EQ(r.only("story.start").back()["kind"], "crane") << request;
        auto crane = r.only("crane");
        ASSERT_EQ(crane.size(), 3u) << request;
        EXPECT_EQ(crane[0]["phase"], "show");
        EXPECT_EQ(crane[2]["phase"], "down");
        const long shown = crane[0]["frame"];
        // 5 s across, 3 s down; the hook ends on her start point.
        EXPECT_NEAR(crane[1]["frame"].get<double>() - shown, 300, 2) << request;
        EXPECT_NEAR(crane[2]["frame"].get<double>() - shown, 480, 2) << request;
        EXPECT_DOUBLE_EQ(crane[2]["x"].get<double>(), 170);
        EXPECT_DOUBLE_EQ(crane[2]["y"].get<double>(), 208);
        // The crane's sound a second after it sets off.
        long sound = -1;
        for (const auto& a : r.only("audio.play"))
            if (a["path"].get<std::string>().find("winch") != std::string::npos) sound = a["frame"];
        EXPECT_NEAR(sound - shown, 60, 2) << request;
        // Carried, she does not move; set down, she runs on from her start point.
        for (const auto& s : r.only("state")) {
            if (!s.contains("heroine")) continue;
            const long f = s["frame"];
            if (f > shown && f < crane[2]["frame"].get<long>()) {
                EXPECT_DOUBLE_EQ(s["heroine"]["x"].get<double>(), 170) << f;
            }
        }
        auto last = r.only("state").back();
        EXPECT_GT(last["heroine"]["x"].get<double>(), 200) << request;
        EXPECT_EQ(r.out.find("not freed"), std::string::npos) << r.out;
    }
}

// The fixture level "letters" (test mode, level 1): letters 1 and 2 (blue)
// and the orb before the checkpoint at x 1000, letter 3 (blue) in the second
// part. The save holds letter 2 taken in blue and level 1 completed, so the
// letters are placed.
TEST(ObjectsHeadless, LettersAndTheOrbAcrossAnOrbRespawnBeforeTheFirstCheckpointAndARestart) {
    nlohmann::json save = {{"version", 3}, {"unlockedLevel", 2}};
    std::vector<int> deaths(100, -1);
    deaths[0] = 1;
    save["numDeaths"] = deaths;
    nlohmann::json collected = nlohmann::json::array();
    for (int i = 0; i < 100; ++i) collected.push_back({{"stars", {0, 0, 0, 0, 0, 0}}, {"orb", 0}});
    collected[0]["stars"] = {0, 2, 0, 0, 0, 0};
    save["collectedData"] = collected;
    // Pause and retry at frame 900, after the second part's letter.
    HeadlessRun r = play("letters", "modeTest", 1700,
                         "900 key back up\n903 touch began 134 266 1\n903 touch ended 134 266 1\n", save.dump());
    EXPECT_TRUE(r.only("death").empty());
    std::vector<std::string> seen;  // pickups and respawns in order
    for (const auto& l : r.lines) {
        if (l["ev"] == "pickup")
            seen.push_back(l["type"] == "Star" ? "letter" + std::to_string(l["id"].get<int>()) : "orb");
        else if (l["ev"] == "respawn")
            seen.push_back(l["full"] == true ? "restart" : "respawn");
    }
    // The orb flies, then she is back at the start without a death; letter 1,
    // taken after the level's start, comes back; letter 2, saved, never does.
    // After the restart the second part's letter is letter 3 again.
    const std::vector<std::string> want = {"letter1", "orb",     "respawn", "letter1", "letter3", "restart",
                                           "letter1", "orb",     "respawn", "letter1", "letter3"};
    EXPECT_EQ(seen, want);
    for (const auto& p : r.only("pickup")) {
        if (p["type"] == "Star") {
            EXPECT_EQ(p["polarity"], "blue");
        }
    }
    EXPECT_EQ(r.out.find("not freed"), std::string::npos) << r.out;
}

// The fixture level "coins": nine coins along the ground of the coin modes'
// first part, then the part's end, where she falls. The coins taken are the
// run's score: the results show them and the save keeps them as the mode's
// best (Gravity Wave is the second mode of the table, Switch the fifth).
TEST(ObjectsHeadless, CoinsTakenInACoinModeAreTheScoreTheSaveKeeps) {
    for (const auto& [mode, entry] : {std::pair{"modeGravity", 2}, {"modeSwitch", 5}}) {
        SCOPED_TRACE(mode);
        HeadlessRun r = play("coins", mode, 420);
        EXPECT_EQ(r.only("pickup").size(), 9u);
        for (const auto& p : r.only("pickup")) EXPECT_EQ(p["type"], "Coin");
        ASSERT_EQ(r.only("death").size(), 1u);
        ASSERT_EQ(r.only("results").size(), 1u);
        EXPECT_EQ(r.only("results")[0]["rows"][0], "$9");
        ASSERT_TRUE(r.save.contains("highScores")) << r.out;
        for (int m = 1; m <= 6; ++m) EXPECT_EQ(r.save["highScores"][m - 1][0], m == entry ? 9 : 0) << "mode " << m;
    }
}

// The fixture level "movers" (test mode): after the first part's 768 units, a
// red conveyor running forwards, a red spring box, a red gravity zone under a
// ceiling, a red hoop and a red switch block bridging a pit, in that order.
// Played once in red (a switch as the level begins) and once in blue: each
// mover acts on the red run only, and the blue one falls through the bridge.
TEST(ObjectsHeadless, EachMoverActsOnHerOnlyInItsColour) {
    struct Seen {
        double conveyorVx = 0, springMinY = 1e9, zoneMinY = 1e9, hoopVx = 0, lastX = 0;
        bool flipped = false;
        std::vector<nlohmann::json> deaths;
    };
    auto run = [](const std::string& input) {
        HeadlessRun r = play("movers", "modeTest", 900, input);
        Seen s;
        s.deaths = r.only("death");
        constexpr double P = 768;  // where the movers' part begins
        for (const auto& l : r.only("state")) {
            if (!l.contains("heroine") || (!s.deaths.empty() && l["frame"] >= s.deaths[0]["frame"])) continue;
            const auto& h = l["heroine"];
            const double x = h["x"], y = h["y"], vx = h["vx"];
            if (x >= P && x < P + 512) s.conveyorVx = std::max(s.conveyorVx, vx);
            if (x >= P + 640 && x < P + 1600) s.springMinY = std::min(s.springMinY, y);
            if (x >= P + 1700 && x < P + 2100) s.zoneMinY = std::min(s.zoneMinY, y);
            if (x >= P + 1664 && x < P + 2240) s.flipped = s.flipped || h["state"] == "flip";
            if (x >= P + 2400 && x < P + 3136) s.hoopVx = std::max(s.hoopVx, vx);
            s.lastX = x;
        }
        return s;
    };
    const Seen red = run("140 touch began 60 160 1\n140 touch ended 60 160 1\n");
    const Seen blue = run("");
    EXPECT_GT(red.conveyorVx, 300);  // pushed on
    EXPECT_EQ(blue.conveyorVx, 0);
    EXPECT_LT(red.springMinY, 50);  // thrown high
    EXPECT_EQ(blue.springMinY, 208);
    EXPECT_TRUE(red.flipped);  // on the ceiling
    EXPECT_LT(red.zoneMinY, 40);
    EXPECT_FALSE(blue.flipped);
    EXPECT_EQ(blue.zoneMinY, 208);
    EXPECT_GT(red.hoopVx, 500);  // launched
    EXPECT_EQ(blue.hoopVx, 0);
    // Carried over the bridge, or dropped through it.
    EXPECT_TRUE(red.deaths.empty());
    EXPECT_GT(red.lastX, 768 + 3392);
    ASSERT_EQ(blue.deaths.size(), 1u);
    EXPECT_GT(blue.deaths[0]["x"].get<double>(), 768 + 3136);
    EXPECT_LT(blue.deaths[0]["x"].get<double>(), 768 + 3392);
}
