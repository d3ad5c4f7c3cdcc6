// The passability prover on the shipped parts (every witness replays) and on
// small parts made here: a gap she cannot clear is rejected with a clear
// message, a class not built yet is never reported proven, and a stale
// witness is searched again and written anew.
#include <gtest/gtest.h>

#include <sstream>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <vector>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

struct ProverRun {
    int status = 0;
    std::string output;
};

ProverRun prover(const std::string& args) {
    std::string cmd = std::string(KIVEXE_PARTPROVE) + " " + args + " 2>&1";
    ProverRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[1024];
    while (p && std::fgets(buf, sizeof buf, p)) r.output += buf;
    int st = p ? ::pclose(p) : -1;
    r.status = st >= 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string lastLine(const std::string& text) {
    size_t end = text.find_last_not_of('\n');
    size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// A resource folder with the shipped name table, run-up and run-out, and
// parts written here from (left, width) ground blocks.
class ProverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kivexe_prover_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "res/maps");
        fs::create_directories(dir_ / "res/data");
        const fs::path shipped = KIVEXE_RESOURCE_DIR;
        fs::copy_file(shipped / "data/names.dat", dir_ / "res/data/names.dat");
        fs::copy_file(shipped / "maps/start.map", dir_ / "res/maps/start.map");
        fs::copy_file(shipped / "maps/end.map", dir_ / "res/maps/end.map");
        std::ifstream names(shipped / "data/names.dat");
        std::string line;
        for (int i = 1; std::getline(names, line); ++i) index_[line] = i;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Ground blocks at top 240, in game units; the file holds half units.
    void part(const std::string& name, const std::vector<std::pair<int, int>>& blocks, int widthCells,
              const std::string& extra = "") {
        std::ofstream out(dir_ / "res/maps" / (name + ".map"));
        out << widthCells << ",20\n";
        for (auto [x, w] : blocks) out << index_["Body"] << "," << 2 * x << ",480," << 2 * w << ",160\n";
        out << extra;
    }
    std::string res() const { return (dir_ / "res").string(); }
    fs::path dir_;
    std::map<std::string, int> index_;
};

}  // namespace

TEST(PartProver, EveryShippedPartIsProvenFromItsWitnesses) {
    const fs::path out = fs::temp_directory_path() / ("kivexe_prover_new_" + std::to_string(::getpid()));
    ProverRun r = prover(std::string("--check --resources ") + KIVEXE_RESOURCE_DIR + " --witnesses " +
                         KIVEXE_CONTENT_DIR + "/witnesses --write " + out.string());
    std::printf("%s\n", lastLine(r.output).c_str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(" 0 failed"), std::string::npos) << r.output;
    // Only the boss arenas may be beyond the part prover: their fights are
    // proven whole by the fight witnesses (tests/bosses/bossFight_test.cpp).
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("not provable yet (") != std::string::npos) {
            EXPECT_EQ(line.rfind("maps/boss", 0), 0u) << line;
        }
    // A witness that had to be searched again is written for committing.
    if (r.output.find(" 0 searched (") == std::string::npos)
        ADD_FAILURE() << "witnesses are stale; new ones are in " << out << "\n" << r.output;
    else
        fs::remove_all(out);
}

TEST_F(ProverFixture, GapsSheCanAndCannotClear) {
    part("near", {{0, 192}, {352, 320}}, 42);   // 160 wide
    part("far", {{0, 192}, {792, 320}}, 70);    // 600 wide
    ProverRun near = prover("--resources " + res() + " --prove maps/near.map");
    EXPECT_EQ(near.status, 0) << near.output;
    EXPECT_NE(near.output.find("proven with"), std::string::npos) << near.output;
    ProverRun far = prover("--resources " + res() + " --prove maps/far.map");
    EXPECT_EQ(far.status, 1) << far.output;
    EXPECT_NE(far.output.find("maps/far.map 3:2 blue x1.0: NOT PASSABLE: no input gets her through"),
              std::string::npos)
        << far.output;
}

TEST_F(ProverFixture, ViewerDrawsThePartAndItsPath) {
    part("gap", {{0, 192}, {320, 320}}, 40);
    const std::string png = (dir_ / "gap.png").string();
    ProverRun r = prover("--resources " + res() + " --view maps/gap.map --out " + png);
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(png, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    // One unit a pixel: the part's 640 units plus 200 either side.
    in.seekg(16);
    unsigned char w[4] = {};
    in.read(reinterpret_cast<char*>(w), 4);
    EXPECT_EQ((w[0] << 24) | (w[1] << 16) | (w[2] << 8) | w[3], 1040);
}

TEST_F(ProverFixture, ClassesNotBuiltYetAreNeverProven) {
    // A boss is fought in its own arena, never proven part by part.
    std::string block = std::to_string(index_["Spawn"]) + ",400,0,32,640," + std::to_string(index_["spawnType"]) +
                        "," + std::to_string(index_["boss3"]) + "\n";
    part("block", {{0, 640}}, 40, block);
    ProverRun r = prover("--resources " + res() + " --prove maps/block.map");
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("not provable yet (Spawn boss3)"), std::string::npos) << r.output;
}

// Beam hazards run in the prover: a field of her colour is passed with no
// input at all (the burn is survivable), one of the other colour needs a
// switch, and a field of no colour or a double wheel too tall to jump bars
// the way.
TEST_F(ProverFixture, BeamsBurnInHerColourAndKillInTheOther) {
    auto field = [&](const std::string& colour) {
        std::string r = std::to_string(index_["LaserField"]) + ",128,-160,128,640";
        if (!colour.empty()) r += "," + std::to_string(index_["polarity"]) + "," + std::to_string(index_[colour]);
        return r + "\n";
    };
    part("red", {{0, 256}}, 16, field("red"));
    part("none", {{0, 256}}, 16, field(""));
    // Scale 1.5: a kill circle of radius 132 from the top of the screen down
    // to y 200.
    part("wheel", {{0, 384}}, 24,
         std::to_string(index_["BigWheel"]) + ",0,-128,528,528," + std::to_string(index_["scale"]) + ",1," +
             std::to_string(index_["alternate"]) + ",1\n");
    ProverRun inRed = prover("--resources " + res() + " --prove maps/red.map --colour red");
    EXPECT_EQ(inRed.status, 0) << inRed.output;
    EXPECT_NE(inRed.output.find("proven with - "), std::string::npos) << inRed.output;
    ProverRun inBlue = prover("--resources " + res() + " --prove maps/red.map --colour blue");
    EXPECT_EQ(inBlue.status, 0) << inBlue.output;
    EXPECT_NE(inBlue.output.find("S ("), std::string::npos) << inBlue.output;
    for (const char* barred : {"none", "wheel"}) {
        ProverRun r = prover("--resources " + res() + " --prove maps/" + barred + ".map");
        EXPECT_EQ(r.status, 1) << barred << "\n" << r.output;
        EXPECT_NE(r.output.find("NOT PASSABLE"), std::string::npos) << r.output;
    }
}

// A challenge level's rule counts as a death: a field of the other colour
// needs a switch, which level 5 forbids and level 15 allows only inside a
// big wheel; elsewhere the switch is a win.
TEST_F(ProverFixture, AChallengeLevelsRuleBarsTheWayItForbids) {
    part("red", {{0, 256}}, 16,
         std::to_string(index_["LaserField"]) + ",128,-160,128,640," + std::to_string(index_["polarity"]) + "," +
             std::to_string(index_["red"]) + "\n");
    for (const char* level : {"5", "15"}) {
        ProverRun r = prover("--resources " + res() + " --prove maps/red.map --colour blue --challenge " + level);
        EXPECT_EQ(r.status, 1) << level << "\n" << r.output;
        EXPECT_NE(r.output.find("NOT PASSABLE"), std::string::npos) << r.output;
    }
    for (const char* level : {"0", "12"}) {
        ProverRun r = prover("--resources " + res() + " --prove maps/red.map --colour blue --challenge " + level);
        EXPECT_EQ(r.status, 0) << level << "\n" << r.output;
        EXPECT_NE(r.output.find("S ("), std::string::npos) << r.output;
    }
}

// Objects that keep state between frames are put back with her when the
// search goes back to try another input: a hoop that threw her in one branch
// still throws her in the next, a switch block made solid or passable by one
// branch's colour is as the rewound colour left it, and a gravity zone that a
// branch held back less had already left behind still turns her upright at
// its end. The hoop and the bridge need one switch into the object's colour;
// the zone drops her into a pit too wide to jump in every branch. A search
// that kept the last branch's state found wins that did not replay (the hoop:
// none at all).
TEST_F(ProverFixture, StatefulMoversAreRewoundWithHer) {
    auto rec = [&](const std::string& type, int x, int y, int w, int h, const std::string& keys) {
        return std::to_string(index_[type]) + "," + std::to_string(2 * x) + "," + std::to_string(2 * y) + "," +
               std::to_string(2 * w) + "," + std::to_string(2 * h) + keys + "\n";
    };
    auto colour = [&](const std::string& c) {
        return "," + std::to_string(index_["polarity"]) + "," + std::to_string(index_[c]);
    };
    // Pits too wide to jump: a blue hoop at the edge of one, a red bridge over the other.
    part("hoop", {{0, 96}, {544, 96}}, 40,
         rec("Boost", 48, 144, 48, 96, colour("blue") + "," + std::to_string(index_["angle"]) + ",20"));
    part("bridge", {{0, 64}, {512, 128}}, 40, rec("SwitchBlock", 64, 240, 448, 16, colour("red")));
    // A red conveyor holding her back in red, then a red zone under a ceiling
    // that runs on over the pit beyond the zone's end.
    part("zone", {{256, 320}}, 64,
         rec("Conveyor", 0, 240, 256, 80, colour("red") + "," + std::to_string(index_["direction"]) + "," +
                                             std::to_string(index_["left"])) +
             rec("Body", 256, -80, 768, 80, "") + rec("Gravity", 320, 0, 192, 240, colour("red")));
    const struct {
        const char *part, *colour;
        bool passable;
    } cases[] = {{"hoop", "red", true}, {"bridge", "blue", true}, {"zone", "red", false}, {"zone", "blue", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + c.colour);
        // A narrow search is enough here, and quick.
        ProverRun r = prover("--resources " + res() + " --prove maps/" + c.part + ".map --beam 100 --colour " + c.colour);
        EXPECT_EQ(r.status, c.passable ? 0 : 1) << r.output;
        if (c.passable) EXPECT_NE(r.output.find("S ("), std::string::npos) << r.output;
        else EXPECT_NE(r.output.find("NOT PASSABLE"), std::string::npos) << r.output;
    }
}

TEST_F(ProverFixture, StaleWitnessIsSearchedAgainAndTheNewOneReplays) {
    part("gap", {{0, 192}, {320, 320}}, 40);
    std::ofstream(dir_ / "res/maps/parts.list") << "maps/gap.map gap\n";
    fs::create_directories(dir_ / "wit");
    std::ofstream(dir_ / "wit/gap.txt") << "content 0000000000000000\n";
    const std::string base = "--check --resources " + res() + " --only maps/gap.map --witnesses ";
    ProverRun first = prover(base + (dir_ / "wit").string() + " --write " + (dir_ / "new").string());
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("6 distinct, 5 replayed, 1 searched"), std::string::npos) << first.output;
    ASSERT_TRUE(fs::exists(dir_ / "new/gap.txt"));
    ProverRun second = prover(base + (dir_ / "new").string());
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("6 distinct, 6 replayed, 0 searched"), std::string::npos) << second.output;
}

// End to end: the prover's winning input for the start of story level 1 (as
// the story mode streams it when the level is entered from the menu), written
// as a replay script and played by the game itself, headless.
TEST(PartProver, ReplayScriptPlaysTheWinInTheGame) {
    const fs::path dir = fs::temp_directory_path() / ("kivexe_prover_e2e_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto game = [&](const std::string& args) {
        std::string cmd = std::string(KIVEXE_BINARY) + " --headless --size 96x64 --documents " + (dir / "docs").string() + " " +
                          args + " --request level modeStory 1 > /dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    auto states = [&](const fs::path& trace) {
        std::vector<nlohmann::json> out;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line, nullptr, false);
            if (!e.is_discarded() && (e.value("ev", "") == "state" || e.value("ev", "") == "death")) out.push_back(e);
        }
        return out;
    };
    // The level's first frame in the run: the first with her place. The
    // prover steps a stream's first frame as the game steps the frame after
    // the loading.
    ASSERT_EQ(game("--frames 150 --trace " + (dir / "cal.jsonl").string()), 0);
    int offset = -1;
    for (const auto& e : states(dir / "cal.jsonl"))
        if (e.value("ev", "") == "state" && e.contains("x")) {
            offset = e.value("frame", 0);
            break;
        }
    ASSERT_GT(offset, 0);
    const std::string stream = "maps/startLevel.map,maps/nextLevelEnd.map,maps/turrets/1.map,maps/turrets/2.map";
    ProverRun r = prover(std::string("--resources ") + KIVEXE_RESOURCE_DIR + " --stream " + stream + " --script " +
                         (dir / "win.txt").string() + " --frame-offset " + std::to_string(offset));
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream script(dir / "win.txt");
    std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" touch began "), std::string::npos) << text;
    // Past the stretch's end plus a little, from the width table.
    double stretch = 0;
    {
        std::ifstream widths(std::string(KIVEXE_RESOURCE_DIR) + "/maps/width.dat");
        std::stringstream parts(stream);
        std::map<std::string, double> cells;
        for (std::string l; std::getline(widths, l);)
            if (size_t bar = l.find('|'); bar != std::string::npos) cells[l.substr(0, bar)] = std::stod(l.substr(bar + 1));
        for (std::string p; std::getline(parts, p, ',');) stretch += cells.at(p) * 16;
    }
    const int frames = offset + static_cast<int>((stretch + 100 - 170) / 5.5);
    ASSERT_EQ(game("--frames " + std::to_string(frames) + " --input " + (dir / "win.txt").string() + " --trace " +
                   (dir / "win.jsonl").string()),
              0);
    auto seen = states(dir / "win.jsonl");
    ASSERT_FALSE(seen.empty());
    for (const auto& e : seen) EXPECT_NE(e.value("ev", ""), "death") << e.dump();
    const auto& last = seen.back();
    EXPECT_FALSE(last.value("dead", true));
    EXPECT_GT(last.value("x", 0.0), stretch);
    // Without the input she dies on the way.
    ASSERT_EQ(game("--frames " + std::to_string(frames) + " --trace " + (dir / "none.jsonl").string()), 0);
    bool died = false;
    for (const auto& e : states(dir / "none.jsonl")) died = died || e.value("ev", "") == "death";
    EXPECT_TRUE(died);
    fs::remove_all(dir);
}

// After a respawn she must have time to react: a checkpoint close before a
// field of the other colour than she took it in kills her within 45 frames,
// and --check names the checkpoint and the colour; one far enough before
// it passes, and --lenient only reports. The time is counted on every clock
// the prover plays: a field that leaves her 45 frames on the exact clock
// and 44 on a jittered one is too close.
TEST_F(ProverFixture, ARespawnMustLeaveTimeToReact) {
    auto partWith = [&](const std::string& name, int fieldX) {
        const std::string checkpoint = std::to_string(index_["Checkpoint"]) + ",0,352,64,128\n";
        const std::string field = std::to_string(index_["LaserField"]) + "," + std::to_string(2 * fieldX) +
                                  ",-160,128,640," + std::to_string(index_["polarity"]) + "," +
                                  std::to_string(index_["red"]) + "\n";
        part(name, {{0, 640}}, 40, checkpoint + field);
    };
    partWith("soon", 160);
    partWith("late", 400);
    partWith("edge", 253);
    std::ofstream(dir_ / "res/maps/parts.list") << "maps/soon.map soon\nmaps/late.map late\nmaps/edge.map edge\n";
    const std::string base = "--check --resources " + res() + " --witnesses " + (dir_ / "wit").string() + " --only ";
    ProverRun soon = prover(base + "maps/soon.map");
    EXPECT_EQ(soon.status, 1) << soon.output;
    EXPECT_NE(soon.output.find("RESPAWN: from the checkpoint at x 0 in blue she dies"), std::string::npos) << soon.output;
    // Red is her colour for the field: a respawn in red lives on.
    EXPECT_EQ(soon.output.find("x 0 in red"), std::string::npos) << soon.output;
    EXPECT_EQ(prover(base + "maps/soon.map --lenient").status, 0);
    ProverRun late = prover(base + "maps/late.map");
    EXPECT_EQ(late.status, 0) << late.output;
    EXPECT_EQ(late.output.find("RESPAWN"), std::string::npos) << late.output;
    ProverRun edge = prover(base + "maps/edge.map");
    EXPECT_EQ(edge.status, 1) << edge.output;
    EXPECT_NE(edge.output.find("in blue she dies 44 frames"), std::string::npos) << edge.output;
}

// Proving in worker processes reports the same as proving in one.
TEST_F(ProverFixture, WorkersReportAsOneProcessDoes) {
    std::ofstream list(dir_ / "res/maps/parts.list");
    for (int i = 0; i < 4; ++i) {
        const std::string name = "gap" + std::to_string(i);
        part(name, {{0, 192}, {320 + 32 * i, 320}}, 42);
        list << "maps/" << name << ".map " << name << "\n";
    }
    list.close();
    auto lines = [&](int jobs) {
        ProverRun r = prover("--check --resources " + res() + " --witnesses " + (dir_ / "wit").string() + " --jobs " +
                             std::to_string(jobs));
        EXPECT_EQ(r.status, 0) << r.output;
        // The report's lines (each worker warns of the sprites it lacks on its own), all but the closing time.
        std::istringstream in(r.output.substr(0, r.output.rfind("; ")));
        std::string report;
        for (std::string l; std::getline(in, l);)
            if (l.rfind("maps/", 0) == 0 || l.rfind("partprove:", 0) == 0) report += l + "\n";
        return report;
    };
    const std::string one = lines(1);
    EXPECT_NE(one.find("4 parts proven"), std::string::npos) << one;
    EXPECT_EQ(lines(3), one);
}
