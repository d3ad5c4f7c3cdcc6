// Play statistics: pending values, commits at checkpoints, resets, maxima.
#include <gtest/gtest.h>
#include "services/gameStatsManager.h"

namespace {

namespace gs = gameStatsManager;

// Each test starts from init, which clears all tallies, and an open level. Values added stay
// pending until setCheckpoint commits them or resetCheckpoint discards them.
class PlayStats : public ::testing::Test {
protected:
    void SetUp() override {
        gs::init();
        gs::startLevel();
    }
    static void add(const char* key, int times) {
        for (int i = 0; i < times; ++i) gs::addStat(key, 1);
    }
    // A death as the level does it: the count, then the reset.
    static void die() {
        gs::addStat("deaths", 1);
        gs::resetCheckpoint();
    }
};

TEST_F(PlayStats, ValuesSinceTheLastCheckpointAreDiscardedByAReset) {
    add("jumps", 5);
    die();
    // No checkpoint was set, so all five jumps were still pending and are lost.
    EXPECT_EQ(gs::getStat_CurrentLevel("jumps"), 0);

    gs::startLevel();
    add("jumps", 3);
    gs::setCheckpoint();
    add("jumps", 2);
    die();
    // The 3 jumps before the checkpoint are committed and the 2 after it discarded. The tally with
    // deaths has 3 + 2 = 5, without the 5 of the earlier level, which startLevel cleared.
    EXPECT_EQ(gs::getStat_CurrentLevel("jumps"), 3);
    EXPECT_EQ(gs::getStat_CurrentLevelIncludingDeaths("jumps"), 5);
    EXPECT_EQ(gs::getStat_AllTime("jumps"), 3);
    EXPECT_EQ(gs::getStat_Run("jumps"), 3);
}

TEST_F(PlayStats, DeathsShowOnlyInTheTalliesThatIncludeDeaths) {
    die();
    die();
    EXPECT_EQ(gs::getStat_CurrentLevelIncludingDeaths("deaths"), 2);
    EXPECT_EQ(gs::getStat_CurrentLevel("deaths"), 0);
    gs::startLevel();  // a restart
    EXPECT_EQ(gs::getStat_CurrentLevelIncludingDeaths("deaths"), 0);
    EXPECT_EQ(gs::getStat_AllTimeIncludingDeaths("deaths"), 2);
}

TEST_F(PlayStats, MaximaWithoutDyingKeepTheBestStretch) {
    add("jumps", 4);
    die();
    add("jumps", 2);
    // The stretches were 4 and 2, the second still running; a maximum neither adds them up nor
    // falls back to the latest.
    EXPECT_EQ(gs::getStat_MaxLevelWithoutDying("jumps"), 4);
    EXPECT_EQ(gs::getStat_RunMaxWithoutDying("jumps"), 4);
    EXPECT_EQ(gs::getStat_AllTimeMaxWithoutDying("jumps"), 4);
    gs::startLevel();
    EXPECT_EQ(gs::getStat_MaxLevelWithoutDying("jumps"), 0);
    EXPECT_EQ(gs::getStat_RunMaxWithoutDying("jumps"), 4);
}

TEST_F(PlayStats, CoinModesReadTheirPendingCoinsAndResetsClearOnlyTheirTallies) {
    add("coins", 7);
    gs::addStat("coins", 0.5);
    // The total is 7.5 and still pending, as no checkpoint has been set; it is read all the same
    // and rounded down.
    EXPECT_EQ(gs::getStat_CurrentLevel("coins"), 7);  // floored
    gs::setCheckpoint();
    // Clears the all-time tallies only: the level keeps its 7 coins, and the run is cleared
    // separately by startSession.
    gs::resetSaveData();
    EXPECT_EQ(gs::getStat_AllTime("coins"), 0);
    EXPECT_EQ(gs::getStat_AllTimeIncludingDeaths("coins"), 0);
    EXPECT_EQ(gs::getStat_CurrentLevel("coins"), 7);
    gs::startSession();
    EXPECT_EQ(gs::getStat_Run("coins"), 0);
    EXPECT_EQ(gs::getStat_CurrentLevel("coins"), 7);
    gs::init();  // every application start
    EXPECT_EQ(gs::getStat_AllTime("coins"), 0);
    EXPECT_EQ(gs::getStat_CurrentLevel("coins"), 0);
    // An unknown key is ignored when added to and reads as 0.
    gs::addStat("unknown", 3);
    EXPECT_EQ(gs::getStat_CurrentLevel("unknown"), 0);
}

}  // namespace
