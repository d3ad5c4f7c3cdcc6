// The debug page: the switches, the sound toggle, the save-data actions and
// the way into the test mode. A page of the menu screen, reachable only with
// DEBUG on.
#include <functional>
#include <vector>
#include "frame/global.h"
#include "services/achievementManager.h"
#include "services/debugStats.h"
#include "services/gameSettings.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"
#include "services/menuDebug.h"

namespace menuDebug {
namespace {

enum class Kind { Toggle, Action };

struct Entry {
    const char* label;
    double x, y;
    Kind kind;
    // Empty for actions, which have no state to show; update calls it to choose a toggle's colour.
    std::function<bool()> state;   // toggles: on or off
    std::function<void()> onTouch;
};

struct Page {
    eng::GroupPtr group;
    std::vector<std::pair<eng::TextPtr, std::function<bool()>>> toggles;
    // A touch only leaves its answer here and update hands it out. A second release before that
    // update replaces the first.
    std::optional<PageAnswer> pending;
    // Not touched by clean, so a callback set before init, which cleans first, is still there
    // afterwards.
    std::function<void()> reinitPages;
};
Page& page() {
    static Page p;
    return p;
}

void rebuildPages() {
    if (page().reinitPages) page().reinitPages();
}

// Built anew for each init. The sound row sets the volume to 0 when it is above 0 and to 1
// otherwise, so a volume of 0.4 switched off and on again comes back as 1, not 0.4.
std::vector<Entry> entries() {
    const double right = global::SCREEN_WIDTH / 2 + 40;
    return {
        {"Show FPS", 40, 40, Kind::Toggle, debugStats::isShowFPS, debugStats::toggleFPS},
        {"Show Counters", 40, 60, Kind::Toggle, debugStats::isShowCounters, debugStats::toggleCounters},
        {"Capture Mode", 40, 80, Kind::Toggle, isCaptureMode, [] { setCaptureMode(!isCaptureMode()); }},
        {"Enable Sound", 40, 100, Kind::Toggle, gameSettings::isSoundOn,
         [] { gameSettings::setSoundVolume(gameSettings::getSoundVolume() > 0 ? 0.0 : 1.0); }},
        {"Automated Test", 40, 140, Kind::Toggle, isAutoTest, [] { setAutoTest(!isAutoTest()); }},
        {"Delete Save Data", 40, 170, Kind::Action, nullptr,
         [] {
             // The order matters in all three save-data actions: change the state, save it, then
             // rebuild the pages, so that the callback runs after the change.
             gameState::resetSaveData();
             gameStatsManager::resetSaveData();
             gameState::saveGame();
             rebuildPages();
         }},
        {"Skip Tutorial", 40, 190, Kind::Action, nullptr,
         [] {
             gameState::skipTutorial();
             gameState::saveGame();
             rebuildPages();
         }},
        {"Unlock All", 40, 210, Kind::Action, nullptr,
         [] {
             gameState::unlockAll();
             gameState::saveGame();
             rebuildPages();
         }},
        {"Reset Achievements", 40, 240, Kind::Action, nullptr, achievementManager::resetAchievements},
        {"Log Performance", right, 40, Kind::Toggle, isLogPerformance,
         [] { setLogPerformance(!isLogPerformance()); }},
        {"Log Num Objects", right, 60, Kind::Toggle, isLogNumObjs, [] { setLogNumObjs(!isLogNumObjs()); }},
    };
}

// A text with its left edge at x and its top at y.
eng::TextPtr leftText(const std::string& label, double x, double top, double size) {
    // The text must exist before its size is known, so it is created first and then moved. Its x
    // and y are its centre: a text 100 wide with its left edge at 40 gets x = 90.
    auto t = eng::display::newText(page().group, label, x, top, "Helvetica", size);
    t->x = x + t->width() / 2;
    t->y = top + t->height() / 2;
    return t;
}

// "<< BACK" and "TEST MODE": the choice counts when a touch ends on them.
void addChoice(const std::string& label, double cx, double cy, PageAnswer answer) {
    auto t = eng::display::newText(page().group, label, cx, cy, global::DB_FONT, 15);
    t->name = "debug:" + label;
    // The answer is captured by value, because the parameter is gone by the time a touch arrives.
    t->addTouchListener([answer](const eng::TouchEvent& e) {
        if (e.phase == "ended") page().pending = answer;
        return true;
    });
}

}  // namespace

void setReinitPages(std::function<void()> reinit) { page().reinitPages = std::move(reinit); }

void init(eng::Parent parent) {
    // Makes a second init replace the page; otherwise the old group would stay on the stage and
    // its texts would remain in toggles.
    clean();
    auto& p = page();
    // Must come before the rows and choices, since leftText and addChoice put their texts into
    // page().group.
    p.group = eng::display::newGroup(parent);
    p.group->name = "menuDebug";
    auto bg = eng::display::newRect(p.group, global::FAR_LEFT, global::FAR_TOP, global::MAX_WIDTH, global::MAX_HEIGHT);
    bg->setFillColor(0, 0, 0);
    for (const Entry& e : entries()) {
        auto t = leftText(e.label, e.x, e.y, 16);
        t->name = std::string("debug:") + e.label;
        // A copy for the listener: e refers into the temporary list from entries(), which is
        // destroyed when the loop ends.
        auto act = e.onTouch;
        t->addTouchListener([act](const eng::TouchEvent& ev) {
            // Acts on the first contact, unlike the two choices below, so one touch flips a switch
            // once. The test of act matters because calling an empty std::function throws.
            if (ev.phase == "began" && act) act();
            return true;
        });
        if (e.kind == Kind::Toggle) p.toggles.emplace_back(t, e.state);
    }
    addChoice("<< BACK", 45, global::SCREEN_HEIGHT - 15, PageAnswer{"main", std::nullopt});
    addChoice("TEST MODE", global::SCREEN_WIDTH - 80, global::SCREEN_HEIGHT - 15,
              PageAnswer{std::nullopt, ScreenRequest::level("modeTest")});
    p.group->isVisible = false;
}

void show() {
    if (page().group) page().group->isVisible = true;
}

void hide() {
    if (page().group) page().group->isVisible = false;
}

bool isShown() { return page().group && page().group->isVisible; }

std::optional<PageAnswer> update() {
    auto& p = page();
    if (p.pending) {
        // Copied out before the reset, so each choice is answered once. The colours are left alone
        // in this call and follow in the next one without an answer.
        auto answer = p.pending;
        p.pending.reset();
        return answer;
    }
    // The switches are read again each time, so a change made outside this page shows as well.
    // Cyan means on, white off.
    for (auto& [text, state] : p.toggles) {
        if (state && state())
            text->setTextColor(0, 255, 255);
        else
            text->setTextColor(255, 255, 255);
    }
    return std::nullopt;
}

// Works before the first init too, when there is no group. Dropping the pending answer keeps a
// choice from the old page from being answered by the next one.
void clean() {
    auto& p = page();
    if (p.group) p.group->removeSelf();
    p.group.reset();
    p.toggles.clear();
    p.pending.reset();
}

void anyTouched(const eng::TouchEvent&) {}
void touchHandler(const eng::TouchEvent&) {}

eng::GroupPtr pageGroup() { return page().group; }

}  // namespace menuDebug
