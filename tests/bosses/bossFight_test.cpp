// The first two boss fights in the level screen, headless, from the witnesses
// the fight tool found: every hit, every phase, the loop the boss holds and
// lets go, the destruction and the boss results; then a death inside the
// fight and the re-entry with the health kept at the checkpoint.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bosses/Boss.h"
#include "engine/Trace.h"
#include "fight.h"
#include "level/level.h"
#include "objects/enemyManager.h"

namespace {

std::string witness(int level) {
    std::ifstream in(std::string(KIVEXE_CONTENT_DIR) + "/witnesses/fights/level" + std::to_string(level) + ".txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Trace {
    std::vector<nlohmann::json> lines;
    Trace() {
        eng::trace::setSink([this](const nlohmann::json& l) {
            const std::string ev = l["ev"];
            if (ev == "boss" || ev == "boss.hit" || ev == "results" || ev == "part" || ev == "death" ||
                ev == "checkpoint")
                lines.push_back(l);
        });
    }
    ~Trace() { eng::trace::setSink(nullptr); }
    std::vector<nlohmann::json> of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : lines)
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
    std::vector<std::string> states() const {
        std::vector<std::string> out;
        for (const auto& l : of("boss")) out.push_back(l["state"]);
        return out;
    }
};

class BossFight : public ::testing::TestWithParam<int> {};

TEST_P(BossFight, TheWitnessPlaysTheFightToTheBossResults) {
    const int level = GetParam();
    fight::Script script(witness(level));
    fight::ArenaResources arena(KIVEXE_RESOURCE_DIR, level);
    Trace t;
    fight::Game g(arena.dir(), level);
    const long start = g.frame();
    while (!g.won() && g.frame() - start < 20000) g.step(script.actsBefore(g.frame() + 1));
    ASSERT_TRUE(g.won()) << "frame " << g.frame() - start << ", boss " << g.bossState();
    EXPECT_TRUE(t.of("death").empty());

    const std::vector<std::string> expected = {"flyIn", "phase1", "wait",      "phase2", "wait",
                                               "phase3", "dead",  "wait",      "exploding", "wait", "done"};
    EXPECT_EQ(t.states(), expected);

    // Each hit takes 1/32; phase 1 ends at the 16th, the boss dies at the 32nd.
    const auto hits = t.of("boss.hit");
    ASSERT_GE(hits.size(), 32u);
    for (size_t i = 0; i < 32; ++i) EXPECT_DOUBLE_EQ(hits[i]["health"].get<double>(), 1 - (i + 1) / 32.0) << i;
    auto frameOf = [&](const std::string& state, int nth = 0) {
        for (const auto& l : t.of("boss"))
            if (l["state"] == state && nth-- == 0) return l["frame"].get<long>();
        return -1L;
    };
    EXPECT_GE(frameOf("wait"), hits[15]["frame"].get<long>());
    EXPECT_LT(frameOf("wait"), hits[16]["frame"].get<long>());
    EXPECT_LE(frameOf("dead"), hits[31]["frame"].get<long>() + 1);
    // The explosion lasts 2.5 s.
    EXPECT_EQ(frameOf("wait", 3) - frameOf("exploding"), 150);

    // While a phase runs the loop part comes again and again; the next
    // phase's part only once the boss has let go.
    const std::string arenaPart = level == 10 ? "maps/boss1/" : "maps/boss2/";
    long phase2Part = -1;
    int loopsInPhase1 = 0;
    for (const auto& p : t.of("part")) {
        const std::string name = p["name"];
        if (name == "maps/" + std::string(level == 10 ? "boss/loop.map" : "boss2/loop.map") &&
            p["frame"].get<long>() < frameOf("wait"))
            ++loopsInPhase1;
        if (name == arenaPart + "2.map") phase2Part = p["frame"];
    }
    EXPECT_GT(loopsInPhase1, 1);
    EXPECT_GT(phase2Part, frameOf("wait"));
    EXPECT_LT(phase2Part, frameOf("phase2"));

    const auto results = t.of("results");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["chapterEnded"], true);
}

INSTANTIATE_TEST_SUITE_P(StoryLevels, BossFight, ::testing::Values(10, 20));

TEST(BossFightReentry, ADeathInPhaseTwoBringsTheBossBackWithTheCheckpointsHealthAndARestartWithFullHealth) {
    fight::Script script(witness(10));
    fight::ArenaResources arena(KIVEXE_RESOURCE_DIR, 10);
    Trace t;
    fight::Game g(arena.dir(), 10);
    const long start = g.frame();
    // The witness up to phase 2, then nothing: the duel's beams catch her.
    while (g.bossState() != "phase2" && g.frame() - start < 20000) g.step(script.actsBefore(g.frame() + 1));
    ASSERT_EQ(g.bossState(), "phase2");
    Boss* boss = enemyManager::getBoss(1);
    ASSERT_NE(boss, nullptr);
    // The health the phase-2 checkpoint kept (bombs still lying about may hit after it).
    const double kept = boss->getHealth();
    const size_t checkpoints = t.of("checkpoint").size();
    EXPECT_GE(checkpoints, 2u);
    while (t.of("death").empty() && g.frame() - start < 20000) g.step({});
    ASSERT_FALSE(t.of("death").empty());
    EXPECT_LT(boss->getHealth(), kept + 1e-9);
    // The level's reset removes the boss; the re-entry brings it back waiting with the kept health.
    while (g.frame() - start < 20000 && boss->state() != "done") g.step({});
    while (g.frame() - start < 20000 && boss->state() != "phase2") g.step({});
    std::vector<std::string> after;
    for (const auto& l : t.of("boss"))
        if (l["frame"].get<long>() > t.of("death")[0]["frame"].get<long>()) after.push_back(l["state"]);
    EXPECT_EQ(after, (std::vector<std::string>{"done", "flyIn", "wait", "phase2"}));
    EXPECT_DOUBLE_EQ(boss->getHealth(), kept);

    // A full restart: the next plain spawn starts afresh at full health.
    level::restartLevel();
    for (int i = 0; i < 1200 && boss->state() != "phase1"; ++i) g.step({});
    EXPECT_EQ(boss->state(), "phase1");
    EXPECT_DOUBLE_EQ(boss->getHealth(), 1);
}

}  // namespace
