// The story page and its cutscene gallery, played through the frame loop:
// the start row, row steps by arrows and swipes (queued and dropped), the
// tile and picture press rules, the requests they answer, and a rebuild
// while something still moves.
#include "menus/menuSupport.h"

namespace {

using menuTest::MenuRun;

// At 3:2 the rows start at y 100, 88 apart; tile k of a row at x 50 + 85 (k - 1).
double tileX(int n) { return 50 + 85 * ((n - 1) % 5); }
double tileY(int n) { return 100 + 88 * ((n - 1) / 5 + 1 - menuStory::topRow()); }
constexpr double UP_X = 455, UP_Y = 58, DOWN_Y = 214;

TEST(StoryPageRules, StartRowHighestTopRowAndGalleryScenes) {
    struct Start {
        int lastPlayed;
        bool inTopRow;
        int unlocked;
        int top;
    } starts[] = {
        {14, false, 20, 2}, {14, true, 20, 3}, {14, true, 15, 2}, {0, false, 51, 1}, {5, true, 51, 1},
        {50, true, 51, 9},  {50, false, 51, 9}, {46, false, 51, 9}, {41, false, 51, 8}, {23, true, 10, 1},
        {1, false, 0, 1},
    };
    for (const auto& c : starts)
        EXPECT_EQ(menuStory::startTopRow(c.lastPlayed, c.inTopRow, c.unlocked), c.top)
            << c.lastPlayed << " " << c.inTopRow << " " << c.unlocked;
    const std::pair<int, int> highest[] = {{0, 1}, {1, 1}, {10, 1}, {11, 2}, {12, 2}, {16, 3}, {50, 9}, {51, 9}};
    for (auto [u, top] : highest) EXPECT_EQ(menuStory::highestTopRow(u), top) << u;
    const std::pair<int, int> scenes[] = {{0, 2},  {10, 2}, {11, 3}, {20, 3}, {21, 4}, {30, 4},
                                          {31, 5}, {40, 5}, {41, 6}, {50, 6}, {51, 7}};
    for (auto [u, m] : scenes) EXPECT_EQ(menuStory::galleryScenes(u), m) << u;
}

class StoryPage : public MenuRun {
protected:
    // The story page in view, with the rows at their start for this level last played.
    void open(int unlocked, int lastPlayed = 1, eng::Config c = menuTest::config()) {
        startAt(unlocked, c);
        gameState::setLastLevelPlayed(lastPlayed);
        menu::setLastPage("story");
        rebuild();
        ASSERT_EQ(menu::currentPage(), "story");
        sounds();
    }
    void swipe(double fromY, std::initializer_list<double> moves) {
        h().press(1, 240, fromY);
        frames(1);
        double y = fromY;
        for (double m : moves) {
            y = m;
            h().move(1, 240, y);
            frames(1);
        }
        h().release(1, 240, y);
        frames(1);
    }
    void waitStep() { frames(14); }  // 200 ms and a frame
    // The menu built afresh after the level (or scene) its request asked for,
    // with the run's state kept and this level recorded as the last played.
    void backFromLevel(int lastPlayed) {
        appMain::stop();
        appMain::start();
        gameState::setLastLevelPlayed(lastPlayed);
        rebuild();
    }
};

TEST_F(StoryPage, ArrowsAndSwipesStepOneRowWithinTheUnlockedRows) {
    open(16);  // rows 1 to 4 in reach: the highest top row is 3
    ASSERT_EQ(menuStory::topRow(), 1);
    tap(UP_X, UP_Y);  // at the first row: nothing, no sound
    EXPECT_EQ(menuStory::topRow(), 1);
    EXPECT_TRUE(sounds().empty());
    tap(UP_X, DOWN_Y);
    EXPECT_EQ(menuStory::topRow(), 2);
    EXPECT_TRUE(menuStory::isRowsMoving());
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu_movement"});
    waitStep();
    EXPECT_FALSE(menuStory::isRowsMoving());
    EXPECT_DOUBLE_EQ(menuStory::tile(6)->group->parent()->y, 100);
    // One movement of 65 units upwards: one step only.
    swipe(200, {135});
    EXPECT_EQ(menuStory::topRow(), 3);
    waitStep();
    swipe(200, {150});  // at the highest top row: nothing
    EXPECT_EQ(menuStory::topRow(), 3);
    EXPECT_TRUE(sounds().size() == 1);
    // A downward swipe reported in 20-unit steps asks for a step each time;
    // the second comes while the first runs and is dropped.
    swipe(60, {80, 100});
    EXPECT_EQ(menuStory::topRow(), 2);
    waitStep();
    EXPECT_EQ(menuStory::topRow(), 2);
    EXPECT_FALSE(menuStory::isPreviousStepQueued());
}

TEST_F(StoryPage, ASwipesFirstStepDuringAnArrowStepIsQueuedAndItsSecondDropped) {
    open(51);
    tap(UP_X, DOWN_Y);  // top row 2, moving for 200 ms
    ASSERT_TRUE(menuStory::isRowsMoving());
    h().press(1, 240, 200);
    frames(1);
    h().move(1, 240, 175);  // the swipe's first step: queued
    frames(1);
    EXPECT_TRUE(menuStory::isNextStepQueued());
    h().move(1, 240, 150);  // its second: dropped
    frames(1);
    tap(UP_X, DOWN_Y);  // an arrow during the step: dropped
    h().release(1, 240, 150);
    frames(1);
    EXPECT_EQ(menuStory::topRow(), 2);
    waitStep();
    EXPECT_EQ(menuStory::topRow(), 3);  // the queued step ran once the rows stood
    EXPECT_FALSE(menuStory::isNextStepQueued());
    waitStep();
    EXPECT_EQ(menuStory::topRow(), 3);
}

TEST_F(StoryPage, ATileTapAsksForItsLevelAndItsRowDecidesTheNextStartRow) {
    open(51);
    tap(tileX(7), tileY(7));  // lower row in view
    ASSERT_TRUE(request());
    EXPECT_EQ(*request(), ScreenRequest::level("modeStory", 7));
    EXPECT_EQ(sounds(), std::vector<std::string>{"lvl_select_but"});
    EXPECT_FALSE(menuStory::lastChoiceInTopRow());
    EXPECT_EQ(menu::getLastPage(), "story");
    // Back from the level (which records the level played): the story page,
    // with level 7 in the lower row.
    backFromLevel(7);
    EXPECT_EQ(menu::currentPage(), "story");
    EXPECT_EQ(menuStory::topRow(), 1);
    tap(UP_X, DOWN_Y);
    waitStep();
    tap(tileX(7), tileY(7));  // now in the upper row
    EXPECT_TRUE(menuStory::lastChoiceInTopRow());
    backFromLevel(7);
    EXPECT_EQ(menuStory::topRow(), 2);
}

TEST_F(StoryPage, ATapMustBeginAndEndOnOneShownTileInViewAndMoveAtMost18Units) {
    open(12);
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
        std::optional<int> level;
    } cases[] = {
        {"still", tileX(2), 100, tileX(2), 100, 2},
        {"moved 18", tileX(2), 100, tileX(2), 118, 2},
        {"moved 19", tileX(2), 100, tileX(2), 119, std::nullopt},
        {"moved 19 and back", tileX(2), 100, tileX(2), 100, std::nullopt},
        {"to another tile", tileX(2), 100, tileX(3), 100, std::nullopt},
        {"a covered row", tileX(11), 276, tileX(11), 276, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h().press(1, c.x0, c.y0);
        frames(1);
        if (std::string(c.what) == "moved 19 and back") {
            h().move(1, c.x0, c.y0 + 19);
            frames(1);
        }
        h().move(1, c.x1, c.y1);
        frames(1);
        h().release(1, c.x1, c.y1);
        frames(1);
        if (c.level) {
            ASSERT_TRUE(request());
            EXPECT_EQ(*request(), ScreenRequest::level("modeStory", *c.level));
            open(12);
        } else {
            EXPECT_FALSE(request());
        }
    }
    // Tiles beyond the unlocked level are hidden and take no touches.
    open(3);
    tap(tileX(5), tileY(5));
    EXPECT_FALSE(request());
    tap(tileX(3), tileY(3));
    EXPECT_TRUE(request());
}

TEST_F(StoryPage, TheGalleryOpensClosesAndAnswersTheSceneTapped) {
    open(23);
    tap(365, 292);
    EXPECT_TRUE(menuStory::isGalleryShown());
    EXPECT_EQ(menu::getLastPage(), "cutscene");
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu_but1"});
    settle();
    EXPECT_DOUBLE_EQ(menuStory::galleryGroup()->x, 0);
    EXPECT_DOUBLE_EQ(menuStory::rowsGroup()->x, -480);
    EXPECT_EQ(menuStory::galleryGroup()->numChildren(), 4u);
    // Arrows and swipes do nothing in the gallery.
    tap(UP_X, DOWN_Y);
    swipe(200, {150});
    EXPECT_EQ(menuStory::topRow(), 1);
    EXPECT_FALSE(menuStory::isNextStepQueued());
    // Begun on picture 1, ended on picture 2: nothing; a tap on picture 3: scene 3.
    h().press(1, 75, 100);
    frames(1);
    h().release(1, 185, 100);
    frames(1);
    EXPECT_FALSE(request());
    EXPECT_TRUE(sounds().empty());
    // The back key closes the gallery first, then leaves the page.
    EXPECT_EQ(h().key("back", "up"), true);
    frames(1);
    EXPECT_FALSE(menuStory::isGalleryShown());
    EXPECT_EQ(menu::getLastPage(), "story");
    EXPECT_EQ(sounds(), std::vector<std::string>{"exit_menu"});
    EXPECT_EQ(menu::currentPage(), "story");
    settle();
    EXPECT_DOUBLE_EQ(menuStory::rowsGroup()->x, 0);
    EXPECT_FALSE(menuStory::isRowsMoving());
    EXPECT_EQ(h().key("back", "up"), true);
    frames(1);
    EXPECT_EQ(menu::currentPage(), "main");
    // Through the gallery to scene 3: the menu then reopens on the open gallery.
    settle();
    tap(290, 112);  // the title page's story button
    settle();
    tap(365, 292);
    settle();
    tap(295, 100);
    ASSERT_TRUE(request());
    EXPECT_EQ(*request(), ScreenRequest::cutscene(3));
    EXPECT_EQ(menu::getLastPage(), "cutscene");
    backFromLevel(1);
    EXPECT_TRUE(menuStory::isGalleryShown());
    EXPECT_DOUBLE_EQ(menuStory::galleryGroup()->x, 0);
}

TEST_F(StoryPage, DebugUnlockAllShowsEveryTileAndSceneWithoutSaving) {
    open(12, 1, menuTest::config(true));
    tap(365, 292);  // the gallery open first
    settle();
    auto* t = h().find("story:unlockAll");
    ASSERT_NE(t, nullptr);
    tap(t->contentBounds().centerX(), t->contentBounds().centerY());
    EXPECT_EQ(menuStory::unlockedLevel(), 51);
    EXPECT_EQ(gameState::getUnlockedLevel(), 12);
    EXPECT_TRUE(menuStory::tile(50)->group->isVisible);
    EXPECT_TRUE(menuStory::tile(13)->caution->isVisible);  // not formatted again
    EXPECT_TRUE(menuStory::isGalleryShown());
    EXPECT_DOUBLE_EQ(menuStory::galleryGroup()->x, 0);
    EXPECT_EQ(menuStory::galleryGroup()->numChildren(), 7u);
}

// A hand-edited save file with values out of every range: the save data
// brings them into range, and the page stays within its rows and scenes.
TEST_F(StoryPage, OutOfRangeSaveValuesKeepThePageWithinItsRows) {
    start(R"({"version": 3, "unlockedLevel": 9999, "numDeaths": [-7, 99999999999],
              "collectedData": [{"stars": [9, -1, 2, 2, 2, 2], "orb": 5}]})");
    gameState::setLastLevelPlayed(100000);
    menu::setLastPage("cutscene");
    rebuild();
    EXPECT_EQ(menuStory::unlockedLevel(), 51);
    EXPECT_EQ(menuStory::topRow(), 9);
    EXPECT_EQ(menuStory::galleryGroup()->numChildren(), 7u);
    EXPECT_FALSE(menuStory::tile(1)->numDeaths->isVisible);
    EXPECT_TRUE(menuStory::tile(1)->goldbar->isVisible);
    tap(UP_X, DOWN_Y);  // in the gallery: nothing
    EXPECT_EQ(menuStory::topRow(), 9);
}

// The save data deleted while a row step or the gallery's slide still runs:
// the rebuilt page stands still, takes steps again, and no completion acts
// on the removed tiles.
TEST_F(StoryPage, ARebuildWhileTheRowsMoveLeavesAPageThatStillWorks) {
    open(51);
    tap(UP_X, DOWN_Y);
    h().press(1, 240, 200);
    frames(1);
    h().move(1, 240, 175);  // queued behind the step
    frames(1);
    ASSERT_TRUE(menuStory::isRowsMoving());
    ASSERT_TRUE(menuStory::isNextStepQueued());
    auto oldTile = menuStory::tile(6);
    gameState::data().unlockedLevel = 16;
    menu::reinitPages();
    EXPECT_FALSE(menuStory::isRowsMoving());
    EXPECT_FALSE(menuStory::isNextStepQueued());
    EXPECT_EQ(menuStory::topRow(), 1);
    EXPECT_NE(menuStory::tile(6), oldTile);
    h().release(1, 240, 175);
    waitStep();
    EXPECT_EQ(menuStory::topRow(), 1);
    EXPECT_DOUBLE_EQ(menuStory::tile(1)->group->parent()->y, 100);
    EXPECT_FALSE(menuStory::tile(17)->group->isVisible);
    tap(UP_X, DOWN_Y);
    EXPECT_EQ(menuStory::topRow(), 2);
    // The same during the gallery's opening slide.
    waitStep();
    tap(365, 292);
    frames(5);
    menu::reinitPages();
    EXPECT_FALSE(menuStory::isGalleryShown());
    EXPECT_FALSE(menuStory::isRowsMoving());
    settle();
    EXPECT_DOUBLE_EQ(menuStory::rowsGroup()->x, 0);
    EXPECT_DOUBLE_EQ(menuStory::galleryGroup()->x, 480);
    tap(365, 292);
    settle();
    EXPECT_DOUBLE_EQ(menuStory::galleryGroup()->x, 0);
}

}  // namespace

// The gallery's slides in either direction run to their end: a back press
// while it opens, or a gallery press while it closes, is refused, so the
// rows, the gallery and its button always come to rest one visible width
// apart.
TEST_F(StoryPage, TheGalleryIgnoresAClosePressedWhileItOpensAndAnOpenPressedWhileItCloses) {
    open(12);
    auto* button = h().find("story:gallery");
    ASSERT_NE(button, nullptr);
    const double buttonRest = button->x;
    h().press(1, 365, 292);
    frames(1);
    h().release(1, 365, 292);  // the gallery starts to open in this frame
    frames(16);
    EXPECT_EQ(h().key("back", "up"), true);
    frames(1);
    EXPECT_TRUE(sounds() == std::vector<std::string>{"menu_but1"}) << "no exit sound for a refused close";
    settle();
    EXPECT_TRUE(menuStory::isGalleryShown());
    EXPECT_DOUBLE_EQ(menuStory::galleryGroup()->x, 0);
    EXPECT_DOUBLE_EQ(menuStory::rowsGroup()->x, -480);
    EXPECT_EQ(menu::getLastPage(), "cutscene");
    // Closed once the slide has ended; the gallery button sliding back in
    // during the close does not open it again.
    EXPECT_EQ(h().key("back", "up"), true);
    frames(16);
    tap(365, 292);
    settle();
    EXPECT_FALSE(menuStory::isGalleryShown());
    EXPECT_DOUBLE_EQ(menuStory::galleryGroup()->x, 480);
    EXPECT_DOUBLE_EQ(menuStory::rowsGroup()->x, 0);
    EXPECT_FALSE(menuStory::isRowsMoving());
    EXPECT_EQ(menu::getLastPage(), "story");
    EXPECT_DOUBLE_EQ(button->x, buttonRest);
    // And it opens again from its rest place.
    tap(365, 292);
    settle();
    EXPECT_TRUE(menuStory::isGalleryShown());
    EXPECT_DOUBLE_EQ(menuStory::galleryGroup()->x, 0);
    EXPECT_DOUBLE_EQ(menuStory::rowsGroup()->x, -480);
}
