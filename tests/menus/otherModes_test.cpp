// The other-modes page played through the frame loop: the lock lines of every
// mode, the reveal with its blink, its bar and its one save, the carousel's
// steps, swipes and taps, the page it opens on, and its rebuilds (mid-reveal, and
// the stacking they keep).
#include "menus/menuSupport.h"

#include <algorithm>
#include "engine/Files.h"
#include "menus/menuOther.h"

namespace {

using menuTest::MenuRun;

constexpr double TILE_X = 220, TILE_Y = 135;  // the tile in view
constexpr double ARROW_X = 455, UP_Y = 58, DOWN_Y = 214;

// n story levels (from level 1) with all six letters, m of them with the orb.
void collected(int n, int orbs) {
    for (int k = 1; k <= n; ++k) gameState::data().level(k)->collected = CollectedData{{1, 2, 1, 2, 1, 2}, k <= orbs};
}

class OtherModes : public MenuRun {
protected:
    void open() {
        menu::setLastPage("other");
        rebuild();
        ASSERT_EQ(menu::currentPage(), "other");
        sounds();
    }
    std::string fileRevealed() {
        auto text = eng::files::readFile("saveFile", eng::files::Root::Documents);
        if (!text) return "";
        return (*eng::jsonio::decode(*text))["modeRevealed"].dump();
    }
    void waitStep() { frames(14); }
};

struct Line {
    std::string text;
    double y;
    bool unmet;
};

TEST_F(OtherModes, EachLockedModeListsItsConditionsInOrderWithTheirLights) {
    startAt(1);
    struct Case {
        int index;
        std::vector<Line> lines;
        std::vector<double> capY;
    } cases[] = {
        {2, {{" - Collect 8 Special", -0.2, true}}, {-7.2}},
        {3,
         {{" - SCORE 2000 m in", -0.2, true}, {"   Random - Normal", 13.8, true}, {" - Collect 10 KIVEXE", 34.8, true}},
         {-7.2, 27.8}},
        {4, {{" - Collect 20 KIVEXE", -0.2, true}, {" - Collect 16 Special", 20.8, true}}, {-7.2, 13.8}},
        {5, {{" - Collect 30 KIVEXE", -0.2, true}, {" - Collect 24 Special", 20.8, true}}, {-7.2, 13.8}},
        {6,
         {{" - SCORE 2000 m in", -0.2, true}, {"   Random - Hard", 13.8, true}, {" - Collect 40 KIVEXE", 34.8, true}},
         {-7.2, 27.8}},
    };
    open();
    const auto* normal = menuOther::tile(1);
    EXPECT_FALSE(normal->locked);
    EXPECT_FALSE(normal->cautionBar);
    EXPECT_TRUE(normal->scoreGroup->isVisible);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const auto* t = menuOther::tile(c.index);
        ASSERT_TRUE(t->locked);
        ASSERT_EQ(t->lockLines.size(), c.lines.size());
        // The lines stand one under another, far enough right that each light
        // lies on its line's prefix " - " alone and clears the letter after it.
        const double left = t->lockLines[0]->x;
        const double prefix = eng::fonts::measure(global::FONT, 12, " - ").x;
        EXPECT_GE(left, -40);
        EXPECT_LT(left, -28 + 8) << "the prefix starts under the light";
        EXPECT_GE(left + prefix, -28 + 8) << "the first letter clears the light";
        for (size_t k = 0; k < c.lines.size(); ++k) {
            EXPECT_EQ(t->lockLines[k]->text(), c.lines[k].text);
            EXPECT_DOUBLE_EQ(t->lockLines[k]->x, left);
            EXPECT_NEAR(t->lockLines[k]->y, c.lines[k].y, 1e-9);
            const auto col = t->lockLines[k]->color();
            EXPECT_EQ(col.r, c.lines[k].unmet ? 184 : 255);
            EXPECT_EQ(col.b, c.lines[k].unmet ? 53 : 255);
        }
        ASSERT_EQ(t->lockCaps.size(), c.capY.size());
        for (size_t k = 0; k < c.capY.size(); ++k) {
            EXPECT_DOUBLE_EQ(t->lockCaps[k]->x, -28);
            EXPECT_NEAR(t->lockCaps[k]->y, c.capY[k], 1e-9);
        }
        EXPECT_TRUE(t->lockLights.empty());
    }
    // 40 levels with all letters: the letters lines turn white and their
    // lights are lit; the distance conditions still hold their modes.
    collected(40, 0);
    menu::reinitPages();
    const auto* insane = menuOther::tile(6);
    ASSERT_TRUE(insane->locked);
    EXPECT_EQ(insane->lockLines[0]->color().r, 184);
    EXPECT_EQ(insane->lockLines[2]->color().r, 255);
    ASSERT_EQ(insane->lockLights.size(), 1u);
    EXPECT_NEAR(insane->lockLights[0]->y, 27.8, 1e-9);
    EXPECT_EQ(menuOther::lettersCount()->text(), ": 40");
    EXPECT_EQ(menuOther::orbsCount()->text(), ": 0");
    EXPECT_TRUE(menuOther::tile(3)->locked);  // its letters met, its distance not
}

TEST_F(OtherModes, AnOpenModeIsRevealedOnceWhenACarouselStepEndsOnIt) {
    startAt(12);
    gameState::data().highScores[0] = {2500, 900};
    gameState::data().highScores[2] = {40};
    collected(10, 0);
    open();
    const auto* hard = menuOther::tile(3);
    ASSERT_FALSE(hard->locked);
    ASSERT_TRUE(hard->reveal);
    EXPECT_FALSE(hard->scoreGroup->isVisible);
    EXPECT_EQ(hard->scores[0]->text(), "40 m");
    EXPECT_EQ(hard->scores[4]->text(), "0 m");
    tap(ARROW_X, DOWN_Y);
    waitStep();
    EXPECT_FALSE(menuOther::isBusy());  // Gravity Wave: locked, nothing to reveal
    tap(ARROW_X, DOWN_Y);
    frames(11);  // the step's 200 ms: its end starts the reveal
    int toggles = 0;
    bool shown = hard->cautionIcon->isVisible;
    for (int f = 0; f < 24; ++f) {
        frames(1);
        if (hard->cautionIcon->isVisible != shown) ++toggles, shown = !shown;
    }
    // Ten toggles 1000/30 ms apart (five blinks), then the icon stays hidden.
    EXPECT_EQ(toggles, 11);  // the tenth toggle shows it, the eleventh step hides it
    EXPECT_FALSE(hard->cautionIcon->isVisible);
    EXPECT_TRUE(menuOther::isBusy());
    // While the bar slides, arrows are lost; the save waits for its end.
    tap(ARROW_X, UP_Y);
    frames(60);
    EXPECT_EQ(menuOther::currentTile(), 3);
    EXPECT_EQ(fileRevealed(), "null");  // the file as the run began
    EXPECT_FALSE(gameState::isModeRevealed(3));
    frames(62);
    EXPECT_FALSE(menuOther::isBusy());
    EXPECT_TRUE(gameState::isModeRevealed(3));
    EXPECT_EQ(fileRevealed(), "[0,0,1,0,0,0]");
    EXPECT_TRUE(hard->scoreGroup->isVisible);
    EXPECT_NEAR(hard->cautionBar->y, -74 + 82 * global::UI_SCALE, 1e-9);
    // Away and back: no second reveal.
    tap(ARROW_X, UP_Y);
    waitStep();
    tap(ARROW_X, DOWN_Y);
    waitStep();
    EXPECT_FALSE(menuOther::isBusy());
    // The tile can now be chosen.
    tap(TILE_X, TILE_Y);
    ASSERT_TRUE(request());
    EXPECT_EQ(*request(), ScreenRequest::level("modeRandomHard"));
}

TEST_F(OtherModes, TheBackKeyLeavesDuringARevealWhichStillCompletes) {
    startAt(12);
    gameState::data().highScores[0] = {2500};
    collected(10, 8);  // Gravity Wave opens too
    open();
    tap(ARROW_X, DOWN_Y);
    frames(30);
    ASSERT_TRUE(menuOther::isBusy());
    EXPECT_EQ(h().key("back", "up"), true);
    frames(1);
    EXPECT_EQ(menu::currentPage(), "main");
    frames(150);
    EXPECT_FALSE(menuOther::isBusy());
    EXPECT_TRUE(gameState::isModeRevealed(2));
}

TEST_F(OtherModes, StepsSwipesAndTapsOfTheCarousel) {
    startAt(12);
    gameState::setLastOtherMode("modeSpeed");
    open();
    EXPECT_EQ(menuOther::currentTile(), 4);
    EXPECT_DOUBLE_EQ(menuOther::tile(4)->group->y, TILE_Y);
    // A locked tile in view cannot be chosen.
    tap(TILE_X, TILE_Y);
    EXPECT_FALSE(request());
    // A swipe makes one step however far it goes.
    h().press(1, 240, 150);
    frames(1);
    h().move(1, 240, 125);
    frames(1);
    h().move(1, 240, 60);
    frames(1);
    h().release(1, 240, 60);
    waitStep();
    EXPECT_EQ(menuOther::currentTile(), 5);
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu_movement"});
    tap(ARROW_X, DOWN_Y);
    waitStep();
    tap(ARROW_X, DOWN_Y);  // the last tile: nothing, no sound
    waitStep();
    EXPECT_EQ(menuOther::currentTile(), 6);
    EXPECT_EQ(sounds().size(), 1u);
    // Back at the first mode: only the tile in view takes a tap, and only
    // when the finger stays within 4 units.
    for (int k = 0; k < 5; ++k) {
        tap(ARROW_X, UP_Y);
        waitStep();
    }
    ASSERT_EQ(menuOther::currentTile(), 1);
    sounds();
    tap(TILE_X, 300);  // the next tile, partly in view below
    EXPECT_FALSE(request());
    h().press(1, TILE_X, TILE_Y);
    frames(1);
    h().move(1, TILE_X, TILE_Y + 5);
    frames(1);
    h().release(1, TILE_X, TILE_Y + 5);
    frames(1);
    EXPECT_FALSE(request());
    h().press(1, TILE_X, TILE_Y);
    frames(1);
    h().move(1, TILE_X, TILE_Y + 4);
    frames(1);
    h().release(1, TILE_X, TILE_Y + 4);
    frames(1);
    ASSERT_TRUE(request());
    EXPECT_EQ(*request(), ScreenRequest::level("modeRandom"));
    EXPECT_EQ(sounds(), std::vector<std::string>{"lvl_select_but"});
    EXPECT_EQ(menu::getLastPage(), "other");
}

TEST_F(OtherModes, ThePageOpensOnTheLastEndlessModeOrTheFirst) {
    startAt(12);
    const std::pair<const char*, int> cases[] = {
        {"modeRandomInsane", 6}, {"modeGravity", 2}, {"modeTutorial", 1}, {"modeRandom", 1}, {"", 1}};
    for (auto [mode, index] : cases) {
        SCOPED_TRACE(mode);
        gameState::setLastOtherMode(mode);
        open();
        EXPECT_EQ(menuOther::currentTile(), index);
        EXPECT_DOUBLE_EQ(menuOther::tile(index)->group->y, TILE_Y);
        EXPECT_FALSE(menuOther::isBusy());  // no reveal for the tile it opens on
    }
}

// The save data deleted while a reveal runs (the back key left the page):
// the rebuilt carousel is idle at the first mode, the cut reveal is not
// saved, and the counts follow the new save data.
TEST_F(OtherModes, ARebuildMidRevealLeavesAnIdleCarouselAndNoSave) {
    startAt(12);
    gameState::data().highScores[0] = {2500};
    collected(10, 8);
    open();
    tap(ARROW_X, DOWN_Y);
    frames(40);
    ASSERT_TRUE(menuOther::isBusy());
    ASSERT_EQ(h().key("back", "up"), true);
    frames(1);
    gameState::resetSaveData();
    menu::reinitPages();
    EXPECT_FALSE(menuOther::isBusy());
    EXPECT_EQ(menuOther::currentTile(), 1);
    EXPECT_TRUE(menuOther::tile(2)->locked);
    EXPECT_EQ(menuOther::lettersCount()->text(), ": 0");
    EXPECT_EQ(menuOther::orbsCount()->text(), ": 0");
    frames(200);
    EXPECT_FALSE(gameState::isModeRevealed(2));
    EXPECT_EQ(fileRevealed(), "null");  // the file as the run began
    EXPECT_FALSE(menuOther::isBusy());
}

}  // namespace

namespace {

// The page group's stacking, from the back, with each mode tile written as
// "tile" and every other element by its place in the first build.
std::vector<std::string> stacking(const std::vector<const eng::DisplayObject*>& firstBuild) {
    std::vector<std::string> out;
    for (const auto& c : menuOther::pageGroup()->children()) {
        bool tile = false;
        for (int i = 1; i <= global::NUM_MODES; ++i) tile = tile || c == menuOther::tile(i)->group;
        const auto at = std::find(firstBuild.begin(), firstBuild.end(), c.get());
        out.push_back(tile ? "tile" : at == firstBuild.end() ? "new" : std::to_string(at - firstBuild.begin()));
    }
    return out;
}

TEST_F(OtherModes, ARebuildAfterTheSaveDataIsDeletedKeepsTheFirstBuildsStacking) {
    startAt(12);
    collected(10, 8);
    open();
    std::vector<const eng::DisplayObject*> firstBuild;
    for (const auto& c : menuOther::pageGroup()->children()) firstBuild.push_back(c.get());
    const auto before = stacking(firstBuild);
    ASSERT_EQ(std::count(before.begin(), before.end(), "tile"), global::NUM_MODES);
    gameState::resetSaveData();
    menu::reinitPages();
    frames(1);
    EXPECT_EQ(stacking(firstBuild), before) << "the header art stays under the arrows";
    EXPECT_TRUE(menuOther::tile(2)->locked);
}

}  // namespace
