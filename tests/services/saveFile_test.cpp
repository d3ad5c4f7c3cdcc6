// Loading and writing "saveFile": defaults, the version rule, unknown keys,
// files that cannot be used, repaired keys, sparse lists, and writes that fail.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <functional>
#include <regex>
#include "engine/Log.h"
#include "services/saveTestSupport.h"

using namespace savetest;
using nlohmann::json;

namespace {

class SaveFile : public SaveTest {};

TEST_F(SaveFile, FirstStartWithoutFilesGivesTheDefaultsAndWritesNothing) {
    gameState::loadGame();
    EXPECT_EQ(gameState::getUnlockedLevel(), 0);
    EXPECT_EQ(gameState::getLastLevelPlayed(), 0);
    for (int n = 0; n < NUM_LEVEL_SLOTS; ++n) EXPECT_EQ(gameState::getNumDeaths(n), -1);
    for (const char* mode : {"modeRandom", "modeGravity", "modeRandomHard", "modeSpeed", "modeSwitch", "modeRandomInsane"}) {
        for (int s : *gameState::getHighScores(mode)) EXPECT_EQ(s, 0);
        EXPECT_EQ(gameState::isLocked(mode), std::string(mode) != "modeRandom") << mode;
    }
    EXPECT_FALSE(gameState::hasShownRateIt());
    EXPECT_FALSE(fileExists(path("saveFile")));

    EXPECT_TRUE(gameState::saveGame());
    EXPECT_EQ(fileJson("saveFile"), saveData::toJson(saveData::defaults()));
    EXPECT_FALSE(fileExists(path("saveFile.tmp")));
}

TEST_F(SaveFile, VersionTwoKeepsOnlyTheUnlockedLevel) {
    put("saveFile", fixture("v2_progress.json"));
    gameState::loadGame();
    EXPECT_EQ(gameState::getUnlockedLevel(), 17);
    EXPECT_EQ(gameState::getLastLevelPlayed(), 17);
    EXPECT_EQ(gameState::getNumDeaths(3), -1);
    EXPECT_EQ((*gameState::getHighScores("modeRandom"))[0], 0);
    EXPECT_FALSE(gameState::hasShownRateIt());
    // Not rewritten at load.
    EXPECT_EQ(text("saveFile"), fixture("v2_progress.json"));

    ASSERT_TRUE(gameState::saveGame());
    SaveData expected = saveData::defaults();
    expected.unlockedLevel = 17;
    EXPECT_EQ(fileJson("saveFile"), saveData::toJson(expected));
    EXPECT_FALSE(fileExists(path("saveFile.corrupt")));
}

TEST_F(SaveFile, UnknownKeysOfVersionThreeSurviveARewrite) {
    put("saveFile", fixture("v3_unknown_key.json"));
    gameState::loadGame();
    EXPECT_EQ(gameState::getUnlockedLevel(), 4);
    EXPECT_EQ(gameState::getNumDeaths(3), 0);
    EXPECT_EQ(gameState::getNumDeaths(4), -1);
    gameState::setRateItShown();  // saves

    json written = fileJson("saveFile");
    json original = json::parse(fixture("v3_unknown_key.json"));
    EXPECT_EQ(written["futureKey"], original["futureKey"]);
    EXPECT_EQ(written["rateItShown"], true);
    // The keys it lacked are written with their defaults.
    EXPECT_EQ(written["achievements"], json(std::vector<int>(32, 0)));
    EXPECT_EQ(written["modeRevealed"], json(std::vector<int>(6, 0)));
    EXPECT_EQ(written["totalDistance"], 0);
}

// Files whose content cannot be used: the defaults load, the file is left as
// it is at load, and the first write keeps it aside as "saveFile.corrupt".
TEST_F(SaveFile, UnusableFilesAreKeptAsideAndTheDefaultsLoad) {
    struct Case {
        const char* what;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"truncated", fixture("truncated.json")},
        {"no version", fixture("no_version.json")},
        {"not an object", "[3, 17]"},
        {"not JSON", "\x01\x02garbage"},
        {"empty", ""},
        {"too deep", std::string(100000, '[') + std::string(100000, ']')},
        {"too large", "{\"version\":3,\"pad\":\"" + std::string(5 * 1024 * 1024, 'x') + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameState::resetModule();
        ::unlink(path("saveFile.corrupt").c_str());
        put("saveFile", c.content);
        gameState::loadGame();
        EXPECT_EQ(gameState::getUnlockedLevel(), 0);
        EXPECT_EQ(text("saveFile"), c.content);

        gameState::setModeRevealed(2);  // saves
        EXPECT_EQ(text("saveFile.corrupt"), c.content);
        json written = fileJson("saveFile");
        EXPECT_EQ(written["version"], 3);
        EXPECT_EQ(written["modeRevealed"], json({0, 1, 0, 0, 0, 0}));

        // Kept aside once: the next write does not touch the kept file.
        put("saveFile.corrupt", "kept");
        gameState::setModeRevealed(3);
        EXPECT_EQ(text("saveFile.corrupt"), "kept");
    }
}

TEST_F(SaveFile, KeysOfTheWrongTypeOrLengthAreRepairedOneByOne) {
    put("saveFile", fixture("bad_types.json"));
    eng::log::startCapture();
    gameState::loadGame();
    // One line names every key whose value was replaced; the others are read.
    EXPECT_EQ(eng::log::stopCapture(),
              (std::vector<std::string>{"ERROR: saveFile: unreadable values replaced by their defaults (unlockedLevel, "
                                        "numDeaths, collectedData, highScores, achievements, cutscene, totalDistance, "
                                        "totalDeaths, rateItShown); the file is kept as saveFile.corrupt"}));
    const SaveData& d = gameState::data();
    EXPECT_EQ(d.unlockedLevel, 0);  // a string
    EXPECT_EQ(gameState::getNumDeaths(0), -1);          // no slot
    EXPECT_EQ(gameState::getNumDeaths(1), -1);
    EXPECT_EQ(gameState::getNumDeaths(2), 2);           // 2.9 floored
    EXPECT_EQ(gameState::getNumDeaths(3), -1);          // "x"
    EXPECT_EQ(gameState::getNumDeaths(4), -1);          // null
    EXPECT_EQ(gameState::getNumDeaths(5), -1);          // -7 clamped
    EXPECT_EQ(gameState::getNumDeaths(6), 1000000000);  // 1e30 clamped
    EXPECT_EQ(gameState::getNumDeaths(7), -1);          // padded
    EXPECT_EQ(gameState::getNumDeaths(100), -1);

    EXPECT_EQ(gameState::getCollectedData(1)->stars, (std::array<int, 6>{1, 2, 2, 0, 0, 0}));
    EXPECT_EQ(gameState::getCollectedData(1)->orb, 1);
    EXPECT_EQ(*gameState::getCollectedData(2), CollectedData{});
    EXPECT_EQ(gameState::getCollectedData(3)->stars, (std::array<int, 6>{0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(gameState::getCollectedData(3)->orb, 1);
    EXPECT_EQ(gameState::getNumOrbs(), 2);
    EXPECT_EQ(gameState::getNumCompleteStars(), 0);

    // Tables stay sorted highest first: the best score is the first entry.
    EXPECT_EQ(d.highScores[0], (std::array<int, 10>{3000, 2000, 100, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.highScores[1], (std::array<int, 10>{}));
    EXPECT_EQ(d.highScores[2][0], 50);
    EXPECT_FALSE(gameState::isLockedByDistance("modeRandomHard"));

    EXPECT_EQ(d.modeRevealed, (std::array<int, 6>{0, 1, 1, 0, 0, 0}));  // padded, flags kept
    EXPECT_TRUE(gameState::isModeRevealed(3));
    EXPECT_FALSE(gameState::isModeRevealed(4));
    EXPECT_EQ(d.cutscene, (std::array<int, 10>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(gameState::isCutsceneRevealed(2));
    EXPECT_FALSE(gameState::isCutsceneRevealed(4));
    EXPECT_DOUBLE_EQ(d.totalDistance, 0);
    EXPECT_EQ(d.totalDeaths, 3);
    EXPECT_TRUE(gameState::isAchievementUnlocked(3));
    EXPECT_FALSE(gameState::isAchievementUnlocked(1));
    EXPECT_FALSE(gameState::hasShownRateIt());

    // The repaired record is written dense and reads back the same; the
    // unknown key stays.
    ASSERT_TRUE(gameState::saveGame());
    json written = fileJson("saveFile");
    EXPECT_EQ(written["numDeaths"].size(), 100u);
    EXPECT_EQ(written["collectedData"].size(), 100u);
    EXPECT_EQ(written["extra"], json({1}));
    EXPECT_EQ(text("saveFile.corrupt"), fixture("bad_types.json"));
    EXPECT_EQ(saveData::toJson(saveData::fromJson(written)), written);
}

// A value of the wrong type in a save that is otherwise whole: that key takes
// its default, every other key is read, and the file as it was is kept
// aside at the next write, with one line at load.
TEST_F(SaveFile, AWrongTypedValueIsKeptAsideAndTheRestOfTheSaveIsRead) {
    struct Case {
        const char* key;
        json value;
        std::function<void()> check;  // what the key reads as
    };
    const std::vector<Case> cases = {
        {"unlockedLevel", "30", [] { EXPECT_EQ(gameState::getUnlockedLevel(), 0); }},
        {"modeRevealed", json::parse(R"([true, "1", 2, 1])"),
         [] { EXPECT_EQ(gameState::data().modeRevealed, (std::array<int, 6>{0, 0, 0, 1, 0, 0})); }},
        {"rateItShown", 1, [] { EXPECT_FALSE(gameState::hasShownRateIt()); }},
        {"totalDeaths", -4, [] { EXPECT_EQ(gameState::data().totalDeaths, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        gameState::resetModule();
        ::unlink(path("saveFile.corrupt").c_str());
        json file = json::parse(fixture("after_completions.json"));
        file[c.key] = c.value;
        put("saveFile", file.dump());
        eng::log::startCapture();
        gameState::loadGame();
        EXPECT_EQ(eng::log::stopCapture(),
                  (std::vector<std::string>{std::string("ERROR: saveFile: unreadable values replaced by their defaults (") +
                                            c.key + "); the file is kept as saveFile.corrupt"}));
        c.check();
        if (std::string(c.key) != "unlockedLevel") EXPECT_EQ(gameState::getUnlockedLevel(), 11);
        EXPECT_EQ(gameState::getNumDeaths(10), 0);
        EXPECT_EQ((*gameState::getHighScores("modeGravity"))[0], 123);
        EXPECT_FALSE(fileExists(path("saveFile.corrupt"))) << "nothing is written at load";

        gameState::setModeRevealed(6);
        EXPECT_EQ(text("saveFile.corrupt"), file.dump());
        EXPECT_EQ(fileJson("saveFile")["numDeaths"][9], 0);
    }
}

// A top table longer than ten is sorted before it is cut: the ten best stay.
TEST_F(SaveFile, ATopTableLongerThanTenKeepsItsTenBest) {
    struct Case {
        json table;
        std::array<int, 10> kept;
        bool lost;  // a real score dropped (zeros are empty places)
    };
    const std::vector<Case> cases = {
        {json::parse("[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5000, 6000]"), {6000, 5000}, false},
        {json::parse("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]"), {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}, true},
        {json::parse(R"({"12": 700, "1": 5, "11": 0})"), {700, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.dump());
        gameState::resetModule();
        json file = json::parse(fixture("after_completions.json"));
        file["highScores"][0] = c.table;
        put("saveFile", file.dump());
        eng::log::startCapture();
        gameState::loadGame();
        EXPECT_EQ(eng::log::stopCapture().size(), c.lost ? 1u : 0u);
        EXPECT_EQ(*gameState::getHighScores("modeRandom"), c.kept);
        EXPECT_EQ((*gameState::getHighScores("modeGravity"))[0], 123);
    }
}

// A number the reader cannot hold (1e999) no longer hides the whole save:
// the number is dropped, every key the game uses is read, and the file as it
// was is kept aside with one line.
TEST_F(SaveFile, ANumberOutOfRangeIsDroppedNotTheSave) {
    const std::string whole = fixture("after_completions.json");
    struct Case {
        const char* what;
        std::string file;
        double distance;
    };
    const std::vector<Case> cases = {
        {"an unknown key", whole.substr(0, whole.rfind('}')) + ", \"x\": 1e999}", 100},
        {"deep in an unknown key", whole.substr(0, whole.rfind('}')) + ", \"x\": {\"y\": [1, -1e999]}}", 100},
        {"a key the game uses", std::regex_replace(whole, std::regex("\"totalDistance\": 100"), "\"totalDistance\": 1e999"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameState::resetModule();
        ::unlink(path("saveFile.corrupt").c_str());
        put("saveFile", c.file);
        eng::log::startCapture();
        gameState::loadGame();
        const auto lines = eng::log::stopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("1 number out of range"), std::string::npos) << lines[0];
        EXPECT_EQ(gameState::getUnlockedLevel(), 11);
        EXPECT_EQ(gameState::getNumDeaths(1), 2);
        EXPECT_EQ((*gameState::getHighScores("modeGravity"))[0], 123);
        EXPECT_DOUBLE_EQ(gameState::data().totalDistance, c.distance);
        ASSERT_TRUE(gameState::saveGame());
        EXPECT_EQ(text("saveFile.corrupt"), c.file);
        json written = fileJson("saveFile");
        EXPECT_EQ(written["unlockedLevel"], 11);
        if (written.contains("x")) EXPECT_EQ(written["x"], json::parse(R"({"y": [1, null]})"));
    }
}

// Lists are 1-based in the game: element k of a JSON list holds number k + 1.
// Entries may be missing, null or 0; an object keyed by the number is read too.
TEST_F(SaveFile, SparseFlagListsReadAtTheirOwnPositions) {
    const std::vector<std::string> cutscenes = {"[0, 1]", "[null, 1]", "{\"2\": 1}", "[0, 1, 0, 0, 0, 0, 0, 0, 0, 0]"};
    for (const std::string& list : cutscenes) {
        SCOPED_TRACE(list);
        gameState::resetModule();
        put("saveFile", "{\"version\": 3, \"cutscene\": " + list + ", \"modeRevealed\": [0, 0, 1, 0, 0, 0]," +
                            " \"achievements\": [1]}");
        gameState::loadGame();
        EXPECT_FALSE(gameState::isCutsceneRevealed(1));
        EXPECT_TRUE(gameState::isCutsceneRevealed(2));
        EXPECT_FALSE(gameState::isCutsceneRevealed(3));
        EXPECT_TRUE(gameState::isModeRevealed(3));
        EXPECT_FALSE(gameState::isModeRevealed(2));
        EXPECT_TRUE(gameState::isAchievementUnlocked(1));
        EXPECT_FALSE(gameState::isAchievementUnlocked(2));
    }
}

TEST_F(SaveFile, AFlagSetOutOfOrderIsWrittenDenseAndReadsBack) {
    gameState::loadGame();
    EXPECT_FALSE(gameState::isCutsceneRevealed(2));
    gameState::setCutsceneRevealed(2);
    EXPECT_EQ(fileJson("saveFile")["cutscene"], json({0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    gameState::setCutsceneRevealed(1);
    EXPECT_EQ(fileJson("saveFile")["cutscene"], json({1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));

    gameState::resetModule();
    gameState::loadGame();
    EXPECT_TRUE(gameState::isCutsceneRevealed(1));
    EXPECT_TRUE(gameState::isCutsceneRevealed(2));
    EXPECT_FALSE(gameState::isCutsceneRevealed(3));
}

// The per-level lists count from 1, as the file's other lists do: the first
// element of "numDeaths" and "collectedData" is story level 1, and key "k" of
// the object form is level k.
TEST_F(SaveFile, PerLevelListsCountFromLevelOneInBothForms) {
    const json original = json::parse(fixture("levels_1_to_6.json"));
    json objectForm = original;
    for (const char* key : {"numDeaths", "collectedData"}) {
        json keyed = json::object();
        for (size_t i = 0; i < original[key].size(); ++i) keyed[std::to_string(i + 1)] = original[key][i];
        objectForm[key] = keyed;
    }
    for (const json& file : {original, objectForm}) {
        SCOPED_TRACE(file["numDeaths"].is_array() ? "array form" : "object form");
        gameState::resetModule();
        put("saveFile", file.dump());
        gameState::loadGame();
        EXPECT_EQ(gameState::getUnlockedLevel(), 7);
        EXPECT_EQ(gameState::getNumDeaths(0), -1);  // the level after the tutorial keeps no record
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(gameState::getNumDeaths(n), n - 1) << "level " << n;
        EXPECT_EQ(gameState::getNumDeaths(7), -1);
        EXPECT_EQ(gameState::getNumFlawless(), 1);
        ASSERT_NE(gameState::getCollectedData(1), nullptr);
        EXPECT_EQ(*gameState::getCollectedData(1), (CollectedData{{1, 2, 1, 2, 1, 2}, 1}));
        EXPECT_EQ(*gameState::getCollectedData(2), CollectedData{});
        EXPECT_EQ(*gameState::getCollectedData(3), (CollectedData{{2, 0, 1, 0, 0, 2}, 1}));
        EXPECT_EQ(*gameState::getCollectedData(4), CollectedData{});
        EXPECT_EQ(gameState::getNumOrbs(), 2);
        EXPECT_EQ(gameState::getNumCompleteStars(), 1);

        // Level 7 completed: written at position 7 - 1, the rest where it was.
        gameState::setLevelComplete(7, 6, CollectedData{{0, 1, 0, 0, 0, 2}, 1});
        json written = fileJson("saveFile");
        ASSERT_EQ(written["numDeaths"].size(), 100u);
        json expectedDeaths = original["numDeaths"];
        expectedDeaths[6] = 6;
        EXPECT_EQ(written["numDeaths"], expectedDeaths);
        json expectedCollected = original["collectedData"];
        expectedCollected[6] = {{"stars", {0, 1, 0, 0, 0, 2}}, {"orb", 1}};
        EXPECT_EQ(written["collectedData"], expectedCollected);
        EXPECT_EQ(written["unlockedLevel"], 8);
    }
    // Level 100 is the last slot; there is none past it.
    gameState::setLevelComplete(100, 3, CollectedData{{1, 1, 1, 1, 1, 1}, 1});
    EXPECT_EQ(gameState::getNumDeaths(100), 3);
    EXPECT_EQ(fileJson("saveFile")["numDeaths"][99], 3);
    EXPECT_EQ(gameState::getCollectedData(101), nullptr);
}

// The cutscene list is repaired to ten entries: an absent or short list reads
// as zeros in the gaps and is written with all ten at the next save.
TEST_F(SaveFile, TheCutsceneListIsRepairedToTenEntries) {
    const std::vector<std::pair<std::string, json>> cases = {
        {R"({"version": 3})", json(std::vector<int>(10, 0))},
        {R"({"version": 3, "cutscene": []})", json(std::vector<int>(10, 0))},
        {R"({"version": 3, "cutscene": [0, 0, 1]})", json({0, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
        {R"({"version": 3, "cutscene": {"3": 1}})", json({0, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
    };
    for (const auto& [file, written] : cases) {
        SCOPED_TRACE(file);
        gameState::resetModule();
        put("saveFile", file);
        gameState::loadGame();
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(gameState::isCutsceneRevealed(i), written[i - 1] == 1) << i;
        EXPECT_EQ(gameState::data().cutscene.size(), 10u);
        ASSERT_TRUE(gameState::saveGame());
        EXPECT_EQ(fileJson("saveFile")["cutscene"], written);
    }
}

// A file-size limit cuts the write short: the old file stays whole, the
// change stays in memory and reaches the file with the next save.
TEST_F(SaveFile, AWriteCutShortByAFileSizeLimitLeavesTheOldFile) {
    gameState::loadGame();
    gameState::setLevelComplete(0, 0, {});
    const std::string before = text("saveFile");

    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    eng::log::startCapture();
    gameState::setLevelComplete(1, 4, CollectedData{{1, 1, 1, 1, 1, 1}, 1});
    eng::files::waitWrites();
    bool written = gameState::saveGame();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(eng::log::stopCapture(), std::vector<std::string>(2, "ERROR: cannot write saveFile"));
    EXPECT_EQ(text("saveFile"), before);
    EXPECT_FALSE(fileExists(path("saveFile.tmp")));
    EXPECT_EQ(gameState::getUnlockedLevel(), 2);

    gameState::addDeath();  // the next save
    json after = fileJson("saveFile");
    EXPECT_EQ(after["unlockedLevel"], 2);
    EXPECT_EQ(after["numDeaths"][0], 4);
    EXPECT_EQ(after["totalDeaths"], 1);
}

// A directory where the file or its temporary copy should go: the write fails
// with one line, the record waits in memory, and the next save after the
// directory is gone writes it.
TEST_F(SaveFile, ADirectoryInThePlaceOfTheFileFailsTheWriteWithOneLine) {
    for (const char* blocked : {"saveFile", "saveFile.tmp"}) {
        SCOPED_TRACE(blocked);
        gameState::resetModule();
        ::unlink(path("saveFile").c_str());
        gameState::loadGame();
        ASSERT_EQ(::mkdir(path(blocked).c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(path(std::string(blocked) + "/inside").c_str(), 0755), 0);
        eng::log::startCapture();
        gameState::setLevelComplete(0, 0, {});
        eng::files::waitWrites();
        EXPECT_EQ(eng::log::stopCapture(), (std::vector<std::string>{"ERROR: cannot write saveFile"}));
        EXPECT_EQ(gameState::getUnlockedLevel(), 1);
        ASSERT_EQ(::rmdir(path(std::string(blocked) + "/inside").c_str()), 0);
        ASSERT_EQ(::rmdir(path(blocked).c_str()), 0);

        eng::log::startCapture();
        gameState::setRateItShown();
        eng::files::waitWrites();
        EXPECT_TRUE(eng::log::stopCapture().empty());
        EXPECT_EQ(fileJson("saveFile")["unlockedLevel"], 1);
        EXPECT_EQ(fileJson("saveFile")["rateItShown"], true);
    }
}

// The same limit with its default signal kills the process in the middle of
// the write: what was on disk before is still there, whole.
TEST_F(SaveFile, AProcessKilledMidWriteLeavesTheOldFile) {
    gameState::loadGame();
    gameState::setLevelComplete(0, 0, {});
    const std::string before = text("saveFile");

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small;
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 512;
        ::setrlimit(RLIMIT_FSIZE, &small);
        gameState::setLevelComplete(7, 1, {});
        eng::files::waitWrites();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(text("saveFile"), before);
    gameState::resetModule();
    gameState::loadGame();
    EXPECT_EQ(gameState::getUnlockedLevel(), 1);
}

TEST_F(SaveFile, AReadOnlyFolderSkipsTheWriteUntilItIsWritableAgain) {
    gameState::loadGame();
    gameState::setLevelComplete(0, 0, {});
    const std::string before = text("saveFile");
    {
        ReadOnlyFolder readOnly(docs);
        if (readOnly.stillWritable()) GTEST_SKIP() << "cannot make a folder read-only here";
        eng::log::startCapture();
        gameState::setHighScore("modeRandom", 2500);
        gameState::addDistance(12.5);
        gameState::addDeath();
        eng::files::waitWrites();  // the two saves of one frame are one write
        EXPECT_FALSE(gameState::saveGame());
        // Each failed write says so once, naming the file.
        EXPECT_EQ(eng::log::stopCapture(), std::vector<std::string>(2, "ERROR: cannot write saveFile"));
        EXPECT_EQ(text("saveFile"), before);
        EXPECT_EQ((*gameState::getHighScores("modeRandom"))[0], 2500);
    }
    gameState::setRateItShown();  // the next save, now writable
    json after = fileJson("saveFile");
    EXPECT_EQ(after["highScores"][0][0], 2500);
    EXPECT_EQ(after["totalDeaths"], 1);
    EXPECT_EQ(after["totalDistance"], 12);
    EXPECT_EQ(after["rateItShown"], true);
}

// An unusable file in a folder that cannot be written: it is neither moved
// nor overwritten; once the folder is writable it is kept aside first.
TEST_F(SaveFile, AnUnusableFileIsNotOverwrittenWhenItCannotBeKeptAside) {
    put("saveFile", fixture("truncated.json"));
    gameState::loadGame();
    {
        ReadOnlyFolder readOnly(docs);
        if (readOnly.stillWritable()) GTEST_SKIP() << "cannot make a folder read-only here";
        gameState::setCutsceneRevealed(1);
        EXPECT_EQ(text("saveFile"), fixture("truncated.json"));
        EXPECT_FALSE(fileExists(path("saveFile.corrupt")));
    }
    gameState::setCutsceneRevealed(2);
    EXPECT_EQ(text("saveFile.corrupt"), fixture("truncated.json"));
    EXPECT_EQ(fileJson("saveFile")["cutscene"], json({1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Each undecodable file is kept aside under its own name, the newest as
// "saveFile.corrupt" and older ones numbered from 1; a few are kept, the
// oldest dropped first.
TEST_F(SaveFile, EveryKeptAsideCopyIsKeptTheOldestDroppedFirst) {
    std::vector<std::string> contents;
    for (int run = 1; run <= 7; ++run) {
        contents.push_back("{\"version\": 3, \"run\": " + std::to_string(run) + ", ");  // cut short
        gameState::resetModule();
        put("saveFile", contents.back());
        gameState::loadGame();
        gameState::setRateItShown();  // saves
        EXPECT_EQ(fileJson("saveFile")["rateItShown"], true);
    }
    EXPECT_EQ(text("saveFile.corrupt"), contents[6]);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(text("saveFile.corrupt." + std::to_string(k)), contents[6 - k]) << k;
    EXPECT_FALSE(fileExists(path("saveFile.corrupt.5")));
    EXPECT_FALSE(fileExists(path("saveFile.corrupt.0")));
}

// Whatever the game writes it reads back equal: each fixture, loaded and saved,
// gives a file within the reader's bound that loads to the same record and is
// written again byte for byte. The largest file the reader takes is one of them.
TEST_F(SaveFile, WhatIsWrittenReadsBackEqual) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {"after_completions.json", "bad_types.json", "v2_progress.json", "v3_unknown_key.json",
                             "levels_1_to_6.json", "eight_orbs.json"}) {
        files.emplace_back(name, fixture(name));
    }
    const size_t bound = eng::jsonio::Limits{}.maxBytes;
    {
        SaveData d = saveData::fromJson(json::parse(fixture("levels_1_to_6.json")));
        d.extra["pad"] = "";
        const size_t base = eng::jsonio::encode(saveData::toJson(d)).size();
        d.extra["pad"] = std::string(bound - base, 'p');
        files.emplace_back("the largest allowed", eng::jsonio::encode(saveData::toJson(d)));
        ASSERT_EQ(files.back().second.size(), bound);
    }
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        gameState::resetModule();
        put("saveFile", content);
        gameState::loadGame();
        eng::log::startCapture();
        ASSERT_TRUE(gameState::saveGame());
        EXPECT_TRUE(eng::log::stopCapture().empty());
        const std::string first = text("saveFile");
        EXPECT_LE(first.size(), bound);
        const json inMemory = saveData::toJson(gameState::data());
        ::unlink(path("saveFile.corrupt").c_str());

        // What the game wrote it reads whole: nothing replaced, nothing kept aside.
        gameState::resetModule();
        eng::log::startCapture();
        gameState::loadGame();
        EXPECT_TRUE(eng::log::stopCapture().empty());
        EXPECT_EQ(saveData::toJson(gameState::data()), inMemory);
        ASSERT_TRUE(gameState::saveGame());
        EXPECT_EQ(text("saveFile"), first);
        EXPECT_FALSE(fileExists(path("saveFile.corrupt")));
    }
}

// An unknown key whose numbers grow when written again ("1e9" becomes
// "1000000000.0") would make a file the reader refuses: it is dropped, with
// one line, and everything the game knows is written and read back.
TEST_F(SaveFile, AnUnknownKeyThatWouldOverflowTheFileIsDroppedWithOneLine) {
    json file = json::parse(fixture("levels_1_to_6.json"));
    file["small"] = {{"kept", true}};
    std::string text = file.dump();
    text.pop_back();  // the closing brace
    text += ", \"numbers\": [1e9";
    while (text.size() < 3600000) text += ",1e9";
    text += "]}";
    ASSERT_LT(text.size(), eng::jsonio::Limits{}.maxBytes);
    put("saveFile", text);
    gameState::loadGame();
    ASSERT_EQ(gameState::getUnlockedLevel(), 7);

    eng::log::startCapture();
    ASSERT_TRUE(gameState::saveGame());
    auto lines = eng::log::stopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("ERROR: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("saveFile"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("numbers"), std::string::npos) << lines[0];
    EXPECT_LE(this->text("saveFile").size(), eng::jsonio::Limits{}.maxBytes);
    json written = fileJson("saveFile");
    EXPECT_FALSE(written.contains("numbers"));
    EXPECT_EQ(written["small"], file["small"]);

    // Dropped once: the next save says nothing; the next start reads it all.
    eng::log::startCapture();
    gameState::setRateItShown();
    EXPECT_TRUE(eng::log::stopCapture().empty());
    gameState::resetModule();
    gameState::loadGame();
    EXPECT_EQ(gameState::getUnlockedLevel(), 7);
    EXPECT_EQ(gameState::getNumDeaths(6), 5);
    EXPECT_TRUE(gameState::hasShownRateIt());
    gameState::setModeRevealed(2);
    EXPECT_FALSE(fileExists(path("saveFile.corrupt")));
}

}  // namespace
