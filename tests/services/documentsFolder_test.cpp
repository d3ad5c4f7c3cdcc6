// Everything the game writes stays inside the documents folder: links planted
// in the folder in the place of the game's files or of their temporaries are
// never written through, whichever module writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include "engine/Files.h"
#include "engine/GameNet.h"
#include "engine/Harness.h"
#include "services/achievementManager.h"
#include "services/gameSettings.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(DocumentsFolder, PlantedLinksAreNeverWrittenThrough) {
    eng::test::Harness h;
    const std::string docs = h.documents();
    const std::string outsideDir = eng::test::makeTempDir("kivexe-outside");
    const std::string outside = outsideDir + "/precious.txt";
    std::ofstream(outside) << "precious";
    // Where a write would go through a link: every temporary, the analytics log.
    for (const char* name : {"saveFile.tmp", "settings.tmp", "gamenet.json.tmp", "analytics.log", "1.jpg"})
        ASSERT_EQ(::symlink(outside.c_str(), (docs + "/" + name).c_str()), 0) << name;

    eng::gamenet::useBackend(eng::gamenet::Backend::Local);
    gameState::resetModule();
    gameSettings::resetModule();
    achievementManager::resetModule();
    gameStatsManager::init();
    gameState::loadGame();  // starts analytics: its first line
    gameSettings::loadSettings();
    h.frame();

    // A save, a setting, a score and an achievement, each written as the game writes them.
    gameState::setHighScore("modeRandom", 4200);  // the save, the leaderboard, ID_RANDOM... at the end
    achievementManager::checkCurrentScore("modeRandom", 4200);  // an analytics event
    gameSettings::setSoundVolume(0.5);
    h.frames(3);
    // The capture mode's numbered screenshots.
    EXPECT_TRUE(h.capture(docs + "/1.jpg"));
    eng::files::waitWrites();

    EXPECT_EQ(readAll(outside), "precious");
    EXPECT_TRUE(isRegularFile(docs + "/1.jpg"));
    for (const char* name : {"saveFile", "settings", "gamenet.json"}) {
        EXPECT_TRUE(isRegularFile(docs + "/" + name)) << name;
        EXPECT_FALSE(readAll(docs + "/" + name).empty()) << name;
        EXPECT_FALSE(isRegularFile(docs + "/" + std::string(name) + ".tmp")) << name;
    }
    EXPECT_NE(readAll(docs + "/saveFile").find("4200"), std::string::npos);
    EXPECT_NE(readAll(docs + "/gamenet.json").find("LEADERBOARD_RANDOM"), std::string::npos);

    eng::gamenet::useBackend(eng::gamenet::Backend::Local);
    gameState::resetModule();
    gameSettings::resetModule();
    achievementManager::resetModule();
    eng::test::removeTree(outsideDir);
}

}  // namespace
