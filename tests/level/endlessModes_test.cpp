// The six endless modes: pools, draw order, suffixes, the Switch rhythm and
// the scores they save.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "level/endlessMode.h"
#include "level/levelManager.h"
#include "level/mapLoader.h"
#include "level/modeLinks.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"

namespace {

// Selects modes by name through levelManager, asks for parts one at a time, and compares part
// names, pools, properties and saved scores with fixed expectations. A part name carries its
// options as text after the path, a mask number and then a recolour flag, so small helpers take
// names apart. Chance is controlled in two ways: values forced on the content stream choose exact
// draws, and a fixed seed makes long runs repeatable. The modes, random streams and scores are
// global state, so the fixture resets them before each test.
const char* const kModes[] = {"modeRandom", "modeGravity", "modeRandomHard", "modeSpeed", "modeSwitch",
                              "modeRandomInsane"};

// "maps/<folder>/<name>.map" with lower-case letters, digits and "_" (and
// the camel case of turretsAlt).
bool isPoolPath(const std::string& p) {
    // Prefix and extension take nine characters, so a length of ten leaves at least one for the
    // middle. The length test must also come before the compare, whose start position would wrap
    // round on a name shorter than four.
    if (p.rfind("maps/", 0) != 0 || p.size() < 10 || p.compare(p.size() - 4, 4, ".map") != 0) return false;
    // Cuts five characters off the front and four off the end: "maps/laser/3.map" leaves
    // "laser/3".
    std::string mid = p.substr(5, p.size() - 9);
    size_t slash = mid.find('/');
    // Exactly one slash, with text on both sides of it.
    if (slash == std::string::npos || slash == 0 || slash + 1 == mid.size() || mid.find('/', slash + 1) != std::string::npos)
        return false;
    // The cast matters because isalnum is undefined for negative char values.
    for (char c : mid)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/')) return false;
    return true;
}

// A part name split into its path, its mask text and whether ":switch" ends it.
struct Named {
    // The mask stays text so that a missing one (empty) differs from a mask of zero ("0").
    std::string path, mask;
    bool switched = false;
};
Named splitName(const std::string& name) {
    Named n;
    std::string rest = name;
    // The flag is taken off the end first, so that the only colon left is the one before the mask.
    // "maps/laser/3.map:17:switch" becomes "maps/laser/3.map:17", then the path and "17".
    if (rest.size() > 7 && rest.compare(rest.size() - 7, 7, ":switch") == 0) {
        n.switched = true;
        rest.erase(rest.size() - 7);
    }
    size_t colon = rest.find(':');
    // Without a colon, find gives npos and substr returns the whole name, so a plain path comes
    // through unchanged.
    n.path = rest.substr(0, colon);
    if (colon != std::string::npos) n.mask = rest.substr(colon + 1);
    return n;
}

// A forced random() value that maps to k in m..n.
double pick(int k, int m, int n) { return (k - m + 0.5) / (n - m + 1); }

class EndlessModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The roots are set before the modules are reset, so whatever they read or write
        // afterwards is under the fixture and the temporary folder.
        eng::files::setResourceRoot(std::string(KIVEXE_TEST_FIXTURES) + "/level");
        // The process id keeps test processes running at the same time out of each other's saved
        // scores.
        docs_ = std::filesystem::temp_directory_path() / ("kivexe_endless_" + std::to_string(::getpid()));
        std::filesystem::create_directories(docs_);
        eng::files::setDocumentsRoot(docs_.string());
        gameState::resetModule();
        gameStatsManager::init();
        levelManager::resetForTests();
        // Drops a distance callback that an earlier test may have left in place.
        modeLinks::setPlayerDistance(nullptr);
        eng::rng::seed(1234);
    }
    void TearDown() override {
        eng::rng::seed(1234);  // drops any forced values left
        std::filesystem::remove_all(docs_);
    }
    // Gives null when the named mode is not an EndlessMode. Only the pool test checks for that;
    // the others dereference the result at once.
    EndlessMode* mode(const char* name) { return dynamic_cast<EndlessMode*>(levelManager::getMode(name)); }
    std::filesystem::path docs_;
};

TEST_F(EndlessModesTest, PoolSizesPropertiesAndBackgrounds) {
    struct Case {
        const char* name;
        size_t pool;
        bool distance, coins;
        const char* background;
        // Empty for a mode that has no title of its own to return.
        std::optional<std::string> title;
    } cases[] = {
        {"modeRandom", 124, true, false, "bgCityscape", "RANDOM - NORMAL"},
        {"modeGravity", 18, false, true, "bgCityscape", "GRAVITY WAVE"},
        {"modeRandomHard", 137, true, false, "bgIndustrial", "RANDOM - HARD"},
        {"modeSpeed", 16, true, false, "bgInnerIndustrial", "SUPER SPEED"},
        {"modeSwitch", 28, true, true, "bgForest", std::nullopt},
        {"modeRandomInsane", 241, true, false, "bgAirport", "RANDOM - INSANE"},
    };
    for (const Case& c : cases) {
        EndlessMode* m = mode(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->pool().size(), c.pool) << c.name;
        for (const std::string& p : m->pool()) EXPECT_TRUE(isPoolPath(p)) << p;
        ModeProperties p = *m->properties();
        EXPECT_TRUE(p.oneLife && p.noCheckpoint && p.showResults) << c.name;
        EXPECT_EQ(p.showDistance, c.distance) << c.name;
        EXPECT_EQ(p.showCoins, c.coins) << c.name;
        EXPECT_FALSE(p.showStars || p.showLevelText) << c.name;
        EXPECT_EQ(levelManager::getBackground(9, std::string(c.name)), (BackgroundChoice{c.background, {}}));
        EXPECT_EQ(m->getModeName(), c.title);
    }
    const auto* coins = mode("modeSwitch")->coinPool();
    ASSERT_NE(coins, nullptr);
    // Repeats act as weights, since a draw picks an index: coin2 fills three of the six places and
    // so comes up half the time.
    EXPECT_EQ(*coins, (std::vector<std::string>{"maps/mode_switch/coin2.map", "maps/mode_switch/coin2.map",
                                                "maps/mode_switch/coin2.map", "maps/mode_switch/coin1.map",
                                                "maps/mode_switch/coin3.map", "maps/mode_switch/coin4.map"}));
    // Spot checks of the ranges and repeats.
    const auto& sw = mode("modeSwitch")->pool();
    EXPECT_EQ(std::count(sw.begin(), sw.end(), "maps/mode_switch/1.map"), 4);
    EXPECT_EQ(std::count(sw.begin(), sw.end(), "maps/mode_switch/2.map"), 4);
    const auto& insane = mode("modeRandomInsane")->pool();
    EXPECT_EQ(std::count(insane.begin(), insane.end(), "maps/mixed_hard/c4.map"), 0);
    EXPECT_EQ(std::count(insane.begin(), insane.end(), "maps/mixed_hard/d10.map"), 1);
    EXPECT_EQ(mode("modeRandom")->pool().front(), "maps/bigwheel/1.map");
    EXPECT_EQ(mode("modeRandom")->pool().back(), "maps/turretsAlt/13.map");
}

TEST_F(EndlessModesTest, DrawOrderCoinMaskIndexAndSuffixes) {
    levelManager::setGameMode("modeRandom");
    const auto& pool = mode("modeRandom")->pool();
    // Draws count from 1, so the position found is raised by one. A path missing from the pool
    // would give n + 1, which is outside the range pick can force.
    int laser3 = static_cast<int>(std::find(pool.begin(), pool.end(), "maps/laser/3.map") - pool.begin()) + 1;
    int gravity2 = static_cast<int>(std::find(pool.begin(), pool.end(), "maps/gravity/2.map") - pool.begin()) + 1;
    int bomb1 = static_cast<int>(std::find(pool.begin(), pool.end(), "maps/bomb/1.map") - pool.begin()) + 1;
    int n = static_cast<int>(pool.size());
    // Forced values are used up in order, three to a part, so one draw more or fewer anywhere
    // would shift every later part. pick aims at the middle of a slot, away from rounding at its
    // edges: 17 in 0..31 is 17.5 / 32 = 0.546875, and 32 times that floors to 17.
    eng::rng::content().force({pick(1, 0, 1), pick(17, 0, 31), pick(laser3, 1, n),     // coin, mask, index
                         pick(1, 0, 1), pick(5, 0, 31), pick(gravity2, 1, n),    // gravity: coin dropped
                         pick(0, 0, 1), pick(0, 0, 31), pick(bomb1, 1, n)});
    EXPECT_EQ(levelManager::getNextPart(), "maps/start.map");  // no draw for the start part
    EXPECT_EQ(levelManager::getNextPart(), "maps/laser/3.map:17:switch");
    // The coin came up 1 here too, but a gravity part gets no switch flag. Its draw is still
    // consumed, which is why the mask is 5.
    EXPECT_EQ(levelManager::getNextPart(), "maps/gravity/2.map:5");
    // A mask of zero is written out, not left off.
    EXPECT_EQ(levelManager::getNextPart(), "maps/bomb/1.map:0");
    levelManager::reset();
    EXPECT_EQ(levelManager::getNextPart(), "maps/start.map");

    // Super Speed recolours whatever it draws; its pool has no gravity parts,
    // the rule is simply not applied.
    levelManager::setGameMode("modeSpeed");
    eng::rng::content().force({pick(1, 0, 1), pick(31, 0, 31), pick(16, 1, 16)});
    EXPECT_EQ(levelManager::getNextPart(), "maps/start.map");
    EXPECT_EQ(levelManager::getNextPart(), "maps/mode_speed/b6.map:31:switch");

    // Gravity Wave: one draw, no suffix, its own start part.
    levelManager::setGameMode("modeGravity");
    // Entry 10 of the pool is b1 and entry 1 is 1.map; with no coin or mask drawn, two values make
    // two parts.
    eng::rng::content().force({pick(10, 1, 18), pick(1, 1, 18)});
    EXPECT_EQ(levelManager::getNextPart(), "maps/mode_gravity/start.map");
    EXPECT_EQ(levelManager::getNextPart(), "maps/mode_gravity/b1.map");
    EXPECT_EQ(levelManager::getNextPart(), "maps/mode_gravity/1.map");
}

TEST_F(EndlessModesTest, FixedSeedGivesTheSameStream) {
    for (const char* name : kModes) {
        std::vector<std::string> first, second;
        // Seeded before the mode is set, and again before the reset below, so both runs start from
        // the same point of the stream.
        eng::rng::seed(99);
        levelManager::setGameMode(name);
        for (int i = 0; i < 40; ++i) first.push_back(*levelManager::getNextPart());
        eng::rng::seed(99);
        levelManager::reset();
        // What happens in play between two parts (jumps, jitter, music) draws
        // from the game's stream and must not change the parts that follow.
        for (int i = 0; i < 40; ++i) {
            // Takes 0, 1 or 2 extra values in turn, so the game's stream drifts by an uneven
            // amount between parts.
            for (int k = 0; k < i % 3; ++k) eng::rng::random();
            second.push_back(*levelManager::getNextPart());
        }
        EXPECT_EQ(first, second) << name;

        // Every random part is a pool entry with the mode's suffixes; the
        // distance modes never recolour a gravity part.
        EndlessMode* m = mode(name);
        std::set<std::string> pool(m->pool().begin(), m->pool().end());
        // Coin parts come from a separate list, which may be null, so it is merged in before the
        // membership check.
        if (m->coinPool()) pool.insert(m->coinPool()->begin(), m->coinPool()->end());
        const bool noSuffix = std::string(name) == "modeGravity";
        int switched = 0;
        // Starts at 1 because the first name is the mode's start part, which is not a pool entry.
        for (size_t i = 1; i < first.size(); ++i) {
            Named n = splitName(first[i]);
            EXPECT_TRUE(pool.count(n.path)) << first[i];
            if (noSuffix) {
                EXPECT_EQ(n.path, first[i]);
            } else {
                ASSERT_FALSE(n.mask.empty()) << first[i];
                // These two checks must stop the test, because stoi below throws on an empty or
                // non-numeric mask.
                ASSERT_TRUE(std::all_of(n.mask.begin(), n.mask.end(), ::isdigit)) << first[i];
                EXPECT_LE(std::stoi(n.mask), 31);
            }
            if (n.switched) {
                ++switched;
                EXPECT_EQ(n.path.find("gravity"), std::string::npos) << first[i];
                EXPECT_NE(std::string(name), "modeSwitch");
            }
            // The suffixes load as the mask and the switch flag.
            mapLoader::PartName p = mapLoader::splitSuffixes(first[i]);
            EXPECT_EQ(p.path, n.path);
            EXPECT_EQ(p.switched, n.switched);
            if (!noSuffix) {
                EXPECT_EQ(p.mask, std::stoi(n.mask));
            }
        }
        // Guards the checks inside the loop, which would pass without testing anything if no part
        // were ever recoloured.
        if (std::string(name) != "modeGravity" && std::string(name) != "modeSwitch") {
            EXPECT_GT(switched, 0) << name;
        }
    }
}

// The coin parts follow a counter, not chance: the 2nd, 5th and 8th parts after the start. The
// second round shows that reset puts the counter back too.
TEST_F(EndlessModesTest, SwitchModeCoinPartEveryThird) {
    levelManager::setGameMode("modeSwitch");
    auto isCoin = [](const std::string& p) { return p.find("/coin") != std::string::npos; };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(levelManager::getNextPart(), "maps/start.map");
        std::string rhythm;
        for (int i = 0; i < 9; ++i) rhythm += isCoin(*levelManager::getNextPart()) ? 'C' : 'm';
        EXPECT_EQ(rhythm, "mCmmCmmCm") << "round " << round;
        levelManager::reset();
    }
    // Mask first, then the index of the pool in turn.
    levelManager::reset();
    // Two values per part, as this mode tosses no coin for a recolour. The second part falls on
    // the coin turn, so its index is drawn from the 6 coin entries, where the fourth is coin1, and
    // not from the 28 of the main pool.
    eng::rng::content().force({pick(9, 0, 31), pick(28, 1, 28), pick(3, 0, 31), pick(4, 1, 6)});
    EXPECT_EQ(levelManager::getNextPart(), "maps/start.map");
    EXPECT_EQ(levelManager::getNextPart(), "maps/mode_switch/c6.map:9");
    EXPECT_EQ(levelManager::getNextPart(), "maps/mode_switch/coin1.map:3");
}

TEST_F(EndlessModesTest, ScoresSavedAtTheEndOfARun) {
    // Stands in for a running player, so that distance (1234) and coins (7) are different numbers
    // and the saved score shows which one the mode used.
    modeLinks::setPlayerDistance([] { return 1234; });
    levelManager::setGameMode("modeRandomHard");
    gameStatsManager::startLevel();
    gameStatsManager::addStat("coins", 7);
    levelManager::saveResults();
    EXPECT_EQ((*gameState::getHighScores("modeRandomHard"))[0], 1234);

    levelManager::setGameMode("modeSwitch");  // coins, though it shows distance too
    levelManager::saveResults();
    EXPECT_EQ((*gameState::getHighScores("modeSwitch"))[0], 7);
    levelManager::setGameMode("modeGravity");
    levelManager::saveResults();
    // Still the 7 coins added above: neither saving nor changing mode clears the count.
    EXPECT_EQ((*gameState::getHighScores("modeGravity"))[0], 7);
    // No checkpoint operations: the dispatcher's defaults do nothing.
    levelManager::setCheckpoint();
    levelManager::loadCheckpoint();
    EXPECT_DOUBLE_EQ(levelManager::getLevelOffset(), 0);
    // No part has been taken since the mode was set, so the start part is still next; the
    // checkpoint calls did not move the sequence.
    EXPECT_EQ(levelManager::getNextPart(), "maps/mode_gravity/start.map");
}

}  // namespace
