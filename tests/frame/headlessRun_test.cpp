// The executable from start-up, as an outside check sees it through --trace.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/Harness.h"

namespace {

// saveFile: the save data the run starts with (none when empty).
std::vector<nlohmann::json> run(const std::string& args, const std::string& input, std::string& dir,
                                const std::string& saveFile = "") {
    dir = eng::test::makeTempDir("kivexe-frame");
    std::string in = dir + "/in.txt", tr = dir + "/trace.jsonl";
    std::ofstream(in) << input;
    if (!saveFile.empty()) {
        std::filesystem::create_directories(dir + "/docs");
        std::ofstream(dir + "/docs/saveFile") << saveFile;
    }
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + KIVEXE_BINARY +
                      "' --headless --size 240x160 --seed 5 --documents '" + dir + "/docs' --input '" + in + "' --trace '" + tr +
                      "' " + args + " >'" + dir + "/out.txt' 2>'" + dir + "/err.txt'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<nlohmann::json> lines;
    std::ifstream t(tr);
    for (std::string l; std::getline(t, l);) lines.push_back(nlohmann::json::parse(l));
    return lines;
}

std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& lines, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
        if (l["ev"] == ev) out.push_back(l);
    return out;
}

TEST(HeadlessRun, RandomNormalFromStartUp) {
    std::string dir;
    // A back release and a touch in the middle of the load.
    auto lines = run("--frames 125 --request level modeRandom",
                     "40 key back up\n41 touch began 300 200 1\n41 touch ended 300 200 1\n", dir);
    auto screens = only(lines, "screen");
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0]["name"], "menu");
    auto req = only(lines, "request");
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0]["frame"], 1);
    EXPECT_EQ(req[0]["target"], "level");
    EXPECT_EQ(req[0]["args"], nlohmann::json::parse(R"(["modeRandom", null])"));
    auto pre = only(lines, "preload");
    ASSERT_EQ(pre.size(), 117u);
    for (size_t i = 0; i < pre.size(); ++i) EXPECT_EQ(pre[i]["frame"], 2 + static_cast<int>(i));
    EXPECT_EQ(pre[0]["what"], "post1");
    EXPECT_EQ(pre[61]["what"], "sprites/bg/stars.png");  // after the 61 pools, the background
    EXPECT_EQ(pre[116]["what"], "sprites/UI/Other Modes/othermode_buttons.png");
    // Frame 119 finds nothing left; frame 120 builds the level.
    EXPECT_EQ(screens[1]["frame"], 120);
    EXPECT_EQ(screens[1]["name"], "level");
    auto keys = only(lines, "key");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]["handled"], true);
    eng::test::removeTree(dir);
}

TEST(HeadlessRun, MenuLoadAndCutsceneBackToMenu) {
    std::string dir;
    // The skip button (top right) a second into the scene.
    auto lines = run("--frames 300 --request cutscene 3", "70 touch began 470 10 1\n70 touch ended 470 10 1\n", dir);
    auto screens = only(lines, "screen");
    ASSERT_GE(screens.size(), 3u);
    EXPECT_EQ(screens[1]["name"], "cutscene");
    EXPECT_EQ(screens[1]["frame"], 1 + 8 + 2);  // scene 3 holds 8 images
    EXPECT_EQ(screens[2]["name"], "menu");
    // The cutscene's request for the menu, then 67 steps, one empty frame, the menu.
    auto req = only(lines, "request");
    ASSERT_GE(req.size(), 2u);
    EXPECT_EQ(req[1]["target"], "menu");
    EXPECT_EQ(screens[2]["frame"], req[1]["frame"].get<int>() + 67 + 2);
    eng::test::removeTree(dir);
}

// From start-up through the story page's gallery: picture 3 asks for its
// scene, and when the scene is over the menu reopens on the story page.
TEST(HeadlessRun, AGalleryPictureReplaysItsSceneAndTheMenuReopensOnTheStoryPage) {
    std::string dir;
    auto lines = run("--frames 170",
                     "2 touch began 290 112 1\n2 touch ended 290 112 1\n"
                     "40 touch began 365 292 1\n40 touch ended 365 292 1\n"
                     "75 touch began 295 100 1\n75 touch ended 295 100 1\n"
                     // the cutscene's skip button
                     "100 touch began 470 10 1\n100 touch ended 470 10 1\n",
                     dir, R"({"version": 3, "unlockedLevel": 23})");
    auto req = only(lines, "request");
    ASSERT_GE(req.size(), 2u);
    EXPECT_EQ(req[0]["frame"], 75);
    EXPECT_EQ(req[0]["target"], "cutscene");
    EXPECT_EQ(req[0]["args"], nlohmann::json::parse("[3, null]"));
    EXPECT_EQ(req[1]["target"], "menu");
    auto pages = only(lines, "menu.page");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1]["name"], "story");
    EXPECT_EQ(pages[2]["name"], "story");
    EXPECT_EQ(pages[2]["frame"], only(lines, "screen").back()["frame"]);
    eng::test::removeTree(dir);
}

TEST(HeadlessRun, StoryPageStartsAStoryLevelAndPauseQuitReturnsToIt) {
    std::string dir;
    // Level 2 to play: the title page's story button slides the story page
    // in, then tile 2 (upper row, second tile); in the level the back key
    // pauses and the pause overlay's quit area (middle, bottom of the panel)
    // goes back to the menu, which reopens on the story page.
    auto lines = run("--frames 260",
                     "2 touch began 290 112 1\n2 touch ended 290 112 1\n"
                     "40 touch began 135 100 1\n40 touch ended 135 100 1\n"
                     "177 key back up\n"
                     "179 touch began 240 266 1\n179 touch ended 240 266 1\n",
                     dir, R"({"version": 3, "unlockedLevel": 2})");
    auto req = only(lines, "request");
    ASSERT_EQ(req.size(), 2u);
    EXPECT_EQ(req[0]["frame"], 40);
    EXPECT_EQ(req[0]["args"], nlohmann::json::parse(R"(["modeStory", 2])"));
    auto screens = only(lines, "screen");
    ASSERT_GE(screens.size(), 3u);
    EXPECT_EQ(screens[1]["name"], "level");
    EXPECT_EQ(screens[1]["frame"], 40 + 53 + 8 + 47 + 22 + 2);
    // The choice is read by the HUD's next update, the request answered in the frame after.
    EXPECT_EQ(req[1]["frame"], 180);
    EXPECT_EQ(req[1]["target"], "menu");
    EXPECT_EQ(screens[2]["name"], "menu");
    auto pages = only(lines, "menu.page");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]["name"], "main");
    EXPECT_EQ(pages[1]["name"], "story");
    EXPECT_EQ(pages[2]["name"], "story");
    EXPECT_EQ(pages[2]["frame"], screens[2]["frame"]);
    auto keys = only(lines, "key");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]["handled"], true);
    // The level gave back everything it borrowed: no leak lines.
    std::ifstream out(dir + "/out.txt");
    std::string text((std::istreambuf_iterator<char>(out)), {});
    EXPECT_EQ(text.find("not freed"), std::string::npos) << text;
    eng::test::removeTree(dir);
}

}  // namespace

namespace {

// Files in the documents folder that hold values of the wrong type, as a
// player's disk may: the game starts and plays as with good ones, and says
// once for each file what it replaced.
TEST(HeadlessRun, WrongTypedFilesInTheDocumentsFolderDoNotStopTheStart) {
    std::string dir = eng::test::makeTempDir("kivexe-frame-docs");
    std::filesystem::create_directories(dir + "/docs");
    std::ofstream(dir + "/docs/gamenet.json") << R"({"achievements": {"ID_STORY_1": {"completed": 1, "percent": "ten"}}})";
    std::ofstream(dir + "/docs/settings") << R"({"version": 2, "soundVolume": "0.6"})";
    std::ofstream(dir + "/docs/saveFile") << R"({"version": 3, "unlockedLevel": "30"})";
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + KIVEXE_BINARY +
                      "' --headless --size 240x160 --seed 5 --documents '" + dir + "/docs' --frames 200 " +
                      "--request level modeRandom >'" + dir + "/out.txt' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream out(dir + "/out.txt");
    std::vector<std::string> replaced;
    for (std::string l; std::getline(out, l);)
        if (l.find("unreadable values replaced") != std::string::npos) replaced.push_back(l.substr(0, l.find(':', 7)));
    EXPECT_EQ(replaced, (std::vector<std::string>{"ERROR: saveFile", "ERROR: settings", "ERROR: gamenet.json"}));
    eng::test::removeTree(dir);
}

}  // namespace
