// Progression rules of the save data: completions, top tables and the
// leaderboard, mode locks and the unlock notice, reveal flags, totals.
#include "services/saveTestSupport.h"

using namespace savetest;
using nlohmann::json;

namespace {

class Progression : public SaveTest {
protected:
    bool inGame = true;
    int levelNum = 0;
    std::vector<std::string> banners;
    int bannerHides = 0;

    void SetUp() override {
        SaveTest::SetUp();
        gameState::LevelLink link;
        link.isInGame = [this] { return inGame; };
        link.getLevelNum = [this] { return levelNum; };
        link.showUnlockBanner = [this](const std::string& text) { banners.push_back(text); };
        link.hideUnlockBanner = [this] { ++bannerHides; };
        gameState::setLevelLink(link);
        gameState::loadGame();
    }

    // Levels first..last completed with all six letters and the orb.
    static void completeAll(int first, int last, int orb = 1, int deaths = 1) {
        for (int n = first; n <= last; ++n) gameState::setLevelComplete(n, deaths, CollectedData{{1, 2, 2, 1, 1, 2}, orb});
    }
};

// The file after a run of completions, a death, a reveal and a score is
// exactly the record these rules give, achievement flags riding with the save
// after the one that set them.
TEST_F(Progression, ACompletionSequenceWritesTheExactRecord) {
    gameState::setLevelComplete(0, 5, {});
    EXPECT_EQ(fileJson("saveFile")["unlockedLevel"], 1);
    gameState::setLevelComplete(1, 2, CollectedData{{1, 2, 1, 2, 1, 2}, 1});
    gameState::setLevelComplete(1, 3, CollectedData{{2, 2, 2, 2, 2, 0}, 0});  // fewest deaths stay
    gameState::addDistance(100.75);
    gameState::addDeath();
    gameState::setLevelComplete(10, 0, CollectedData{{1, 1, 1, 1, 1, 1}, 1});
    EXPECT_EQ(fileJson("saveFile")["achievements"][0], 0);  // set after that save
    EXPECT_TRUE(gameState::isAchievementUnlocked(1));
    gameState::setCutsceneRevealed(2);
    gameState::setHighScore("modeGravity", 123.9);
    gameState::setModeRevealed(3);

    EXPECT_EQ(fileJson("saveFile"), json::parse(fixture("after_completions.json")));
    EXPECT_EQ(net.events(), (std::vector<std::string>{"ID_STORY_1"}));
}

TEST_F(Progression, CompletionsKeepTheBestAndNeverTakeProgressBack) {
    gameState::setLevelComplete(5, 1, CollectedData{{1, 1, 1, 1, 1, 1}, 1});
    gameState::setLevelComplete(5, 3, CollectedData{{2, 0, 0, 0, 0, 0}, 0});
    EXPECT_EQ(gameState::getNumDeaths(5), 1);
    EXPECT_EQ(*gameState::getCollectedData(5), (CollectedData{{2, 1, 1, 1, 1, 1}, 1}));  // merged
    EXPECT_EQ(gameState::getUnlockedLevel(), 6);

    gameState::setUnlockedLevel(30);
    gameState::setLevelComplete(5, 0, {});
    EXPECT_EQ(gameState::getUnlockedLevel(), 30);
    EXPECT_EQ(gameState::getNumDeaths(5), 0);

    // The level after the tutorial, replayed, does not lower the unlocked level.
    gameState::setLevelComplete(0, 0, {});
    EXPECT_EQ(gameState::getUnlockedLevel(), 30);

    gameState::setLevelComplete(50, 2, {});
    EXPECT_EQ(gameState::getUnlockedLevel(), 51);
    gameState::setLevelComplete(-1, 0, {});
    gameState::setLevelComplete(120, 0, {});  // outside the slots: no crash, nothing stored
    EXPECT_EQ(gameState::getUnlockedLevel(), 51);
    EXPECT_EQ(gameState::getNumDeaths(120), -1);
    EXPECT_EQ(gameState::getCollectedData(120), nullptr);
}

// A replay merges into the stored record entry by entry: a letter or the orb
// once taken stays taken, a letter taken now is added, the fewest deaths stay.
// A play that took nothing (no letters placed) takes nothing back, so a mode
// opened by the orbs stays open.
TEST_F(Progression, AReplayMergesIntoTheStoredRecordAndNeverTakesProgressBack) {
    gameState::resetModule();
    put("saveFile", fixture("eight_orbs.json"));
    gameState::loadGame();
    ASSERT_EQ(gameState::getNumOrbs(), 8);
    EXPECT_FALSE(gameState::isLocked("modeGravity"));
    const json before = json::parse(fixture("eight_orbs.json"));

    struct Case {
        int level, deaths;
        CollectedData played, stored;
        int fewest;
    };
    const std::vector<Case> cases = {
        {4, 0, CollectedData{}, CollectedData{{1, 0, 2, 0, 1, 0}, 1}, 0},                   // nothing taken
        {1, 7, CollectedData{{0, 0, 2, 1, 0, 0}, 0}, CollectedData{{1, 2, 2, 1, 1, 0}, 1}, 2},  // letters added
        {3, 1, CollectedData{{0, 0, 0, 0, 0, 0}, 1}, CollectedData{{0, 0, 0, 0, 0, 0}, 1}, 1},  // orb again
        {8, 9, CollectedData{{2, 0, 0, 0, 0, 1}, 0}, CollectedData{{2, 1, 0, 0, 0, 1}, 1}, 2},  // new colour wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        gameState::setLevelComplete(c.level, c.deaths, c.played);
        EXPECT_EQ(*gameState::getCollectedData(c.level), c.stored);
        EXPECT_EQ(gameState::getNumDeaths(c.level), c.fewest);
        json written = fileJson("saveFile")["collectedData"][c.level - 1];
        EXPECT_EQ(written["stars"], json(c.stored.stars));
        EXPECT_EQ(written["orb"], c.stored.orb);
    }
    EXPECT_EQ(gameState::getNumOrbs(), 8);
    EXPECT_FALSE(gameState::isLocked("modeGravity"));
    // Levels not replayed are as they were.
    json after = fileJson("saveFile");
    for (int n : {2, 5, 6, 7}) EXPECT_EQ(after["collectedData"][n - 1], before["collectedData"][n - 1]) << n;
}

TEST_F(Progression, TheFirstCompletionUnlocksLevelOneWithoutASnapshot) {
    gameState::setLevelComplete(0, 0, {});
    EXPECT_EQ(gameState::getUnlockedLevel(), 1);
    gameState::notifyUnlocked();  // the run's first snapshot still stands
    EXPECT_EQ(banners, (std::vector<std::string>{"Mode Unlocked: Random - Normal"}));
    EXPECT_TRUE(net.reports().empty());
}

TEST_F(Progression, EndScoresEnterTheTopTenBelowEqualOnesAndAreAlwaysSubmitted) {
    auto& table = gameState::data().highScores[0];
    table = {500, 400, 300, 0, 0, 0, 0, 0, 0, 0};
    gameState::setHighScore("modeRandom", 300.7);
    EXPECT_EQ(table, (std::array<int, 10>{500, 400, 300, 300, 0, 0, 0, 0, 0, 0}));
    gameState::setHighScore("modeRandom", 0);
    EXPECT_EQ(table, (std::array<int, 10>{500, 400, 300, 300, 0, 0, 0, 0, 0, 0}));
    gameState::setHighScore("modeRandom", 450);
    EXPECT_EQ(table, (std::array<int, 10>{500, 450, 400, 300, 300, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fileJson("saveFile")["highScores"][0][1], 450);

    table = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    gameState::setHighScore("modeRandom", 1);
    EXPECT_EQ(table[9], 1);
    gameState::setHighScore("modeRandom", 20);
    EXPECT_EQ(table, (std::array<int, 10>{20, 10, 9, 8, 7, 6, 5, 4, 3, 2}));

    const std::vector<std::pair<std::string, const char*>> categories = {
        {"modeRandom", "LEADERBOARD_RANDOM"},   {"modeGravity", "LEADERBOARD_GRAVITY"},
        {"modeRandomHard", "LEADERBOARD_RANDOM_HARD"}, {"modeSpeed", "LEADERBOARD_SPEED"},
        {"modeSwitch", "LEADERBOARD_SWITCH"},   {"modeRandomInsane", "LEADERBOARD_RANDOM_INSANE"}};
    net.clear();
    for (const auto& [mode, category] : categories) gameState::setHighScore(mode, 77.9);
    auto scores = net.scores();
    ASSERT_EQ(scores.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(scores[i].first, categories[i].second);
        EXPECT_EQ(scores[i].second, 77);
    }
    EXPECT_EQ(gameState::getHighScores("modeStory"), nullptr);
    EXPECT_EQ(gameState::getModeIndex("modeSwitch"), 5);
    EXPECT_EQ(gameState::getModeIndex("modeStory"), 7);
}

TEST_F(Progression, ModeLocksOpenExactlyAtTheirCounts) {
    EXPECT_TRUE(gameState::isLocked("modeRandomHard"));
    gameState::data().highScores[0][0] = 2000;
    completeAll(1, 10);
    EXPECT_EQ(gameState::getNumCompleteStars(), 10);
    EXPECT_FALSE(gameState::isLocked("modeRandomHard"));
    gameState::data().highScores[0][0] = 1999;
    EXPECT_TRUE(gameState::isLockedByDistance("modeRandomHard"));
    gameState::data().highScores[0][0] = 2000;
    gameState::getCollectedData(10)->stars[3] = 0;  // one letter missing: no longer counts
    EXPECT_TRUE(gameState::isLockedByKivexe("modeRandomHard"));
    EXPECT_FALSE(gameState::isLockedByDistance("modeRandomHard"));

    EXPECT_EQ(gameState::getLockDistance("modeRandomInsane")->mode, "modeRandomHard");
    EXPECT_EQ(gameState::getLockDistance("modeRandomInsane")->distance, 2000);
    EXPECT_FALSE(gameState::getLockDistance("modeSpeed"));
    EXPECT_EQ(gameState::getLockKivexe("modeSwitch"), 30);
    EXPECT_EQ(gameState::getLockSpecial("modeGravity"), 8);
    EXPECT_FALSE(gameState::getLockSpecial("modeRandomHard"));
    EXPECT_FALSE(gameState::isLocked("modeRandom"));
    EXPECT_FALSE(gameState::isLocked("modeStory"));
}

TEST_F(Progression, TheNoticeNamesEveryModeOpenedSinceTheSnapshotLastInModeOrder) {
    gameState::data().highScores[0][0] = 2000;
    completeAll(1, 7, 1);
    completeAll(8, 9, 0);  // nine levels with all letters, seven orbs
    banners.clear();
    gameState::notifyUnlocked();
    EXPECT_TRUE(banners.empty());
    EXPECT_TRUE(gameState::isLocked("modeGravity"));
    EXPECT_TRUE(gameState::isLocked("modeRandomHard"));

    // The eighth orb opens "Gravity Wave" and the tenth set of letters
    // "Random - Hard" in one completion: the banner ends on the later one.
    completeAll(10, 10, 1);
    gameState::notifyUnlocked();
    EXPECT_EQ(banners, (std::vector<std::string>{"Mode Unlocked: Gravity Wave", "Mode Unlocked: Random - Hard"}));
    gameState::notifyUnlocked();  // repeated until a new snapshot
    EXPECT_EQ(banners.size(), 4u);
    gameState::setHighScore("modeRandom", 10);  // a new snapshot: both open already
    gameState::notifyUnlocked();
    EXPECT_EQ(banners.size(), 4u);
    gameState::hideUnlocked();
    EXPECT_EQ(bannerHides, 1);
}

TEST_F(Progression, RevealFlagsAndTheRateItFlag) {
    EXPECT_TRUE(gameState::isModeRevealed(1));
    EXPECT_FALSE(gameState::isModeRevealed(2));
    gameState::setModeRevealed(2);
    EXPECT_TRUE(gameState::isModeRevealed(2));
    EXPECT_EQ(fileJson("saveFile")["modeRevealed"], json({0, 1, 0, 0, 0, 0}));
    gameState::setModeRevealed(9);  // outside the list: nothing
    EXPECT_FALSE(gameState::isModeRevealed(9));
    EXPECT_FALSE(gameState::isCutsceneRevealed(0));

    EXPECT_FALSE(gameState::hasShownRateIt());
    gameState::setRateItShown();
    EXPECT_TRUE(gameState::hasShownRateIt());
    EXPECT_EQ(fileJson("saveFile")["rateItShown"], true);
}

TEST_F(Progression, LifetimeTotalsCountOnlyInPlayAndTheDistanceIsFlooredAtSave) {
    gameState::addDistance(10.6);
    inGame = false;  // paused or on the results panel
    gameState::addDistance(100);
    gameState::addDeath();
    EXPECT_DOUBLE_EQ(gameState::data().totalDistance, 10.6);
    EXPECT_EQ(gameState::data().totalDeaths, 0);
    EXPECT_FALSE(fileExists(path("saveFile")));  // addDistance does not save

    inGame = true;
    gameState::addDeath();
    EXPECT_EQ(fileJson("saveFile")["totalDeaths"], 1);
    EXPECT_EQ(fileJson("saveFile")["totalDistance"], 10);
    EXPECT_DOUBLE_EQ(gameState::data().totalDistance, 10);
}

TEST_F(Progression, CollectablesShowOnlyOnALevelCompletedBefore) {
    gameState::setUnlockedLevel(5);
    levelNum = 4;
    EXPECT_TRUE(gameState::showCollectables());
    levelNum = 5;
    EXPECT_FALSE(gameState::showCollectables());
}

TEST_F(Progression, DebugUnlockAllAndSkipTutorial) {
    gameState::skipTutorial();
    EXPECT_EQ(gameState::getUnlockedLevel(), 1);
    gameState::data().highScores[2] = {5000, 3000, 0, 0, 0, 0, 0, 0, 0, 0};
    gameState::unlockAll();
    EXPECT_EQ(gameState::getUnlockedLevel(), 51);
    EXPECT_EQ(gameState::getNumCompleteStars(), 50);
    EXPECT_EQ(gameState::getNumOrbs(), 50);
    EXPECT_EQ(gameState::getNumFlawless(), 50);
    EXPECT_EQ(*gameState::getCollectedData(50), (CollectedData{{2, 1, 2, 1, 2, 1}, 1}));
    EXPECT_EQ(gameState::getNumDeaths(51), -1);
    EXPECT_EQ((*gameState::getHighScores("modeRandom"))[0], 2000);
    EXPECT_EQ((*gameState::getHighScores("modeRandomHard"))[0], 5000);  // a better best stays
    for (const char* m : {"modeGravity", "modeRandomHard", "modeSpeed", "modeSwitch", "modeRandomInsane"}) {
        EXPECT_FALSE(gameState::isLocked(m)) << m;
    }
    EXPECT_TRUE(gameState::hasPlayedAllModes());
    EXPECT_FALSE(fileExists(path("saveFile")));  // callers save
}

TEST_F(Progression, ResetLeavesTheRunStateAsItWas) {
    gameState::setLastLevelPlayed(12);
    gameState::setLastOtherMode("modeSpeed");
    completeAll(1, 3);
    gameState::resetSaveData();
    EXPECT_EQ(gameState::getUnlockedLevel(), 0);
    EXPECT_EQ(gameState::getNumDeaths(2), -1);
    EXPECT_EQ(gameState::getLastLevelPlayed(), 12);
    EXPECT_EQ(gameState::getLastOtherMode(), "modeSpeed");
}

}  // namespace
