// The options page played through the frame loop: the widgets open on the
// stored settings and store every change, "DELETE SAVE DATA" with its alert
// leaves the exact default save file and the settings as they were, and a
// failed delete is told to the player and written at the next save. And the
// statistics page, which no page opens.
#include "menus/menuSupport.h"

#include "engine/Files.h"
#include "menus/menuOptions.h"
#include "menus/menuOther.h"
#include "menus/menuStats.h"
#include "services/UIOnOff.h"
#include "services/UIVolume.h"
#include "services/gameStatsManager.h"

namespace {

using menuTest::MenuRun;

constexpr double DELETE_X = 240, DELETE_Y = 222;

std::optional<nlohmann::json> fileJson(const std::string& name) {
    auto text = eng::files::readFile(name, eng::files::Root::Documents);
    if (!text) return std::nullopt;
    return eng::jsonio::decode(*text);
}

class OptionsPage : public MenuRun {
protected:
    // The options page slid in from the title page, with these settings stored.
    void open(const std::string& settings, const std::string& save) {
        docs_ = eng::test::makeTempDir("kivexe-options");
        std::ofstream(docs_ + "/settings") << settings;
        auto c = menuTest::config();
        c.documents = docs_;
        start(save, c);
        tap(385, 211);
        settle();
        ASSERT_EQ(menu::currentPage(), "options");
        sounds();
    }
    void TearDown() override {
        MenuRun::TearDown();
        if (!docs_.empty()) eng::test::removeTree(docs_);
    }
    std::string docs_;
    std::string settingsText() {
        return eng::files::readFile("settings", eng::files::Root::Documents).value_or("");
    }
};

const char* SETTINGS = R"({"version": 2, "soundVolume": 0.5, "musicVolume": 0.3, "swapControls": true})";
const char* PROGRESS = R"({"version": 3, "unlockedLevel": 31, "rateItShown": true,
                           "highScores": [[2500], [], [], [], [], []], "modeRevealed": [0, 1, 1, 0, 0, 0]})";

TEST_F(OptionsPage, TheWidgetsShowTheStoredSettingsAndStoreEveryChange) {
    open(SETTINGS, PROGRESS);
    auto* sound = menuOptions::soundSlider();
    EXPECT_TRUE(sound->leftEndShown());
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(sound->midShown(i), i <= 4) << i;
    EXPECT_FALSE(sound->rightEndShown());
    EXPECT_TRUE(menuOptions::swapToggle()->onShown());
    // Every movement of a drag writes the file, also with the value unchanged.
    const auto area = sound->clickArea()->contentBounds();
    h().press(1, area.xMin + 20, area.centerY());
    frames(1);
    for (int k = 0; k < 3; ++k) {
        eng::files::removeFile("settings");
        h().move(1, area.xMax - 20 - k * 0.1, area.centerY());
        frames(1);
        EXPECT_TRUE(fileJson("settings")) << k;
    }
    h().release(1, area.xMax - 20, area.centerY());
    frames(1);
    EXPECT_FALSE(sound->isTouched());
    EXPECT_GT((*fileJson("settings"))["soundVolume"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ((*fileJson("settings"))["musicVolume"].get<double>(), 0.3);
    // The swap acts where a touch begins: the right half off, the left half on.
    const auto sw = menuOptions::swapToggle()->clickArea()->contentBounds();
    h().press(1, sw.centerX() + 20, sw.centerY());
    frames(1);
    EXPECT_FALSE(gameSettings::isSwapControls());
    EXPECT_EQ((*fileJson("settings"))["swapControls"], false);
    h().release(1, sw.centerX() + 20, sw.centerY());
    tap(sw.centerX() - 20, sw.centerY());
    EXPECT_TRUE(gameSettings::isSwapControls());
}

TEST_F(OptionsPage, DeletingLeavesTheDefaultSaveFileTheSettingsAndRebuiltPages) {
    open(SETTINGS, PROGRESS);
    const std::string settingsBefore = settingsText();
    // Begun on the text, ended elsewhere: no dialog.
    h().press(1, DELETE_X, DELETE_Y);
    frames(1);
    h().release(1, DELETE_X, 300);
    frames(1);
    EXPECT_TRUE(take("alert").empty());
    // "No" changes nothing.
    tap(DELETE_X, DELETE_Y);
    auto alerts = take("alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["title"], "Delete Save Data?");
    EXPECT_EQ(alerts[0]["buttons"], nlohmann::json::parse(R"(["Yes", "No"])"));
    eng::native::answerAlert(2);
    frames(1);
    EXPECT_EQ(gameState::getUnlockedLevel(), 31);
    EXPECT_TRUE(take("alert").empty());
    // "Yes": the defaults, written; the pages rebuilt at once; the settings untouched.
    gameStatsManager::addStat("jumps", 5);
    tap(DELETE_X, DELETE_Y);
    ASSERT_EQ(take("alert").size(), 1u);
    eng::native::answerAlert(1);
    frames(1);
    EXPECT_EQ(*fileJson("saveFile"), saveData::toJson(saveData::defaults()));
    EXPECT_EQ(settingsText(), settingsBefore);
    EXPECT_TRUE(take("alert").empty());
    EXPECT_EQ(gameStatsManager::getStat_AllTimeIncludingDeaths("jumps"), 0);
    EXPECT_FALSE(gameState::hasShownRateIt());
    EXPECT_EQ(menu::currentPage(), "options");
    EXPECT_EQ(menuStory::unlockedLevel(), 0);
    EXPECT_FALSE(menuStory::tile(1)->group->isVisible);
    EXPECT_EQ(menuStory::galleryGroup()->numChildren(), 2u);
    EXPECT_EQ(menuOther::currentTile(), 1);
    for (int i = 2; i <= 6; ++i) EXPECT_TRUE(menuOther::tile(i)->locked) << i;
    EXPECT_EQ(menuOther::lettersCount()->text(), ": 0");
    // Back on the title page, the story button starts the tutorial.
    EXPECT_EQ(h().key("back", "up"), true);
    frames(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"exit_menu"});
    settle();
    tap(290, 112);
    ASSERT_TRUE(request());
    EXPECT_EQ(*request(), ScreenRequest::level("modeTutorial"));
}

// A save file that cannot be written: the player is told, the defaults stay
// in memory, and the next save writes them.
TEST_F(OptionsPage, AFailedDeleteIsToldAndWrittenAtTheNextSave) {
    open(SETTINGS, PROGRESS);
    const std::string blocker = h().documents() + "/saveFile.tmp";
    std::filesystem::create_directories(blocker);
    tap(DELETE_X, DELETE_Y);
    ASSERT_EQ(take("alert").size(), 1u);
    eng::native::answerAlert(1);
    frames(1);
    auto told = take("alert");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]["title"], "Save Data Not Deleted");
    EXPECT_EQ((*fileJson("saveFile"))["unlockedLevel"], 31);
    EXPECT_EQ(gameState::getUnlockedLevel(), 0);
    EXPECT_EQ(menuStory::unlockedLevel(), 0);
    eng::native::answerAlert(1);
    frames(1);
    std::filesystem::remove(blocker);
    ASSERT_TRUE(gameState::saveGame());
    EXPECT_EQ(*fileJson("saveFile"), saveData::toJson(saveData::defaults()));
}

TEST_F(OptionsPage, TheLabelsCarryTheInkRimOfTheDrawnLabels) {
    // The city's lit windows stand behind them.
    open(SETTINGS, PROGRESS);
    for (const char* label : {"SOUND", "MUSIC", "SWAP CONTROLS", "DELETE SAVE DATA"}) {
        std::string name = label == std::string("DELETE SAVE DATA") ? "options:delete" : std::string("options:label ") + label;
        auto* t = dynamic_cast<eng::Text*>(h().find(name));
        ASSERT_NE(t, nullptr) << label;
        EXPECT_EQ(t->text(), label);
        EXPECT_GE(t->outlineWidth(), 1.0) << label;
    }
}

TEST_F(OptionsPage, TheBackKeyWaitsForTheSlideAndTheWidgetsDoNot) {
    startAt(5);
    tap(385, 211);
    EXPECT_TRUE(menu::isMenuAnimating());
    EXPECT_EQ(h().key("back", "up"), std::nullopt);
    frames(1);
    EXPECT_EQ(menu::currentPage(), "options");
    // The slider takes a touch while the page still slides.
    const auto area = menuOptions::musicSlider()->clickArea()->contentBounds();
    tap(area.xMin + 10, area.centerY());
    EXPECT_LT(gameSettings::getMusicVolume(), 0.5);
    settle();
    EXPECT_EQ(h().key("back", "up"), true);
    frames(1);
    EXPECT_EQ(menu::currentPage(), "main");
    EXPECT_EQ(menu::getLastPage(), "main");
}

class StatsPage : public MenuRun {};

TEST_F(StatsPage, FourStatisticsReadOnceAndABackTextThatKeepsAnswering) {
    startAt(5);
    gameStatsManager::addStat("bombs", 3);
    gameStatsManager::addStat("jumps", 7);
    menuStats::init();
    const std::string expected[] = {
        "Number of deaths:  " + std::to_string(gameStatsManager::getStat_AllTimeIncludingDeaths("deaths")),
        "Bombs deflected:  " + std::to_string(gameStatsManager::getStat_AllTime("bombs")),
        "Number of color switches:  " + std::to_string(gameStatsManager::getStat_AllTimeMaxWithoutDying("colorSwitch")),
        "Number of jumps:  " + std::to_string(gameStatsManager::getStat_AllTimeMaxWithoutDying("jumps")),
    };
    for (int k = 0; k < 4; ++k) {
        auto* line = dynamic_cast<eng::Text*>(h().find("stats:line" + std::to_string(k + 1)));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), expected[k]);
        EXPECT_EQ(line->font(), "Helvetica");
        const auto b = line->contentBounds();
        EXPECT_NEAR(b.xMin, 40, 1e-6);
        EXPECT_NEAR(b.yMin, 40 + 20 * k, 1e-6);
    }
    EXPECT_FALSE(menuStats::update());
    auto* back = h().find("stats:back");
    const auto b = back->contentBounds();
    h().press(1, b.centerX(), b.centerY());
    frames(1);
    EXPECT_FALSE(menuStats::update());  // the end of a touch presses it
    h().release(1, b.centerX(), b.centerY());
    frames(1);
    for (int k = 0; k < 2; ++k) {
        auto answer = menuStats::update();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->page, "menuMain");
    }
    menuStats::clean();
    EXPECT_EQ(h().find("stats:back"), nullptr);
}

}  // namespace
