// Whole runs: every story level and endless mode keeps a run witness (a
// story level from its start to its results panel or its boss arena, an
// endless mode over 10,000 units of the parts its seed draws) that still
// wins in the prover, and a sample of them, one or two a story act and every
// endless mode, is played by the game itself, headless: the game reads the
// very parts the witness was found over, she is where the prover has her to
// the last bit through the level's first frames (level 11 opens with a story
// that is skipped, so its first frame is one step of the clock), she never
// dies and reaches the level's end, and a challenge level (2, 5, 12, 15) ends
// with its challenge kept. tools/partprove/runs.sh replays all of them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Ran {
    int status = 0;
    std::string output;
};

Ran prover(const std::string& args) {
    std::string cmd = std::string(KIVEXE_PARTPROVE) + " --resources " + KIVEXE_RESOURCE_DIR + " --witnesses " +
                      KIVEXE_CONTENT_DIR + "/witnesses " + args + " 2>&1";
    Ran r;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[1024];
    while (p && std::fgets(buf, sizeof buf, p)) r.output += buf;
    int st = p ? ::pclose(p) : -1;
    r.status = st >= 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace

TEST(LevelRuns, EveryFreshWitnessStillWinsInTheProver) {
    Ran r = prover("--runs");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("FAILED"), std::string::npos) << r.output;
    // Every level and endless mode keeps a witness the game plays: one goes
    // stale when a level's parts change, and tools/partprove/runs.sh writes
    // it anew.
    size_t last = r.output.rfind("partprove runs:");
    ASSERT_NE(last, std::string::npos) << r.output;
    std::printf("%s", r.output.substr(last).c_str());
    EXPECT_NE(r.output.find(" 0 not provable yet, 0 stale, 0 failed"), std::string::npos) << r.output;
}

// A witness as touches: every press a finger of its own on the jump half,
// every switch a tap on the other. A switch tapped while a jump is held
// never uses the held finger (the ninth press once took the switch's finger,
// and the tap lifted the jump in the game where the prover kept it held).
TEST(LevelRuns, ASwitchTapNeverLiftsAHeldJump) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kivexe_fingers_" + std::to_string(::getpid()));
    fs::create_directories(dir / "runs");
    std::string inputs;
    for (int press = 0; press < 24; ++press)
        inputs += std::to_string(10 + 10 * press) + "J " + std::to_string(13 + 10 * press) + "S " +
                  std::to_string(16 + 10 * press) + "R ";
    std::ofstream(dir / "runs" / "story1.txt") << "run modeStory level 1\nparts maps/startLevel.map\ncontent 0\n"
                                                  "start 100\nskip 0\nstep 0.08\nframes 400\ninputs "
                                               << inputs << "\n";
    const std::string script = (dir / "touches.txt").string();
    Ran r = prover("--witnesses " + dir.string() + " --run-script story1 --frame-offset 100 --script " + script);
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(script);
    std::set<int> held;
    int switches = 0, presses = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        long frame = 0;
        std::string touch, phase;
        double x = 0, y = 0;
        int finger = 0;
        ls >> frame >> touch >> phase >> x >> y >> finger;
        if (x > 240) {
            if (phase == "began") {
                EXPECT_TRUE(held.insert(finger).second) << line;
                ++presses;
            } else {
                held.erase(finger);
            }
        } else if (phase == "began") {
            EXPECT_EQ(held.count(finger), 0u) << "the switch lifts the held jump: " << line;
            ++switches;
        }
    }
    EXPECT_EQ(presses, 24);
    EXPECT_EQ(switches, 24);
    fs::remove_all(dir);
}

class LevelRunInTheGame : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelRunInTheGame, ReachesTheLevelsEndWithoutADeath) {
    const std::string name = GetParam();
    Ran fresh = prover("--runs --only " + name);
    ASSERT_NE(fresh.output.find(" replayed: "), std::string::npos) << "no fresh witness: " << fresh.output;
    // The game's own clock here; tools/partprove/runs.sh starts it 1, 30 and 60 frames later too.
    Ran r = prover("--replay-runs --clock-starts 0 --game " + std::string(KIVEXE_BINARY) + " --only " + name);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(name), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(", no death"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Sample, LevelRunInTheGame,
                         ::testing::Values("story1", "story2", "story5", "story7", "story10", "story11", "story12",
                                           "story13", "story15", "story19", "story25",
                                           "story30", "story33", "story39", "story42", "story45", "story50",
                                           "modeRandom", "modeGravity", "modeRandomHard", "modeSpeed", "modeSwitch",
                                           "modeRandomInsane"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });
