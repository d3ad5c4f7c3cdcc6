/*
 * Runs the page of endless modes as a vertical carousel with one tile per mode. Listeners note
 * presses, update() carries them out, and swipes step the carousel directly from anyTouched(). All
 * tiles move together, and the busy flag blocks taps and further steps until the move, and a
 * reveal that may follow it, has ended. init() builds tiles and header, initAfter() adds the
 * footer with the collected counts, and reinit() replaces the tiles after a save data change. Tile
 * indexes count from 1, array positions from 0.
 */
#include "menus/menuOther.h"

#include <algorithm>
#include <cmath>
#include "engine/Sprite.h"
#include "frame/global.h"
#include "level/ingameUI.h"
#include "menus/menu.h"
#include "objects/starManager.h"
#include "services/audioManager.h"
#include "services/gameState.h"

namespace menuOther {
namespace {

constexpr double STEP_TIME = 200;    // ms
constexpr double TILE_SPACING = 200;
constexpr int SHOWN_SCORES = 5;
constexpr double SWIPE_STEP = 20;
// Vertical movement beyond this cancels a tap, well before SWIPE_STEP makes a step. A finger that
// moved 10 does neither.
constexpr double TAP_CANCEL = 4;
// Ten toggles at 1000 / 30 ms take about 333 ms. The number is even, so the caution picture is
// visible again at the end and barDown() has to hide it.
constexpr int BLINKS = 10;
constexpr double BLINK_MS = 1000.0 / 30;
constexpr double BAR_SLIDE_MS = 2000;
constexpr int UNMET[3] = {184, 138, 53};
constexpr double TEXT_SIZE = 12;
constexpr double LIGHT_SIZE = 16;  // a condition's light
constexpr double LIGHT_GAP = 2;    // from the light to the first letter it leaves clear
const char* const DIR = "sprites/UI/Other Modes/";

// Sizes are in unscaled art units; buildTile() multiplies them by UI_SCALE.
struct TitleArt {
    const char* file;
    double w, h;
};
// In MODES order.
constexpr TitleArt TITLES[global::NUM_MODES] = {
    {"random_normal.png", 481, 38}, {"gravity_wave.png", 382, 39}, {"random_hard.png", 425, 46},
    {"super_speed.png", 369, 42},   {"switch.png", 185, 39},       {"random_insane.png", 472, 41},
};

enum class Press { None, Level, Back, Up, Down };

// Page slides and carousel motion sit in separate Pending sets, so reinit() can stop a step or a
// reveal without stopping a page slide.
struct State {
    eng::GroupPtr group, footer;
    std::array<ModeTile, global::NUM_MODES> tiles;
    eng::ImagePtr headerLeft, headerRight, title;
    eng::TextPtr letters, orbs;
    eng::SpriteSheetPtr letterSheet;
    // The tile in the middle, from 1 to NUM_MODES. The carousel stores no offset; the tiles' y
    // positions must always agree with this number.
    int current = 1;
    bool busy = false;
    Press pressed = Press::None;
    // What the last touch began on: a tile's index (1..6) or a button (-1 back, -2 up, -3 down).
    int pressStart = 0;
    int selectedMode = 1;
    // True from a touch that began on the swipe area until it ends or makes a step; anchor is the
    // y where it began.
    bool tracking = false;
    double anchor = 0;
    int blinks = 0;
    menuPage::Pending slides;
    menuPage::Pending content;  // steps and reveals
};
State& st() {
    static State s;
    return s;
}

// Negative, so that the buttons share pressStart with the tile indexes, which are positive, and
// with 0 for no press.
constexpr int BACK = -1, UP = -2, DOWN = -3;

eng::TextPtr text(eng::Parent parent, const std::string& s, double x, double y) {
    return menuPage::text(parent, s, eng::RefPoint::BottomLeft, x, y, global::FONT, TEXT_SIZE);
}
void unmet(const eng::TextPtr& t) { t->setTextColor(UNMET[0], UNMET[1], UNMET[2]); }

eng::ImagePtr cautionBar(const eng::GroupPtr& g) {
    return menuPage::image(g, std::string(DIR) + "caution_bar.png", 611 * global::UI_SCALE, 82 * global::UI_SCALE,
                           eng::RefPoint::TopLeft, -98, -74);
}
eng::ImagePtr cautionPicture(const eng::GroupPtr& g) {
    return menuPage::image(g, std::string(DIR) + "caution_screen.png", 210 * global::UI_SCALE,
                           176 * global::UI_SCALE, eng::RefPoint::Center, -117, -3);
}

// Only the middle tile answers, although its neighbours lie just 200 away. anyTouched() sets
// pressStart to 0 when the finger moves too far, so the end of a swipe does not start a level.
void tileTouched(const eng::TouchEvent& e, int index) {
    auto& s = st();
    if (menu::isMenuAnimating() || s.busy || index != s.current) return;
    if (e.phase == "began") {
        s.pressStart = index;
    } else if (e.phase == "ended" && s.pressStart == index) {
        s.pressed = Press::Level;
        s.selectedMode = index;
        audioManager::playSound("lvl_select_but");
    }
}

// The lines of one unlock condition and its light, from line position p on.
// The light lies over the start of the first line, on its prefix " - ". Our
// interface font sets the prefix narrower than the light, so the lines start
// far enough right for the first letter after the prefix to clear the light.
void addCondition(ModeTile& t, double& p, const std::vector<std::string>& lines, bool isUnmet, double advance) {
    const double x = -40, y = -3 + 14 * p;
    const double lightX = x + 12, lightRight = lightX + LIGHT_SIZE / 2;
    const double prefix = eng::fonts::measure(global::FONT, TEXT_SIZE, " - ").x;
    // Worked through: lightX is -28 and the light ends at -20, so the first letter may start at
    // -18. A prefix 10 wide puts the line at -28; from a width of 22 on, the line stays at x =
    // -40.
    const double left = std::max(x, lightRight + LIGHT_GAP - prefix);
    for (size_t k = 0; k < lines.size(); ++k) {
        auto line = text(t.group, lines[k], left, -3 + 14 * (p + k));
        if (isUnmet) unmet(line);
        t.lockLines.push_back(line);
    }
    // Every condition gets a cap but only a met one gets the blue light on it, so positions in
    // lockCaps and lockLights do not correspond.
    t.lockCaps.push_back(
        menuPage::image(t.group, "sprites/bridge_cap.png", LIGHT_SIZE, LIGHT_SIZE, eng::RefPoint::Center, lightX, y - 7));
    if (!isUnmet)
        t.lockLights.push_back(menuPage::image(t.group, "sprites/bridge_light_blue.png", LIGHT_SIZE, LIGHT_SIZE,
                                               eng::RefPoint::Center, lightX, y - 7));
    // Counted in lines of 14. Two lines advance by 2.5 and one line by 1.5, which leaves half a
    // line between conditions. With all three present p goes 0.2, 2.7, 4.2, so the first lines
    // stand at y = -0.2, 34.8 and 55.8.
    p += advance;
}

// Gives one of three tiles: locked, with its conditions and no touch listener; unlocked but not
// yet revealed, with the caution art over title and scores; or open. Tile 1 is put in the middle
// and each further one 200 lower, so the caller has to shift the row for another current tile.
ModeTile buildTile(int i) {
    const std::string& mode = global::MODES[i - 1];
    ModeTile t;
    t.index = i;
    t.group = eng::display::newGroup(st().group);
    t.group->name = "modeTile" + std::to_string(i);
    t.group->x = global::SCREEN_WIDTH * 0.5 - 20;
    t.group->y = global::SCREEN_HEIGHT * 0.5 - 25 + TILE_SPACING * (i - 1);
    t.locked = gameState::isLocked(mode);
    const bool revealed = gameState::isModeRevealed(i);
    if (t.locked) {
        t.cautionBar = cautionBar(t.group);
    } else {
        const TitleArt& a = TITLES[i - 1];
        // The order of insertion is the stacking order: title, then caution bar, then base. The
        // bar therefore covers the title until barDown() moves it down, and the base is drawn over
        // the bar.
        menuPage::image(t.group, DIR + std::string(a.file), a.w * global::UI_SCALE, a.h * global::UI_SCALE,
                        eng::RefPoint::TopLeft, -45, -66);
        if (!revealed) {
            t.reveal = true;
            t.cautionBar = cautionBar(t.group);
        }
    }
    t.base = menuPage::image(t.group, DIR + std::string("othermode_base.png"), 848 * global::UI_SCALE,
                             323 * global::UI_SCALE, eng::RefPoint::Center, 0, 0);
    t.base->name = "modeTile" + std::to_string(i) + ":base";
    if (!t.locked)
        t.base->addTouchListener([i](const eng::TouchEvent& e) {
            tileTouched(e, i);
            return false;
        });
    if (t.locked) {
        cautionPicture(t.group);
        unmet(text(t.group, "TO UNLOCK:", -40, -21));
        double p = 0.2;
        // A mode may have any mix of the three conditions. An absent one adds no lines and leaves
        // p as it is, so the next one moves up.
        if (auto d = gameState::getLockDistance(mode)) {
            const std::string other = global::MODE_NAMES[gameState::getModeIndex(d->mode) - 1];
            // The second line starts with three blanks in place of the three characters of " - ".
            addCondition(t, p, {" - SCORE " + std::to_string(d->distance) + " m in", "   " + other},
                         gameState::isLockedByDistance(mode), 2.5);
        }
        if (auto n = gameState::getLockKivexe(mode))
            addCondition(t, p, {" - Collect " + std::to_string(*n) + " KIVEXE"}, gameState::isLockedByKivexe(mode), 1.5);
        if (auto n = gameState::getLockSpecial(mode))
            addCondition(t, p, {" - Collect " + std::to_string(*n) + " Special"}, gameState::isLockedBySpecial(mode),
                         1.5);
        // A locked tile ends here, without score group, score texts or caution icon, so code that
        // uses those must check them first.
        return t;
    }
    t.scoreGroup = eng::display::newGroup(t.group);
    auto picture = getModeIcon(mode);
    t.group->insert(picture);
    text(t.scoreGroup, "HIGH SCORE", -40, -21);
    const auto* scores = gameState::getHighScores(mode);
    for (int k = 1; k <= SHOWN_SCORES; ++k) {
        text(t.scoreGroup, std::to_string(k) + ".", -40, -3 + 14 * (k - 1));
        // Without a score list the rows show 0. A list that exists must hold at least SHOWN_SCORES
        // entries, because it is indexed without a look at its size.
        const int score = scores ? (*scores)[k - 1] : 0;
        t.scores.push_back(text(t.scoreGroup, formatScore(mode, score), -10, -3 + 14 * (k - 1)));
    }
    // The scores are built now but stay hidden under the caution picture; the end of the reveal
    // shows them.
    if (!revealed) {
        t.cautionIcon = cautionPicture(t.group);
        t.scoreGroup->isVisible = false;
    }
    return t;
}

// Always leaves the carousel at tile 1 with the row unshifted. init() turns it afterwards, while
// reinit() keeps it there.
void buildTiles() {
    auto& s = st();
    for (int i = 1; i <= global::NUM_MODES; ++i) s.tiles[i - 1] = buildTile(i);
    s.current = 1;
}

// ---- the carousel ---------------------------------------------------------------

void barDown() {
    // Last part of a reveal: the bar slides down by its own height, 82 * UI_SCALE, and off the
    // title. The mode is marked as revealed only when the slide completes.
    auto& s = st();
    ModeTile& t = s.tiles[s.current - 1];
    if (t.cautionIcon) t.cautionIcon->isVisible = false;
    const int index = s.current;
    // The callback takes the index by value and looks the tile up again, so it holds no reference
    // into the tile array.
    s.content.moveY(t.cautionBar, 82 * global::UI_SCALE, BAR_SLIDE_MS, [index] {
        auto& s = st();
        gameState::setModeRevealed(index);
        if (auto& g = s.tiles[index - 1].scoreGroup) g->isVisible = true;
        s.busy = false;
    });
}

// Calls itself through the timer. Calls 1 to 10 each toggle the picture, and call 11 starts the
// bar instead.
void blinkStep() {
    auto& s = st();
    ++s.blinks;
    if (s.blinks > BLINKS) {
        barDown();
        return;
    }
    ModeTile& t = s.tiles[s.current - 1];
    if (t.cautionIcon) t.cautionIcon->isVisible = !t.cautionIcon->isVisible;
    s.content.timer(BLINK_MS, blinkStep);
}

void stepEnd() {
    auto& s = st();
    ModeTile& t = s.tiles[s.current - 1];
    // An ordinary stop frees the carousel here. With a reveal pending, busy stays set through the
    // blinking and the bar's slide, about 2.3 seconds, and barDown() clears it.
    if (!t.reveal) {
        s.busy = false;
        return;
    }
    // Cleared before the reveal starts, so coming back to this tile does not play it again.
    t.reveal = false;
    s.blinks = 0;
    blinkStep();
}

// A direction of 1 goes to the next tile and -1 to the one before, while the tiles move the
// opposite way. From tile 3, step(1) moves all by -200, which brings tile 4 to the middle. At
// either end nothing moves and no sound plays.
void step(int direction) {
    auto& s = st();
    if (s.busy) return;  // dropped, not queued
    if (direction > 0 ? s.current >= global::NUM_MODES : s.current <= 1) return;
    // The press belonged to the tile that is leaving, so it must not count as a tap later.
    s.pressStart = 0;
    // All moves take the same time, so only the last carries the completion and stepEnd() runs
    // once per step. It reads the current index after the change below and so sees the tile that
    // arrived.
    for (int i = 0; i < global::NUM_MODES; ++i)
        s.content.moveY(s.tiles[i].group, -direction * TILE_SPACING, STEP_TIME,
                        i == global::NUM_MODES - 1 ? std::function<void()>(stepEnd) : nullptr);
    s.current += direction;
    s.busy = true;
    audioManager::playSound("menu_movement");
}

void addButton(int which, const char* name, const eng::RectPtr& area) {
    area->name = name;
    area->addTouchListener([which](const eng::TouchEvent& e) {
        auto& s = st();
        if (menu::isMenuAnimating() || s.busy) return false;
        if (e.phase == "began") {
            s.pressStart = which;
        } else if (e.phase == "ended" && s.pressStart == which) {
            // The press is only noted; update() makes the step or leaves the page.
            s.pressed = which == BACK ? Press::Back : which == UP ? Press::Up : Press::Down;
        }
        return false;
    });
}

// The texts exist from initAfter() until clean(), hence the checks.
void setCounts() {
    auto& s = st();
    if (s.letters) s.letters->setText(": " + std::to_string(gameState::getNumCompleteStars()));
    if (s.orbs) s.orbs->setText(": " + std::to_string(gameState::getNumOrbs()));
}

// ---- the page operations ------------------------------------------------------------

void init() {
    auto& s = st();
    using global::FAR_LEFT;
    using global::FAR_RIGHT;
    using global::FAR_TOP;
    const double H = global::UI_HEADER_SCALE;
    const double S = global::UI_SCALE;
    s.slides.cancelAll();
    s.content.cancelAll();
    s.busy = s.tracking = false;
    s.pressStart = 0;
    s.group = eng::display::newGroup();
    s.group->name = "menuOther";
    // The tiles go in before the header and arrows, so they pass beneath them while the carousel
    // moves.
    buildTiles();
    s.headerLeft = menuPage::image(s.group, DIR + std::string("othermodeshead_left.png"), 1178 * S * H, 137 * S * H,
                                   eng::RefPoint::TopLeft, FAR_LEFT, FAR_TOP);
    s.headerRight = menuPage::image(s.group, DIR + std::string("othermodeshead_right.png"), 225 * S * H, 113 * S * H,
                                    eng::RefPoint::TopRight, FAR_RIGHT, FAR_TOP);
    s.title = menuPage::image(s.group, DIR + std::string("othermodes_title.png"), 654 * S * H, 99 * S * H,
                              eng::RefPoint::TopCenter, global::SCREEN_WIDTH * 0.5, FAR_TOP + 4);
    menuPage::image(s.group, "sprites/UI/updown_arrows.png", 75 * S, 399 * S, eng::RefPoint::Center, FAR_RIGHT - 25,
                    global::SCREEN_HEIGHT * 0.5 - 25);
    // Created without a handler, because addButton() attaches the listener that does the work.
    addButton(BACK, "other:back", menuPage::touchArea(s.group, FAR_LEFT, FAR_TOP, 100 * H, 58 * H, nullptr));
    // Only starts the tracking of a swipe. The movement is read in anyTouched(), so a swipe goes
    // on when the finger leaves this area.
    auto swipeArea = menuPage::touchAreaAt(s.group, 240, 135, global::SCREEN_WIDTH, global::SCREEN_HEIGHT * 0.65,
                                           [](const eng::TouchEvent& e) {
                                               if (menu::isMenuAnimating() || e.phase != "began") return;
                                               st().anchor = e.y;
                                               st().tracking = true;
                                           });
    swipeArea->name = "other:swipe";
    addButton(UP, "other:up", menuPage::touchAreaAt(s.group, FAR_RIGHT - 25, 58, 52, 52, nullptr));
    addButton(DOWN, "other:down", menuPage::touchAreaAt(s.group, FAR_RIGHT - 25, 214, 52, 52, nullptr));
    s.group->x = global::MAX_WIDTH;
    s.pressed = Press::None;
    // The carousel turned to the endless mode last played in the run; no reveal for it here.
    int index = gameState::getModeIndex(gameState::getLastOtherMode());
    // An index beyond the last tile has nothing to show, so the first tile is taken.
    if (index > global::NUM_MODES) index = 1;
    // For index 3 the row moves up by 400, which puts the third tile, built 400 below the middle,
    // exactly there.
    for (auto& t : s.tiles) t.group->y -= TILE_SPACING * (index - 1);
    s.current = index;
}

// The footer is a group of its own, not a child of the page group, so slide() and clean() have to
// handle it as well.
void initAfter() {
    auto& s = st();
    using global::FAR_BOTTOM;
    using global::FAR_RIGHT;
    s.footer = eng::display::newGroup();
    s.footer->name = "menuOtherFooter";
    s.letters = menuPage::text(s.footer, "", eng::RefPoint::Center, FAR_RIGHT - 30, FAR_BOTTOM - 40, global::FONT,
                               TEXT_SIZE);
    s.orbs = menuPage::text(s.footer, "", eng::RefPoint::Center, FAR_RIGHT - 30, FAR_BOTTOM - 15, global::FONT,
                            TEXT_SIZE);
    setCounts();
    s.letterSheet = eng::SpriteSheet::fromGrid("sprites/kivexe.png", 64, 64);
    auto set = std::make_shared<eng::SpriteSet>(s.letterSheet, 1, 15);
    const int n = starManager::getMaxStars();
    for (int i = 1; i <= n; ++i) {
        auto letter = eng::display::newSprite(s.footer, set);
        letter->xScale = letter->yScale = 0.375;
        // Six letters run from FAR_RIGHT - 165 to FAR_RIGHT - 65, ending left of the count at
        // FAR_RIGHT - 30. A longer row would grow towards that count.
        letter->x = FAR_RIGHT - 65 - 5 * 20 + 20 * (i - 1);
        letter->y = FAR_BOTTOM - 40;
        ingameUI::setStarColor(*letter, i, i % 2 == 1 ? "red" : "blue");
    }
    auto orb = menuPage::image(s.footer, "sprites/special_pickup_small.png", 80, 45, eng::RefPoint::Center,
                               FAR_RIGHT - 68, FAR_BOTTOM - 15);
    orb->xScale = orb->yScale = 0.5;
    s.footer->x = global::MAX_WIDTH;
}

// Takes the noted press and clears it first, so each is handled once. Steps give no answer, since
// the page stays current.
std::optional<menuPage::Answer> update() {
    auto& s = st();
    const Press p = s.pressed;
    s.pressed = Press::None;
    switch (p) {
        case Press::Level: return menuPage::toScreen(ScreenRequest::level(global::MODES[s.selectedMode - 1]));
        case Press::Back: audioManager::playSound("exit_menu"); return menuPage::toPage("main");
        case Press::Up: step(-1); break;
        case Press::Down: step(1); break;
        case Press::None: break;
    }
    return std::nullopt;
}

// Both Pending sets are cancelled before the tiles go, because their callbacks index the tile
// array. Emptying the group also makes a later reinit() return at once.
void clean() {
    auto& s = st();
    s.slides.cancelAll();
    s.content.cancelAll();
    if (s.letterSheet) s.letterSheet->dispose();
    s.letterSheet.reset();
    if (s.group) s.group->removeSelf();
    if (s.footer) s.footer->removeSelf();
    s.group.reset();
    s.footer.reset();
    s.tiles = {};
    s.headerLeft.reset();
    s.headerRight.reset();
    s.title.reset();
    s.letters.reset();
    s.orbs.reset();
    s.busy = s.tracking = false;
    s.pressed = Press::None;
}

// Page and footer move as one, and the end of the slide is reported to the menu. A press begun
// before the slide is dropped.
void slide(double dx, bool instant) {
    st().pressStart = 0;
    menuPage::slide(st().slides, {st().group, st().footer}, dx, instant, menu::doneAnimating);
}

// Must get the end of a touch after the tile and button listeners. The last line clears
// pressStart, so in the other order no tap would ever be accepted.
void anyTouched(const eng::TouchEvent& e) {
    auto& s = st();
    if (menu::isMenuAnimating()) return;
    if (s.tracking) {
        if (e.phase == "moved") {
            // With the anchor at y = 150, a finger at 155 cancels the tap and one at 170 steps to
            // the previous tile; at 130 it steps to the next. Tracking then stops, so one touch
            // makes at most one step, and a swipe made while busy is used up without effect.
            const double d = e.y - s.anchor;
            if (std::abs(d) > TAP_CANCEL) s.pressStart = 0;
            if (d >= SWIPE_STEP) {
                step(-1);
                s.tracking = false;
            } else if (d <= -SWIPE_STEP) {
                step(1);
                s.tracking = false;
            }
        } else if (e.phase == "ended") {
            s.tracking = false;
        }
    }
    if (e.phase == "ended") s.pressStart = 0;
}

// Does not look at busy, unlike the back button, so the key also works during a step or a reveal.
std::optional<bool> backHandler() {
    if (menu::isMenuAnimating()) return std::nullopt;
    st().pressed = Press::Back;
    return true;
}

// After the save data changed. A step or a reveal still running stops here:
// its completion would act on removed tiles, and the busy flag it would have
// cleared is cleared, so the carousel keeps taking steps. A reveal cut short
// is not saved, so the mode is revealed again at the next stop on it.
void reinit() {
    auto& s = st();
    if (!s.group) return;
    s.content.cancelAll();
    s.busy = false;
    s.pressStart = 0;
    // The new tiles take the old ones' place in the stacking, under the
    // header and the arrows art, as in the first build.
    const int first = s.tiles[0].group ? std::max(s.group->indexOf(s.tiles[0].group.get()), 0) : 0;
    for (auto& t : s.tiles)
        if (t.group) t.group->removeSelf();
    buildTiles();
    // buildTile() added the groups on top of the header; this moves them to positions first to
    // first + 5, in tile order.
    for (int i = 0; i < global::NUM_MODES; ++i) s.group->insertAt(static_cast<size_t>(first + i), s.tiles[i].group);
    setCounts();
}

}  // namespace

const menuPage::Page& page() {
    static const menuPage::Page p = [] {
        menuPage::Page m;
        m.name = "other";
        m.init = init;
        m.initAfter = initAfter;
        m.update = update;
        m.clean = clean;
        m.slideLeft = [](bool instant) { slide(-global::MAX_WIDTH, instant); };
        m.slideRight = [] { slide(global::MAX_WIDTH, false); };
        m.anyTouched = anyTouched;
        m.backHandler = backHandler;
        m.reinit = reinit;
        return m;
    }();
    return p;
}

int currentTile() { return st().current; }
bool isBusy() { return st().busy; }
// Null for an index out of range or while no tiles are built. The pointer leads into State's own
// array, so a rebuild changes the tile it shows.
const ModeTile* tile(int index) {
    return index >= 1 && index <= global::NUM_MODES && st().tiles[index - 1].group ? &st().tiles[index - 1] : nullptr;
}
eng::GroupPtr pageGroup() { return st().group; }
eng::GroupPtr footerGroup() { return st().footer; }
eng::TextPtr lettersCount() { return st().letters; }
eng::TextPtr orbsCount() { return st().orbs; }

}  // namespace menuOther
