/*
 * Builds a hidden overlay in init, then shows and hides it and keeps the player's choice. All
 * state sits in the single Overlay o, which init fills and clean empties. A choice goes from a
 * rectangle's touch listener through onArea into o.selection, where the caller reads it with
 * getSelection; nothing here acts on it. Screen touches must also be passed to anyTouched, which
 * feeds the sliders and the switch and drops presses that ended elsewhere.
 */
#include "level/pauseScreen.h"

#include <array>
#include <memory>

#include "engine/Trace.h"
#include "frame/global.h"
#include "level/level.h"
#include "level/levelAudio.h"
#include "services/UIOnOff.h"
#include "services/UIVolume.h"
#include "services/gameSettings.h"

namespace pauseScreen {
namespace {

constexpr double S = global::UI_SCALE;
constexpr const char* DIR = "sprites/UI/Pause Menu/";

struct Area {
    const char* selection;
    double x;
};
// Left to right.
constexpr std::array<Area, 3> AREAS = {{{"retry", -106}, {"quit", 0}, {"continue", 106}}};
// Measured from the overlay's centre. With centres 106 apart and a width of 100, "retry" spans
// -156 to -56 and "quit" -50 to 50, which leaves a gap of 6.
constexpr double AREA_Y = 106, AREA_W = 100, AREA_H = 46;

struct Overlay {
    eng::GroupPtr group;
    eng::ImagePtr storyTitle;
    eng::TextPtr dbLabel;
    std::unique_ptr<UIVolume> soundSlider, musicSlider;
    std::unique_ptr<UIOnOff> swapSwitch;
    std::optional<std::string> selection;
    int pressedArea = -1;   // the area the pressing touch began on
    int pressingTouch = 0;  // that touch's id: only its end on the same area selects
};
Overlay o;

void hideAll() {
    if (o.group) o.group->isVisible = false;
    if (o.storyTitle) o.storyTitle->isVisible = false;
}

// Answers true only for the touch end that makes a choice. A touch that begins on "retry" and ends
// on "quit" selects nothing, because pressedArea is 0 while index is 1.
bool onArea(int index, const eng::TouchEvent& e) {
    if (!o.group || !o.group->isVisible) return false;
    if (e.phase == "began") {
        o.pressedArea = index;
        o.pressingTouch = e.id;
        return false;
    }
    if (e.phase == "ended" && o.pressedArea == index && e.id == o.pressingTouch) {
        o.pressedArea = -1;
        o.selection = AREAS[static_cast<size_t>(index)].selection;
        eng::trace::event("pause.choice", {{"selection", *o.selection}});
        // Only the pictures go. The sounds stay paused and the selection stays readable until the
        // caller runs hide.
        hideAll();
        return true;
    }
    return false;
}

}  // namespace

void init() {
    // A second init first removes the old overlay, so no display objects are left behind.
    clean();
    o.group = eng::display::newGroup();
    o.group->name = "pauseScreen";
    o.group->x = global::SCREEN_WIDTH * 0.5;
    o.group->y = global::SCREEN_HEIGHT * 0.5;
    eng::display::newImage(o.group, std::string(DIR) + "pause_menu.png", 678 * S, 532 * S);
    auto title = eng::display::newImage(o.group, std::string(DIR) + "pause_title.png", 322 * S, 36 * S);
    title->y = -104;
    auto options = eng::display::newImage(o.group, std::string(DIR) + "pause_option_titles.png", 205 * S, 208 * S);
    options->x = -80;
    options->y = -20;

    o.soundSlider = std::make_unique<UIVolume>(62, -62, [](double v) { gameSettings::setSoundVolume(v); }, 0.7);
    o.group->insert(o.soundSlider->getGroup());
    // The stored settings are read into the widgets only during init; show does not refresh them.
    o.soundSlider->setVolume(gameSettings::getSoundVolume());
    o.musicSlider = std::make_unique<UIVolume>(62, -28, [](double v) { gameSettings::setMusicVolume(v); }, 0.7);
    o.group->insert(o.musicSlider->getGroup());
    o.musicSlider->setVolume(gameSettings::getMusicVolume());
    o.swapSwitch = std::make_unique<UIOnOff>(62, 20, [](bool on) { gameSettings::setSwapControls(on); }, 0.85);
    o.group->insert(o.swapSwitch->getGroup());
    o.swapSwitch->setState(gameSettings::isSwapControls());

    for (size_t i = 0; i < AREAS.size(); ++i) {
        auto r = eng::display::newRect(o.group, AREAS[i].x - AREA_W / 2, AREA_Y - AREA_H / 2, AREA_W, AREA_H);
        r->name = std::string("pause_") + AREAS[i].selection;
        // Never drawn, yet it has to take touches, hence the flag on the next line. onArea checks
        // for itself that the overlay is visible.
        r->isVisible = false;
        r->isHitTestable = true;
        const int index = static_cast<int>(i);
        r->addTouchListener([index](const eng::TouchEvent& e) { return onArea(index, e); });
    }
    if (global::DEBUG) {
        // Part of the group, so it hides with the panel. Without DEBUG the pointer stays null and
        // the two DBFilename functions have nothing to work on.
        o.dbLabel = eng::display::newText(o.group, "level", 0, 0, global::DB_FONT, 16);
        o.dbLabel->setReferencePoint(eng::RefPoint::TopLeft);
        o.dbLabel->x = 0;
        o.dbLabel->y = global::SCREEN_HEIGHT * 0.5 - 30;
    }

    // Made outside the group so that it can show while the panel is hidden; for the same reason
    // hideAll and clean handle it separately.
    o.storyTitle = eng::display::newImage(nullptr, std::string(DIR) + "pause_title.png", 322 * S, 36 * S);
    o.storyTitle->name = "pauseStoryTitle";
    o.storyTitle->x = global::SCREEN_WIDTH * 0.5;
    o.storyTitle->y = global::FAR_TOP + 18;

    hideAll();
    o.selection.reset();
    o.pressedArea = -1;
}

void show() {
    // init makes the group and the story title together, so this one test covers both.
    if (!o.group) return;
    levelAudio::pauseAll();
    o.group->toFront();
    if (level::isStory()) {
        o.storyTitle->toFront();
        o.storyTitle->isVisible = true;
        // With the group hidden, onArea ignores touches and isShowing answers false, although the
        // game is paused.
        o.group->isVisible = false;
    } else {
        o.group->isVisible = true;
    }
    o.selection.reset();
    // Forgets a press left from an earlier showing, so that its late end cannot select.
    o.pressedArea = -1;
}

void hide() {
    if (!o.group) return;
    levelAudio::unpauseAll();
    hideAll();
    o.selection.reset();
}

bool isShowing() { return o.group && o.group->isVisible; }

std::optional<std::string> getSelection() { return o.selection; }

void anyTouched(const eng::TouchEvent& e) {
    // The pressing touch ended or was cancelled away from its area (an end on
    // it was taken by the area first): it presses nothing any more.
    if ((e.phase == "ended" || e.phase == "cancelled") && e.id == o.pressingTouch) o.pressedArea = -1;
    if (o.soundSlider) o.soundSlider->anyTouched(e);
    if (o.musicSlider) o.musicSlider->anyTouched(e);
    if (o.swapSwitch) o.swapSwitch->anyTouched(e);
}

void setDBFilename(const std::string& partName) {
    if (o.dbLabel) o.dbLabel->setText(partName);
}

std::string getDBFilename() { return o.dbLabel ? o.dbLabel->text() : std::string(); }

// Can be called before init or twice, as each pointer is tested first.
void clean() {
    // The widgets go with the overlay group.
    if (o.soundSlider) o.soundSlider->clean();
    if (o.musicSlider) o.musicSlider->clean();
    if (o.swapSwitch) o.swapSwitch->clean();
    if (o.group) o.group->removeSelf();
    if (o.storyTitle) o.storyTitle->removeSelf();
    // Comes last, because the calls above still need the pointers. It also clears the selection
    // and sets pressedArea back to -1.
    o = Overlay{};
}

eng::Group* group() { return o.group.get(); }
eng::DisplayObject* storyTitle() { return o.storyTitle.get(); }

}  // namespace pauseScreen
