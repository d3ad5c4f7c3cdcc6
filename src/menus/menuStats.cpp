/*
 * Shows four statistics as text lines with a back text below them. The numbers are read once, in
 * init, and stay as they are until the next init. A touch on the back text sets a flag in the
 * shared state, and update turns that flag into the answer for the router.
 */
#include "menus/menuStats.h"

#include "frame/global.h"
#include "services/gameStatsManager.h"

namespace menuStats {
namespace {

struct State {
    eng::GroupPtr group;
    bool backPressed = false;
};
State& st() {
    static State s;
    return s;
}

}  // namespace

void init() {
    // Removing the earlier group first means a repeated init leaves no second copy on screen.
    clean();
    auto& s = st();
    s.group = eng::display::newGroup();
    s.group->name = "menuStats";
    // The last two are the most made without dying, not totals.
    const std::pair<const char*, int> lines[] = {
        {"Number of deaths:  ", gameStatsManager::getStat_AllTimeIncludingDeaths("deaths")},
        {"Bombs deflected:  ", gameStatsManager::getStat_AllTime("bombs")},
        {"Number of color switches:  ", gameStatsManager::getStat_AllTimeMaxWithoutDying("colorSwitch")},
        {"Number of jumps:  ", gameStatsManager::getStat_AllTimeMaxWithoutDying("jumps")},
    };
    // The lines stand 20 units apart, at y = 40, 60, 80 and 100.
    for (int k = 0; k < 4; ++k)
        menuPage::text(s.group, lines[k].first + std::to_string(lines[k].second), eng::RefPoint::TopLeft, 40,
                       40 + 20 * k, "Helvetica", 16)
            ->name = "stats:line" + std::to_string(k + 1);
    auto back = eng::display::newText(s.group, "<< BACK", 45, global::SCREEN_HEIGHT - 15, global::FONT, 15);
    back->name = "stats:back";
    back->addTouchListener([](const eng::TouchEvent& e) {
        if (e.phase == "ended") st().backPressed = true;
        return false;
    });
    s.backPressed = false;
}

std::optional<menuPage::Answer> update() {
    if (!st().backPressed) return std::nullopt;
    return menuPage::toPage("menuMain");
}

// Works without a built page too, which init relies on for its first call.
void clean() {
    auto& s = st();
    if (s.group) s.group->removeSelf();
    s.group.reset();
    s.backPressed = false;
}

void touchHandler(const eng::TouchEvent&) {}

eng::GroupPtr pageGroup() { return st().group; }

}  // namespace menuStats
