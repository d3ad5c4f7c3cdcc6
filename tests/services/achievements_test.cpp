// Achievement rules: percentages from the save data's counts, reports sent
// only when they rise, one analytics event per save data, challenge flags and
// the checkpoint streak, the game network's answers.
#include "engine/Log.h"
#include "engine/ServiceSettings.h"
#include "services/saveTestSupport.h"

using namespace savetest;
namespace am = achievementManager;

namespace {

using Sent = std::vector<std::optional<double>>;

class Achievements : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        gameState::loadGame();
        am::startGame();
    }
    // Story level n completed with the given letters and orb.
    static void complete(int n, bool allLetters, int orb = 0, int deaths = 1) {
        CollectedData c;
        if (allLetters) c.stars = {1, 2, 1, 2, 1, 2};
        c.orb = orb;
        gameState::setLevelComplete(n, deaths, c);
    }
};

TEST_F(Achievements, TheTableHasThirtyTwoIdsInIndexOrder) {
    EXPECT_EQ(am::getAchievementIndex("ID_STORY_1"), 1);
    EXPECT_EQ(am::getAchievementIndex("ID_KIVEXE_50"), 8);
    EXPECT_EQ(am::getAchievementIndex("ID_ANY_MODE_DISTANCE"), 15);
    EXPECT_EQ(am::getAchievementIndex("ID_MARATHON"), 23);
    EXPECT_EQ(am::getAchievementIndex("ID_IMMATURE"), 29);
    EXPECT_EQ(am::getAchievementIndex("ID_NUM_CHECKPOINTS"), 32);
    EXPECT_EQ(am::getAchievementIndex("ID_NOT_THERE"), -1);
    for (int i = 1; i <= 32; ++i) EXPECT_EQ(am::getAchievementIndex(am::getAchievementId(i)), i);
    am::unlockAchievement("ID_NOT_THERE");
    EXPECT_TRUE(net.reports().empty());
    EXPECT_TRUE(net.events().empty());
}

// Percentages are count / goal × 100, floored; each sent only when above the
// last known value.
TEST_F(Achievements, CountPercentagesFollowTheFormulaAndAreSentOnlyWhenTheyRise) {
    complete(1, true);
    complete(2, true);
    net.clear();
    complete(3, true, 1, 0);  // 3 with all letters, 1 orb, 1 flawless
    EXPECT_EQ(net.sent("ID_KIVEXE_10"), (Sent{30}));
    EXPECT_EQ(net.sent("ID_KIVEXE_25"), (Sent{12}));
    EXPECT_EQ(net.sent("ID_KIVEXE_50"), (Sent{6}));
    EXPECT_EQ(net.sent("ID_SPECIAL_10"), (Sent{10}));
    EXPECT_EQ(net.sent("ID_SPECIAL_25"), (Sent{4}));
    EXPECT_EQ(net.sent("ID_SPECIAL_50"), (Sent{2}));
    EXPECT_EQ(net.sent("ID_FLAWLESS_25"), (Sent{4}));
    // The order of the nine reports.
    std::vector<std::string> order;
    for (const auto& r : net.reports()) order.push_back(r.id);
    EXPECT_EQ(order, (std::vector<std::string>{"ID_KIVEXE_10", "ID_KIVEXE_25", "ID_KIVEXE_50", "ID_SPECIAL_10",
                                               "ID_SPECIAL_25", "ID_SPECIAL_50", "ID_FLAWLESS_10", "ID_FLAWLESS_25",
                                               "ID_FLAWLESS_50"}));

    net.clear();
    complete(4, false);  // same counts: nothing sent
    EXPECT_TRUE(net.reports().empty());

    // Table of counts and the percentages they give for the three goals.
    struct Case {
        int count;
        double p10, p25, p50;
    };
    for (const Case& c : std::vector<Case>{{7, 70, 28, 14}, {13, 100, 52, 26}, {25, 100, 100, 50}}) {
        SCOPED_TRACE(c.count);
        gameState::resetSaveData();
        am::resetModule();
        for (int n = 1; n < c.count; ++n) gameState::getCollectedData(n)->stars = {1, 1, 1, 1, 1, 1};
        net.clear();
        complete(c.count, true);
        EXPECT_EQ(net.sent("ID_KIVEXE_10"), (Sent{c.p10}));
        EXPECT_EQ(net.sent("ID_KIVEXE_25"), (Sent{c.p25}));
        EXPECT_EQ(net.sent("ID_KIVEXE_50"), (Sent{c.p50}));
    }
    // The completed ones sent their analytics event once.
    auto events = net.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "ID_KIVEXE_10"), 1);
}

TEST_F(Achievements, StoryChaptersCompleteAtTheirLevelsWithOneEventEach) {
    complete(9, false);
    EXPECT_TRUE(net.sent("ID_STORY_1").empty());
    complete(10, false);
    EXPECT_EQ(net.sent("ID_STORY_1"), (Sent{std::nullopt}));
    complete(10, false);
    EXPECT_EQ(net.sent("ID_STORY_1").size(), 1u);
    complete(50, false);
    EXPECT_EQ(net.sent("ID_STORY_5").size(), 1u);
    EXPECT_EQ(net.events(), (std::vector<std::string>{"ID_STORY_1", "ID_STORY_5"}));
    EXPECT_TRUE(gameState::isAchievementUnlocked(1));
    EXPECT_TRUE(gameState::isAchievementUnlocked(5));
}

TEST_F(Achievements, TheMarathonRisesOnePercentAtATime) {
    gameState::addDistance(421);
    EXPECT_TRUE(net.sent("ID_MARATHON").empty());
    gameState::addDistance(1);  // 422 m
    EXPECT_EQ(net.sent("ID_MARATHON"), (Sent{1}));
    for (int i = 0; i < 421; ++i) gameState::addDistance(1);  // 843 m: still 1 %
    EXPECT_EQ(net.sent("ID_MARATHON"), (Sent{1}));
    gameState::addDistance(1);  // 844 m
    EXPECT_EQ(net.sent("ID_MARATHON"), (Sent{1, 2}));
    EXPECT_EQ(net.sent("ID_ULTRAMARATHON"), (Sent{}));
    gameState::addDistance(156);  // 1000 m
    EXPECT_EQ(net.sent("ID_ULTRAMARATHON"), (Sent{1}));
    gameState::addDistance(41195);  // 42195 m
    EXPECT_EQ(net.sent("ID_MARATHON").back(), 100);
    EXPECT_EQ(net.events(), (std::vector<std::string>{"ID_MARATHON"}));
}

TEST_F(Achievements, ChallengeFlagsLiveFromOneLevelStartToTheNext) {
    am::setSwitchedColor();
    complete(5, false);
    EXPECT_TRUE(net.sent("ID_LEVEL_5").empty());
    am::startLevel();  // a restart
    complete(5, false);
    EXPECT_EQ(net.sent("ID_LEVEL_5").size(), 1u);

    struct Case {
        int level;
        void (*spoil)();
        const char* id;
    };
    const std::vector<Case> cases = {{2, am::setSlowedDown, "ID_LEVEL_2"},
                                     {12, am::setTouchedBomb, "ID_LEVEL_12"},
                                     {15, am::setOutsideWheel, "ID_LEVEL_15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        am::startLevel();
        c.spoil();
        gameState::addDeath();  // a death and respawn keeps the flags
        complete(c.level, false);
        EXPECT_TRUE(net.sent(c.id).empty());
        am::startLevel();
        complete(c.level, false);
        EXPECT_EQ(net.sent(c.id).size(), 1u);
    }
}

TEST_F(Achievements, TheCheckpointStreakEndsAtADeathAndCountsCompletions) {
    for (int i = 0; i < 10; ++i) am::checkCheckpoint();
    gameState::addDeath();
    EXPECT_EQ(am::checkpointStreak(), 0);
    for (int i = 0; i < 19; ++i) am::checkCheckpoint();
    EXPECT_TRUE(net.sent("ID_NUM_CHECKPOINTS").empty());
    complete(3, false);
    EXPECT_EQ(net.sent("ID_NUM_CHECKPOINTS").size(), 1u);
    am::restartLevel();
    EXPECT_EQ(am::checkpointStreak(), 0);
}

TEST_F(Achievements, EndScoresAndRunningScores) {
    for (double score : {68.0, 70.0, 69.9}) gameState::setHighScore("modeRandom", score);
    EXPECT_EQ(net.sent("ID_IMMATURE").size(), 1u);  // 69.9 ends as 69
    EXPECT_TRUE(net.sent("ID_PLAYED_ALL_MODES").empty());
    for (const char* m : {"modeGravity", "modeRandomHard", "modeSpeed", "modeSwitch"}) gameState::setHighScore(m, 5);
    EXPECT_TRUE(net.sent("ID_PLAYED_ALL_MODES").empty());
    gameState::setHighScore("modeRandomInsane", 1);
    EXPECT_EQ(net.sent("ID_PLAYED_ALL_MODES").size(), 1u);

    net.clear();
    struct Case {
        const char* mode;
        double score;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"modeStory", 99999, {}},
        {"modeRandom", 999, {}},
        {"modeRandom", 1000, {"ID_ANY_MODE_DISTANCE"}},
        {"modeSpeed", 4000, {"ID_ANY_MODE_DISTANCE", "ID_SPEED"}},
        {"modeGravity", 499, {}},
        {"modeGravity", 1000, {"ID_ANY_MODE_COINS", "ID_GRAVITY"}},
        {"modeSwitch", 999, {"ID_ANY_MODE_COINS"}},
        {"modeRandomInsane", 3999, {"ID_ANY_MODE_DISTANCE"}},
        {"modeRandomHard", 4000, {"ID_ANY_MODE_DISTANCE", "ID_RANDOM_HARD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.score));
        am::resetModule();
        gameState::resetSaveData();
        net.clear();
        am::checkCurrentScore(c.mode, c.score);
        am::checkCurrentScore(c.mode, c.score);  // every frame: sent once
        std::vector<std::string> ids;
        for (const auto& r : net.reports()) ids.push_back(r.id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(net.events(), c.ids);
    }
}

TEST_F(Achievements, DeathsCountTowardsFiveHundred) {
    for (int i = 0; i < 4; ++i) gameState::addDeath();
    EXPECT_TRUE(net.sent("ID_NUM_DEATHS").empty());
    gameState::addDeath();
    EXPECT_EQ(net.sent("ID_NUM_DEATHS"), (Sent{1}));
    gameState::data().totalDeaths = 499;
    gameState::addDeath();
    EXPECT_EQ(net.sent("ID_NUM_DEATHS"), (Sent{1, 100}));
    EXPECT_EQ(net.events(), (std::vector<std::string>{"ID_NUM_DEATHS"}));
}

// One analytics event per achievement and save data, across runs: the flag
// rides with the save data; a new save data allows a new event.
TEST_F(Achievements, AnalyticsEventsComeOncePerSaveData) {
    am::unlockAchievement("ID_RANDOM");
    am::unlockAchievement("ID_RANDOM");
    EXPECT_EQ(net.events(), (std::vector<std::string>{"ID_RANDOM"}));
    gameState::setRateItShown();  // the next save carries the flag
    EXPECT_EQ(fileJson("saveFile")["achievements"][16], 1);

    // A new run with an empty cache: the network hears it again, analytics does not.
    gameState::resetModule();
    am::resetModule();
    gameState::loadGame();
    net.clear();
    am::unlockAchievement("ID_RANDOM");
    EXPECT_EQ(net.sent("ID_RANDOM").size(), 1u);
    EXPECT_TRUE(net.events().empty());

    // The save data deleted: a completed cache entry sends nothing at all; one
    // not completed sends both again when it completes.
    gameState::resetSaveData();
    gameStatsManager::resetSaveData();
    gameState::saveGame();
    net.clear();
    am::unlockAchievement("ID_RANDOM");
    EXPECT_TRUE(net.reports().empty());
    EXPECT_TRUE(net.events().empty());
    am::unlockAchievement("ID_SPEED", 40);
    am::unlockAchievement("ID_SPEED", 100);
    EXPECT_EQ(net.sent("ID_SPEED"), (Sent{40, 100}));
    EXPECT_EQ(net.events(), (std::vector<std::string>{"ID_SPEED"}));
}

// Through the running engine: the application-start event logs in, the
// player's list fills the cache, and the platform's answers replace entries.
TEST_F(Achievements, TheNetworksListAndAnswersReplaceTheCache) {
    eng::Config config = eng::test::Harness::defaultConfig();
    config.documents = docs;
    config.render = false;
    eng::test::Harness h(config);
    eng::gamenet::useBackend(eng::gamenet::Backend::Fake);
    gameState::loadGame();  // listens for the application start from here on
    h.frame();              // the engine's first frame sends it
    EXPECT_EQ(net.count("login"), 1);
    EXPECT_EQ(net.analyticsStarts(), 1);
    eng::gamenet::fake::replyLogin(true);
    h.frame();
    EXPECT_EQ(net.count("achievements"), 1);
    eng::gamenet::fake::replyAchievements({{"ID_MARATHON", {false, 10.7}}, {"ID_RANDOM", {true, 100}}});
    h.frame();
    EXPECT_EQ(am::cached("ID_MARATHON")->percent, 10);
    EXPECT_TRUE(am::cached("ID_RANDOM")->completed);

    gameState::addDistance(4219.5 * 5);  // 50 %
    EXPECT_EQ(net.sent("ID_MARATHON"), (Sent{50}));
    am::unlockAchievement("ID_RANDOM");  // known complete: nothing
    EXPECT_TRUE(net.sent("ID_RANDOM").empty());

    // An answer that lowers the percentage: judged afresh from there.
    eng::gamenet::fake::replyProgress("ID_MARATHON", {false, 20});
    h.frame();
    EXPECT_EQ(am::cached("ID_MARATHON")->percent, 20);
    gameState::addDistance(0.1);
    EXPECT_EQ(net.sent("ID_MARATHON"), (Sent{50, 50}));
    // An answer that completes it: nothing more is sent.
    eng::gamenet::fake::replyProgress("ID_MARATHON", {true, 100});
    h.frame();
    gameState::addDistance(5000);
    EXPECT_EQ(net.sent("ID_MARATHON").size(), 2u);

    // A lower percentage report is not sent but becomes the cached value.
    am::unlockAchievement("ID_SPEED", 30);
    am::unlockAchievement("ID_SPEED", 10);
    am::unlockAchievement("ID_SPEED", 20);
    EXPECT_EQ(net.sent("ID_SPEED"), (Sent{30, 20}));

    am::resetAchievements();
    EXPECT_EQ(net.count("reset"), 1);
    EXPECT_FALSE(am::cached("ID_SPEED"));
    EXPECT_FALSE(gameState::isAchievementUnlocked(23));
}

}  // namespace

namespace {

// The analytics key is a build setting: it reaches analytics and nothing else
// (no console line, no documents file).
TEST_F(Achievements, TheAnalyticsKeyComesFromTheSettingsAndIsNeverWritten) {
    const std::string key = "TEST-ANALYTICS-KEY-5521";
    const std::string resources = eng::test::makeTempDir("kivexe-res");
    const std::string oldResources = eng::files::resourceRoot();
    ::mkdir((resources + "/data").c_str(), 0755);
    {
        std::ofstream out(resources + "/data/services.json");
        out << "{\"analyticsKey\": \"" << key << "\"}";
    }
    eng::files::setResourceRoot(resources);
    eng::serviceSettings::reload();
    eng::log::startCapture();
    am::applicationStart();
    am::unlockAchievement("ID_RANDOM");
    gameState::saveGame();
    auto lines = eng::log::stopCapture();
    eng::files::setResourceRoot(oldResources);
    eng::serviceSettings::reload();
    eng::test::removeTree(resources);

    EXPECT_NE(text("analytics.log").find("\"keyed\":true"), std::string::npos);
    for (const auto& line : lines) EXPECT_EQ(line.find(key), std::string::npos) << line;
    for (const char* name : {"analytics.log", "saveFile"}) EXPECT_EQ(text(name).find(key), std::string::npos) << name;
    EXPECT_EQ(net.events(), (std::vector<std::string>{"ID_RANDOM"}));
}

}  // namespace
