// The crawler boss: which crawlers show and which is the target through its
// phases and after a re-entry, the phase-2 link draw, its kicks, and its
// patterns against their tables.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "bosses/Boss3.h"
#include "engine/Random.h"
#include "level/level.h"

namespace {

// One frame at 60 updates a second, so the 30 updates in the re-entry test are half a second of
// game time.
constexpr double kDt = 1.0 / 60;

class TestCrawler : public Boss3 {
public:
    // Health is written directly so that a test can put it exactly on a threshold without landing
    // any hits.
    void setHealth(double h) { health = h; }
    // The tests make their bosses on the stack. Clearing the level's current boss here keeps the
    // level from pointing at a destroyed object when the next test or loop pass begins.
    ~TestCrawler() override {
        clean();
        level::setCurrentBoss(nullptr);
    }
};

// Numbers come out in ascending order, so a result compares directly with a literal such as {1,
// 4}.
std::vector<int> shown(const Boss3& b) {
    std::vector<int> out;
    for (int n = 1; n <= 4; ++n)
        if (b.shows(n)) out.push_back(n);
    return out;
}

// The names of the patterns whose first command stands in the queue, in order.
std::vector<std::string> queuedPatterns(const BossCommon& b) {
    // Patterns are recognised by the address of their first command. This holds because the queue
    // stores pointers into the shared script table, not copies. Later commands of a pattern match
    // nothing and are skipped, so a queued pattern gives its name once.
    std::map<const BossCommand*, std::string> first;
    for (const auto& [name, p] : Boss3::scripts().patterns)
        if (!p.empty()) first[&p[0]] = name;
    std::vector<std::string> out;
    for (const BossCommand* c : b.queue())
        if (auto it = first.find(c); it != first.end()) out.push_back(it->second);
    return out;
}

TEST(Crawler, ShownCrawlersAndTargetPhaseByPhase) {
    TestCrawler b;
    b.reset({});
    b.update(kDt);
    EXPECT_EQ(b.state(), "phase1");
    EXPECT_EQ(shown(b), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(b.target(), 1);
    struct Step {
        void (Boss3::*start)();
        const char* phase;
        std::vector<int> shownInPhase;
        int targetInPhase;
        double threshold;  // ends at or below it (0: the destruction)
        std::vector<int> shownAfter;
    };
    // The rows run in order on one boss, and what a phase leaves hidden carries into the next:
    // phase 2 ends with {2, 3, 4} shown, and that is what phase 3 begins with.
    const Step steps[] = {
        {&Boss3::startPhase2, "phase2", {1, 2, 3, 4}, 1, 0.75, {2, 3, 4}},
        {&Boss3::startPhase3, "phase3", {2, 3, 4}, 2, 0.5, {3, 4}},
        {&Boss3::startPhase4, "phase4", {1, 4}, 1, 0.25, {4}},
        {&Boss3::startPhase5, "phase5", {1}, 1, 0, {}},
    };
    for (const Step& s : steps) {
        (b.*s.start)();
        EXPECT_EQ(b.state(), s.phase);
        if (std::string(s.phase) == "phase3") b.update(kDt);  // crawler 1 stays hidden from phase 2's end
        EXPECT_EQ(shown(b), s.shownInPhase) << s.phase;
        EXPECT_EQ(b.target(), s.targetInPhase) << s.phase;
        // The pair of checks pins the comparison as "at or below": in phase 2 a health of
        // 0.750000001 keeps the phase, and exactly 0.75 ends it on the next update.
        b.setHealth(s.threshold + 1e-9);
        b.update(kDt);
        EXPECT_EQ(b.state(), s.phase) << "above the threshold";
        b.setHealth(s.threshold);
        b.update(kDt);
        if (s.threshold > 0) {
            EXPECT_EQ(b.state(), "wait") << s.phase;
            EXPECT_EQ(b.target(), 3) << s.phase;
        } else {
            // Destruction takes two updates: the first at health 0 enters "dead", the second goes
            // on to "wait" with no crawler shown.
            EXPECT_EQ(b.state(), "dead");
            b.update(kDt);
            EXPECT_EQ(b.state(), "wait");
        }
        EXPECT_EQ(shown(b), s.shownAfter) << s.phase;
    }
}

TEST(Crawler, ReentryShowsWhatTheCheckpointKeptOutOfSight) {
    TestCrawler b;
    b.reset({});
    b.startPhase2();
    b.setHealth(0.75);
    b.update(kDt);
    b.startPhase3();
    // 0.6 lies between the end of phase 2 (0.75) and the end of phase 3 (0.5), so the checkpoint
    // is taken in the middle of phase 3. It has to come before remove(), after which nothing is
    // shown.
    b.setHealth(0.6);
    b.checkPoint();
    b.remove();
    EXPECT_EQ(shown(b), std::vector<int>{});
    b.reset({});
    b.setInitState("wait");
    EXPECT_EQ(shown(b), (std::vector<int>{2, 3, 4}));
    // The target is phase 3's crawler 2, not the 3 that "wait" gives when a phase has just ended.
    EXPECT_EQ(b.target(), 2);
    EXPECT_DOUBLE_EQ(b.healthValue(), 0.6);
    for (int n = 1; n <= 4; ++n) {
        // All four bodies are checked, the hidden crawler 1 included; each must stand at exactly
        // one of the two parking positions.
        double x = b.part("body" + std::to_string(n))->obj->x;
        EXPECT_TRUE(x == 680 || x == -200) << n;
    }
    for (int i = 0; i < 30; ++i) b.update(kDt);
    EXPECT_EQ(b.part("body2")->obj->x, -200) << "nothing moves until the phase trigger";
    // Restarting the level drops what the checkpoint kept: the next reset shows all four crawlers
    // at full health instead of three at 0.6.
    b.restartLevel();
    b.reset({});
    EXPECT_EQ(shown(b), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(b.target(), 1);
    EXPECT_DOUBLE_EQ(b.healthValue(), 1);
}

TEST(Crawler, LinkDrawTakesOnePatternOfEachEntryTwoOfEachColour) {
    std::map<std::string, std::pair<int, int>> entryColour;  // pattern -> (entry, 0 red / 1 blue)
    for (int e = 1; e <= 4; ++e) {
        entryColour[Boss3::sweepLinkIndex(e, "red")] = {e, 0};
        entryColour[Boss3::sweepLinkIndex(e, "blue")] = {e, 1};
    }
    std::set<std::string> seen;
    std::set<std::vector<std::string>> orders;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // A fixed seed makes each draw repeatable, so a failure returns on every run. Each seed
        // gets a new boss.
        eng::rng::seed(seed);
        TestCrawler b;
        b.reset({});
        b.startPhase2();
        std::vector<std::string> q = queuedPatterns(b);
        ASSERT_EQ(q.size(), 7u);  // the entry, four links, the cage and its bombs
        EXPECT_EQ(q[0], "crawlerEntry");
        EXPECT_EQ(q[5], "blueCage");
        EXPECT_EQ(q[6], "cageBombs");
        std::set<int> entries;
        int reds = 0;
        for (size_t i = 1; i <= 4; ++i) {
            // This must come before the lookups below: operator[] would add an unknown name as {0,
            // 0}, which would count as one more entry and as a red.
            ASSERT_TRUE(entryColour.count(q[i])) << q[i];
            entries.insert(entryColour[q[i]].first);
            reds += entryColour[q[i]].second == 0;
            seen.insert(q[i]);
        }
        EXPECT_EQ(entries.size(), 4u) << "each entry of the table once";
        EXPECT_EQ(reds, 2);
        orders.insert(std::vector<std::string>(q.begin() + 1, q.begin() + 5));
        // The refill: a fresh draw of which only two links are queued.
        b.clearEnqueued();
        // With the queue emptied, one update makes the boss fill it again: two links, then the
        // cage and one pattern more.
        b.update(kDt);
        std::vector<std::string> refill = queuedPatterns(b);
        ASSERT_EQ(refill.size(), 4u);
        EXPECT_EQ(refill[2], "blueCage");
        EXPECT_NE(entryColour[refill[0]].first, entryColour[refill[1]].first);
    }
    EXPECT_EQ(seen.size(), 8u) << "every pattern of the table is drawn";
    // Two reds among four entries can be picked in 6 ways and four links ordered in 24, so up to
    // 144 sequences exist. More than 10 different ones from 40 seeds shows that the order varies
    // too.
    EXPECT_GT(orders.size(), 10u);
}

TEST(Crawler, KicksAndBombs) {
    TestCrawler b;
    b.reset({});
    // The order of the rows matters, as they share one boss. The "phase1" row starts nothing and
    // reads the offsets straight after reset, and "wait" is entered from phase 2.
    const std::pair<const char*, double> rows[] = {{"phase1", -20}, {"phase2", -20}, {"wait", -20},
                                                   {"phase3", -15}, {"phase4", -15}, {"phase5", -15}};
    for (auto [phase, offset] : rows) {
        if (std::string(phase) == "phase2") b.startPhase2();
        if (std::string(phase) == "phase3") b.startPhase3();
        if (std::string(phase) == "phase4") b.startPhase4();
        if (std::string(phase) == "phase5") b.startPhase5();
        if (std::string(phase) == "wait") b.setInitState("wait");
        auto o = b.getBombOffsets();
        ASSERT_TRUE(o);
        EXPECT_DOUBLE_EQ(o->speedFactor, 1.3);
        EXPECT_DOUBLE_EQ(o->angleOffset, offset) << phase;
        // value_or(0) turns a missing spread into an ordinary failed comparison.
        EXPECT_DOUBLE_EQ(o->spreadFactor.value_or(0), 0.1);
    }
    // Bombs per pattern, all made at the source with distance 0.
    const std::pair<const char*, std::pair<int, int>> bombs[] = {
        {"corridorBombs", {8, 6}},    {"cageBombs", {8, 8}},        {"bombRun", {8, 8}},
        {"soloBeamBombsRed", {4, 4}}, {"soloBeamBombsBlue", {4, 4}}};  // red and blue bombs
    for (auto [name, counts] : bombs) {
        // Only "bomb" commands are counted, and a polarity other than "red" goes to the blue
        // count.
        int red = 0, blue = 0;
        for (const BossCommand& c : Boss3::scripts().pattern(name))
            if (c.command == "bomb") {
                EXPECT_EQ(c.distance, 0);
                (c.polarity == "red" ? red : blue)++;
            }
        EXPECT_EQ(red, counts.first) << name;
        EXPECT_EQ(blue, counts.second) << name;
    }
    // This pins the size of the whole script table, so adding or removing a pattern means changing
    // the number here.
    EXPECT_EQ(Boss3::scripts().patterns.size(), 33u);
}

}  // namespace
