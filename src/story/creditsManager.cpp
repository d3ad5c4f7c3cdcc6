// The credits panel: one table of lines with the spacing that follows each,
// laid out from y 0 downwards; the same walk measures the height.
#include "story/creditsManager.h"

#include "frame/global.h"
#include "story/storyManager.h"

namespace creditsManager {
namespace {

// Lays out a fixed table of credits and either draws it or only measures it. creditLines turns the
// table into positioned lines, and loadCredits walks them, hands each to loadText and stores the
// total height. getHeight runs the same walk with a flag raised that stops the drawing, so the
// measured and the drawn layout can't drift apart. The drawing needs init first, which makes the
// panel and its lines group; the measuring doesn't.
struct Entry {
    const char* text;
    double size;
    double after;  // spacing to the next line
};

constexpr double HEADING = 14, NAME = 28, SMALL = 16;
constexpr double AFTER_HEADING = 36, BETWEEN_NAMES = 30, AFTER_ENTRY = 50;

// The credits, from the top. The names are the people and tools that made
// this game; the headings and the closing lines are fixed.
const Entry kCredits[] = {
    {"Game Design", HEADING, AFTER_HEADING},
    {"The Kivexe Lead", NAME, AFTER_ENTRY},
    {"Produced by", HEADING, AFTER_HEADING},
    {"The Kivexe Lead", NAME, BETWEEN_NAMES},
    {"The Kivexe Team", NAME, AFTER_ENTRY},
    {"Associate Game Design", HEADING, AFTER_HEADING},
    {"The Menus Desk", NAME, AFTER_ENTRY},
    {"Story and Direction", HEADING, AFTER_HEADING},
    {"The Story Desk", NAME, AFTER_ENTRY},
    {"Art Director", HEADING, AFTER_HEADING},
    {"The Artgen Tool", NAME, AFTER_ENTRY},
    {"Programmer", HEADING, AFTER_HEADING},
    {"The Kivexe Team", NAME, AFTER_ENTRY},
    {"Level Design", HEADING, AFTER_HEADING},
    {"The Content Desk", NAME, AFTER_ENTRY},
    {"3D Art", HEADING, AFTER_HEADING},
    {"The Artgen Tool", NAME, AFTER_ENTRY},
    {"Technical Director", HEADING, AFTER_HEADING},
    {"The Engine Desk", NAME, AFTER_ENTRY},
    {"Character Design", HEADING, AFTER_HEADING},
    {"The Movers Desk", NAME, AFTER_ENTRY},
    {"Environment Art", HEADING, AFTER_HEADING},
    {"The Backgrounds Desk", NAME, AFTER_ENTRY},
    {"Animation", HEADING, AFTER_HEADING},
    {"The Lasers Desk", NAME, AFTER_ENTRY},
    {"Story Artwork", HEADING, AFTER_HEADING},
    {"The Bosses Desk", NAME, AFTER_ENTRY},
    {"User Interface", HEADING, AFTER_HEADING},
    {"The Bullets Desk", NAME, AFTER_ENTRY},
    {"Audio Director/Designer", HEADING, AFTER_HEADING},
    {"The Sfxgen Tool", NAME, AFTER_ENTRY},
    {"Special Thanks", HEADING, 28},
    {"The SDL Developers", SMALL, 18},
    {"The Cairo Developers", SMALL, 18},
    {"The GoogleTest Authors", SMALL, 18},
    {"The Debian Maintainers", SMALL, 18},
    {"Family and Friends", SMALL, 70},
    {"Follow us on twitter", SMALL, 18},
    {"@kivexe,", SMALL, 18},
    {"or visit us at", SMALL, 18},
    {"kivexe.example.org", SMALL, 18},
};

eng::GroupPtr panelGroup;
eng::GroupPtr lines;
// Raised only inside getHeight; while it is up, loadText makes nothing.
bool measuring = false;
double height = 0;

// Does nothing before init, when there is no group to hold the text.
void loadText(const std::string& text, double y, double size) {
    if (measuring || !lines) return;
    auto t = eng::display::newText(lines, text, 0, 0, global::FONT, size);
    t->setTextColor(0, 0, 0);
    // With x 0, the right edge of each line sits on the panel's own x and the text grows to the
    // left.
    t->setReferencePoint(eng::RefPoint::BottomRight);
    t->x = 0;
    t->y = y;
}

}  // namespace

eng::GroupPtr init() {
    panelGroup = eng::display::newGroup(storyManager::layer());
    panelGroup->name = "creditsPanel";
    panelGroup->x = global::SCREEN_WIDTH - 35;
    lines = eng::display::newGroup(panelGroup);
    lines->name = "creditLines";
    return panelGroup;
}

// Only the inner group is replaced, so a pointer to the panel held elsewhere stays good. The
// height is left as it was.
void reset() {
    if (!panelGroup) return;
    if (lines) lines->removeSelf();
    lines = eng::display::newGroup(panelGroup);
    lines->name = "creditLines";
}

void loadCredits() {
    for (const auto& l : creditLines()) loadText(l.text, l.y, l.size);
    // The last line's own spacing counts too, so the height is the sum of the whole "after"
    // column. Both back() and the -1 index need at least one entry.
    height = creditLines().back().y + std::end(kCredits)[-1].after;
}

double getHeight() {
    measuring = true;
    loadCredits();
    measuring = false;
    return height;
}

const std::vector<CreditLine>& creditLines() {
    static const std::vector<CreditLine> table = [] {
        std::vector<CreditLine> out;
        double y = 0;
        for (const auto& e : kCredits) {
            // The position is stored before the spacing is added: the first lines land at 0, 36 (0
            // + 36), 86 (36 + 50) and 122.
            out.push_back({e.text, y, e.size});
            y += e.after;
        }
        return out;
    }();
    return table;
}

eng::GroupPtr linesGroup() { return lines; }

}  // namespace creditsManager
