// The boss fights in the level screen, headless, from the witnesses
// the fight tool found: every hit, every phase, the loop the boss holds and
// lets go, the destruction and the boss results; then a death inside the
// fight and the re-entry with the health kept at the checkpoint.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "bosses/Boss.h"
#include "bosses/Boss4.h"
#include "bosses/bossCommon.h"
#include "engine/Trace.h"
#include "fight.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "objects/Bomb.h"
#include "objects/bulletManager.h"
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

// What each fight must show: its states in order, the hits that end its
// phases and the hits that destroy it, its arena's folder and loop part.
struct FightCase {
    int level;
    std::vector<std::string> states;
    std::vector<int> phaseEndHits;  // the hit (from 1) after which each health-ended phase ends
    int hitsToDestroy;
    const char* arena;
    const char* loop;
    bool explodes;
    std::map<int, double> thresholds;  // phase -> the health at or below which it ended
};

const std::vector<FightCase>& fightCases() {
    static const std::vector<FightCase> cases = {
        {10,
         {"flyIn", "phase1", "wait", "phase2", "wait", "phase3", "dead", "wait", "exploding", "wait", "done"},
         {16}, 32, "maps/boss1/", "maps/boss/loop.map", true, {{1, 0.5}}},
        {20,
         {"flyIn", "phase1", "wait", "phase2", "wait", "phase3", "dead", "wait", "exploding", "wait", "done"},
         {16}, 32, "maps/boss2/", "maps/boss2/loop.map", true, {{1, 0.5}}},
        {40,
         {"flyIn", "phase1", "wait", "phase2", "wait", "phase3", "wait", "phase4", "wait", "phase5", "dead", "wait",
          "done"},
         {}, 64, "maps/boss3/", "maps/boss3/loop.map", false, {{2, 0.75}, {3, 0.5}, {4, 0.25}}},
        {42,
         {"flyIn", "phase1", "wait", "phase2", "wait", "phase3", "wait", "phase4", "wait", "phase5", "wait", "phase6",
          "dead", "wait", "exploding", "wait", "done"},
         {}, 64, "maps/boss4/", "maps/boss4/loop.map", true, {{1, 0.9}, {2, 0.8}, {3, 0.6}, {4, 0.4}, {5, 0.2}}},
    };
    return cases;
}

class BossFight : public ::testing::TestWithParam<size_t> {};

TEST_P(BossFight, TheWitnessPlaysTheFightToTheBossResults) {
    const FightCase& c = fightCases()[GetParam()];
    fight::Script script(witness(c.level));
    fight::ArenaResources arena(KIVEXE_RESOURCE_DIR, c.level);
    Trace t;
    fight::Game g(arena.dir(), c.level);
    const long start = g.frame();
    while (!g.won() && g.frame() - start < 30000) g.step(script.actsBefore(g.frame() + 1));
    ASSERT_TRUE(g.won()) << "frame " << g.frame() - start << ", boss " << g.bossState();
    EXPECT_TRUE(t.of("death").empty());
    EXPECT_EQ(t.states(), c.states);

    // Each hit takes its share of the health; the boss dies at the last.
    const auto hits = t.of("boss.hit");
    const size_t n = static_cast<size_t>(c.hitsToDestroy);
    ASSERT_GE(hits.size(), n);
    for (size_t i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(hits[i]["health"].get<double>(), 1 - (i + 1.0) / n) << i;
    auto frameOf = [&](const std::string& state, int nth = 0) {
        for (const auto& l : t.of("boss"))
            if (l["state"] == state && nth-- == 0) return l["frame"].get<long>();
        return -1L;
    };
    for (int h : c.phaseEndHits) {
        EXPECT_GE(frameOf("wait"), hits[static_cast<size_t>(h - 1)]["frame"].get<long>());
        EXPECT_LT(frameOf("wait"), hits[static_cast<size_t>(h)]["frame"].get<long>());
    }
    // Each phase that ends at a threshold ends at or below it.
    const auto events = t.of("boss");
    for (size_t i = 1; i < events.size(); ++i) {
        const std::string before = events[i - 1]["state"];
        if (events[i]["state"] != "wait" || before.rfind("phase", 0) != 0) continue;
        const int phase = before[5] - '0';
        if (auto it = c.thresholds.find(phase); it != c.thresholds.end()) {
            EXPECT_LE(events[i]["health"].get<double>(), it->second) << "phase " << phase;
            EXPECT_GT(events[i]["health"].get<double>(), it->second - 0.1) << "phase " << phase;
        }
    }
    EXPECT_LE(frameOf("dead"), hits[n - 1]["frame"].get<long>() + 1);
    if (c.explodes) {
        const long exploding = frameOf("exploding");
        long after = -1;
        for (const auto& l : events)
            if (l["state"] == "wait" && l["frame"].get<long>() > exploding) {
                after = l["frame"];
                break;
            }
        EXPECT_EQ(after - exploding, 150) << "the explosion lasts 2.5 s";
    }

    // While a phase runs the loop part comes again and again; the next
    // phase's part only once the boss has let go.
    long phase2Part = -1;
    int loopsInPhase1 = 0;
    for (const auto& p : t.of("part")) {
        const std::string name = p["name"];
        if (name == c.loop && p["frame"].get<long>() < frameOf("wait")) ++loopsInPhase1;
        if (name == std::string(c.arena) + "2.map") phase2Part = p["frame"];
    }
    EXPECT_GT(loopsInPhase1, 1);
    EXPECT_GT(phase2Part, frameOf("wait"));
    EXPECT_LT(phase2Part, frameOf("phase2"));

    const auto results = t.of("results");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["chapterEnded"], true);
}

// Every bomb a fight throws comes to rest ahead of her and between her
// feet on the arena floor and the top of her highest jump, so she can kick
// it, and the boss's energy bar at the foot of the screen never lies across
// her.
TEST_P(BossFight, EveryBombRestsWithinHerReachAndTheBarIsClearOfHer) {
    // A held jump lifts her 101.75 units (Character.HeldJumpPeakAndLanding).
    constexpr double kHighestJump = 101.75;
    const FightCase& c = fightCases()[GetParam()];
    fight::Script script(witness(c.level));
    fight::ArenaResources arena(KIVEXE_RESOURCE_DIR, c.level);
    fight::Game g(arena.dir(), c.level);
    const long start = g.frame();
    std::optional<Bounds> standing;  // her hazard box on the arena floor
    std::map<const Bomb*, std::string> resting;  // the bombs at rest this frame
    int bombs = 0, bars = 0;
    std::vector<std::string> outOfReach, barOverHer;
    while (!g.won() && g.frame() - start < 30000) {
        g.step(script.actsBefore(g.frame() + 1));
        const Character* her = level::getPlayer();
        if (!her || her->isDead()) continue;
        const double scroll = level::getScroll();
        if (her->isOnGround() && level::getCurrentBoss()) standing = her->getCollisionBox();
        std::map<const Bomb*, std::string> now;
        for (const auto& o : level::activeObjects()) {
            const auto* b = dynamic_cast<const Bomb*>(o.get());
            if (!b || b->hidden || b->state != "active" || !standing) continue;
            if (b->properties.has("moveTime") && b->currentTime < b->properties.number("moveTime", 0)) continue;
            // One bomb per object and its place: a freed bomb's object may come back.
            const std::string at = std::to_string(static_cast<int>(b->x)) + "," + std::to_string(static_cast<int>(b->y));
            now[b] = at;
            if (resting.count(b) && resting[b] == at) continue;
            ++bombs;
            const bool ahead = b->bounds.xMin > standing->xMax;
            const bool inBand = b->bounds.yMax >= standing->yMin - kHighestJump && b->bounds.yMin <= standing->yMax;
            if (!ahead || !inBand)
                outOfReach.push_back("frame " + std::to_string(g.frame() - start) + ": a bomb at " + at + " (screen x " +
                                     std::to_string(static_cast<int>(b->x - scroll)) + ")");
        }
        resting = now;
        const auto* boss = dynamic_cast<const BossCommon*>(level::getCurrentBoss());
        const eng::GroupPtr bar = boss ? boss->getEnergyBar().group : nullptr;
        if (bar && bar->isShown()) {
            ++bars;
            const eng::Bounds b = bar->contentBounds();
            const Bounds box = her->getCollisionBox(true);
            if (b.xMin <= box.xMax - scroll && box.xMin - scroll <= b.xMax && b.yMin <= box.yMax && box.yMin <= b.yMax)
                barOverHer.push_back("frame " + std::to_string(g.frame() - start) + ": bar " +
                                     std::to_string(b.yMin) + ".." + std::to_string(b.yMax) + ", her box " +
                                     std::to_string(box.yMin) + ".." + std::to_string(box.yMax));
        }
    }
    ASSERT_TRUE(g.won());
    EXPECT_GT(bombs, 0) << "bombs that came to rest (the final boss's wheels kick theirs at once)";
    EXPECT_GT(bars, 0);
    EXPECT_TRUE(outOfReach.empty()) << outOfReach.size() << " of " << bombs << " bombs out of her reach, first "
                                    << outOfReach.front();
    EXPECT_TRUE(barOverHer.empty()) << barOverHer.size() << " frames with the bar across her, first "
                                    << barOverHer.front();
}

INSTANTIATE_TEST_SUITE_P(StoryLevels, BossFight, ::testing::Range<size_t>(0, 4),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             return "level" + std::to_string(fightCases()[i.param].level);
                         });

// The final boss's thrown wheels land on their floor line and roll along
// it: the arena floor under them is where their rims are, neither above
// (the wheel sunk into the floor) nor more than a unit below.
TEST(BossFightArena, TheFinalBossWheelsRollOnTheArenaFloor) {
    fight::Script script(witness(42));
    fight::ArenaResources arena(KIVEXE_RESOURCE_DIR, 42);
    fight::Game g(arena.dir(), 42);
    const long start = g.frame();
    int rolling = 0;
    std::vector<std::string> off;
    while (!g.won() && g.frame() - start < 30000) {
        g.step(script.actsBefore(g.frame() + 1));
        const auto* boss = dynamic_cast<const Boss4*>(level::getCurrentBoss());
        if (!boss) continue;
        for (const Boss4::Wheel& w : boss->getWheels()) {
            if (w.state != "moving" || w.group->y != Boss4::WHEEL_FLOOR || w.group->x < 30 || w.group->x > 450) continue;
            ++rolling;
            const double x = w.group->x + level::getScroll(), rim = Boss4::WHEEL_FLOOR + Boss4::WHEEL_RADIUS;
            if (physicsManager::checkPointCollision(x, rim - 0.05) || !physicsManager::checkPointCollision(x, rim + 1))
                off.push_back("frame " + std::to_string(g.frame() - start) + " at screen x " +
                              std::to_string(static_cast<int>(w.group->x)));
        }
    }
    ASSERT_TRUE(g.won());
    EXPECT_GT(rolling, 100);
    EXPECT_TRUE(off.empty()) << off.size() << " of " << rolling << " rolling frames off the floor, first " << off.front();
}

// The second boss's turret streams fly over her while she stands: its lower
// leg stands on the arena floor, and a stream fired level from it would run
// along her feet. (Its fans are hers to absorb or dodge.)
TEST(BossFightArena, TheSecondBossStreamsPassOverHerStandingBox) {
    fight::Script script(witness(20));
    fight::ArenaResources arena(KIVEXE_RESOURCE_DIR, 20);
    fight::Game g(arena.dir(), 20);
    const long start = g.frame();
    std::optional<Bounds> standing;
    int near = 0;
    std::vector<std::string> through;
    while (!g.won() && g.frame() - start < 30000) {
        g.step(script.actsBefore(g.frame() + 1));
        const Character* her = level::getPlayer();
        if (!her || her->isDead() || g.bossState() != "phase2") continue;
        if (her->isOnGround()) standing = her->getCollisionBox(true);
        if (!standing) continue;
        const double scroll = level::getScroll();
        for (const bulletManager::Bullet* b : bulletManager::live()) {
            // A stream's bullets live 1.5 s; a fan's 5.
            if (b->scroll || b->lifetime != 1.5) continue;
            if (b->x < standing->xMin - scroll || b->x > standing->xMax - scroll) continue;
            ++near;
            if (b->y >= standing->yMin)
                through.push_back("frame " + std::to_string(g.frame() - start) + ": y " + std::to_string(b->y));
        }
    }
    ASSERT_TRUE(g.won());
    EXPECT_GT(near, 20) << "stream bullets that came past her";
    EXPECT_TRUE(through.empty()) << through.size() << " stream bullets through her standing box, first "
                                 << through.front();
}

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
