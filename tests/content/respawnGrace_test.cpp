// A respawn leaves her time to react: story level 1 played headless with no
// input, and with the switches that take the first turret part's checkpoint
// in red and in blue: after every respawn she lives at least 45 frames
// before the next death, the respawns at that checkpoint in either colour
// among them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::json> trace(const fs::path& dir, const std::string& name, const std::string& script) {
    const fs::path out = dir / (name + ".jsonl");
    std::string cmd = std::string(KIVEXE_BINARY) + " --headless --size 96x64 --seed 1 --frames 1200 --documents " +
                      (dir / ("docs_" + name)).string() + " --trace " + out.string() +
                      (script.empty() ? "" : " --input " + script) + " --request level modeStory 1 > /dev/null 2>&1";
    std::vector<nlohmann::json> events;
    if (std::system(cmd.c_str()) != 0) return events;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_discarded()) events.push_back(std::move(e));
    }
    return events;
}

// Where the first turret part's checkpoint stands in the level: the parts
// before it (from the width table) and the checkpoint record of its map.
double firstTurretCheckpoint() {
    const fs::path res = KIVEXE_RESOURCE_DIR;
    std::map<std::string, double> cells;
    std::ifstream widths(res / "maps/width.dat");
    for (std::string l; std::getline(widths, l);)
        if (size_t bar = l.rfind('|'); bar != std::string::npos) cells[l.substr(0, bar)] = std::stod(l.substr(bar + 1));
    int checkpointType = 0;
    std::ifstream names(res / "data/names.dat");
    std::string name;
    for (int i = 1; std::getline(names, name); ++i)
        if (name == "Checkpoint") checkpointType = i;
    std::ifstream map(res / "maps/turrets/1.map");
    std::string line;
    std::getline(map, line);
    while (std::getline(map, line)) {
        std::stringstream fields(line);
        std::string type, x;
        std::getline(fields, type, ',');
        std::getline(fields, x, ',');
        if (std::atoi(type.c_str()) == checkpointType)
            return (cells.at("maps/startLevel.map") + cells.at("maps/nextLevelEnd.map")) * 16 + std::stod(x) / 2;
    }
    return -1;
}

}  // namespace

TEST(RespawnGrace, StoryLevelOneLeavesTimeToReactAfterEveryRespawn) {
    const fs::path dir = fs::temp_directory_path() / ("kivexe_respawn_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const double checkpoint = firstTurretCheckpoint();
    ASSERT_GT(checkpoint, 0);
    // A tap on the switch half in a frame.
    auto tap = [](int frame) {
        return std::to_string(frame) + " touch began 120 220 9\n" + std::to_string(frame) + " touch ended 120 220 9\n";
    };
    // Red soon after the level starts, long before the turret part, gets her
    // through the turret's red stream; a second switch just before its
    // checkpoint takes it blue, one just after takes it red and then meets
    // a red hazard blue. The frames come from a run with the first switch.
    std::ofstream(dir / "calibrate.txt") << tap(200);
    int before = -1;
    for (const auto& e : trace(dir, "calibrate", (dir / "calibrate.txt").string()))
        if (e.value("ev", "") == "state" && e.contains("x") && e["x"].get<double>() >= checkpoint - 12) {
            before = e.value("frame", 0) - 1;
            break;
        }
    ASSERT_GT(before, 200);
    std::ofstream(dir / "blue.txt") << tap(200) << tap(before);
    std::ofstream(dir / "red.txt") << tap(200) << tap(before + 14);
    const struct {
        const char *name, *colour;
    } runs[] = {{"none", ""}, {"red", "red"}, {"blue", "blue"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        auto events =
            trace(dir, run.name, *run.colour ? (dir / (std::string(run.name) + ".txt")).string() : std::string());
        ASSERT_FALSE(events.empty());
        int respawnedAt = -1, atTurret = 0, respawns = 0;
        for (const auto& e : events) {
            const std::string ev = e.value("ev", "");
            const int frame = e.value("frame", 0);
            if (ev == "respawn") {
                respawnedAt = frame;
                ++respawns;
                if (std::abs(e.value("x", 0.0) - checkpoint) < 1 && e.value("polarity", "") == run.colour) ++atTurret;
            }
            if (ev == "death" && respawnedAt >= 0) {
                EXPECT_GE(frame - respawnedAt, 45) << "a death " << frame - respawnedAt << " frames after the respawn in frame "
                                                   << respawnedAt << ": " << e.dump();
                respawnedAt = -1;
            }
        }
        EXPECT_GT(respawns, 0);
        // She died past the first turret's checkpoint and came back there in this colour.
        if (*run.colour) EXPECT_GT(atTurret, 0) << "no respawn at x " << checkpoint << " in " << run.colour;
    }
    fs::remove_all(dir);
}
