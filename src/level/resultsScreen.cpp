// STAND-IN: see resultsScreen.h.
#include "level/resultsScreen.h"

#include <vector>

#include "engine/Display.h"
#include "frame/global.h"

namespace resultsScreen {
namespace {
eng::GroupPtr group;
std::optional<std::string> selection;
std::string mode;

void addChoice(const std::string& label, const std::string& value, double x) {
    auto box = eng::display::newRect(group, x - 60, 200 - 22, 120, 44);
    box->setFillColor(40, 40, 60, 255);
    box->isHitTestable = true;
    eng::display::newText(group, label, x, 200, global::FONT, 20);
    box->addTouchListener([value](const eng::TouchEvent& e) {
        if (selection || e.phase != "began") return false;
        selection = value;
        if (group) group->isVisible = false;
        return true;
    });
}
}  // namespace

void init(const std::string& modeName) {
    clean();
    mode = modeName;
}

void show(std::optional<bool> chapterEnded, bool) {
    if (group) group->removeSelf();
    selection.reset();
    group = eng::display::newGroup();
    auto panel = eng::display::newRect(group, 60, 60, 360, 200);
    panel->setFillColor(10, 10, 20, 220);
    eng::display::newText(group, "RESULTS", 240, 100, global::FONT, 28);
    bool endless = false;
    for (const auto& m : global::MODES) endless = endless || m == mode;
    addChoice("RETRY", "retry", endless ? 170 : 120);
    addChoice("QUIT", "quit", endless ? 310 : 240);
    if (!endless) {
        if (chapterEnded.value_or(false))
            addChoice("NEXT CHAPTER", "nextChapter", 360);
        else
            addChoice("CONTINUE", "continue", 360);
    }
}

void update(double) {}

std::optional<std::string> getSelection() { return selection; }

void startLevel() {}

std::optional<bool> backHandler() {
    if (group && group->isVisible && !selection) {
        selection = "quit";
        group->isVisible = false;
    }
    return true;
}

bool isShowing() { return group && group->isVisible; }

void clean() {
    selection.reset();
    if (group) group->removeSelf();
    group.reset();
}
}  // namespace resultsScreen
