// The first two bosses' scripts against their tables: the length of every
// pattern, and the bombs, fans and streams of every phase list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bosses/Boss1.h"
#include "bosses/Boss2.h"
#include "bosses/Boss3.h"
#include "bosses/Boss4.h"

namespace {

// A pattern's nominal length: the sum over its batches of the longest timed command.
double nominalLength(const BossPattern& p) {
    // Commands between two waits start together, so a batch lasts as long as its longest one: a
    // 0.5 s move beside a 0.2 s delay, then a wait and a 0.3 s delay, makes 0.5 + 0.3 = 0.8 s.
    double total = 0, batch = 0;
    for (const BossCommand& c : p) {
        // A wait closes the batch and has no length itself, so a leading wait or two in a row add
        // 0.
        if (c.command == "wait") {
            total += batch;
            batch = 0;
            continue;
        }
        // Only these commands hold a batch here. Bombs, fans, streams and immediate laser turns
        // count as taking no time, and a trigger's own delay is left out.
        bool timed = c.command == "move" || c.command == "canonRotate" || c.command == "delay" ||
                     (c.command == "laserRotate" && !c.immediate);
        // A timed command without a time counts as 0.
        if (timed) batch = std::max(batch, c.time.value_or(0));
    }
    // Commands behind the last wait still form a batch, which no wait has added to the total yet.
    return total + batch;
}

// Counts commands, not bullets: one fireTurret is one fan and one turretOn is one stream, however
// much they shoot.
struct Tally {
    int red = 0, blue = 0, fans = 0, streams = 0;
    int bombs() const { return red + blue; }
};

// Goes through the list name by name, so a pattern that stands in it twice is counted twice.
Tally tally(const BossScripts& s, const std::string& list) {
    Tally t;
    for (const std::string& name : s.list(list))
        for (const BossCommand& c : s.pattern(name)) {
            // The conditional picks the counter to raise; any polarity other than red goes to
            // blue.
            if (c.command == "bomb") (c.polarity == "red" ? t.red : t.blue)++;
            if (c.command == "fireTurret") ++t.fans;
            if (c.command == "turretOn") ++t.streams;
        }
    return t;
}

// Each pattern is measured alone. In the boss queue, commands behind a pattern's last wait join
// the next pattern's first batch, so a 0.5 s tail before a 0.3 s start counts as 0.8 s here but
// would run in 0.5 s.
double listLength(const BossScripts& s, const std::string& list) {
    double total = 0;
    for (const std::string& name : s.list(list)) total += nominalLength(s.pattern(name));
    return total;
}

TEST(BossPatterns, LengthsOfEveryPattern) {
    struct Row {
        const BossScripts* scripts;
        const char* name;
        double seconds;
    };
    const BossScripts& a = Boss1::scripts();
    const BossScripts& b = Boss2::scripts();
    // 14 rows for the first boss and 20 for the second; the size checks at the end of the test
    // hold both tables to the full set of patterns.
    const Row rows[] = {
        {&a, "flyInPattern", 2.2},     {&a, "restPattern", 1},       {&a, "stateWaitPattern", 0},
        {&a, "scissorSweep", 6.7},     {&a, "doubleSweep", 6},       {&a, "fastDoubleSweep", 4.8},
        {&a, "lowPass", 6.3},          {&a, "bombRunRed", 4.8},      {&a, "bombRunBlue", 4.8},
        {&a, "fanVolley", 6},          {&a, "fastFanVolley", 5.3},   {&a, "duelSetUp", 1.5},
        {&a, "duel", 2.4},             {&a, "finalDuel", 3.2},       {&b, "flyInPattern", 5},
        {&b, "reentryPattern", 3},     {&b, "restPattern", 1},       {&b, "stateWaitPattern", 0},
        {&b, "downSweepBlue", 2},      {&b, "downSweepRed", 2},      {&b, "zigzagFansRed", 6.5},
        {&b, "zigzagFansBlue", 6.5},   {&b, "bombRunLong", 12},      {&b, "bombRunBlueRed", 5.6},
        {&b, "bombRunRedBlue", 5.6},   {&b, "leadingWait", 0},       {&b, "lowStreamWarning", 1},
        {&b, "fanQuartet", 4.5},       {&b, "upperStreamSweep", 4.5}, {&b, "fanSeries", 8.5},
        {&b, "swingSweepBlueLow", 3.6}, {&b, "swingSweepRedLow", 3.6}, {&b, "dropSweepBlueLow", 3.6},
        {&b, "dropSweepRedLow", 3.6},
    };
    const BossScripts& c = Boss3::scripts();
    std::vector<Row> all(std::begin(rows), std::end(rows));
    // The link and sweep patterns get their rows by name instead of by hand. pincerSweep also
    // matches the name test but has a length of its own, so it is passed over here and stands in
    // the table below.
    for (const auto& [name, p] : c.patterns) {
        if (name.find("Links") == std::string::npos && name.find("Sweep") == std::string::npos) continue;
        if (name == "pincerSweep") continue;
        // rfind with position 0 tests for a prefix: names that begin this way last 5.8 s, the
        // other matches 4.3 s.
        const bool sweeps = name.rfind("crossSweep", 0) == 0 || name.rfind("splitSweep", 0) == 0 ||
                            name.rfind("sweepLinks", 0) == 0;
        // The row keeps a bare pointer to the name, which stays valid because the binding refers
        // to the key inside the scripts' map, not to a copy.
        all.push_back({&c, name.c_str(), sweeps ? 5.8 : 4.3});  // the link patterns' one form
    }
    const Row crawler[] = {
        {&c, "crawlerEntry", 5},         {&c, "retreatBothSides", 5},      {&c, "retreatRight", 5},
        {&c, "pairEntry", 5},            {&c, "soloEntry", 5},             {&c, "redCorridor", 7.3},
        {&c, "corridorBombs", 6.9},      {&c, "blueCage", 3.8},            {&c, "cageBombs", 9.6},
        {&c, "bombRun", 7.6},            {&c, "floorBeamSwingRed", 5.6},   {&c, "floorBeamSwingBlue", 5.6},
        {&c, "tripleSwingBlue", 7.8},    {&c, "tripleSwingRed", 7.8},      {&c, "pincerSweep", 6.8},
        {&c, "soloBeamBombsRed", 4.8},   {&c, "soloBeamBombsBlue", 4.8},
    };
    all.insert(all.end(), std::begin(crawler), std::end(crawler));
    // 33 is the 17 rows above plus 16 patterns found by name, so a link or sweep pattern added or
    // removed shows up here. The check has to come before the fourth boss's rows are appended.
    EXPECT_EQ(all.size(), std::size(rows) + 33);
    const BossScripts& f = Boss4::scripts();
    // final is a keyword only in certain places of a declaration, so it can name a variable.
    const Row final[] = {
        {&f, "flyInPattern", 5},          {&f, "restPattern", 1},          {&f, "stepBack", 1},
        {&f, "stepIn", 1},                {&f, "armDown", 1},              {&f, "headFanRed", 0.7},
        {&f, "headFanBlue", 0.7},         {&f, "throwHighDouble", 1.85},   {&f, "throwHighRed", 1.85},
        {&f, "throwHighBlue", 1.85},      {&f, "throwLowDouble", 1.8},     {&f, "throwLowRed", 1.8},
        {&f, "throwLowBlue", 1.8},        {&f, "quickThrowHighDouble", 0.85}, {&f, "quickThrowHighRed", 0.85},
        {&f, "quickThrowHighBlue", 0.85}, {&f, "quickThrowLowDouble", 0.8}, {&f, "quickThrowLowRed", 0.8},
        {&f, "quickThrowLowBlue", 0.8},   {&f, "fanThrowHighRed", 0.85},   {&f, "fanThrowHighBlue", 0.85},
        {&f, "fanThrowLowRed", 0.8},      {&f, "fanThrowLowBlue", 0.8},    {&f, "rearUp", 4},
        {&f, "rearDown", 3},              {&f, "laserColours1", 0},        {&f, "laserColours2", 0},
        {&f, "laserColours3", 0},         {&f, "laserSweep", 5.2},         {&f, "laserSweepWithBombs", 9.4},
        {&f, "droneLaunches1", 9},        {&f, "droneLaunches2", 9},       {&f, "droneLaunches3", 9},
        {&f, "dronePairs1", 7},           {&f, "dronePairs2", 7},          {&f, "dronePairs3", 7},
        {&f, "dronePairs4", 7},           {&f, "bombVolleyRed", 3},        {&f, "bombVolleyBlue", 3},
    };
    EXPECT_EQ(f.patterns.size(), std::size(final));
    all.insert(all.end(), std::begin(final), std::end(final));
    for (const Row& r : all) {
        // Some rows expect a length of 0, which an empty pattern would also give; this check tells
        // the two apart.
        ASSERT_FALSE(r.scripts->pattern(r.name).empty()) << r.name;
        // Sums of times such as 0.2 are not exact in binary, hence the tolerance.
        EXPECT_NEAR(nominalLength(r.scripts->pattern(r.name)), r.seconds, 1e-9) << r.name;
    }
    EXPECT_EQ(a.patterns.size(), 14u);
    EXPECT_EQ(b.patterns.size(), 20u);
}

TEST(BossPatterns, BombsFansAndStreamsOfEachPhaseList) {
    struct Row {
        const BossScripts* scripts;
        const char* list;
        int red, blue, fans, streams;
        double seconds;
    };
    const Row rows[] = {
        {&Boss1::scripts(), "startPhase1", 8, 8, 4, 0, 34.6},  // "about 35 s": the bomb runs last 4.8
        {&Boss1::scripts(), "phase2", 0, 0, 0, 0, 11.9},
        {&Boss1::scripts(), "startPhase3", 8, 8, 6, 0, 19.7},
        {&Boss2::scripts(), "startPhase1", 28, 28, 16, 0, 41},
        {&Boss2::scripts(), "phase2", 0, 0, 14, 3, 19.5},
        {&Boss2::scripts(), "startPhase3", 24, 24, 0, 0, 36.8},
    };
    // The counts must match exactly; only the seconds get a tolerance.
    for (const Row& r : rows) {
        Tally t = tally(*r.scripts, r.list);
        EXPECT_EQ(t.red, r.red) << r.list;
        EXPECT_EQ(t.blue, r.blue) << r.list;
        EXPECT_EQ(t.fans, r.fans) << r.list;
        EXPECT_EQ(t.streams, r.streams) << r.list;
        EXPECT_NEAR(listLength(*r.scripts, r.list), r.seconds, 1e-9) << r.list;
    }
    // Phase 2 of both ends itself with the state command, standing last.
    for (const BossScripts* s : {&Boss1::scripts(), &Boss2::scripts()}) {
        // The state command to "wait" drops what is still queued, so a pattern placed behind this
        // one in the list would be lost.
        const BossPattern& last = s->pattern(s->list("phase2").back());
        ASSERT_EQ(last.size(), 1u);
        EXPECT_EQ(last[0].command, "state");
        EXPECT_EQ(last[0].state, "wait");
    }
}

TEST(BossPatterns, SecondBossBombRunsTurnThenThrowAtTheAngleReached) {
    const BossPattern& run = Boss2::scripts().pattern("bombRunBlueRed");
    ASSERT_EQ(run.front().command, "wait");  // the leading wait keeps a sweep's tail apart
    // The angle each turn must end at, in order. An angle that appears twice running is still a
    // turn command with its own time.
    const double angles[] = {-90, -55, -110, -80, -80, -120, -120, -130, -90, -70, -100, -70};
    int k = 0;
    // Steps through groups of turn, wait and bomb, starting behind the leading wait. The first
    // bound keeps the reads inside the pattern, the second stops before whatever follows the
    // twelfth bomb.
    for (size_t i = 1; i + 2 < run.size() && k < 12; i += 3, ++k) {
        EXPECT_EQ(run[i].command, "canonRotate");
        EXPECT_EQ(run[i].angle, angles[k]);
        // The first and eighth turns are the slow ones: 2 x 0.8 + 10 x 0.2 = 3.6 s of the
        // pattern's 5.6 s, the rest coming after the last of these bombs.
        EXPECT_EQ(run[i].time, k == 0 || k == 7 ? 0.8 : 0.2) << k;
        // The wait keeps the bomb out of the turn's batch, so it is thrown once the turn has
        // ended; it then shares a batch with the next turn.
        EXPECT_EQ(run[i + 1].command, "wait");
        EXPECT_EQ(run[i + 2].command, "bomb");
        // The bomb carries no angle, so only the order of the commands ties it to the turn before
        // it.
        EXPECT_FALSE(run[i + 2].angle.has_value());
        EXPECT_EQ(run[i + 2].object, "canonFire");
    }
    // Without this count, a pattern cut short would end the loop early and still pass.
    EXPECT_EQ(k, 12);
}

TEST(BossPatterns, EveryLaserAndPartNamedExists) {
    Boss1 one;
    Boss2 two;
    // The casts give the list one element type, which the loop needs to deduce it from two
    // different classes.
    for (BossCommon* boss : {static_cast<BossCommon*>(&one), static_cast<BossCommon*>(&two)}) {
        const BossScripts& s = boss == &one ? Boss1::scripts() : Boss2::scripts();
        for (const auto& [name, pattern] : s.patterns)
            for (const BossCommand& c : pattern) {
                if (c.index) {
                    // Indexes in commands start at 1, so the number of lasers is itself a valid
                    // index.
                    EXPECT_GE(*c.index, 1) << name;
                    EXPECT_LE(*c.index, static_cast<int>(boss->getLasers().size())) << name;
                }
                if (c.object) {
                    EXPECT_NE(boss->part(*c.object), nullptr) << name << " " << *c.object;
                }
            }
        // Lists refer to patterns by name only, so a misspelt name compiles and is caught here.
        for (const auto& [list, names] : s.lists)
            for (const std::string& n : names) EXPECT_TRUE(s.patterns.count(n)) << list << " " << n;
        boss->clean();
    }
}

}  // namespace
