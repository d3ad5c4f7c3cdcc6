// The story texts against their forms (kind, colour, position, lines, longest
// line, plain ASCII) at 3:2 and 4:3, and the scripts against their scenes:
// step and group counts, every panel and box a script names exists where it
// runs, and every music track it starts is loaded there.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/Files.h"
#include "engine/Harness.h"
#include "frame/global.h"
#include "level/levelManager.h"
#include "services/audioManager.h"
#include "services/gameState.h"
#include "services/musicManager.h"
#include "story/creditsManager.h"
#include "story/storyInternal.h"
#include "story/storyManager.h"
#include "story/storyScenes.h"

namespace {

// Says how much of a row's x and y counts. BAR and BAR16 ignore both, TALK and SHOUT take x from
// the row and work out y, and AT uses the two as written. The switch in EveryBoxHasItsForm does
// the working out, so a new value needs a case there.
enum Pos { BAR, AT, BAR16, TALK, SHOUT };
// One expected box. The rows fill it by position, so the order of the fields is the order of the
// columns. A new field belongs at the end with a default, or the existing rows shift.
struct Form {
    const char* context;  // "1".."7" (cutscene), "tutorial", "level0"
    // Unique only within its context: box 1 is listed under "1", "level0", "3", "4" and "6", each
    // time with another form.
    int box;
    bool blackBox;
    const char* clr;  // "" white
    Pos pos;
    double x, y;  // for AT
    // Both are exact values, not limits: a text edit that shortens the longest line by one
    // character fails too.
    int lines, longest;
    const char* align = "center";
    double size = 12;
    bool noSound = false;
};

// One row per box, as the scenes give them.
const Form kForms[] = {
    {"1", 1, true, "", BAR, 0, 0, 3, 70}, {"1", 2, true, "", BAR, 0, 0, 3, 64}, {"1", 3, true, "", BAR, 0, 0, 3, 59},
    {"1", 4, true, "", BAR, 0, 0, 1, 23},
    {"2", 5, true, "red", BAR16, 0, 0, 1, 54}, {"2", 6, true, "red", BAR, 0, 0, 2, 65},
    {"2", 7, true, "red", BAR, 0, 0, 1, 75}, {"2", 8, true, "red", BAR, 0, 0, 1, 23},
    {"tutorial", 9, false, "", AT, 200, 100, 4, 45, "left"}, {"tutorial", 10, false, "", AT, 200, 100, 2, 30, "left"},
    {"tutorial", 11, false, "", AT, 200, 100, 3, 44, "left"},
    {"level0", 1, false, "", AT, 200, 100, 4, 45, "left"}, {"level0", 2, false, "", AT, 200, 100, 2, 27, "left"},
    {"level0", 3, false, "", AT, 200, 100, 2, 42, "left"}, {"level0", 4, false, "", AT, 200, 100, 1, 32, "left"},
    {"3", 1, false, "blue", AT, 240, 40, 3, 48}, {"3", 2, false, "red", AT, 240, 40, 1, 14},
    {"3", 3, false, "red", AT, 240, 40, 1, 54}, {"3", 4, false, "blue", AT, 240, 40, 2, 47},
    {"3", 5, false, "red", AT, 240, 40, 3, 47}, {"3", 6, false, "blue", AT, 240, 40, 2, 38},
    {"3", 7, false, "blue", AT, 240, 40, 3, 46}, {"3", 8, false, "red", AT, 240, 40, 1, 8},
    {"3", 9, true, "blue", BAR, 0, 0, 2, 79}, {"3", 10, true, "blue", BAR, 0, 0, 1, 60},
    {"4", 1, false, "red", TALK, 245, 0, 1, 20}, {"4", 2, false, "blue", TALK, 245, 0, 4, 30},
    {"4", 3, false, "red", TALK, 245, 0, 3, 27}, {"4", 4, true, "blue", SHOUT, 250, 0, 1, 9, "center", 24, true},
    {"4", 5, true, "blue", BAR, 0, 0, 3, 81}, {"4", 6, true, "red", BAR, 0, 0, 1, 12},
    {"4", 7, true, "red", BAR, 0, 0, 3, 78}, {"4", 8, true, "blue", BAR, 0, 0, 1, 59},
    {"4", 9, true, "red", BAR, 0, 0, 2, 85}, {"4", 10, true, "blue", AT, 160, 100, 3, 42},
    {"4", 11, true, "red", AT, 160, 160, 3, 40}, {"4", 12, true, "blue", AT, 160, 230, 1, 14},
    {"5", 13, true, "red", BAR, 0, 0, 2, 78}, {"5", 14, true, "blue", BAR, 0, 0, 1, 24},
    {"5", 15, true, "red", BAR, 0, 0, 1, 66}, {"5", 16, true, "blue", BAR, 0, 0, 1, 46},
    {"5", 17, true, "red", BAR, 0, 0, 1, 71}, {"5", 18, true, "blue", BAR, 0, 0, 1, 30},
    {"5", 19, true, "red", BAR, 0, 0, 2, 82}, {"5", 20, true, "red", BAR, 0, 0, 2, 78},
    {"5", 21, true, "red", BAR, 0, 0, 3, 77}, {"5", 22, true, "red", BAR, 0, 0, 2, 81},
    {"5", 23, true, "red", BAR, 0, 0, 1, 72}, {"5", 24, true, "blue", AT, 240, 100, 1, 34},
    {"5", 25, true, "red", AT, 240, 150, 1, 16}, {"5", 26, true, "blue", AT, 240, 200, 1, 16},
    {"5", 27, true, "red", AT, 240, 250, 1, 23},
    {"6", 1, true, "red", BAR, 0, 0, 1, 41}, {"6", 2, true, "blue", BAR, 0, 0, 1, 32},
    {"6", 3, true, "red", BAR, 0, 0, 3, 76}, {"6", 4, true, "blue", BAR, 0, 0, 1, 76},
    {"6", 5, true, "red", BAR, 0, 0, 2, 75},
    {"7", 6, true, "blue", BAR, 0, 0, 1, 14}, {"7", 7, true, "red", BAR, 0, 0, 1, 78},
    {"7", 8, true, "blue", BAR, 0, 0, 1, 68}, {"7", 9, true, "red", BAR, 0, 0, 1, 7},
    {"7", 10, true, "blue", BAR, 0, 0, 1, 76}, {"7", 11, true, "red", BAR, 0, 0, 1, 51},
    {"7", 12, true, "blue", BAR, 0, 0, 1, 11},
};

// The parameter is the aspect ratio given to global::initFor, so each TEST_P below runs once per
// ratio. The harness is a member, which means it exists before SetUp and is still alive during
// TearDown.
class StoryForms : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        // Comes before any load(), because the test works out its expected positions from
        // FAR_BOTTOM and MAX_HEIGHT, and these have to belong to the same ratio as the layer.
        global::initFor(GetParam());
        gameState::resetModule();
        levelManager::resetForTests();
    }
    void TearDown() override {
        storyManager::clean();
        levelManager::resetForTests();
        // The screen measures are global and outlive the test. Going back to 1.5 keeps a 4:3 run
        // from leaking into the next test of the process.
        global::initFor(1.5);
    }
    // Builds the layer a context loads (the tutorial and level 0 through the
    // level's choice, the scenes as cutscenes).
    void load(const std::string& context) {
        // A test loads one context after another, so the layer of the one before has to go first.
        // Otherwise its boxes could be found under the new context.
        storyManager::clean();
        // In the two named contexts init() gets no argument, so the mode and the level number have
        // to be in levelManager before the call.
        if (context == "tutorial") {
            levelManager::setGameMode("modeTutorial");
            levelManager::setLevelNum(1);
            storyManager::init();
        } else if (context == "level0") {
            levelManager::setGameMode("modeStory");
            levelManager::setLevelNum(0);
            storyManager::init();
        } else {
            levelManager::setGameMode("cutscene");
            // Takes numeric contexts only. std::stoi throws std::invalid_argument for a word, so a
            // new named context needs its own branch above.
            storyManager::init(std::stoi(context));
        }
    }
    // The config has to be changed before the harness is built from it, hence the lambda called on
    // the spot. Rendering is off as the checks read objects and measures, not pixels.
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
};

// Checks both ways. The set of boxes made must equal the set of rows, so a box added to a scene
// without a row fails as surely as a row without a box. After that each row is compared with its
// box.
TEST_P(StoryForms, EveryBoxHasItsForm) {
    // Screen height relative to 320 units. Only BAR16 uses it: at a height of 360 the factor would
    // be 1.125 and the offset of 16 would become 18, while the other offsets stay fixed.
    const double hf = global::MAX_HEIGHT / 320;
    // Grouping the rows by context means each layer is loaded once, and the rows of a context need
    // not stand together in the table.
    std::map<std::string, std::set<int>> listed;
    for (const auto& f : kForms) listed[f.context].insert(f.box);
    for (const auto& [context, boxes] : listed) {
        load(context);
        std::set<int> made;
        for (const auto& [i, box] : storyManager::textBoxes()) made.insert(i);
        // Those eight boxes have their rows under "1" and "2". Erasing a number that is not in the
        // set does nothing, so their presence is not checked here.
        if (context == "tutorial") {
            // The tutorial loads scenes 1 and 2 as well.
            for (int i : {1, 2, 3, 4, 5, 6, 7, 8}) made.erase(i);
        }
        EXPECT_EQ(made, boxes) << context;
        for (const auto& f : kForms) {
            if (context != f.context) continue;
            const std::string what = context + "/" + std::to_string(f.box);
            StoryText* b = storyManager::textBox(f.box);
            // An assertion, not an expectation, because the lines below dereference the pointer.
            // It leaves the whole test, so the contexts after it are not checked in that run.
            ASSERT_NE(b, nullptr) << what;
            EXPECT_EQ(b->blackBox(), f.blackBox) << what;
            // A box without a colour reads as the empty string, which is how the table writes
            // white.
            EXPECT_EQ(b->clr().value_or(""), f.clr) << what;
            EXPECT_EQ(b->align(), f.align) << what;
            EXPECT_DOUBLE_EQ(b->fontSize(), f.size) << what;
            EXPECT_EQ(b->noSound(), f.noSound) << what;
            double x = f.x, y = f.y;
            // For example, a TALK row with x 245 and y 0 keeps 245 and gets a y of 64 above the
            // bottom edge, so the 0 in the table is never compared.
            switch (f.pos) {
                case BAR: x = 240; y = global::FAR_BOTTOM - 26; break;
                case BAR16: x = 240; y = global::FAR_BOTTOM - 16 * hf; break;
                case TALK: y = global::FAR_BOTTOM - 64; break;
                case SHOUT: y = global::FAR_BOTTOM - 22; break;
                case AT: break;
            }
            EXPECT_DOUBLE_EQ(b->x(), x) << what;
            EXPECT_DOUBLE_EQ(b->y(), y) << what;
            ASSERT_EQ(static_cast<int>(b->lines().size()), f.lines) << what;
            size_t longest = 0;
            for (const auto& l : b->lines()) {
                // Counts bytes, which equals characters as long as the ASCII check below holds.
                longest = std::max(longest, l.size());
                EXPECT_FALSE(l.empty()) << what;
                EXPECT_NE(l.front(), ' ') << what << ": " << l;
                EXPECT_NE(l.back(), ' ') << what << ": " << l;
                // Read as unsigned, the bytes of a multi-byte UTF-8 character are 0x80 or more and
                // fail the upper bound. Tabs and other control characters fail the lower one.
                for (unsigned char c : l) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << what << ": " << l;
            }
            EXPECT_EQ(static_cast<int>(longest), f.longest) << what;
            // Nothing is cut off at the screen's edges.
            for (const auto& l : b->lines()) {
                const double w = eng::fonts::measure(global::STORY_FONT, f.size, l).x;
                // A left-aligned line starts at x and a centred one spreads evenly around it: 300
                // wide at x 240 runs from 90 to 390. The std::string makes this a comparison of
                // text, where two char pointers would compare addresses.
                const double left = f.align == std::string("left") ? x : x - w / 2;
                EXPECT_GE(left, 0) << what << ": " << l;
                EXPECT_LE(left + w, global::SCREEN_WIDTH) << what << ": " << l << " " << w;
            }
        }
    }
}

// Every panel, second panel and box a script names, through nextScene too.
void collect(const StoryScript& s, std::set<int>& panels, std::set<int>& boxes, std::set<std::string>& tracks,
             std::set<const StoryScript*>& seen) {
    // Each script is walked once, told apart by its address. Without this, scripts that lead back
    // to one another through nextScene would recurse without end.
    if (!seen.insert(&s).second) return;
    for (const auto& step : s)
        for (const auto& c : step.commands) {
            // Zero means that the command names no panel, so a panel or box numbered 0 would go
            // unnoticed here.
            if (c.panel) panels.insert(c.panel);
            if (c.panel2) panels.insert(c.panel2);
            if (c.textBox) boxes.insert(c.textBox);
            if (c.command == StoryOp::music) tracks.insert(c.track);
            // Reports against whichever test is running and carries on, so the rest of the script
            // is still collected.
            if (c.command == StoryOp::unknown) ADD_FAILURE() << "a command that never ends";
            // The linked scene fills the same sets, so what it needs is looked for in the layer of
            // the script that leads to it.
            if (c.scene) collect(*c.scene, panels, boxes, tracks, seen);
        }
}

// Loads each layer, gathers the numbers from all the scripts that run on it, and looks each one
// up. The tracks are gathered along the way but are checked in a test of their own further down.
TEST_P(StoryForms, ScriptsNameOnlyWhatTheirScenesMake) {
    struct Ctx {
        const char* context;
        std::vector<const StoryScript*> scripts;
    };
    using namespace storyScenes;
    const Ctx contexts[] = {
        {"tutorial", {&scene1(), &tutorialPrompts(), &tutorialEnd()}}, {"level0", {&level0Winch(), &level0Escape()}},
        {"1", {&scene1()}}, {"2", {&scene2()}}, {"3", {&scene3()}}, {"4", {&scene4()}}, {"5", {&scene5()}},
        {"6", {&scene6()}}, {"7", {&ending()}},
    };
    for (const auto& c : contexts) {
        load(c.context);
        std::set<int> panels, boxes;
        std::set<std::string> tracks;
        // Has to be new for each context. scene1() runs both in the tutorial and as cutscene 1,
        // and a shared set would skip it the second time, leaving that layer unchecked.
        std::set<const StoryScript*> seen;
        for (auto* s : c.scripts) collect(*s, panels, boxes, tracks, seen);
        for (int p : panels) EXPECT_NE(storyManager::panel(p), nullptr) << c.context << " panel " << p;
        for (int b : boxes) EXPECT_NE(storyManager::textBox(b), nullptr) << c.context << " box " << b;
    }
    // In a level the act's closing scenes come with their lead-ins.
    for (int level : {21, 41}) {
        storyManager::clean();
        levelManager::setGameMode("modeStory");
        levelManager::setLevelNum(level);
        // Set after clean() and before init(), so that the flag is up while the layer is being
        // built.
        storyManager::internal::state().introFlag = true;
        storyManager::init();
        std::set<int> panels, boxes;
        std::set<std::string> tracks;
        std::set<const StoryScript*> seen;
        // The held end script and the current script add to the same sets, since one layer has to
        // serve both.
        collect(*storyManager::heldEndScript(), panels, boxes, tracks, seen);
        collect(*storyManager::currentScript(), panels, boxes, tracks, seen);
        for (int p : panels) EXPECT_NE(storyManager::panel(p), nullptr) << level << " panel " << p;
        for (int b : boxes) EXPECT_NE(storyManager::textBox(b), nullptr) << level << " box " << b;
    }
}

TEST(StoryScripts, StepAndGroupCounts) {
    using namespace storyScenes;
    struct Count {
        // A reference, so that nameOf() is given the address the scene function returned and not
        // that of a copy.
        const StoryScript& s;
        size_t steps, groups;
    };
    const Count counts[] = {{scene1(), 41, 0},       {scene2(), 72, 1},  {tutorialPrompts(), 20, 0},
                            {tutorialEnd(), 8, 0},   {level0Winch(), 8, 0}, {level0Escape(), 6, 0},
                            {scene3(), 68, 0},       {scene4(), 67, 1},  {scene5LeadIn(), 5, 0},
                            {scene5(), 76, 8},       {scene6(), 29, 0},  {endingLeadIn(), 5, 0},
                            {ending(), 64, 0}};
    for (const auto& c : counts) {
        size_t groups = 0;
        // Adds 1 for a group and 0 for a single step. A group counts as one step in size(),
        // however many members it has.
        for (const auto& st : c.s) groups += st.isGroup;
        EXPECT_EQ(c.s.size(), c.steps) << nameOf(&c.s);
        EXPECT_EQ(groups, c.groups) << nameOf(&c.s);
        // A group never carries async members; an async step is one command.
        for (const auto& st : c.s)
            if (st.isGroup)
                for (const auto& m : st.commands) EXPECT_FALSE(m.async_) << nameOf(&c.s);
    }
    // The roll ends where the last credit line has left every screen.
    const auto& last = ending()[60].commands[0];
    // The 61st of the 64 steps. This is asserted because the next lines read optional values that
    // another command might not carry. The target of -1582 is the credits' height of 1562 and 20
    // more.
    ASSERT_EQ(last.command, StoryOp::move);
    EXPECT_DOUBLE_EQ(*last.y_, -1582);
    EXPECT_DOUBLE_EQ(*last.time_, 60);
}

TEST(StoryScripts, EveryTrackAScriptStartsIsLoadedWhereItRuns) {
    eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
    using namespace storyScenes;
    struct Where {
        std::string mode;
        int n;
        const StoryScript* script;
    };
    const Where where[] = {
        {"modeTutorial", 1, &scene1()}, {"modeTutorial", 1, &tutorialEnd()}, {"modeStory", 11, &scene3()},
        {"modeStory", 21, &scene4()},   {"modeStory", 30, &scene5LeadIn()},  {"modeStory", 41, &scene6()},
        {"modeStory", 50, &endingLeadIn()}, {"cutscene", 1, &scene1()},      {"cutscene", 2, &scene2()},
        {"cutscene", 3, &scene3()},     {"cutscene", 4, &scene4()},          {"cutscene", 5, &scene5()},
        {"cutscene", 6, &scene6()},     {"cutscene", 7, &ending()},
    };
    for (const auto& w : where) {
        // Starts each row with nothing loaded, so a track left over from an earlier row cannot
        // make this one pass.
        musicManager::resetModule();
        musicManager::loadLevelMusic(w.mode, w.n);
        std::set<int> panels, boxes;
        std::set<std::string> tracks;
        std::set<const StoryScript*> seen;
        collect(*w.script, panels, boxes, tracks, seen);
        for (const auto& t : tracks) {
            // "level" is not looked up as a track: it stands for the level's own arrangement,
            // which has a separate query.
            if (t == "level")
                EXPECT_TRUE(musicManager::hasLevelArrangement()) << w.mode << " " << w.n;
            else
                EXPECT_TRUE(musicManager::isTrackLoaded(t)) << w.mode << " " << w.n << " " << t;
        }
        musicManager::unloadLevelMusic();
    }
}

// Asks for the height first and then checks that no group of lines came into being, so the order
// of the first two checks matters.
TEST(Credits, FortyOneLinesMeasuredWithoutMakingAnything) {
    EXPECT_DOUBLE_EQ(creditsManager::getHeight(), 1562);
    EXPECT_EQ(creditsManager::linesGroup(), nullptr) << "measuring needs no panel";
    const auto& lines = creditsManager::creditLines();
    ASSERT_EQ(lines.size(), 41u);
    const std::pair<const char*, double> fixed[] = {
        {"Game Design", 0}, {"Produced by", 86}, {"Audio Director/Designer", 1234}, {"Special Thanks", 1320},
        {"Family and Friends", 1420}, {"Follow us on twitter", 1490}, {"or visit us at", 1526}};
    for (const auto& [text, y] : fixed) {
        bool found = false;
        // Text and height have to match on the same line. A right text at a wrong height does not
        // count as found.
        for (const auto& l : lines) found = found || (l.text == std::string(text) && l.y == y);
        EXPECT_TRUE(found) << text;
    }
    EXPECT_DOUBLE_EQ(lines[4].y, 152) << "entry 2's second name";
    EXPECT_EQ(lines[38].text.back(), ',') << "the handle";
    // The last of the 41 lines. It lies 18 below "or visit us at" at 1526, and another 18 gives
    // the total height of 1562.
    EXPECT_DOUBLE_EQ(lines[40].y, 1544);
    EXPECT_EQ(lines[40].size, 16);
}

// 3:2 and 4:3. The 4.0 matters, as 4 / 3 in integers would be 1.
INSTANTIATE_TEST_SUITE_P(Aspects, StoryForms, ::testing::Values(1.5, 4.0 / 3));

}  // namespace
