/*
 * Builds the title page and answers its presses. Touch listeners only note a press in the shared
 * State; update() takes it at its next call and turns it into a page change, a screen request or a
 * game network view. init() must come first, since the listeners, slides and update() work on the
 * group it makes, and clean() drops that group again. The menu reaches these functions through the
 * table that page() returns.
 */
#include "menus/menuMain.h"

#include <algorithm>
#include <cctype>
#include "engine/GameNet.h"
#include "engine/Log.h"
#include "engine/Native.h"
#include "engine/ServiceSettings.h"
#include "frame/global.h"
#include "menus/menu.h"
#include "services/audioManager.h"
#include "services/gameState.h"

namespace menuMain {
namespace {

enum class Button { None, Story, Other, Options, Achievements, Leaderboards, Debug };

// One instance serves the whole module. clean() empties the group and the press but leaves
// rateItConsidered alone, so a rebuilt page does not consider the prompt again.
struct State {
    eng::GroupPtr group;
    Button pressed = Button::None;
    menuPage::Pending pending;
    bool rateItConsidered = false;  // per run
};
State& st() {
    static State s;
    return s;
}

// The buttons act on the end of a touch alone, wherever it began.
void addButton(Button b, const char* name, double cx, double cy, double w, double h) {
    // The listener reads st() when it fires and captures just the button value, so it holds no
    // reference to a page that clean() has dropped.
    auto r = menuPage::touchAreaAt(st().group, cx, cy, w, h, [b](const eng::TouchEvent& e) {
        if (menu::isMenuAnimating() || e.phase != "ended") return;
        st().pressed = b;
        audioManager::playSound("menu_but1");
    });
    r->name = name;
}

// An empty string fails the test. The unsigned char parameter matters, because std::isdigit is
// undefined for negative char values.
bool isDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The run's one chance is used up even when the level is too low. A player who starts at level 24
// and reaches 25 in this run is not asked until the first build of the next run.
void considerRateIt() {
    auto& s = st();
    if (global::ANDROID_VERSION || s.rateItConsidered) return;
    if (gameState::getUnlockedLevel() >= 25 && !gameState::hasShownRateIt()) {
        // Saved before the alert shows, so the prompt comes once per save data.
        gameState::setRateItShown();
        eng::native::showAlert("Rate Kivexe", "Would you like to rate Kivexe in the iTunes store?",
                               {"No, Thanks", "Rate It"}, [](int index) {
                                   // Button indexes count from 1, so 2 is "Rate It"; any other
                                   // index leaves without opening anything.
                                   if (index != 2) return;
                                   const std::string url = rateItAddress();
                                   if (url.empty())
                                       eng::log::print("ERROR: no valid store address to rate the game");
                                   else
                                       eng::native::openURL(url);
                               });
    }
    s.rateItConsidered = true;
}

void init() {
    auto& s = st();
    using global::FAR_RIGHT;
    using global::FAR_TOP;
    const double H = global::UI_HEADER_SCALE;
    const double S = global::UI_SCALE;
    s.pending.cancelAll();
    s.group = eng::display::newGroup();
    s.group->name = "menuMain";
    menuPage::image(s.group, "sprites/UI/Main Menu/buttons_title.png", 819 * S * H, 529 * S * H,
                    eng::RefPoint::TopRight, FAR_RIGHT, FAR_TOP);
    menuPage::image(s.group, "sprites/UI/Main Menu/kivexe.png", 391 * S * H, 729 * S * H, eng::RefPoint::BottomCenter,
                    90, global::ALL_DEVICE_BOTTOM);
    // Positions scale with H but the touch sizes do not. The centres lie 52 * H apart and the
    // areas are 44 high, so at H = 1 a gap of 8 stays between them, and below about H = 0.85 they
    // would overlap.
    addButton(Button::Story, "main:story", FAR_RIGHT - 200 * H, FAR_TOP + 118 * H, 200, 44);
    addButton(Button::Other, "main:other", FAR_RIGHT - 150 * H, FAR_TOP + 170 * H, 200, 44);
    addButton(Button::Options, "main:options", FAR_RIGHT - 100 * H, FAR_TOP + 222 * H, 160, 44);
    if (!global::ANDROID_VERSION) {
        menuPage::image(s.group, "sprites/UI/Main Menu/leadachieve.png", 584 * S, 31 * S, eng::RefPoint::BottomRight,
                        FAR_RIGHT - 20, global::SCREEN_HEIGHT - 50);
        // The two areas share the one picture drawn above: centres 152 apart and 150 wide, they
        // leave a gap of 2.
        addButton(Button::Achievements, "main:achievements", FAR_RIGHT - 80, global::SCREEN_HEIGHT - 56, 150, 44);
        addButton(Button::Leaderboards, "main:leaderboards", FAR_RIGHT - 232, global::SCREEN_HEIGHT - 56, 150, 44);
    }
    if (global::DEBUG) {
        const std::string to = eng::serviceSettings::get("feedbackAddress");
        auto feedback = eng::display::newText(s.group, to, global::SCREEN_WIDTH * 0.5, global::SCREEN_HEIGHT - 15,
                                              global::DB_FONT, 15);
        feedback->name = "main:feedback";
        // No slide check and no sound: a plain text link.
        feedback->addTouchListener([to](const eng::TouchEvent& e) {
            if (e.phase == "ended") eng::native::composeMail(to, "Feedback", "");
            return false;
        });
        auto debug = eng::display::newText(s.group, "DEBUG", global::SCREEN_WIDTH - 45, global::SCREEN_HEIGHT - 15,
                                           global::DB_FONT, 15);
        debug->name = "menu:DEBUG";
        debug->addTouchListener([](const eng::TouchEvent& e) {
            if (menu::isMenuAnimating() || e.phase != "ended") return false;
            st().pressed = Button::Debug;
            audioManager::playSound("menu_but1");
            return false;
        });
    }
    considerRateIt();
    s.pressed = Button::None;
}

// The press is cleared before it is handled, so one tap gives one answer. Of two taps between
// calls the later one wins.
std::optional<menuPage::Answer> update() {
    auto& s = st();
    const Button b = s.pressed;
    s.pressed = Button::None;
    switch (b) {
        case Button::None: return std::nullopt;
        case Button::Story:
            // With no level unlocked yet the story button skips the story page and starts the
            // tutorial at once.
            if (gameState::getUnlockedLevel() == 0) return menuPage::toScreen(ScreenRequest::level("modeTutorial"));
            return menuPage::toPage("story");
        case Button::Other: return menuPage::toPage("other");
        case Button::Options: return menuPage::toPage("options");
        // The network view opens from here and the page stays current, so there is no answer to
        // give.
        case Button::Achievements: eng::gamenet::show("achievements"); return std::nullopt;
        case Button::Leaderboards: eng::gamenet::show("leaderboards"); return std::nullopt;
        case Button::Debug: return menuPage::toPage("debug");
    }
    return std::nullopt;
}

// Works with no page built too, which resetModule() relies on.
void clean() {
    auto& s = st();
    s.pending.cancelAll();
    if (s.group) s.group->removeSelf();
    s.group.reset();
    s.pressed = Button::None;
}

// No completion callback is passed, so this page never reports the end of a slide itself; the
// options and other-modes pages pass menu::doneAnimating for that.
void slideLeft(bool instant) { menuPage::slide(st().pending, {st().group}, -global::MAX_WIDTH, instant, nullptr); }
void slideRight() { menuPage::slide(st().pending, {st().group}, global::MAX_WIDTH, false, nullptr); }

// The back key ends the game, also while a slide runs.
std::optional<bool> backHandler() {
    eng::native::quit();
    return true;
}

}  // namespace

const menuPage::Page& page() {
    static const menuPage::Page p = [] {
        menuPage::Page m;
        m.name = "main";
        m.init = init;
        m.update = update;
        m.clean = clean;
        m.slideLeft = slideLeft;
        m.slideRight = slideRight;
        // Nothing here follows a finger across the page, so the raw touches are ignored.
        m.anyTouched = [](const eng::TouchEvent&) {};
        m.backHandler = backHandler;
        return m;
    }();
    return p;
}

eng::GroupPtr pageGroup() { return st().group; }

std::string rateItAddress() {
    const std::string store = eng::serviceSettings::get("storeAddress");
    const std::string number = eng::serviceSettings::get("storeNumber");
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    const bool web = store.rfind("https://", 0) == 0 || store.rfind("http://", 0) == 0;
    // An empty result is the failure signal; the prompt's callback logs an error instead of
    // opening it.
    if (!web || !isDigits(number)) return {};
    return store + "/wa/viewContentsUserReviews?" + "type=Purple+Software&id=" + number;
}

bool rateItConsidered() { return st().rateItConsidered; }

void resetModule() {
    clean();
    st().rateItConsidered = false;
}

}  // namespace menuMain
