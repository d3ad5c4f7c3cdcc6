// The shipped parts against the modes that stream them: every entry of the
// story list exists and has a width, the list is the one content/story.list
// gives, and every level 0 to 50 can be entered and streams real parts.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "engine/Files.h"
#include "engine/Log.h"
#include "frame/global.h"
#include "level/endlessMode.h"
#include "level/levelManager.h"
#include "level/modeLinks.h"
#include "level/modeStory.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"

namespace fs = std::filesystem;

namespace {

// Gives each test the shipped resources, its own documents folder and freshly reset module state.
// The modules are reached through static calls, so without the resets one test's mode and level
// could carry over into the next.
class StoryContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process reuse the name, which works because TearDown removes the
        // folder.
        docs_ = fs::temp_directory_path() / ("kivexe_story_content_" + std::to_string(::getpid()));
        fs::create_directories(docs_);
        eng::files::setDocumentsRoot(docs_.string());
        gameState::resetModule();
        gameStatsManager::init();
        levelManager::resetForTests();
        modeLinks::setCollectedData(nullptr);
        // Capture starts last, so errors() is about what the test body logs, not the setup calls
        // above.
        eng::log::startCapture();
    }
    void TearDown() override {
        eng::log::stopCapture();
        fs::remove_all(docs_);
    }
    // The file behind an entry, whatever suffixes it carries.
    static bool exists(const std::string& part) {
        // Without a colon, find gives npos and substr keeps the whole name; "maps/spring/1.map:31"
        // is cut to "maps/spring/1.map".
        return fs::is_regular_file(fs::path(KIVEXE_RESOURCE_DIR) / part.substr(0, part.find(':')));
    }
    static std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const std::string& l : eng::log::captured())
            if (l.rfind("ERROR", 0) == 0) out.push_back(l);
        return out;
    }
    fs::path docs_;
};

// content/story.list expanded as the story mode builds its list.
std::vector<std::string> listFromSource() {
    std::ifstream in(std::string(KIVEXE_CONTENT_DIR) + "/story.list");
    // Slots 0 to 50 let the level number serve as the index. Anything listed for level 0 is read
    // but not emitted, as the loop below starts at 1.
    std::vector<std::vector<std::string>> levels(51);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        // The first colon ends the level number; later ones belong to part masks. "3: spring/1:31,
        // spring/2" leaves both parts in rest, and blank or comment-only lines have no colon and
        // drop out.
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        int lv = std::stoi(line.substr(0, colon));
        std::string rest = line.substr(colon + 1);
        std::replace(rest.begin(), rest.end(), ',', ' ');
        std::istringstream ws(rest);
        // A part mask stays after the file name: "spring/1:31" -> "maps/spring/1.map:31".
        for (std::string w; ws >> w;) {
            size_t c = w.find(':');
            levels[lv].push_back("maps/" + w.substr(0, c) + ".map" + (c == std::string::npos ? "" : w.substr(c)));
        }
    }
    std::vector<std::string> out = {"maps/intro/tutorial2.map", "maps/intro/endTutorial.map",
                                    "maps/nextLevelLoop.map", "maps/nextLevelEnd.map"};
    // The result is compared element by element, so order counts: a level's own parts, then the
    // three connecting parts, after level 50 as well.
    for (int lv = 1; lv <= 50; ++lv) {
        out.insert(out.end(), levels[lv].begin(), levels[lv].end());
        for (const char* t : {"maps/nextLevelStart.map", "maps/nextLevelLoop.map", "maps/nextLevelEnd.map"})
            out.push_back(t);
    }
    out.push_back("maps/end.map");
    return out;
}

}  // namespace

TEST_F(StoryContentTest, StoryListIsTheSourceListAndEveryEntryIsShippedWithAWidth) {
    std::vector<std::string> list = ModeStory::buildPartList();
    EXPECT_EQ(list, listFromSource());
    // The fixed entries number 155: 4 in front, 3 for each of 50 levels and 1 at the end. Passing
    // 550 therefore takes at least 396 parts from the levels themselves.
    EXPECT_GT(list.size(), 50u * 11);
    for (const std::string& p : list) {
        EXPECT_TRUE(exists(p)) << p;
        EXPECT_GT(levelManager::getWidth(p), 0) << p;
    }
    for (const char* p : {"maps/startLevel.map", "maps/start.map", "maps/mode_gravity/start.map", "maps/nextLevel.map",
                          "maps/intro/tutorial1.map"}) {
        EXPECT_TRUE(exists(p)) << p;
        EXPECT_GT(levelManager::getWidth(p), 0) << p;
    }
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // logged lines.
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(StoryContentTest, EveryLevelCanBeEnteredAndStreamsShippedParts) {
    for (int lv = 0; lv <= 50; ++lv) {
        levelManager::setGameMode("modeStory", lv);
        levelManager::setLevelNum(lv);
        std::vector<std::string> got;
        // The placeholder keeps got at 16 entries even when the mode runs dry, so the two index
        // checks below stay in range.
        for (int i = 0; i < 16; ++i) got.push_back(levelManager::getNextPart().value_or("<nothing>"));
        EXPECT_EQ(got[0], "maps/startLevel.map") << lv;
        EXPECT_EQ(got[1], lv == 0 ? "maps/intro/tutorial2.map" : "maps/nextLevelEnd.map") << lv;
        // Only level 50 may run out of parts within 16 requests; for any other level a placeholder
        // fails, and a real name must have its file.
        for (const std::string& p : got) EXPECT_TRUE(p == "<nothing>" ? lv == 50 : exists(p)) << lv << " " << p;
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(StoryContentTest, TutorialAndTestModesStreamShippedParts) {
    for (const char* mode : {"modeTutorial", "modeTest"}) {
        levelManager::setGameMode(mode);
        levelManager::setLevelNum(1);
        int parts = 0;
        for (int i = 0; i < 4; ++i)
            if (auto p = levelManager::getNextPart()) {
                EXPECT_TRUE(exists(*p)) << mode << " " << *p;
                ++parts;
            }
        // Four requests must yield exactly three parts, so one of them has to come back empty.
        EXPECT_EQ(parts, 3) << mode;
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Every path an endless mode can draw is shipped as a part of its own.
TEST_F(StoryContentTest, EndlessPoolsNameOnlyShippedParts) {
    int paths = 0;
    for (const std::string& name : global::MODES) {
        // The cast gives null for a mode that is not an EndlessMode, and the assertion stops the
        // test before the pointer is used.
        auto* mode = dynamic_cast<EndlessMode*>(levelManager::getMode(name));
        ASSERT_NE(mode, nullptr) << name;
        std::vector<std::string> all = mode->pool();
        if (const auto* coins = mode->coinPool()) all.insert(all.end(), coins->begin(), coins->end());
        all.push_back(mode->config().startPart);
        for (const std::string& p : all) {
            EXPECT_TRUE(exists(p)) << name << " " << p;
            // ... compiled from a source of its own, not a copy of another part.
            const std::string file = p.substr(0, p.find(':'));
            // Drops 5 characters in front and 4 behind: "maps/spring/1.map" has 17, so 8 remain,
            // "spring/1", looked up as parts/spring/1.part.
            const std::string rel = file.substr(5, file.size() - 9);  // "maps/" .. ".map"
            EXPECT_TRUE(fs::is_regular_file(fs::path(KIVEXE_CONTENT_DIR) / "parts" / (rel + ".part"))) << name << " " << p;
            ++paths;
        }
    }
    // Counts checks, not distinct files, and keeps empty pools from passing unnoticed.
    EXPECT_GT(paths, 500);
}
