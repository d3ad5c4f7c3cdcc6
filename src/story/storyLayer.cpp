// The story layer of a screen, its panel and text layouts, and the choice of
// scenes and scripts by game mode, level number and reveal flags.
#include <cmath>

#include "engine/Trace.h"
#include "frame/global.h"
#include "level/levelManager.h"
#include "services/gameSettings.h"
#include "services/gameState.h"
#include "story/creditsManager.h"
#include "story/storyInternal.h"
#include "story/storyManager.h"
#include "story/storyScenes.h"

namespace storyManager {

using internal::state;

// A move reads the x of its curve as progress, and x runs from 0 to 1 here. Taken as a cubic
// Bezier over these points, it gives about 0.18 at a quarter of the time and 0.5 at half, so a
// panel starts and stops gently.
const BezierCurve PANEL_EASE({0, 1}, {0.1, 0}, {0.9, 0}, {1, 1});

double HEIGHT_FACTOR() { return global::MAX_HEIGHT / 320; }
// Fits the three-strip layouts to the screen: a MAX_HEIGHT of 320 over an ALL_DEVICE_HEIGHT of 400
// gives 0.8, which turns a strip 100 high into one of 80.
double STRIP_FACTOR() { return global::MAX_HEIGHT / global::ALL_DEVICE_HEIGHT; }
double BAR_TEXT_Y() { return global::FAR_BOTTOM - 26; }

namespace {

eng::RectPtr blackRect(double left, double top, double w, double h, const char* name) {
    auto r = eng::display::newRect(state().layer, left, top, w, h);
    r->setFillColor(0, 0, 0);
    r->name = name;
    return r;
}

// Which reveal flag a story level sets (0: none).
int revealFlagOf(int levelNum) { return levelNum == 11 ? 1 : levelNum == 21 ? 2 : levelNum == 41 ? 3 : 0; }

eng::ImagePtr newPanelImage(const std::string& path, double w, double h) {
    auto img = eng::display::newImage(state().layer, path, w, h);
    // Panels start hidden, since the loaders run in init, before a show, flash or dissolve step
    // brings them on screen.
    img->isVisible = false;
    return img;
}

// Keeps a pointer and no copy, so the script must outlive the state. The flag is what playStory
// answers, and init starts the held script as its last act.
void holdStart(const StoryScript& s) {
    state().startFlag = true;
    state().startScript = &s;
}
// The action is stored apart from endAction, which stays "startLevel" while a start script plays;
// endLevelStory moves it over when the level ends.
void holdEnd(const StoryScript& s, const char* action) {
    state().endScript = &s;
    state().endScriptAction = action;
}

// The context table: which loaders run and which scripts are held.
void chooseByContext(const std::string& mode, int levelNum, bool intro) {
    using namespace storyScenes;
    auto& s = state();
    if (mode == "modeTutorial") {
        loadScene1();
        loadScene2();
        loadTutorial();
        holdStart(scene1());
        s.winchScript = &tutorialPrompts();
        holdEnd(tutorialEnd(), "nextChapter");
    } else if (mode != "modeStory") {
        // Other modes hold no script, so playStory answers false and endLevelStory and
        // winchFinished do nothing.
        return;
    } else if (levelNum == 0) {
        loadTutorial2();
        s.winchScript = &level0Winch();
        holdEnd(level0Escape(), "escape");
    } else if (levelNum == 11 && intro) {
        loadScene3();
        holdStart(scene3());
    } else if (levelNum >= 21 && levelNum <= 30) {
        if (levelNum == 21 && intro) {
            loadScene4();
            holdStart(scene4());
        }
        // Loaded for the whole range because the end script is held on each of these levels: level
        // 25 gets scene 5 alone, level 21 with its intro gets scene 4 as well.
        loadScene5();
        holdEnd(scene5LeadIn(), "endGame");
    } else if (levelNum >= 41 && levelNum <= 50) {
        if (levelNum == 41 && intro) {
            loadScene6();
            holdStart(scene6());
        }
        loadEnding();
        holdEnd(endingLeadIn(), "endGame");
    }
}

}  // namespace

namespace internal {
std::string scriptName(const StoryScript* script) { return storyScenes::nameOf(script); }
}  // namespace internal

// Rebuilds the story for one screen. Old tweens are cancelled while their panels still exist, and
// resetRunState comes before the scripts are chosen because it clears the held ones. introFlag is
// not part of that reset, so a signal raised before init still counts here.
void init(std::optional<int> cutscene) {
    auto& s = state();
    // 1.
    for (auto& [i, p] : s.panels) internal::cancelTweens(p);
    s.boxes.clear();
    s.panels.clear();
    if (s.layer) s.layer->removeSelf();
    s.layer = eng::display::newGroup();
    s.layer->name = "storyLayer";
    // 2.
    internal::resetRunState();
    // 3.
    s.blackBackground = blackRect(global::FAR_LEFT, global::FAR_TOP, global::MAX_WIDTH, global::MAX_HEIGHT,
                                  "blackBackground");
    s.blackBackground->isVisible = false;
    // 4.
    const std::string mode = levelManager::getGameMode().value_or("");
    const int levelNum = levelManager::getLevelNum();
    const char* startKind = "start";
    if (cutscene) {
        // 5.
        using namespace storyScenes;
        switch (*cutscene) {
            case 1: loadScene1(); break;
            case 2: loadScene2(); break;
            case 3: loadScene3(); break;
            case 4: loadScene4(); break;
            case 5: loadScene5(); break;
            case 6: loadScene6(); break;
            case 7: loadEnding(); break;
            default: break;
        }
        s.startFlag = true;
        // If this is null nothing is started at the end of init, and the first update after show
        // finds no script and calls hide.
        s.startScript = cutsceneScript(*cutscene);
        startKind = "cutscene";
    } else {
        // 6.1 The first opening of an act's first level reveals its intro.
        if (mode == "modeStory") {
            // The flag is stored before the scene plays, so leaving it midway still counts as
            // seen. Level 21 maps to flag 2; levels without an intro give 0 and skip the block.
            if (int flag = revealFlagOf(levelNum); flag && !gameState::isCutsceneRevealed(flag)) {
                gameState::setCutsceneRevealed(flag);
                s.introFlag = true;
            }
        }
        // 6.2
        chooseByContext(mode, levelNum, s.introFlag);
    }
    // 7.
    const double sideW = 200;
    // The inner edges lie 576 scaled units either side of the centre. With SCREEN_WIDTH 480 and
    // UI_SCALE 0.5 the left bar covers -248 to -48 and the right one starts at 528; the second
    // pair begins right at the screen edges, 0 and 480.
    s.leftSideBar = blackRect(global::SCREEN_WIDTH * 0.5 - 576 * global::UI_SCALE - sideW, global::FAR_TOP, sideW,
                              global::MAX_HEIGHT, "leftSideBar");
    s.rightSideBar = blackRect(global::SCREEN_WIDTH * 0.5 + 576 * global::UI_SCALE, global::FAR_TOP, sideW,
                               global::MAX_HEIGHT, "rightSideBar");
    s.leftBar2 = blackRect(-sideW, global::FAR_TOP, sideW, global::MAX_HEIGHT, "leftBar2");
    s.rightBar2 = blackRect(global::SCREEN_WIDTH, global::FAR_TOP, sideW, global::MAX_HEIGHT, "rightBar2");
    s.bottomBar = blackRect(global::FAR_LEFT, global::FAR_BOTTOM - BAR_HEIGHT, global::MAX_WIDTH, BAR_HEIGHT,
                            "bottomBar");
    for (auto& r : {s.leftSideBar, s.rightSideBar, s.leftBar2, s.rightBar2, s.bottomBar}) r->isVisible = false;
    // 8. All text over all panels and bars.
    for (auto& [i, box] : s.boxes) box->getDisplayObject()->toFront();
    // 9.
    s.blackFader = blackRect(global::FAR_LEFT, global::FAR_TOP, global::MAX_WIDTH, global::MAX_HEIGHT, "blackFader");
    // Created after the text was raised, so the faders cover text as well as panels. They stay
    // visible at alpha 0, and the fade steps change their opacity alone.
    s.blackFader->alpha = 0;
    s.whiteFader = eng::display::newRect(s.layer, global::FAR_LEFT, global::FAR_TOP, global::MAX_WIDTH,
                                         global::MAX_HEIGHT);
    s.whiteFader->name = "whiteFader";
    s.whiteFader->alpha = 0;
    s.blackTemp = s.whiteTemp = 0;
    // 10.
    for (auto& [i, p] : s.panels) p.startX = p.obj->x;
    // 11.
    s.layer->isVisible = false;
    // The signal is used up here; left standing, it would make the next init play an intro again.
    s.introFlag = false;
    // The start script is ready from the first update after show.
    if (s.startScript) internal::startHeld(*s.startScript, startKind);
}

// Before init the unrevealed flag gives the answer. A story init sets that flag and lowers
// introFlag, so a later call answers false until signalNextChapter is called.
bool playIntroScene(int levelNum) {
    if (int flag = revealFlagOf(levelNum); flag && !gameState::isCutsceneRevealed(flag)) return true;
    return state().introFlag;
}

void resetTutorial() {
    auto* p12 = panel(12);
    auto* p13 = panel(13);
    if (!p12 || !p13) return;
    // The halves are found by name and not by slot, since an earlier call may have swapped the
    // slots; repeated calls therefore give the same result.
    const bool swap = gameSettings::isSwapControls();
    // The loader names the two halves; the jump highlight takes the HUD's jump half.
    auto rightHalf = p12->obj->name == "rightHalf" ? p12->obj : p13->obj;
    auto leftHalf = p12->obj->name == "rightHalf" ? p13->obj : p12->obj;
    p12->obj = swap ? leftHalf : rightHalf;
    p13->obj = swap ? rightHalf : leftHalf;
    const double right = global::SCREEN_WIDTH * 0.5 + global::MAX_WIDTH * 0.25;
    const double left = global::SCREEN_WIDTH * 0.5 - global::MAX_WIDTH * 0.25;
    if (auto* p14 = panel(14)) p14->obj->x = swap ? left : right;
    if (auto* p15 = panel(15)) p15->obj->x = swap ? right : left;
}

// Move and zoom steps change the objects themselves, and reset does not reload them, so a replay
// needs the starting layout written back. Panels that are not loaded are skipped.
void resetScene5() {
    if (auto* p = panel(1)) p->obj->y = global::SCREEN_HEIGHT * 0.5 - 50;
    auto* p4 = panel(4);
    auto* p5 = panel(5);
    for (auto* p : {p4, p5})
        if (p) p->obj->y = global::SCREEN_HEIGHT * 0.5 - 25;
    if (global::MAX_WIDTH > global::SCREEN_WIDTH) {
        for (auto* p : {p4, p5})
            if (p) {
                p->obj->xScale = p->obj->yScale = 1.1;
                p->obj->x = 240;
            }
    } else {
        if (p4) p4->obj->x = 265;
        if (p5) p5->obj->x = 215;
    }
    // Zoom steps add to the current scale, so a zoomed panel would otherwise start the next play
    // at the size it ended with.
    for (int i : {2, 3, 15})
        if (auto* p = panel(i)) p->obj->xScale = p->obj->yScale = 1;
}

void resetEnding() {
    if (auto* p = panel(11)) {
        p->obj->x = 240;
        // Past the bottom edge of the device, as y grows downward; panel 13 gets the same
        // treatment, and the credits are reset along with it.
        p->obj->y = global::ALL_DEVICE_BOTTOM + 150;
        p->obj->xScale = p->obj->yScale = 1;
        p->obj->rotation = 14;
    }
    if (auto* p = panel(13)) {
        p->obj->y = global::ALL_DEVICE_BOTTOM + 20;
        creditsManager::reset();
    }
    // Fade and dissolve steps can leave alpha at 0, and a show step does not raise it.
    for (int i : {12, 14})
        if (auto* p = panel(i)) p->obj->alpha = 1;
}

// ---- panel layouts ---------------------------------------------------------------

eng::ImagePtr loadPanel(const std::string& path, double w, double h) {
    auto img = newPanelImage(path, w, h);
    img->x = global::SCREEN_WIDTH * 0.5;
    img->y = global::SCREEN_HEIGHT * 0.5;
    return img;
}

eng::ImagePtr loadPanelWithText(const std::string& path, double w, double h) {
    auto img = newPanelImage(path, w, h);
    img->x = 240;
    // With the centre as reference point, half the height brings the top edge to FAR_TOP: a panel
    // 200 high is centred 100 below it.
    img->y = global::FAR_TOP + h / 2;
    return img;
}

namespace {
eng::ImagePtr placed(const std::string& path, double w, double h, eng::RefPoint ref, double x, double y) {
    auto img = newPanelImage(path, w, h);
    // Set before x and y, so that the position is read against the chosen corner or edge.
    img->setReferencePoint(ref);
    img->x = x;
    img->y = y;
    return img;
}
}  // namespace

eng::ImagePtr loadPanelLeft(const std::string& path, double w, double h) {
    return placed(path, w, h, eng::RefPoint::TopLeft, global::FAR_LEFT, global::FAR_TOP);
}
eng::ImagePtr loadPanelRight(const std::string& path, double w, double h) {
    return placed(path, w, h, eng::RefPoint::TopRight, global::FAR_RIGHT, global::FAR_TOP);
}
eng::ImagePtr loadPanelBottomLeft(const std::string& path, double w, double h) {
    return placed(path, w, h, eng::RefPoint::BottomLeft, global::FAR_LEFT, global::FAR_BOTTOM);
}
eng::ImagePtr loadPanelBottomRight(const std::string& path, double w, double h) {
    return placed(path, w, h, eng::RefPoint::BottomRight, global::FAR_RIGHT, global::FAR_BOTTOM);
}
eng::ImagePtr loadPanelBottom(const std::string& path, double w, double h) {
    return placed(path, w, h, eng::RefPoint::BottomCenter, 240, global::SCREEN_HEIGHT);
}
eng::ImagePtr load3PanelTop(const std::string& path, double w, double h) {
    const double f = STRIP_FACTOR();
    return placed(path, w * f, h * f, eng::RefPoint::TopCenter, 240, global::FAR_TOP);
}
eng::ImagePtr load3PanelCenter(const std::string& path, double w, double h) {
    const double f = STRIP_FACTOR();
    return placed(path, w * f, h * f, eng::RefPoint::Center, 240, 160);
}
eng::ImagePtr load3PanelBottom(const std::string& path, double w, double h) {
    const double f = STRIP_FACTOR();
    return placed(path, w * f, h * f, eng::RefPoint::BottomCenter, 240, global::FAR_BOTTOM);
}

// Expects top to stand at FAR_TOP with its top edge as reference, as load3PanelTop leaves it. With
// heights of 100 and 120 the centre strip starts 100 below FAR_TOP and the bottom one 220 below,
// so the strips touch whatever their heights.
void stack3Panels(const eng::ImagePtr& top, const eng::ImagePtr& center, const eng::ImagePtr& bottom) {
    center->setReferencePoint(eng::RefPoint::TopCenter);
    bottom->setReferencePoint(eng::RefPoint::TopCenter);
    center->y = global::FAR_TOP + top->height();
    bottom->y = center->y + center->height();
}

std::unique_ptr<StoryText> loadText(std::vector<std::string> lines, double x, double y,
                                    std::optional<std::string> clr, std::optional<double> fontSize,
                                    std::optional<std::string> align) {
    auto box = std::make_unique<StoryText>(std::move(lines), x, y, std::move(clr), std::move(align), true, fontSize);
    // The layer shows the drawing while the caller owns the box; steps can reach it by index once
    // setTextBox has stored it.
    state().layer->insert(box->getDisplayObject());
    return box;
}

std::unique_ptr<StoryText> loadTextClear(std::vector<std::string> lines, double x, double y,
                                         std::optional<std::string> clr, std::optional<double> fontSize,
                                         std::optional<std::string> align) {
    auto box = std::make_unique<StoryText>(std::move(lines), x, y, std::move(clr), std::move(align), false, fontSize);
    state().layer->insert(box->getDisplayObject());
    return box;
}

// The slot is refilled from defaults, so no timer, opacity or start position of a former panel is
// carried over. Map entries do not move, which keeps the returned reference good until the map is
// cleared.
StoryPanel& setPanel(int index, eng::DisplayObjectPtr obj, bool intro) {
    auto& p = state().panels[index];
    // Cancelled first, because the handles are lost when the slot is overwritten.
    if (p.obj && p.obj != obj) internal::cancelTweens(p);
    p = StoryPanel{};
    p.obj = std::move(obj);
    p.intro = intro;
    return p;
}

StoryText& setTextBox(int index, std::unique_ptr<StoryText> box) {
    auto& slot = state().boxes[index];
    slot = std::move(box);
    return *slot;
}

eng::GroupPtr layer() { return state().layer; }

// An unknown name gives null, and so does a known one before init or after clean.
eng::DisplayObjectPtr member(const std::string& name) {
    auto& s = state();
    const std::pair<const char*, eng::RectPtr> members[] = {
        {"blackBackground", s.blackBackground}, {"bottomBar", s.bottomBar}, {"leftSideBar", s.leftSideBar},
        {"rightSideBar", s.rightSideBar},       {"leftBar2", s.leftBar2},   {"rightBar2", s.rightBar2},
        {"blackFader", s.blackFader},           {"whiteFader", s.whiteFader}};
    for (const auto& [n, r] : members)
        if (name == n) return r;
    return nullptr;
}

}  // namespace storyManager
