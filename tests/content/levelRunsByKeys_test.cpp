// The run witnesses played with keys alone, as a desktop player plays them:
// the witness's touch script (from the prover, so always the current
// witness) is rewritten finger by finger into key presses, each finger held
// by a key of its half, and the game must still reach the level's results
// panel without a death.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Harness.h"

namespace {

std::string output(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    char buf[1024];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    const int st = p ? ::pclose(p) : -1;
    status = st >= 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

std::string prover(const std::string& args, int& status) {
    return output(std::string(KIVEXE_PARTPROVE) + " --resources " + KIVEXE_RESOURCE_DIR + " --witnesses " +
                      KIVEXE_CONTENT_DIR + "/witnesses " + args,
                  status);
}

// The witness's header lines ("start 133", "frames 2859", ...) by their first word.
std::map<std::string, std::string> witnessHeader(const std::string& name) {
    std::map<std::string, std::string> out;
    std::ifstream in(std::string(KIVEXE_CONTENT_DIR) + "/witnesses/runs/" + name + ".txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t sp = line.find(' ');
        if (sp != std::string::npos) out[line.substr(0, sp)] = line.substr(sp + 1);
    }
    return out;
}

// A touch script rewritten as keys. Each finger, when it begins, takes the
// first key of its half that no other finger holds, and lets it go when it
// ends; a touch on the top strip, where the HUD's pause and skip buttons
// lie, stays a touch (keys never press a button).
struct KeyScript {
    std::string text;
    int fingers = 0, keyed = 0, sameHalfAtOnce = 0;
};

KeyScript asKeys(const std::string& touchScript) {
    static const std::vector<std::string> right = {"space", "up", "w", "k"}, left = {"shift", "down", "s", "j"};
    KeyScript out;
    std::map<int, std::string> keyOf;  // touch id -> the key holding it
    std::istringstream in(touchScript);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string frame, verb, phase;
        double x = 0, y = 0;
        int id = 0;
        if (!(w >> frame >> verb) || frame[0] == '#' || verb != "touch") {
            out.text += line + "\n";
            continue;
        }
        w >> phase >> x >> y >> id;
        if (phase == "began") {
            ++out.fingers;
            if (y < 46) {
                out.text += line + "\n";
                continue;
            }
            const auto& half = x < 240 ? left : right;
            std::set<std::string> held;
            for (const auto& [other, k] : keyOf) held.insert(k);
            std::string key;
            for (const auto& k : half)
                if (!held.count(k)) {
                    key = k;
                    break;
                }
            if (key.empty()) {
                ADD_FAILURE() << "more than four fingers on one half: " << line;
                continue;
            }
            for (const auto& [other, k] : keyOf)
                if (std::count(half.begin(), half.end(), k)) ++out.sameHalfAtOnce;
            keyOf[id] = key;
            ++out.keyed;
            out.text += frame + " key " + key + " down\n";
        } else if (phase == "ended" || phase == "cancelled") {
            auto it = keyOf.find(id);
            if (it == keyOf.end()) {
                out.text += line + "\n";
                continue;
            }
            out.text += frame + " key " + it->second + " up\n";
            keyOf.erase(it);
        } else if (keyOf.count(id)) {
            ADD_FAILURE() << "a key finger cannot move: " << line;
        } else {
            out.text += line + "\n";
        }
    }
    return out;
}

class LevelRunByKeys : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST(LevelRunByKeys, TheRewritingKeepsEveryFingerOnItsHalf) {
    const std::string touches =
        "# a witness's touches\n"
        "5 touch began 470 10 20\n5 touch ended 470 10 20\n"      // the skip button: stays a touch
        "10 touch began 360 220 1\n"                              // a held jump
        "12 touch began 120 220 9\n12 touch ended 120 220 9\n"    // a switch tap during it
        "20 touch ended 360 220 1\n20 touch began 360 220 2\n"    // a new press in the frame of the release
        "21 touch began 360 220 3\n"                              // two fingers on the jump half
        "22 touch ended 360 220 3\n22 touch ended 360 220 2\n";
    KeyScript k = asKeys(touches);
    EXPECT_EQ(k.text,
              "# a witness's touches\n"
              "5 touch began 470 10 20\n5 touch ended 470 10 20\n"
              "10 key space down\n"
              "12 key shift down\n12 key shift up\n"
              "20 key space up\n20 key space down\n"
              "21 key up down\n"
              "22 key up up\n22 key space up\n");
    EXPECT_EQ(k.fingers, 5);
    EXPECT_EQ(k.keyed, 4);
    EXPECT_EQ(k.sameHalfAtOnce, 1);
}

TEST_P(LevelRunByKeys, ReachesTheResultsPanelWithoutADeath) {
    const std::string name = GetParam();
    int status = 0;
    const std::string fresh = prover("--runs --only " + name, status);
    ASSERT_NE(fresh.find(" replayed: "), std::string::npos) << "no fresh witness: " << fresh;
    auto w = witnessHeader(name);
    ASSERT_TRUE(w.count("start") && w.count("frames") && w.count("run")) << name;
    const int start = std::stoi(w["start"]), frames = std::stoi(w["frames"]);
    std::istringstream run(w["run"]);
    std::string mode, word;
    int level = 0;
    run >> mode >> word >> level;
    ASSERT_EQ(mode, "modeStory");
    ASSERT_EQ(word, "level");

    const std::string dir = eng::test::makeTempDir("kivexe-keyruns");
    const std::string touchScript = dir + "/touches.txt", keyScript = dir + "/keys.txt", trace = dir + "/trace.jsonl";
    const std::string made = prover("--run-script " + name + " --frame-offset " + std::to_string(start) +
                                        " --script " + touchScript,
                                    status);
    ASSERT_EQ(status, 0) << made;
    std::ifstream tin(touchScript);
    std::stringstream touches;
    touches << tin.rdbuf();
    KeyScript keys = asKeys(touches.str());
    ASSERT_GT(keys.keyed, 10) << touches.str();
    std::ofstream(keyScript) << keys.text;
    std::printf("%s: %d fingers, %d as keys, %d times two on one half\n", name.c_str(), keys.fingers, keys.keyed,
                keys.sameHalfAtOnce);

    // As the prover replays a witness: the same size, seed and frames.
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + KIVEXE_BINARY +
                            " --headless --size 96x64 --resources " + KIVEXE_RESOURCE_DIR + " --documents " + dir +
                            "/docs --seed 0 --frames " + std::to_string(start + frames + 180) + " --trace " + trace +
                            " --input " + keyScript + " --request level modeStory " + std::to_string(level);
    const std::string ran = output(cmd, status);
    ASSERT_EQ(status, 0) << ran;

    int deaths = 0, keyLines = 0;
    long resultsAt = -1;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) continue;
        const std::string ev = e.value("ev", "");
        if (ev == "death" && resultsAt < 0) ++deaths;
        if (ev == "results" && e.value("level", -1) == level && resultsAt < 0) resultsAt = e.value("frame", -1L);
        if (ev == "key" && e.contains("half") && e.value("phase", "") == "down") ++keyLines;
    }
    // Only a button's tap (the story's skip button) may stay a touch.
    for (std::istringstream s(keys.text); std::getline(s, word);) {
        std::istringstream l(word);
        std::string f, verb, phase;
        double x = 0, y = 0;
        if (l >> f >> verb >> phase >> x >> y && verb == "touch") EXPECT_LT(y, 46) << word;
    }
    EXPECT_EQ(deaths, 0);
    EXPECT_GT(resultsAt, start) << "the results panel of level " << level;
    EXPECT_EQ(keyLines, keys.keyed) << "every key the script presses is a finger";
    eng::test::removeTree(dir);
}

INSTANTIATE_TEST_SUITE_P(Witnesses, LevelRunByKeys, ::testing::Values("story17", "story36"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });
