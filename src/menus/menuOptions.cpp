/*
 * Builds the options page and connects its widgets to the settings. The volume and swap widgets
 * write through their callbacks at once, while the back button and the back key set a flag that
 * update() turns into the way back to the title page. Deleting runs from the touch listener
 * through a dialog, outside update(). State owns the widgets from init() to clean(), and
 * pressStart is shared by the back area and the delete text.
 */
#include "menus/menuOptions.h"

#include <memory>
#include "engine/Native.h"
#include "frame/global.h"
#include "menus/menu.h"
#include "services/UIOnOff.h"
#include "services/UIVolume.h"
#include "services/audioManager.h"
#include "services/gameSettings.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"

namespace menuOptions {
namespace {

enum class Target { None, Back, Delete };

struct State {
    eng::GroupPtr group;
    std::unique_ptr<UIVolume> sound, music;
    std::unique_ptr<UIOnOff> swap;
    bool backPressed = false;
    // The control on which the last noted touch began. A release acts only on the control named
    // here, so a press begun on the delete text and let go over the back area does neither.
    Target pressStart = Target::None;
    menuPage::Pending slides;
};
State& st() {
    static State s;
    return s;
}

eng::TextPtr label(const std::string& text, double x, double y) {
    // outlined like the drawn labels: the city's lit windows stand behind them
    auto t = menuPage::text(st().group, text, eng::RefPoint::BottomCenter, x, y, global::FONT, 18);
    t->setOutline(1.2, global::TEXT_INK[0], global::TEXT_INK[1], global::TEXT_INK[2]);
    // The name is built from the text, so "MUSIC" becomes "options:label MUSIC". The delete text
    // gets its own name after this call.
    t->name = "options:label " + text;
    return t;
}

// A widget draws into its own group; putting that group into the page's makes it slide and
// disappear with the page. A template, because the two widget classes are used only through
// getGroup().
template <class Widget>
void place(const std::unique_ptr<Widget>& w) {
    st().group->insert(w->getGroup());
}

// Both resets come before the save, so the file gets the defaults, and before the rebuild, so the
// pages read them. The rebuild does not depend on the save, since the progress in memory is gone
// either way.
void deleteSaveData() {
    gameState::resetSaveData();
    gameStatsManager::resetSaveData();
    const bool saved = gameState::saveGame();
    menu::reinitPages();
    // The defaults stay in memory and the next save writes them; until then
    // the old progress is still on the disk, and the player is told so.
    if (!saved)
        eng::native::showAlert("Save Data Not Deleted",
                               "Your progress could not be deleted from this device. It will be deleted the next "
                               "time the game saves.",
                               {"OK"}, [](int) {});
}

void askToDelete() {
    eng::native::showAlert("Delete Save Data?",
                           "Are you sure you want to delete all your progress? (this can not be undone)",
                           {"Yes", "No"}, [](int index) {
                               // Indexes count from 1, so 1 is "Yes". Any other index changes
                               // nothing.
                               if (index == 1) deleteSaveData();
                           });
}

void init() {
    auto& s = st();
    using global::FAR_LEFT;
    using global::FAR_RIGHT;
    using global::FAR_TOP;
    const double H = global::UI_HEADER_SCALE;
    const double S = global::UI_SCALE;
    s.slides.cancelAll();
    s.group = eng::display::newGroup();
    s.group->name = "menuOptions";
    menuPage::image(s.group, "sprites/UI/Options/optionshead_left.png", 1178 * S * H, 125 * S * H,
                    eng::RefPoint::TopLeft, FAR_LEFT, FAR_TOP);
    menuPage::image(s.group, "sprites/UI/Options/optionshead_right.png", 506 * S * H, 126 * S * H,
                    eng::RefPoint::TopRight, FAR_RIGHT, FAR_TOP);
    menuPage::image(s.group, "sprites/UI/Options/options_title.png", 396 * S * H, 99 * S * H, eng::RefPoint::TopCenter,
                    global::SCREEN_WIDTH * 0.5, FAR_TOP + 4);
    // Events are ignored during a slide, in contrast to the delete text below. The release only
    // sets the flag; sound and page change follow in update().
    auto back = menuPage::touchArea(s.group, FAR_LEFT, FAR_TOP, 100 * H, 58 * H, [](const eng::TouchEvent& e) {
        auto& s = st();
        if (menu::isMenuAnimating()) return;
        if (e.phase == "began") {
            s.pressStart = Target::Back;
        } else if (e.phase == "ended" && s.pressStart == Target::Back) {
            s.backPressed = true;
            s.pressStart = Target::None;
        }
    });
    back->name = "options:back";
    // Rows are 45 apart, with labels at 95, 140 and 185 and the delete text at 230. Each widget is
    // placed 10 above its label's y, because the label's y is its bottom edge.
    label("SOUND", 120, 95);
    s.sound = std::make_unique<UIVolume>(330, 85, [](double v) { gameSettings::setSoundVolume(v); });
    place(s.sound);
    label("MUSIC", 120, 140);
    s.music = std::make_unique<UIVolume>(330, 130, [](double v) { gameSettings::setMusicVolume(v); });
    place(s.music);
    // The widgets start from the stored settings, so the page shows the current values each time
    // it is built.
    s.sound->setVolume(gameSettings::getSoundVolume());
    s.music->setVolume(gameSettings::getMusicVolume());
    label("SWAP CONTROLS", 120, 185);
    s.swap = std::make_unique<UIOnOff>(330, 175, [](bool on) { gameSettings::setSwapControls(on); });
    place(s.swap);
    s.swap->setState(gameSettings::isSwapControls());
    // No slide check: like the widgets, the text works while the page moves.
    auto del = label("DELETE SAVE DATA", global::SCREEN_WIDTH * 0.5, 230);
    del->name = "options:delete";
    del->addTouchListener([](const eng::TouchEvent& e) {
        auto& s = st();
        if (e.phase == "began") {
            s.pressStart = Target::Delete;
        } else if (e.phase == "ended" && s.pressStart == Target::Delete) {
            s.pressStart = Target::None;  // one tap, one dialog
            askToDelete();
        }
        return false;
    });
    // The page waits one slide width to the right, and the slide to the left brings it to x = 0.
    s.group->x = global::MAX_WIDTH;
    s.backPressed = false;
    s.pressStart = Target::None;
}

std::optional<menuPage::Answer> update() {
    auto& s = st();
    if (!s.backPressed) return std::nullopt;
    s.backPressed = false;
    audioManager::playSound("exit_menu");
    return menuPage::toPage("main");
}

// The widgets are cleaned while their groups still hang in the page group, and only then
// destroyed. The null checks let this run when no page is built.
void clean() {
    auto& s = st();
    s.slides.cancelAll();
    for (auto* w : {s.sound.get(), s.music.get()})
        if (w) w->clean();
    if (s.swap) s.swap->clean();
    s.sound.reset();
    s.music.reset();
    s.swap.reset();
    if (s.group) s.group->removeSelf();
    s.group.reset();
    s.backPressed = false;
}

// The menu never reopens on this page, so its slides are always animated.
void slide(double dx) {
    // A press begun before the slide is forgotten. Without this, letting go of the delete text
    // while the page moves would still open the dialog, as that text does not check for slides.
    st().pressStart = Target::None;
    menuPage::slide(st().slides, {st().group}, dx, false, menu::doneAnimating);
}

void anyTouched(const eng::TouchEvent& e) {
    auto& s = st();
    if (s.sound) s.sound->anyTouched(e);
    if (s.music) s.music->anyTouched(e);
    if (s.swap) s.swap->anyTouched(e);
}

// Sets the same flag as the back button, so both play the same sound and give the same answer.
// During a slide the key sets nothing and no value is returned.
std::optional<bool> backHandler() {
    if (menu::isMenuAnimating()) return std::nullopt;
    st().backPressed = true;
    return true;
}

}  // namespace

const menuPage::Page& page() {
    static const menuPage::Page p = [] {
        menuPage::Page m;
        m.name = "options";
        m.init = init;
        m.update = update;
        m.clean = clean;
        m.slideLeft = [](bool) { slide(-global::MAX_WIDTH); };
        m.slideRight = [] { slide(global::MAX_WIDTH); };
        m.anyTouched = anyTouched;
        m.backHandler = backHandler;
        return m;
    }();
    return p;
}

eng::GroupPtr pageGroup() { return st().group; }
// The three widget pointers stay owned by State. They are null before init() and after clean(),
// and must not be kept across either.
UIVolume* soundSlider() { return st().sound.get(); }
UIVolume* musicSlider() { return st().music.get(); }
UIOnOff* swapToggle() { return st().swap.get(); }

}  // namespace menuOptions
