// The level tile's formatting rules and the mode helpers' score format.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <string>

#include "engine/Files.h"
#include "engine/Harness.h"
#include "frame/global.h"
#include "menus/levelTile.h"
#include "menus/modeHelpers.h"
#include "services/gameState.h"

namespace {

// The tests read the properties of display objects and never a drawn picture, so rendering is
// switched off.
eng::Config quiet() {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    return c;
}

// The engine harness is a member, so it is running before SetUp and is still there in TearDown.
// The save data is module-wide and is reset on both sides of a test, so unlocked levels and deaths
// set by one test do not reach the next.
class LevelTile : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        global::initFor(1.5);
        gameState::resetModule();
    }
    void TearDown() override { gameState::resetModule(); }
    // Level n completed with these deaths, letters and orb.
    static void completed(int n, int deaths, std::array<int, 6> stars, int orb) {
        auto& d = gameState::data();
        d.level(n)->numDeaths = deaths;
        // One entry per letter: 0 is not collected, 1 shows the red letter and 2 the blue one.
        d.level(n)->collected.stars = stars;
        d.level(n)->collected.orb = orb;
    }
    // Reads the letters back in the same code as the save data, so a test can compare the two
    // arrays directly. The return value is the number of letters shown. Since the function returns
    // a value it can use EXPECT but not ASSERT, which needs a void function.
    static int shownLetters(const menuStory::LevelTile& t, std::array<int, 6>& colours) {
        int n = 0;
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_FALSE(t.redLetters[i]->isVisible && t.blueLetters[i]->isVisible) << "letter " << i + 1;
            colours[i] = t.redLetters[i]->isVisible ? 1 : t.blueLetters[i]->isVisible ? 2 : 0;
            n += colours[i] != 0;
        }
        return n;
    }
    eng::test::Harness h{quiet()};
};

}  // namespace

TEST_F(LevelTile, NumberDigitsAndPlacement) {
    // One past the highest number used here, so none of these levels is the next one to play or
    // hidden beyond it.
    gameState::data().unlockedLevel = 51;
    struct Case {
        int n;
        // digit1 is the units digit and digit2 the tens. Frames count from 1, so digits 1 to 9 use
        // the frame of their own number and 0 uses frame 10.
        int digit1Frame;
        // The units digit starts where the tens digit ends: a 1 is 16 wide and the other digits
        // here are 22, so it stands at 16 in "10" and at 22 in "50".
        double digit1X;
        bool tens;
        int digit2Frame;
        // The x values follow 14 - w / 2, where w is the width of the whole number: 16 gives 6, 38
        // gives -5 and 44 gives -8.
        double numberX;
    } cases[] = {
        {1, 1, 0, false, 0, 6},     // w 16
        {7, 7, 0, false, 0, 3},     // w 22
        {10, 10, 16, true, 1, -5},  // the 0 is frame 10; w 38
        {11, 1, 16, true, 1, -2},   // w 32
        {50, 10, 22, true, 5, -8},  // w 44
        {29, 9, 22, true, 2, -8},
    };
    // One tile is formatted again for each case, so going from 50 to 29 or from 7 to 10 must also
    // move and show the digits anew.
    auto tile = menuStory::loadLevelTile(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        menuStory::formatTile(*tile, c.n);
        EXPECT_EQ(tile->digit1->currentFrame(), c.digit1Frame);
        EXPECT_DOUBLE_EQ(tile->digit1->x, c.digit1X);
        EXPECT_TRUE(tile->digit1->isVisible);
        EXPECT_EQ(tile->digit2->isVisible, c.tens);
        if (c.tens) {
            EXPECT_EQ(tile->digit2->currentFrame(), c.digit2Frame);
            EXPECT_DOUBLE_EQ(tile->digit2->x, 0);
        }
        EXPECT_DOUBLE_EQ(tile->number->x, c.numberX);
    }
    EXPECT_EQ(tile->digit1->spriteSet(), menuStory::levelNumberSet()) << "one set for every tile";
}

// The digits' art and the placement rule meet: each frame draws its digit
// from a fixed pen point, 14 units left of the frame's centre, one advance
// wide, so the number that the rule places stands centred on the tile and
// clear of the gold bars at its sides.
TEST_F(LevelTile, NumbersStandCentredOnTheTile) {
    const std::string path = std::string(KIVEXE_RESOURCE_DIR) + "/sprites/UI/level_numbers.png";
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << path;
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, so the fourth byte of a pixel
    // is its alpha whatever format the file had.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check below, so a failed conversion does not leave the first surface
    // behind.
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    const int frameW = 101;
    ASSERT_EQ(s->w, frameW * 10);
    // Ink columns of every frame (1..10), in tile units from the frame's centre.
    struct Ink {
        double left, right;
    };
    // Eleven entries, so that a frame number from 1 to 10 is the index; entry 0 stays unused.
    std::array<Ink, 11> ink{};
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int f = 1; f <= 10; ++f) {
        // An empty range to start with: any inked column lowers lo and raises hi. If a frame has
        // none, hi stays below lo and the check after the loops fails.
        int lo = frameW, hi = -1;
        // Only pixels more than half opaque count as ink, so faint smoothed edges do not widen a
        // digit. Rows are stepped by pitch, which is in bytes and may be more than four times the
        // width.
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < frameW; ++x)
                if (px[y * s->pitch + ((f - 1) * frameW + x) * 4 + 3] > 128) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        ASSERT_GE(hi, lo) << "frame " << f << " is empty";
        // hi is the last inked column, so its right edge is hi + 1. Ink in column 50 alone would
        // run from -0.5 to 0.5 pixels around the centre at 50.5, before scaling to tile units.
        ink[f] = {(lo - frameW / 2.0) * global::UI_SCALE, (hi + 1 - frameW / 2.0) * global::UI_SCALE};
    }
    SDL_FreeSurface(s);

    gameState::data().unlockedLevel = 51;
    auto tile = menuStory::loadLevelTile(1);
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        menuStory::formatTile(*tile, n);
        // Adds up the offsets of the number group, the digit within it and the ink within the
        // frame, which gives positions measured from the tile's centre.
        auto inkOf = [&](const eng::SpritePtr& d) {
            const Ink& k = ink[d->currentFrame()];
            return Ink{tile->number->x + d->x + k.left, tile->number->x + d->x + k.right};
        };
        Ink units = inkOf(tile->digit1);
        Ink whole = units;
        if (tile->digit2->isVisible) {
            Ink tens = inkOf(tile->digit2);
            // The two checks bound the gap between the digits: the ink may overlap by at most 1
            // unit and stand at most 6 apart.
            EXPECT_LE(tens.right, units.left + 1.0) << "the digits run into each other";
            EXPECT_GE(tens.right, units.left - 6.0) << "the digits stand apart";
            // The tens digit is on the left, so only the left end changes; the right end stays
            // that of the units digit.
            whole.left = tens.left;
        }
        EXPECT_NEAR((whole.left + whole.right) / 2, 0.0, 2.5) << "from " << whole.left << " to " << whole.right;
        EXPECT_LE(whole.right - whole.left, 46.0) << "wider than the gap between the gold bars";
    }
}

TEST_F(LevelTile, BaseDeathsOrbLettersAndDoorFromTheSaveData) {
    // Level 12 is the next to play and 13 lies beyond it, while 1 to 4 count as completed and take
    // their look from the records below.
    gameState::data().unlockedLevel = 12;
    completed(1, 0, {1, 2, 1, 2, 1, 2}, 0);  // perfect, no orb
    completed(2, 0, {1, 2, 1, 2, 1, 2}, 1);  // perfect with the orb
    completed(3, 0, {1, 0, 1, 2, 1, 2}, 1);  // a letter missing
    completed(4, 3, {1, 1, 1, 1, 1, 1}, 1);  // deaths spoil it
    struct Case {
        int n;
        const char* base;  // "gold", "green", "grey"
        // Gold needs no deaths and all six letters; the orb has no part in it and shows as the
        // gold bar instead. So level 1 is gold without a bar, and level 3 is green with one.
        const char* deaths;  // "" when hidden
        eng::Color colour;
        bool goldbar, caution, shown;
        std::array<int, 6> letters;
    } cases[] = {
        {1, "gold", "FLAWLESS", {0, 255, 42}, false, false, true, {1, 2, 1, 2, 1, 2}},
        {2, "gold", "FLAWLESS", {0, 255, 42}, true, false, true, {1, 2, 1, 2, 1, 2}},
        {3, "green", "FLAWLESS", {0, 255, 42}, true, false, true, {1, 0, 1, 2, 1, 2}},
        {4, "green", "DEATHS 3", {255, 255, 255}, true, false, true, {1, 1, 1, 1, 1, 1}},
        {12, "grey", "", {}, false, true, true, {0, 0, 0, 0, 0, 0}},  // the next level to play
        {13, "grey", "", {}, false, true, false, {0, 0, 0, 0, 0, 0}},  // beyond it: hidden
    };
    auto tile = menuStory::loadLevelTile(1);
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass formats the same tile in the reverse order: nothing
        // of an earlier formatting may stay.
        for (size_t k = 0; k < std::size(cases); ++k) {
            // With six cases the second pass starts at index 5, level 13, and ends at level 1.
            // Each part that was switched off on the way down must now be switched on again, and
            // the other way round.
            const Case& c = cases[pass == 0 ? k : std::size(cases) - 1 - k];
            SCOPED_TRACE(c.n);
            menuStory::formatTile(*tile, c.n);
            EXPECT_EQ(tile->goldBase->isVisible, std::string(c.base) == "gold");
            EXPECT_EQ(tile->greenBase->isVisible, std::string(c.base) == "green");
            EXPECT_EQ(tile->greyBase->isVisible, std::string(c.base) == "grey");
            EXPECT_EQ(tile->numDeaths->isVisible, *c.deaths != 0);
            // Text and colour are compared only while the line is shown; a hidden one may keep
            // whatever it had from an earlier level.
            if (*c.deaths) {
                EXPECT_EQ(tile->numDeaths->text(), c.deaths);
                EXPECT_EQ(tile->numDeaths->color().r, c.colour.r);
                EXPECT_EQ(tile->numDeaths->color().g, c.colour.g);
                EXPECT_EQ(tile->numDeaths->color().b, c.colour.b);
            }
            EXPECT_EQ(tile->goldbar->isVisible, c.goldbar);
            EXPECT_EQ(tile->caution->isVisible, c.caution);
            EXPECT_EQ(tile->group->isVisible, c.shown);
            std::array<int, 6> colours{};
            shownLetters(*tile, colours);
            EXPECT_EQ(colours, c.letters);
        }
    }
}

TEST_F(LevelTile, FormattingLeavesAlphaScaleAndPlaceAlone) {
    gameState::data().unlockedLevel = 51;
    completed(5, 1, {1, 1, 0, 0, 0, 0}, 1);
    auto tile = menuStory::loadLevelTile(5);
    EXPECT_EQ(tile->levelTile, 5);
    EXPECT_EQ(tile->group->parent(), nullptr) << "the caller inserts the tile";
    // These values differ from what a fresh tile would have, so a formatting that reset any of
    // them would be noticed. Formatting may switch isVisible, but alpha, scale and position belong
    // to whoever placed or animates the tile.
    tile->group->x = -118;
    tile->group->xScale = tile->group->yScale = 1.75;
    tile->group->alpha = 0;
    tile->goldbar->alpha = 0;
    tile->goldbar->xScale = 2;
    tile->caution->alpha = 0.5;
    menuStory::formatTile(*tile, 5);
    EXPECT_DOUBLE_EQ(tile->group->x, -118);
    EXPECT_DOUBLE_EQ(tile->group->xScale, 1.75);
    EXPECT_DOUBLE_EQ(tile->group->alpha, 0);
    EXPECT_DOUBLE_EQ(tile->goldbar->alpha, 0);
    EXPECT_DOUBLE_EQ(tile->goldbar->xScale, 2);
    EXPECT_DOUBLE_EQ(tile->caution->alpha, 0.5);
    // Every part sits where the tile's layout puts it.
    EXPECT_DOUBLE_EQ(tile->numDeaths->y, 26);
    EXPECT_DOUBLE_EQ(tile->goldbar->y, -3);
    // The letters are spread evenly around the tile's centre, the first at -23 and the last at 23.
    EXPECT_DOUBLE_EQ(tile->redLetters[0]->x, -23);
    EXPECT_DOUBLE_EQ(tile->blueLetters[5]->x, 23);
    EXPECT_DOUBLE_EQ(tile->caution->y, -24.5);
    EXPECT_EQ(tile->redLetters[3]->path(), tile->redLetters[5]->path()) << "letters 4 and 6 are both e";
    EXPECT_EQ(tile->blueLetters[0]->path(), "sprites/UI/Story Mode/k_blue.png");
}

TEST_F(LevelTile, ModeHelpersScoreFormatAndPictures) {
    // Two modes count money and put a dollar sign before the number; the others give a distance in
    // metres. An unknown or empty mode name is no error: it falls back to metres and the first
    // picture.
    struct Case {
        const char* mode;
        const char* score0;
        const char* picture;
    } cases[] = {
        {"modeRandom", "0 m", "random_normal_screen.png"},
        {"modeGravity", "$0", "gravity_wave_screen.png"},
        {"modeRandomHard", "0 m", "random_hard_screen.png"},
        {"modeSpeed", "0 m", "super_speed_screen.png"},
        {"modeSwitch", "$0", "switch_screen.png"},
        {"modeRandomInsane", "0 m", "random_insane_screen.png"},
        {"modeTest", "0 m", "random_normal_screen.png"},  // not in MODES: the first mode's picture
        {"", "0 m", "random_normal_screen.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(menuOther::formatScore(c.mode, 0), c.score0);
        auto icon = menuOther::getModeIcon(c.mode);
        EXPECT_EQ(icon->path(), std::string("sprites/UI/Other Modes/") + c.picture);
        EXPECT_DOUBLE_EQ(icon->x, -117);
        EXPECT_DOUBLE_EQ(icon->y, -3);
        icon->removeSelf();
    }
    // The icon's size comes from its picture: 193 pixels wide, scaled to interface units.
    EXPECT_NEAR(menuOther::getModeIcon("modeGravity")->width(), 193 * global::UI_SCALE, 1e-9);
    EXPECT_EQ(menuOther::formatScore("modeSwitch", 812), "$812");
    EXPECT_EQ(menuOther::formatScore("modeSpeed", 812), "812 m");
}
