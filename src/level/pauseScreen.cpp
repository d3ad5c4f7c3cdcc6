// STAND-IN: see pauseScreen.h.
#include "level/pauseScreen.h"

#include "frame/global.h"
#include "frame/standIns/standInButtons.h"
#include "level/levelAudio.h"

namespace pauseScreen {
namespace {
eng::GroupPtr group;
standIns::ButtonList buttons;
std::optional<std::string> selection;
std::string dbFilename;
}  // namespace

void init() {
    clean();
    group = eng::display::newGroup();
    auto veil = eng::display::newRect(group, global::FAR_LEFT, global::FAR_TOP, global::MAX_WIDTH,
                                      global::FAR_BOTTOM - global::FAR_TOP);
    veil->setFillColor(0, 0, 0, 160);
    auto title = eng::display::newText(group, "PAUSED", 240, 110, global::FONT, 28);
    (void)title;
    buttons.add(*group, "RETRY", 120, 200, 110, 44, [] { selection = "retry"; });
    buttons.add(*group, "QUIT", 240, 200, 110, 44, [] { selection = "quit"; });
    buttons.add(*group, "CONTINUE", 360, 200, 110, 44, [] { selection = "continue"; });
    group->isVisible = false;
}

void show() {
    if (!group) return;
    selection.reset();
    group->isVisible = true;
    group->toFront();
    levelAudio::pauseAll();
}

void hide() {
    if (group && group->isVisible) levelAudio::unpauseAll();
    if (group) group->isVisible = false;
}

bool isShowing() { return group && group->isVisible; }

std::optional<std::string> getSelection() {
    auto s = selection;
    selection.reset();
    return s;
}

void anyTouched(const eng::TouchEvent& e) {
    if (isShowing()) buttons.touch(e);
}

void setDBFilename(const std::string& partName) { dbFilename = partName; }

void clean() {
    buttons.clear();
    selection.reset();
    if (group) group->removeSelf();
    group.reset();
}
}  // namespace pauseScreen
