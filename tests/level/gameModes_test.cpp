// The mode dispatcher and the story, tutorial and test modes, on the fixture
// resource folder tests/fixtures/level (its maps/width.dat gives every story
// part of levels 0 to 12 a distinct width; its data/storyParts.txt lists the
// own parts of levels 6 to 12).
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "level/levelManager.h"
#include "level/modeLinks.h"
#include "level/modeStory.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"

namespace {

std::vector<std::string> take(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(levelManager::getNextPart().value_or("<nothing>"));
    return out;
}

class GameModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(std::string(KIVEXE_TEST_FIXTURES) + "/level");
        docs_ = std::filesystem::temp_directory_path() / ("kivexe_modes_" + std::to_string(::getpid()));
        std::filesystem::create_directories(docs_);
        eng::files::setDocumentsRoot(docs_.string());
        gameState::resetModule();
        gameStatsManager::init();
        levelManager::resetForTests();
        modeLinks::setCollectedData(nullptr);
        eng::log::startCapture();
    }
    void TearDown() override {
        eng::log::stopCapture();
        std::filesystem::remove_all(docs_);
    }
    // What the level screen does when it opens.
    void openLevel(const std::string& mode, std::optional<int> arg) {
        levelManager::setGameMode(mode, arg);
        levelManager::setLevelNum(1);
        if (mode == "modeStory") levelManager::setLevelNum(*arg);
    }
    std::filesystem::path docs_;
};

// A mode that lacks every optional operation and counts its completions.
class BareMode : public ModeModule {
public:
    void init(std::optional<int>) override { ++inits; }
    std::optional<std::string> getNextPart() override { return std::nullopt; }
    void reset() override {}
    void levelComplete(int n) override { completions.push_back(n); }
    int inits = 0;
    std::vector<int> completions;
};

TEST_F(GameModesTest, DispatcherDefaultsAndCutscene) {
    auto owned = std::make_unique<BareMode>();
    BareMode* bare = owned.get();
    levelManager::installModeForTests("modeBare", std::move(owned));
    EXPECT_FALSE(levelManager::getGameMode().has_value());
    EXPECT_EQ(levelManager::getLevelNum(), 0);
    levelManager::setGameMode("modeBare");
    EXPECT_EQ(bare->inits, 1);
    levelManager::setLevelNum(7);
    ModeProperties p = levelManager::properties();
    EXPECT_FALSE(p.oneLife || p.noCheckpoint || p.showResults || p.showDistance || p.showCoins || p.showStars ||
                 p.showLevelText);
    EXPECT_EQ(levelManager::getBackground(), (BackgroundChoice{"bgCityscape", std::nullopt}));
    EXPECT_EQ(levelManager::getModeName(), "LEVEL 7");
    EXPECT_DOUBLE_EQ(levelManager::getLevelOffset(), 0);
    levelManager::setCheckpoint();
    levelManager::loadCheckpoint();
    levelManager::saveResults();
    EXPECT_FALSE(levelManager::getNextPart().has_value());

    // The cutscene screen only records its name; the mode stays current.
    levelManager::setGameMode("cutscene");
    EXPECT_EQ(levelManager::getGameMode(), "cutscene");
    EXPECT_EQ(levelManager::getLevelNum(), 7);
    EXPECT_EQ(levelManager::currentMode(), bare);
    EXPECT_EQ(bare->inits, 1);
    EXPECT_EQ(gameState::getLastOtherMode(), "modeBare");
}

TEST_F(GameModesTest, LevelCompleteAtMostOncePerNextLevel) {
    auto owned = std::make_unique<BareMode>();
    BareMode* bare = owned.get();
    levelManager::installModeForTests("modeBare", std::move(owned));
    levelManager::setGameMode("modeBare");
    levelManager::setLevelNum(4);
    levelManager::levelComplete();  // before any nextLevel: nothing
    EXPECT_TRUE(bare->completions.empty());
    levelManager::nextLevel();
    levelManager::levelComplete();
    levelManager::levelComplete();
    EXPECT_EQ(bare->completions, std::vector<int>{5});
    levelManager::nextLevel();
    levelManager::levelComplete();
    EXPECT_EQ(bare->completions, (std::vector<int>{5, 6}));
}

TEST_F(GameModesTest, LastOtherModeAndUnknownMode) {
    levelManager::setGameMode("modeSwitch");
    levelManager::setGameMode("modeStory", 2);
    levelManager::setGameMode("modeTest");
    EXPECT_EQ(gameState::getLastOtherMode(), "modeSwitch");
    levelManager::setGameMode("modeTutorial");
    EXPECT_EQ(gameState::getLastOtherMode(), "modeTutorial");
    levelManager::setGameMode("modeNothing");
    EXPECT_EQ(gameState::getLastOtherMode(), "modeTutorial");
    EXPECT_EQ(levelManager::getGameMode(), "modeNothing");
    EXPECT_FALSE(levelManager::getNextPart().has_value());  // the level goes back to the menu
    EXPECT_EQ(eng::log::captured().back(), "ERROR: unknown game mode modeNothing");
}

TEST_F(GameModesTest, WidthTable) {
    EXPECT_DOUBLE_EQ(levelManager::getWidth("maps/nextLevelStart.map"), 64 * 16);
    EXPECT_DOUBLE_EQ(levelManager::getWidth("maps/pipe|odd.map"), 9 * 16);  // split at the last "|"
    EXPECT_DOUBLE_EQ(levelManager::getWidth("maps/dup.map"), 2 * 16);       // the last line counts
    eng::log::startCapture();
    struct Case {
        const char* path;
        const char* error;
    } cases[] = {
        {"a line without a bar", "ERROR: no width for a line without a bar"},
        {"", "ERROR: no width for "},
        {"maps/noWidth.map", "ERROR: no width for maps/noWidth.map"},
        {"maps/text.map", "ERROR: bad width for maps/text.map"},
    };
    for (const Case& c : cases) {
        eng::log::startCapture();
        EXPECT_DOUBLE_EQ(levelManager::getWidth(c.path), 0) << c.path;
        EXPECT_EQ(eng::log::captured(), std::vector<std::string>{c.error});
    }
}

TEST_F(GameModesTest, StoryStreamsOfLevelsZeroAndOne) {
    openLevel("modeStory", 0);
    EXPECT_EQ(take(6), (std::vector<std::string>{"maps/startLevel.map", "maps/intro/tutorial2.map",
                                                  "maps/intro/endTutorial.map", "maps/nextLevelLoop.map",
                                                  "maps/nextLevelEnd.map", "maps/turrets/1.map"}));
    openLevel("modeStory", 1);
    EXPECT_EQ(take(4), (std::vector<std::string>{"maps/startLevel.map", "maps/nextLevelEnd.map", "maps/turrets/1.map",
                                                 "maps/turrets/2.map"}));
    // Level 2 opens on level 1's closing part, then its own first part.
    openLevel("modeStory", 2);
    EXPECT_EQ(take(3), (std::vector<std::string>{"maps/startLevel.map", "maps/nextLevelEnd.map",
                                                 "maps/conveyor/1.map"}));
}

TEST_F(GameModesTest, StoryLevelOffsets) {
    // Sums of the fixture widths: a level's own parts but the first, its
    // three transition parts and the closing part once more, for every level
    // of the act before it, plus the start part minus the closing part.
    struct Case {
        int level;
        double offset;
    } cases[] = {{0, 0}, {1, 0}, {2, 5456}, {3, 14368}, {7, 89936}, {11, 0}, {12, 10448}, {13, 12496}};
    for (const Case& c : cases) {
        openLevel("modeStory", c.level);
        EXPECT_DOUBLE_EQ(levelManager::getLevelOffset(), c.offset) << "level " << c.level;
    }
    for (const auto& l : eng::log::captured()) EXPECT_EQ(l.find("no width"), std::string::npos) << l;
}

TEST_F(GameModesTest, StoryPartListFromCodeAndDataFile) {
    std::vector<std::string> list = ModeStory::buildPartList();
    // Level 0 (4), levels 1-5 (12 each), level 6 (10 + 1), levels 7-12 from
    // the file (2+1+1+1+4+1), three transition parts for each of 50 levels, end.
    EXPECT_EQ(list.size(), 4u + 60 + 11 + 10 + 150 + 1);
    EXPECT_EQ(list.back(), "maps/end.map");
    auto at = [&](const std::string& p) { return std::find(list.begin(), list.end(), p) - list.begin(); };
    EXPECT_EQ(at("maps/spring/9.map"), at("maps/spring/12.map") + 1);
    EXPECT_EQ(list[at("maps/ind/3.map") + 1], "maps/ind/4.map");  // a level on two lines
    EXPECT_EQ(list[at("maps/ind/4.map") + 1], "maps/nextLevelStart.map");
    const auto& lines = eng::log::captured();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: data/storyParts.txt line 11: not a level line"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: data/storyParts.txt line 12: not a level line"), 1);
}

TEST_F(GameModesTest, StoryBackgroundsAndProperties) {
    struct Case {
        int level;
        BackgroundChoice bg;
    } cases[] = {
        {0, {"bgCityscape", true}},        {-1, {"bgCityscape", false}},     {1, {"bgCityscape", false}},
        {10, {"bgCityscape", false}},      {11, {"bgIndustrial", {}}},       {20, {"bgIndustrial", {}}},
        {21, {"bgInnerIndustrial", {}}},   {31, {"bgForest", {}}},           {40, {"bgForest", {}}},
        {41, {"bgAirport", {}}},           {51, {"bgAirport", {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelManager::getBackground(c.level, std::string("modeStory")), c.bg) << c.level;
    // Asking for a background creates the mode but does not select it.
    EXPECT_EQ(levelManager::currentMode(), nullptr);
    EXPECT_EQ(levelManager::getBackground(5, std::string("modeTutorial")), (BackgroundChoice{"bgIntro", {}}));
    EXPECT_EQ(levelManager::getBackground(5, std::string("modeTest")), (BackgroundChoice{"bgAirport", {}}));
    openLevel("modeStory", 4);
    EXPECT_EQ(gameState::getLastLevelPlayed(), 4);
    ModeProperties p = levelManager::properties();
    EXPECT_TRUE(p.showStars && p.showLevelText);
    EXPECT_FALSE(p.oneLife || p.noCheckpoint || p.showResults || p.showDistance || p.showCoins);
    EXPECT_EQ(levelManager::getModeName(), "LEVEL 4");
}

TEST_F(GameModesTest, StoryCompletionSavesTheLevelFinished) {
    CollectedData got;
    got.stars = {1, 2, 0, 0, 1, 0};
    got.orb = 1;
    modeLinks::setCollectedData([&] { return got; });
    openLevel("modeStory", 3);
    gameStatsManager::startLevel();
    gameStatsManager::addStat("deaths", 1);
    gameStatsManager::resetCheckpoint();
    gameStatsManager::addStat("deaths", 1);
    levelManager::nextLevel();
    levelManager::levelComplete();
    EXPECT_EQ(levelManager::getLevelNum(), 4);
    EXPECT_EQ(gameState::getNumDeaths(3), 2);
    ASSERT_NE(gameState::getCollectedData(3), nullptr);
    EXPECT_EQ(*gameState::getCollectedData(3), got);
    EXPECT_EQ(gameState::getNumDeaths(4), -1);
    EXPECT_EQ(gameState::getUnlockedLevel(), 4);
    // Completing level 0 saves level 0, which unlocks level 1.
    gameState::resetModule();
    levelManager::resetForTests();
    openLevel("modeStory", 0);
    levelManager::nextLevel();
    levelManager::levelComplete();
    EXPECT_EQ(gameState::getUnlockedLevel(), 1);
}

TEST_F(GameModesTest, StoryRespawnAfterCheckpointResumesAfterTheLastPartLoaded) {
    openLevel("modeStory", 1);
    take(3);  // start, closing part of level 0, turrets/1
    levelManager::setCheckpoint();
    take(2);
    levelManager::loadCheckpoint();
    EXPECT_EQ(take(2), (std::vector<std::string>{"maps/turrets/2.map", "maps/enemies/2.map"}));
    // A full restart begins the level again.
    levelManager::reset();
    EXPECT_EQ(take(2), (std::vector<std::string>{"maps/startLevel.map", "maps/nextLevelEnd.map"}));
}

// A respawn before any checkpoint of this level screen streams the level from
// its start, never from a checkpoint of an earlier screen.
TEST_F(GameModesTest, RespawnBeforeFirstCheckpointRestartsTheLevel) {
    openLevel("modeStory", 0);
    take(2);
    levelManager::loadCheckpoint();
    EXPECT_EQ(take(2), (std::vector<std::string>{"maps/startLevel.map", "maps/intro/tutorial2.map"}));

    // A checkpoint in an earlier level screen does not carry over.
    openLevel("modeStory", 1);
    take(4);
    levelManager::setCheckpoint();
    openLevel("modeStory", 3);
    take(3);
    levelManager::loadCheckpoint();
    EXPECT_EQ(take(3), (std::vector<std::string>{"maps/startLevel.map", "maps/nextLevelEnd.map", "maps/bomb/1.map"}));

    // Nor after a full restart within the screen.
    levelManager::setCheckpoint();
    levelManager::reset();
    take(3);
    levelManager::loadCheckpoint();
    EXPECT_EQ(take(1), std::vector<std::string>{"maps/startLevel.map"});

    // The tutorial alike.
    openLevel("modeTutorial", std::nullopt);
    take(2);
    levelManager::loadCheckpoint();
    EXPECT_EQ(take(1), std::vector<std::string>{"maps/startLevel.map"});
    take(1);
    levelManager::setCheckpoint();
    take(1);
    levelManager::loadCheckpoint();
    EXPECT_EQ(take(1), std::vector<std::string>{"maps/nextLevelLoop.map"});
}

TEST_F(GameModesTest, TutorialAndTestModeLists) {
    openLevel("modeTutorial", 5);
    EXPECT_EQ(take(5), (std::vector<std::string>{"maps/startLevel.map", "maps/intro/tutorial1.map",
                                                 "maps/nextLevelLoop.map", "<nothing>", "<nothing>"}));
    EXPECT_FALSE(levelManager::properties().showStars);
    EXPECT_EQ(levelManager::getLevelNum(), 1);
    levelManager::reset();
    EXPECT_EQ(take(1), std::vector<std::string>{"maps/startLevel.map"});

    openLevel("modeTest", std::nullopt);
    EXPECT_TRUE(levelManager::properties().showStars);
    EXPECT_EQ(take(5), (std::vector<std::string>{"maps/nextLevel.map", "maps/nextLevelLoop.map", "maps/end.map",
                                                 "<nothing>", "<nothing>"}));
    // A restart after the three parts plays them again.
    levelManager::reset();
    EXPECT_EQ(take(2), (std::vector<std::string>{"maps/nextLevel.map", "maps/nextLevelLoop.map"}));
}

}  // namespace

namespace {
// A story part list line that names a part outside the maps folder (".."
// parts, an absolute path) gives no part, one line; the file it names is not
// read even though it is there.
TEST(StoryPartsResource, APartOutsideTheResourcesIsRefused) {
    const std::filesystem::path base = eng::test::makeTempDir("kivexe-storyparts");
    const std::filesystem::path res = base / "a" / "b" / "c" / "res";
    std::filesystem::create_directories(res / "data");
    std::filesystem::create_directories(res / "maps");
    std::ofstream(base / "a" / "x.map") << "4,20\n";  // where "maps/../../../../x" lands
    std::ofstream(res / "maps" / "ok.map") << "4,20\n";
    std::ofstream(res / "data" / "storyParts.txt")
        << "7: ../../../../x, ok\n8: " << (base / "a" / "x").string() << "\n9: ok/../../../../../a/x\n";
    ASSERT_TRUE(std::filesystem::exists(res / "maps" / "../../../../x.map"));
    eng::files::setResourceRoot(res.string());
    eng::log::startCapture();
    std::vector<std::string> list = ModeStory::buildPartList();
    auto lines = eng::log::stopCapture();
    for (const auto& p : list) EXPECT_EQ(p.find(".."), std::string::npos) << p;
    for (const auto& p : list) EXPECT_NE(p.find("maps/"), std::string::npos) << p;
    EXPECT_EQ(std::count(list.begin(), list.end(), "maps/ok.map"), 1);
    std::vector<std::string> refused;
    for (const auto& l : lines)
        if (l.find("is not a path under maps/") != std::string::npos) refused.push_back(l);
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0], "ERROR: data/storyParts.txt line 1: part \"../../../../x\" is not a path under maps/");
    // Nor does any other reader of resources reach it.
    EXPECT_FALSE(eng::files::readLines("maps/../../../../x.map", eng::files::Root::Resource));
    eng::test::removeTree(base.string());
}

// The shipped list of story parts reads without a complaint and gives every
// level from 6 to 50 parts of its own.
TEST(StoryPartsResource, ShippedFileReadsCleanly) {
    eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
    eng::log::startCapture();
    std::vector<std::string> list = ModeStory::buildPartList();
    auto lines = eng::log::stopCapture();
    for (const auto& l : lines) EXPECT_NE(l.rfind("ERROR: ", 0), 0u) << l;
    // Every level's closing part follows at least one own part.
    int levels = 0;
    for (size_t i = 4; i + 1 < list.size(); ++i)
        if (list[i] == "maps/nextLevelStart.map") {
            ++levels;
            EXPECT_NE(list[i - 1], "maps/nextLevelEnd.map") << "level " << levels << " has no own part";
        }
    EXPECT_EQ(levels, 50);
}
}  // namespace
