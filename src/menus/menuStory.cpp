/*
 * Builds the story page and turns touches into row steps, gallery slides and screen requests.
 * Listeners on tiles, pictures and buttons record a press in the shared state, and update consumes
 * it once a frame and acts on it or returns an answer. A swipe begins in its own touch area, but
 * anyTouched follows its movement and steps the rows directly. Page slides and inner movement use
 * separate tween lists. buildRows must run before buildGallery and the choice of the start row,
 * because it reads the unlocked level they depend on.
 */
#include "menus/menuStory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include "frame/global.h"
#include "menus/menu.h"
#include "services/audioManager.h"
#include "services/gameState.h"

namespace menuStory {
namespace {

constexpr int NUM_ROWS = 10;
constexpr int ROW_TILES = 5;
constexpr int NUM_LEVELS = NUM_ROWS * ROW_TILES;
constexpr double STEP_TIME = 200;    // ms
constexpr double SWIPE_STEP = 20;    // units of vertical movement per row step
// Smaller than SWIPE_STEP, so a drag has already called off the tap on a tile by the time it moves
// the rows.
constexpr double TAP_CANCEL = 18;    // more than this and a tap is off
constexpr int NUM_SCENES = 7;
// The unlocked level from which each scene's picture shows.
constexpr std::array<int, NUM_SCENES> SCENE_FROM = {0, 0, 11, 21, 31, 41, 51};

enum class Press { None, Level, Cutscene, Back, Gallery, Up, Down, UnlockAll };

// What the current touch began on: a tile (its level), a picture (its scene)
// or a button.
struct Target {
    Press kind = Press::None;
    // Stays 0 for buttons, so comparing two targets works the same way for tiles, pictures and
    // buttons.
    int n = 0;
    bool operator==(const Target&) const = default;
};

// A vertical drag in progress. The anchor is the y from which the next step is measured, and it
// moves along with every step the drag asks for. firstPending holds until the drag has asked for
// its first step, and only that one may be queued while the rows are moving.
struct Swipe {
    bool active = false;
    double anchor = 0;
    bool firstPending = false;
};

struct State {
    eng::GroupPtr group, footer, rows, gallery;
    std::array<eng::GroupPtr, NUM_ROWS> rowGroups;
    std::array<LevelTilePtr, NUM_LEVELS + 1> tiles;  // by level number
    eng::ImagePtr headerLeft, headerRight, title, galleryButtonImage;
    eng::RectPtr galleryButtonArea;
    // Where the gallery button's image and touch area stand inside the footer while the gallery is
    // closed. reinit puts them back here after it has cancelled a slide.
    eng::Point galleryImageRest, galleryAreaRest;
    eng::TextPtr unlockAll;
    int top = 1;
    int unlocked = 0;
    Press pressed = Press::None;
    int chosen = 0;
    Target pressStart;
    // Blocks row steps. It is set during a step and during a gallery slide, and it also stays set
    // while a gallery that was opened at once is showing, until the closing slide ends.
    bool rowsMoving = false;
    bool galleryShown = false;
    // A slide of the gallery runs: both of its slides are relative moves,
    // so neither may start while the other still moves the same four.
    bool gallerySliding = false;
    Swipe swipe;
    bool queuedNext = false, queuedPrevious = false;
    // Kept apart from content so that reinit can drop the inner movement while a page slide still
    // finishes and reports to the menu.
    menuPage::Pending slides;   // the page's own slide
    menuPage::Pending content;  // row steps and the gallery's slides
    // Kept for the run.
    bool lastChoiceInTopRow = false;
};
State& st() {
    static State s;
    return s;
}

double rowStart() { return global::FAR_TOP < 0 ? 86 : 100; }

void forgetPressStart() { st().pressStart = {}; }

// ---- rows -----------------------------------------------------------------

bool tileTouched(const eng::TouchEvent& e, int n) {
    auto& s = st();
    if (menu::isMenuAnimating()) return false;
    // Only the two rows in view react. With top = 3 these are levels 11 to 20.
    if (n < (s.top - 1) * ROW_TILES + 1 || n > (s.top + 1) * ROW_TILES) return false;  // not in view
    const Target me{Press::Level, n};
    if (e.phase == "began") {
        s.pressStart = me;
    } else if (e.phase == "ended" && s.pressStart == me) {
        s.pressed = Press::Level;
        s.chosen = n;
        // Remembered for startTopRow, so that the page can reopen with the tile in the same one of
        // the two rows. Level 12 is in row 3, so this is true when top is 3 and false when top is
        // 2.
        s.lastChoiceInTopRow = (n - 1) / ROW_TILES + 1 == s.top;
        audioManager::playSound("lvl_select_but");
    }
    return false;
}

// Creates all ten rows with row 1 at the top, and refreshes s.unlocked on the way. init shifts the
// rows to the start row afterwards, while reinit leaves them at row 1. Tiles are stored by level
// number, so entry 0 of the array stays null.
void buildRows() {
    auto& s = st();
    s.rows = eng::display::newGroup(s.group);
    s.rows->name = "storyRows";
    for (int r = 1; r <= NUM_ROWS; ++r) {
        auto row = eng::display::newGroup(s.rows);
        row->name = "storyRow" + std::to_string(r);
        for (int k = 1; k <= ROW_TILES; ++k) {
            const int n = ROW_TILES * (r - 1) + k;
            auto tile = loadLevelTile(n, tileTouched);
            formatTile(*tile, n);
            s.unlocked = gameState::getUnlockedLevel();
            row->insert(tile->group);
            tile->group->x = 85 * (k - 1);
            tile->group->y = 0;
            s.tiles[n] = tile;
        }
        row->x = 50;
        row->y = rowStart() + (r - 1) * rowStep();
        s.rowGroups[r - 1] = row;
    }
    s.top = 1;
    // The arrows belong to the rows group, while a step moves the single row groups inside it.
    // They therefore stand still during a step but leave the view together with the rows when the
    // gallery opens.
    menuPage::image(s.rows, "sprites/UI/updown_arrows.png", 75 * global::UI_SCALE, 399 * global::UI_SCALE,
                    eng::RefPoint::Center, global::FAR_RIGHT - 25, global::SCREEN_HEIGHT * 0.5 - 25);
}

// Moves the view by one row: +1 shows later levels by moving the rows up, -1 shows earlier ones.
// At either end of the allowed range nothing happens. All ten rows get a tween, and the last one's
// completion clears rowsMoving.
void step(int direction) {
    auto& s = st();
    if (s.rowsMoving) {
        // Only the first step of a swipe waits for the rows; any other is dropped.
        if (s.swipe.firstPending) (direction > 0 ? s.queuedNext : s.queuedPrevious) = true;
        return;
    }
    if (direction > 0 ? s.top >= highestTopRow(s.unlocked) : s.top <= 1) return;
    // A finger still resting on a tile must not choose it once the rows have moved under it.
    forgetPressStart();
    for (int r = 0; r < NUM_ROWS; ++r)
        s.content.moveY(s.rowGroups[r], -direction * rowStep(), STEP_TIME,
                        r == NUM_ROWS - 1 ? std::function<void()>([] { st().rowsMoving = false; }) : nullptr);
    // The top changes at once, not when the tweens end, so tileTouched already judges touches by
    // the new view during the movement.
    s.top += direction;
    s.rowsMoving = true;
    audioManager::playSound("menu_movement");
}
void nextStep() { step(1); }
void previousStep() { step(-1); }

// ---- the gallery ------------------------------------------------------------

bool pictureTouched(const eng::TouchEvent& e, int k) {
    auto& s = st();
    if (menu::isMenuAnimating()) return false;
    const Target me{Press::Cutscene, k};
    if (e.phase == "began") {
        s.pressStart = me;
    } else if (e.phase == "ended" && s.pressStart == me) {
        s.pressed = Press::Cutscene;
        s.chosen = k;
        audioManager::playSound("lvl_select_but");
    }
    return false;
}

// Fills two lines of four places from the left and stops adding pictures after the last scene
// reached. Scene 4 lands at (405, 100) and scene 5 at (75, 185). The caller gives x because the
// gallery may be rebuilt while open: MAX_WIDTH is its closed place, 0 its open one.
void buildGallery(double x) {
    auto& s = st();
    s.gallery = eng::display::newGroup(s.group);
    s.gallery->name = "storyGallery";
    const int shown = galleryScenes(s.unlocked);
    int k = 1;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            if (k > shown) continue;
            auto pic = menuPage::image(s.gallery, "sprites/UI/Story Mode/scene" + std::to_string(k) + ".jpg",
                                       200 * global::UI_SCALE, 133 * global::UI_SCALE, eng::RefPoint::Center,
                                       75 + 110 * c, 100 + 85 * r);
            pic->name = "gallery:scene" + std::to_string(k);
            pic->addTouchListener([k](const eng::TouchEvent& e) { return pictureTouched(e, k); });
            ++k;
        }
    s.gallery->x = x;
}

// The four that move when the gallery opens or closes.
std::vector<eng::DisplayObjectPtr> galleryMovers() {
    auto& s = st();
    return {s.gallery, s.rows, s.galleryButtonArea, s.galleryButtonImage};
}

// Starts four relative moves of equal length. Only the one on the rows carries the completion, so
// the flags are cleared once per slide. The button parts are skipped if the footer has not been
// built.
void slideGallery(double dx) {
    auto& s = st();
    s.gallerySliding = true;
    const std::function<void()> atRest = [] {
        st().rowsMoving = false;
        st().gallerySliding = false;
    };
    for (auto& o : galleryMovers()) {
        if (!o) continue;
        s.content.moveX(o, dx, global::SLIDE_TIME, o == s.rows ? atRest : nullptr);
    }
}

// ---- buttons -----------------------------------------------------------------

void addButton(Press b, const char* name, eng::RectPtr area) {
    area->name = name;
    // The button only records the press, and update carries it out. Both the beginning and the end
    // of the touch must fall on this button, and a touch during a menu animation is ignored.
    area->addTouchListener([b](const eng::TouchEvent& e) {
        auto& s = st();
        if (menu::isMenuAnimating()) return false;
        const Target me{b, 0};
        if (e.phase == "began")
            s.pressStart = me;
        else if (e.phase == "ended" && s.pressStart == me)
            s.pressed = b;
        return false;
    });
}

// Works in two stages. Below level 50 it makes all tile groups visible and raises only the page's
// own unlocked level to 51, which opens every row and all seven scenes. A second press then finds
// 51, turns the tiles to their open look and passes 51 to gameState. The gallery is rebuilt at its
// present x, so it stays open or closed as it was.
void debugUnlock() {
    auto& s = st();
    if (s.unlocked >= 50) {
        for (int n = 1; n <= NUM_LEVELS; ++n) {
            s.tiles[n]->greenBase->isVisible = true;
            s.tiles[n]->caution->isVisible = false;
        }
        gameState::setUnlockedLevel(51);
    } else {
        for (int n = 1; n <= NUM_LEVELS; ++n) s.tiles[n]->group->isVisible = true;
    }
    s.unlocked = 51;
    const double x = s.gallery ? s.gallery->x : global::MAX_WIDTH;
    if (s.gallery) s.gallery->removeSelf();
    buildGallery(x);
}

// Rows and gallery rebuilt by reinit are added to the page group after the header, and would
// otherwise cover it.
void bringHeaderToFront() {
    auto& s = st();
    for (auto& o : std::initializer_list<eng::DisplayObjectPtr>{s.headerLeft, s.headerRight, s.title, s.unlockAll})
        if (o) o->toFront();
}

// ---- the page operations -------------------------------------------------------

void init() {
    auto& s = st();
    using global::FAR_LEFT;
    using global::FAR_RIGHT;
    using global::FAR_TOP;
    const double H = global::UI_HEADER_SCALE;
    const double S = global::UI_SCALE;
    // 1.
    s.slides.cancelAll();
    s.content.cancelAll();
    s.rowsMoving = s.galleryShown = s.gallerySliding = s.queuedNext = s.queuedPrevious = false;
    s.swipe = {};
    forgetPressStart();
    // 2. The digits' sprite set, kept for the run.
    levelNumberSet();
    // 3.-4.
    s.group = eng::display::newGroup();
    s.group->name = "menuStory";
    // Comes before the gallery and the start row, since both use the unlocked level it stores.
    buildRows();
    // 5.
    buildGallery(global::MAX_WIDTH);
    // 6.
    s.headerLeft = menuPage::image(s.group, "sprites/UI/Story Mode/storyhead_left.png", 1178 * S * H, 117 * S * H,
                                   eng::RefPoint::TopLeft, FAR_LEFT, FAR_TOP);
    s.headerRight = menuPage::image(s.group, "sprites/UI/Story Mode/storyhead_right.png", 370 * S * H, 117 * S * H,
                                    eng::RefPoint::TopRight, FAR_RIGHT, FAR_TOP);
    s.title = menuPage::image(s.group, "sprites/UI/Story Mode/story_title.png", 598 * S * H, 99 * S * H,
                              eng::RefPoint::TopCenter, global::SCREEN_WIDTH * 0.5, FAR_TOP + 4);
    // 8. (the arrows image of 7 went into the rows group)
    addButton(Press::Back, "story:back", menuPage::touchArea(s.group, FAR_LEFT, FAR_TOP, 100 * H, 58 * H, nullptr));
    // This area only starts a swipe. The movement is read in anyTouched, so the drag goes on when
    // the finger leaves the area. While the gallery is shown no swipe begins.
    auto swipeArea = menuPage::touchAreaAt(s.group, 240, 135, global::SCREEN_WIDTH, global::SCREEN_HEIGHT * 0.65,
                                           [](const eng::TouchEvent& e) {
                                               auto& s = st();
                                               if (e.phase != "began" || menu::isMenuAnimating() || s.galleryShown)
                                                   return;
                                               s.swipe = {true, e.y, true};
                                           });
    swipeArea->name = "story:swipe";
    addButton(Press::Up, "story:up", menuPage::touchAreaAt(s.group, FAR_RIGHT - 25, 58, 52, 52, nullptr));
    addButton(Press::Down, "story:down", menuPage::touchAreaAt(s.group, FAR_RIGHT - 25, 214, 52, 52, nullptr));
    s.unlockAll.reset();
    if (global::DEBUG) {
        s.unlockAll = eng::display::newText(s.group, "Unlock All", global::SCREEN_WIDTH - 45, 15, global::DB_FONT, 15);
        s.unlockAll->name = "story:unlockAll";
        s.unlockAll->addTouchListener([](const eng::TouchEvent& e) {
            auto& s = st();
            if (menu::isMenuAnimating()) return false;
            const Target me{Press::UnlockAll, 0};
            if (e.phase == "began")
                s.pressStart = me;
            else if (e.phase == "ended" && s.pressStart == me)
                s.pressed = Press::UnlockAll;
            return false;
        });
    }
    // 9.
    s.group->x = global::MAX_WIDTH;
    s.pressed = Press::None;
    // 10. The start row.
    const int o = startTopRow(gameState::getLastLevelPlayed(), s.lastChoiceInTopRow, s.unlocked) - 1;
    // Row 1 + o must end up where row 1 was built. For a start row of 3, o is 2 and every row
    // moves up by two steps, without a tween.
    for (auto& row : s.rowGroups) row->y -= o * rowStep();
    s.top = 1 + o;
}

void initAfter() {
    auto& s = st();
    using global::FAR_BOTTOM;
    using global::FAR_RIGHT;
    s.footer = eng::display::newGroup();
    s.footer->name = "menuStoryFooter";
    s.galleryButtonImage =
        menuPage::image(s.footer, "sprites/UI/Story Mode/cutscene_button.png", 423 * global::UI_SCALE,
                        78 * global::UI_SCALE, eng::RefPoint::BottomRight, FAR_RIGHT - 20, FAR_BOTTOM - 10);
    s.galleryButtonArea = menuPage::touchAreaAt(s.footer, FAR_RIGHT - 115, FAR_BOTTOM - 28, 230, 54, nullptr);
    addButton(Press::Gallery, "story:gallery", s.galleryButtonArea);
    // Saved before any gallery slide can move them. A page slide moves the whole footer and leaves
    // these inner positions unchanged.
    s.galleryImageRest = {s.galleryButtonImage->x, s.galleryButtonImage->y};
    s.galleryAreaRest = {s.galleryButtonArea->x, s.galleryButtonArea->y};
    s.footer->x = global::MAX_WIDTH;
}

std::optional<menuPage::Answer> update() {
    auto& s = st();
    const Press p = s.pressed;
    // Cleared before it is handled, so one press acts in one update only.
    s.pressed = Press::None;
    switch (p) {
        case Press::Level:
            // With nothing unlocked yet, level 1 leads to the tutorial instead of the story level.
            if (s.chosen == 1 && s.unlocked == 0) return menuPage::toScreen(ScreenRequest::level("modeTutorial"));
            return menuPage::toScreen(ScreenRequest::level("modeStory", s.chosen));
        case Press::Cutscene: return menuPage::toScreen(ScreenRequest::cutscene(s.chosen));
        case Press::Back:
            if (s.gallerySliding) break;  // the gallery closes once it has come to rest
            audioManager::playSound("exit_menu");
            if (!s.galleryShown) return menuPage::toPage("main");
            hideCutscenes();
            break;
        case Press::Gallery:
            if (!s.gallerySliding) showCutscenes(false);
            break;
        case Press::Up:
            if (!s.galleryShown) previousStep();
            break;
        case Press::Down:
            if (!s.galleryShown) nextStep();
            break;
        case Press::UnlockAll: debugUnlock(); break;
        case Press::None: break;
    }
    // At most one queued step a frame, once the rows stand.
    if (!s.rowsMoving) {
        // The flag is cleared before the step, so a step refused at the end of the range is not
        // tried again every frame. If both directions are queued, the next step goes first and the
        // previous one waits for a later frame.
        if (s.queuedNext) {
            s.queuedNext = false;
            nextStep();
        } else if (s.queuedPrevious) {
            s.queuedPrevious = false;
            previousStep();
        }
    }
    return std::nullopt;
}

// Tweens are cancelled before their objects are removed. Each group is checked first, so this also
// works when the page was never built. lastChoiceInTopRow is left alone, because the next init
// needs it.
void clean() {
    auto& s = st();
    s.slides.cancelAll();
    s.content.cancelAll();
    if (s.group) s.group->removeSelf();
    if (s.footer) s.footer->removeSelf();
    s.group.reset();
    s.footer.reset();
    s.rows.reset();
    s.gallery.reset();
    s.rowGroups = {};
    s.tiles = {};
    s.headerLeft.reset();
    s.headerRight.reset();
    s.title.reset();
    s.unlockAll.reset();
    s.galleryButtonImage.reset();
    s.galleryButtonArea.reset();
    s.pressed = Press::None;
    s.rowsMoving = s.galleryShown = s.gallerySliding = s.queuedNext = s.queuedPrevious = false;
    s.swipe = {};
}

void slide(double dx, bool instant) {
    // A touch that began before the page slide must not count as a press after it.
    forgetPressStart();
    // The footer is last in the list, so its tween reports the end of the slide to the menu. An
    // instant slide reports nothing.
    menuPage::slide(st().slides, {st().group, st().footer}, dx, instant, menu::doneAnimating);
}
void slideLeft(bool instant) { slide(-global::MAX_WIDTH, instant); }
void slideRight() { slide(global::MAX_WIDTH, false); }

void anyTouched(const eng::TouchEvent& e) {
    auto& s = st();
    if (menu::isMenuAnimating()) return;
    if (!s.galleryShown && s.swipe.active) {
        if (e.phase == "moved") {
            // Distance from the anchor, positive when the finger moves down. With the anchor at
            // 200, a finger at 181 only calls off the tap, while one at 179 gives -21, asks for
            // the next row and makes 179 the new anchor.
            const double d = e.y - s.swipe.anchor;
            if (std::abs(d) > TAP_CANCEL) forgetPressStart();
            if (d >= SWIPE_STEP) {
                previousStep();  // the finger moved down: the rows follow it
                s.swipe.anchor = e.y;
                s.swipe.firstPending = false;
            } else if (d <= -SWIPE_STEP) {
                // The step is asked for while firstPending is still set, since step needs it to
                // decide whether to queue. Clearing it first would lose a swipe made during a
                // running step.
                nextStep();
                s.swipe.anchor = e.y;
                s.swipe.firstPending = false;
            }
        } else if (e.phase == "ended") {
            s.swipe.active = false;
            s.swipe.firstPending = false;
        }
    }
    // Runs after the listeners of tiles and buttons have heard the same release, so they can still
    // compare it with the start of the press.
    if (e.phase == "ended") forgetPressStart();
}

std::optional<bool> backHandler() {
    if (menu::isMenuAnimating()) return std::nullopt;
    // The back key takes the same way through update as the back button, so it closes an open
    // gallery before it leaves the page.
    st().pressed = Press::Back;
    return true;
}

// After the save data changed, while another page is current. Whatever was
// still moving stops: its tweens would act on removed tiles, and the flags
// they would have cleared are cleared here, so the page never freezes.
void reinit() {
    auto& s = st();
    if (!s.group) return;
    s.content.cancelAll();
    s.rowsMoving = s.galleryShown = s.gallerySliding = s.queuedNext = s.queuedPrevious = false;
    s.swipe = {};
    forgetPressStart();
    if (s.galleryButtonImage) {
        // A cancelled slide may have left the button anywhere between its two places. The next
        // slide is relative, so it has to start from the exact rest position.
        s.galleryButtonImage->x = s.galleryImageRest.x;
        s.galleryButtonImage->y = s.galleryImageRest.y;
        s.galleryButtonArea->x = s.galleryAreaRest.x;
        s.galleryButtonArea->y = s.galleryAreaRest.y;
    }
    if (s.rows) s.rows->removeSelf();
    s.tiles = {};
    buildRows();
    if (s.gallery) s.gallery->removeSelf();
    buildGallery(global::MAX_WIDTH);
    bringHeaderToFront();
}

}  // namespace

const menuPage::Page& page() {
    static const menuPage::Page p = [] {
        menuPage::Page m;
        m.name = "story";
        m.init = init;
        m.initAfter = initAfter;
        m.update = update;
        m.clean = clean;
        m.slideLeft = slideLeft;
        m.slideRight = slideRight;
        m.anyTouched = anyTouched;
        m.backHandler = backHandler;
        m.reinit = reinit;
        return m;
    }();
    return p;
}

// Opening moves the gallery, the rows and the button one width to the left. The instant form skips
// the sound and the call to the menu. Nothing happens if the gallery is already shown or the page
// is not built.
void showCutscenes(bool instant) {
    auto& s = st();
    if (s.galleryShown || !s.group) return;
    if (instant) {
        for (auto& o : galleryMovers())
            if (o) o->x -= global::MAX_WIDTH;
    } else {
        menu::showCutscenes();
        slideGallery(-global::MAX_WIDTH);
        audioManager::playSound("menu_but1");
    }
    s.galleryShown = true;
    s.rowsMoving = true;
}

// The reverse of the animated opening. It has no check for a running slide of its own: update
// makes that check before calling it.
void hideCutscenes() {
    auto& s = st();
    if (!s.galleryShown) return;
    menu::hideCutscenes();
    slideGallery(global::MAX_WIDTH);
    s.galleryShown = false;
    s.rowsMoving = true;
}

// The highest unlocked level may come no higher than the lower row in view, except where the
// limits 1 and 9 apply. Level 12 gives floor(11 / 5) = 2, so rows 2 and 3 show and 12 is in row 3.
// Level 0 gives -1, raised to 1, and 51 gives 10, lowered to 9.
int highestTopRow(int unlocked) {
    const int r = static_cast<int>(std::floor((unlocked - 1) / 5.0));
    return std::min(std::max(r, 1), NUM_ROWS - 1);
}

// Here o counts the rows above the view. For level 12 it starts at 2, so row 3 comes to the top if
// the last choice was in the upper row, and row 2 otherwise. The cap follows: with 12 unlocked, o
// is at most 1 and the answer is 2 either way. A last level of 0 ends at row 1.
int startTopRow(int lastPlayed, bool lastChoiceInTopRow, int unlocked) {
    int o = static_cast<int>(std::floor((lastPlayed - 1) / 5.0));
    if (!lastChoiceInTopRow) o -= 1;
    o = std::min(o, highestTopRow(unlocked) - 1);
    o = std::max(o, 0);
    return 1 + o;
}

// Counts thresholds from the front and stops at the first one not reached, so SCENE_FROM has to
// stay in ascending order. Levels 0 to 10 give 2 scenes, 11 gives 3 and 51 gives all 7.
int galleryScenes(int unlocked) {
    int m = 0;
    while (m < NUM_SCENES && unlocked >= SCENE_FROM[m]) ++m;
    return m;
}

int topRow() { return st().top; }
int unlockedLevel() { return st().unlocked; }
bool isGalleryShown() { return st().galleryShown; }
bool isRowsMoving() { return st().rowsMoving; }
bool isNextStepQueued() { return st().queuedNext; }
bool isPreviousStepQueued() { return st().queuedPrevious; }
bool lastChoiceInTopRow() { return st().lastChoiceInTopRow; }
// Null for a number outside 1 to 50, and for any number while the page is not built.
LevelTilePtr tile(int n) { return n >= 1 && n <= NUM_LEVELS ? st().tiles[n] : nullptr; }
eng::GroupPtr pageGroup() { return st().group; }
eng::GroupPtr footerGroup() { return st().footer; }
eng::GroupPtr rowsGroup() { return st().rows; }
eng::GroupPtr galleryGroup() { return st().gallery; }
double rowStep() { return global::FAR_TOP < 0 ? 98 : 88; }

// clean keeps the remembered row choice, so it is reset separately here.
void resetModule() {
    clean();
    st().lastChoiceInTopRow = false;
}

}  // namespace menuStory
