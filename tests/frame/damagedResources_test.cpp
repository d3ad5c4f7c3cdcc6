// A resource folder with damaged files: images, sounds, music and level parts
// missing, empty or cut short. The game starts, plays a level and goes back to
// the menu, saying once what it could not use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Harness.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(DamagedResources, TheGameStartsPlaysALevelAndReturnsToTheMenu) {
    const fs::path real = KIVEXE_RESOURCE_DIR;
    const fs::path dir = eng::test::makeTempDir("kivexe-damaged");
    const fs::path res = dir / "res";
    // The game's own folder, every file a link to the real one; the damaged
    // ones are replaced by files of their own.
    fs::create_directories(res);
    for (const auto& e : fs::recursive_directory_iterator(real)) {
        const fs::path to = res / fs::relative(e.path(), real);
        if (e.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(e.path(), to);
    }
    enum How { Missing, Empty, Cut };
    struct Damage {
        const char* path;
        How how;
        size_t keep;       // bytes kept when cut
        bool reported;     // the game can tell (a decoder may take a cut file)
    };
    const std::vector<Damage> damages = {
        {"sprites/ground_wide.png", Missing, 0, true},
        {"sprites/bg/city/city_bkg.png", Empty, 0, true},
        {"sprites/UI/level_numbers.png", Cut, 200, true},
        {"sounds/Character/jump.mp3", Missing, 0, true},
        {"sounds/Character/land.mp3", Empty, 0, true},
        {"sounds/Checkpoint/checkpoint.mp3", Cut, 4, false},
        {"music/mainmenu.mp3", Missing, 0, true},
        {"music/Act 1/FinalMissionLoops/Final Mission_begin.mp3", Cut, 100, false},
        {"maps/gravity/9.map", Missing, 0, true},  // the first part seed 3 draws
        {"maps/start.map", Cut, 30, false},
    };
    for (const Damage& d : damages) {
        const fs::path p = res / d.path;
        ASSERT_TRUE(fs::exists(real / d.path)) << d.path;
        const std::string content = readAll(real / d.path);
        fs::remove(p);
        if (d.how == Empty) std::ofstream(p, std::ios::binary).close();
        if (d.how == Cut) std::ofstream(p, std::ios::binary) << content.substr(0, d.keep);
    }
    // Into an endless level from the menu, then pause and quit.
    std::ofstream(dir / "in.txt") << "200 key back up\n202 touch began 240 266 1\n202 touch ended 240 266 1\n";
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + KIVEXE_BINARY +
                            "' --headless --size 240x160 --seed 3 --resources '" + res.string() + "' --documents '" +
                            (dir / "docs").string() + "' --input '" + (dir / "in.txt").string() + "' --trace '" +
                            (dir / "t.jsonl").string() + "' --request level modeRandom --frames 400 >'" +
                            (dir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<std::string> screens;
    std::ifstream trace(dir / "t.jsonl");
    for (std::string l; std::getline(trace, l);) {
        auto j = nlohmann::json::parse(l);
        if (j["ev"] == "screen") screens.push_back(j["name"]);
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"menu", "level", "menu"}));

    std::vector<std::string> lines;
    std::ifstream out(dir / "out.txt");
    for (std::string l; std::getline(out, l);) lines.push_back(l);
    for (const Damage& d : damages) {
        int mentioned = 0;
        for (const std::string& l : lines) mentioned += l.find(d.path) != std::string::npos;
        EXPECT_EQ(mentioned, d.reported ? 1 : 0) << d.path;
    }
    for (const std::string& l : lines) EXPECT_EQ(l.find("ERROR: object not freed"), std::string::npos) << l;
    eng::test::removeTree(dir.string());
}
