/*
 * Builds a story level's tile once and then formats it from the save data as often as needed.
 * loadLevelTile creates the parts in drawing order, with both letter colours and all three bases
 * stacked in place. formatTile then only switches visibility, frames and texts and places the
 * digits, so no part is created again. The digits of every tile draw from one shared sprite set.
 */
#include "menus/levelTile.h"

#include <cmath>
#include <string>

#include "frame/global.h"
#include "services/gameState.h"

namespace menuStory {
namespace {

constexpr double S = global::UI_SCALE;
constexpr double LETTER_X[6] = {-23, -14, -4.5, 4.5, 14, 23};
constexpr double LETTER_Y = -24.5;
constexpr const char* LETTER_NAMES[6] = {"k", "i", "v", "e", "x", "e"};
constexpr const char* DIR = "sprites/UI/Story Mode/";

// Only the size is scaled by S; x and y are already in tile units.
eng::ImagePtr image(const eng::GroupPtr& g, const std::string& file, double w, double h, double x = 0,
                    double y = 0) {
    auto img = eng::display::newImage(g, std::string(DIR) + file, w * S, h * S);
    img->x = x;
    img->y = y;
    return img;
}

}  // namespace

eng::SpriteSetPtr levelNumberSet() {
    // Kept for the whole run, as every tile's digits share it.
    static eng::SpriteSetPtr set;
    // Built again when the sheet has been disposed, as the kept set would then have no image to
    // draw from.
    if (!set || !set->sheet() || set->sheet()->disposed()) {
        auto sheet = eng::SpriteSheet::fromGrid("sprites/UI/level_numbers.png", 101, 56);
        set = std::make_shared<eng::SpriteSet>(sheet, 1, 10);
    }
    return set;
}

int digitAdvance(int digit) { return digit == 1 ? 16 : 22; }
int digitFrame(int digit) { return digit == 0 ? 10 : digit; }

LevelTilePtr loadLevelTile(int n, std::function<bool(const eng::TouchEvent&, int)> onTouch) {
    auto t = std::make_shared<LevelTile>();
    t->levelTile = n;
    t->group = std::make_shared<eng::Group>();  // in no group: the caller inserts it
    t->group->name = "levelTile" + std::to_string(n);
    t->greyBase = image(t->group, "stage_base.png", 169, 169);
    t->greyBase->name = "tileGreyBase";
    if (onTouch) {
        // Under a green or gold base the hidden grey base still takes the touches.
        t->greyBase->isHitTestable = true;
        // Holds its own copies of the handler and n, so it still works after this function
        // returns.
        t->greyBase->addTouchListener([onTouch, n](const eng::TouchEvent& e) { return onTouch(e, n); });
    }
    t->greenBase = image(t->group, "stage_green_base.png", 169, 169);
    t->goldBase = image(t->group, "stage_gold_base.png", 169, 169);

    t->number = eng::display::newGroup(t->group);
    const auto set = levelNumberSet();
    t->digit2 = eng::display::newSprite(t->number, set);
    t->digit1 = eng::display::newSprite(t->number, set);
    for (auto* d : {&t->digit1, &t->digit2}) (*d)->xScale = (*d)->yScale = S;

    t->numDeaths = eng::display::newText(t->group, "DEATHS", 0, 26, global::FONT, 8);
    t->numDeaths->name = "tileDeaths";
    t->goldbar = image(t->group, "gold_bars.png", 169, 56, 0, -3);
    t->goldbar->name = "tileGoldbar";
    for (int i = 0; i < 6; ++i) {
        t->redLetters[i] = image(t->group, std::string(LETTER_NAMES[i]) + "_red.png", 26, 15, LETTER_X[i], LETTER_Y);
        t->blueLetters[i] = image(t->group, std::string(LETTER_NAMES[i]) + "_blue.png", 26, 15, LETTER_X[i], LETTER_Y);
    }
    // Lies at the letters' height and is made after them, so it covers them while shown.
    t->caution = image(t->group, "caution_door.png", 136, 27, 0, LETTER_Y);
    t->caution->name = "tileCaution";
    return t;
}

void formatTile(LevelTile& t, int n) {
    const int unlocked = gameState::getUnlockedLevel();
    const CollectedData* collected = gameState::getCollectedData(n);
    const int deaths = gameState::getNumDeaths(n);

    // Gold asks for zero deaths and for every star value to be 1 or 2; the orb does not count.
    bool perfect = collected && deaths == 0;
    if (collected)
        for (int s : collected->stars) perfect = perfect && (s == 1 || s == 2);

    t.greyBase->isVisible = t.greenBase->isVisible = t.goldBase->isVisible = false;
    // With 7 unlocked, tiles 1 to 6 are green or gold, tile 7 is grey with the caution door, and
    // tile 8 is hidden altogether.
    if (n < unlocked)
        (perfect ? t.goldBase : t.greenBase)->isVisible = true;
    else
        t.greyBase->isVisible = true;

    // There are sprites for two digits at most, so n has to stay below 100.
    const int units = n % 10;
    const int tens = n / 10;
    double w = 0;
    if (n < 10) {
        t.digit1->x = 0;
        t.digit1->y = 0;
        t.digit1->setCurrentFrame(digitFrame(units));
        w = digitAdvance(units);
        t.digit2->isVisible = false;
    } else {
        t.digit2->x = 0;
        t.digit2->y = 0;
        t.digit2->setCurrentFrame(digitFrame(tens));
        t.digit2->isVisible = true;
        w = digitAdvance(tens);
        t.digit1->x = w;
        t.digit1->y = 0;
        t.digit1->setCurrentFrame(digitFrame(units));
        w += digitAdvance(units);
    }
    t.digit1->isVisible = true;
    // Moves the group left by half the total advance, which keeps numbers of different widths
    // balanced. For 12 the advances are 16 and 22, so w is 38 and the group sits at 14 - 19 = -5;
    // for 5 it sits at 14 - 11 = 3.
    t.number->x = 14 - w / 2;
    t.number->y = 0;

    // A negative count hides the text. 0 reads FLAWLESS even where a letter not taken keeps the
    // base green.
    if (deaths >= 0) {
        t.numDeaths->isVisible = true;
        if (deaths == 0) {
            t.numDeaths->setText("FLAWLESS");
            t.numDeaths->setTextColor(0, 255, 42);
        } else {
            t.numDeaths->setText("DEATHS " + std::to_string(deaths));
            t.numDeaths->setTextColor(255, 255, 255);
        }
    } else {
        t.numDeaths->isVisible = false;
    }

    // A letter shows red for 1, blue for 2 and neither for another value. Without collected data
    // the bars and letters keep the visibility they had.
    if (collected) {
        t.goldbar->isVisible = collected->orb == 1;
        for (int i = 0; i < 6; ++i) {
            t.redLetters[i]->isVisible = collected->stars[i] == 1;
            t.blueLetters[i]->isVisible = collected->stars[i] == 2;
        }
    }
    t.caution->isVisible = n >= unlocked;
    t.group->isVisible = n <= unlocked;
}

}  // namespace menuStory
