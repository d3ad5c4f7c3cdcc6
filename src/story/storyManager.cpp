// The story player's step engine: one step of the current script per frame,
// the async commands beside it, and the end actions with their story hooks.
#include "story/storyManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Trace.h"
#include "frame/global.h"
#include "frame/screenModule.h"
#include "level/Character.h"
#include "level/ingameUI.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "services/audioManager.h"
#include "services/menuDebug.h"
#include "services/musicManager.h"
#include "story/commScreen.h"
#include "story/creditsManager.h"
#include "story/storyInternal.h"

// The table is indexed by the enum's value, so a new op needs its name at the same position. The
// assert below checks the count alone; two names in swapped places would still compile.
const char* storyOpName(StoryOp op) {
    static const char* const names[] = {
        "delay", "show", "hide", "showText", "hideText", "fadeText", "showBG", "hideBG", "showBar", "hideBar",
        "showSideBar", "hideSideBar", "showSideBar2", "hideSideBar2", "showUI", "pan", "panRight", "fadeout",
        "fadein", "whiteout", "whitein", "zoom", "flash", "move", "quickMove", "dissolve", "showCommWindow",
        "showCommIncoming", "commWindow", "nextScene", "music", "fadeMusic", "stopMusic", "sound", "stopSound",
        "fadeSound", "waitForJump", "waitForSwitch", "waitForInput", "waitForAsync", "cancelAsync", "speedAsync",
        "loadCredits", "unknown"};
    static_assert(sizeof names / sizeof names[0] == static_cast<size_t>(StoryOp::unknown) + 1);
    return names[static_cast<size_t>(op)];
}

namespace storyManager {

namespace internal {
State& state() {
    static State s;
    return s;
}
}  // namespace internal

using internal::state;

namespace {

// An async command beside the current step. Its speed factor is this play's
// own: speeding up the background never touches the script's data, so a scene
// replayed later in the run plays at its written speed.
double timeOf(const StoryCommand& c, double speed) { return c.time_.value_or(0) / speed; }

bool isCutsceneMode() { return levelManager::getGameMode() == std::optional<std::string>("cutscene"); }

StoryPanel* panelOf(int i) { return panel(i); }

std::pair<eng::RectPtr, double*> faderOf(bool white) {
    auto& s = state();
    if (white) return {s.whiteFader, &s.whiteTemp};
    return {s.blackFader, &s.blackTemp};
}

// Records the values a step starts from at the moment it begins, when earlier steps have left
// their mark. Without this a fade would go on from an older tempAlpha and a move from an older
// position.
void prepare(const StoryCommand& c) {
    auto& s = state();
    switch (c.command) {
        case StoryOp::fadeout:
        case StoryOp::fadein:
            // Panel 0 in a command means the full-screen fader, so a fade cannot reach a panel
            // kept under index 0.
            if (c.panel) {
                if (auto* p = panelOf(c.panel)) p->tempAlpha = p->obj->alpha;
            } else if (s.blackFader) {
                s.blackTemp = s.blackFader->alpha;
            }
            break;
        case StoryOp::whiteout:
        case StoryOp::whitein:
            if (s.whiteFader) s.whiteTemp = s.whiteFader->alpha;
            break;
        case StoryOp::dissolve:
            if (auto* p = panelOf(c.panel)) p->tempAlpha = p->obj->alpha;
            break;
        case StoryOp::move:
            if (auto* p = panelOf(c.panel)) {
                p->startX = p->obj->x;
                p->startY = p->obj->y;
                p->startScale = p->obj->xScale;
                p->tempTime = 0;
            }
            break;
        default:
            break;
    }
}

// Advances to the next step that runs in the foreground. stepIndex counts from 1: with two async
// steps and then a delay, 1 and 2 go to the background and the loop returns at 3. Past the last
// step it stays at size + 1, which update reads as the end; an empty script gets there at once
// with index 1.
void nextCommand() {
    auto& s = state();
    while (s.script) {
        ++s.stepIndex;
        s.stepClock = 0;
        if (s.stepIndex > static_cast<int>(s.script->size())) return;
        const StoryStep& step = (*s.script)[static_cast<size_t>(s.stepIndex - 1)];
        for (const auto& c : step.commands) prepare(c);
        // Groups stay in the foreground, even when a command in them is marked async.
        if (!step.isGroup && step.commands.size() == 1 && step.commands[0].async_) {
            // The entry points into the script, so the script must not change or go away while the
            // entry runs.
            s.background.push_back({&step.commands[0], 1.0});
            continue;  // a run of async steps starts together
        }
        return;
    }
}

// Leaves the background list alone, so async commands of the former scene run on into the next one
// unless a step cancels them.
void startScript(const StoryScript& script) {
    auto& s = state();
    s.script = &script;
    s.stepIndex = 0;
    s.stepClock = 0;
    nextCommand();
}

void traceStart(const StoryScript* script, const char* kind) {
    eng::trace::event("story.start", {{"scene", internal::scriptName(script)}, {"kind", kind}});
}

// A fade of an opacity toward 0 or 1 at dt / time; answers whether it arrived.
bool fadeToward(double& value, double target, double dt, double time) {
    if (time <= 0) {
        value = target;
        return true;
    }
    // The rate is one full range per time, whatever the starting value: with time 2 and dt 0.25
    // the value moves by 0.125, so 0 to 1 takes eight frames and 0.5 to 1 takes four.
    value += (target > value ? 1 : -1) * dt / time;
    if ((target >= 1 && value >= 1) || (target <= 0 && value <= 0)) {
        value = target;
        return true;
    }
    return false;
}

// Panels fade by their running value; faders likewise.
bool fadePanel(StoryPanel& p, double target, double dt, double time) {
    bool done = fadeToward(p.tempAlpha, target, dt, time);
    p.obj->alpha = p.tempAlpha;
    return done;
}

bool fadeFader(bool white, double target, double dt, double time) {
    auto [fader, temp] = faderOf(white);
    // With no fader the step counts as done, so a script does not hang on it.
    if (!fader) return true;
    bool done = fadeToward(*temp, target, dt, time);
    fader->alpha = *temp;
    return done;
}

// The rate comes from startX, which init or a move's start recorded, and not from the current x.
// From 500 to 100 in 4 seconds at dt 0.5 gives 50 per frame, so eight frames.
bool runPan(const StoryCommand& c, double dt, double speed, bool right) {
    auto* p = panelOf(c.panel);
    if (!p) return true;
    auto& o = *p->obj;
    // Without targetX_ the pan ends where the picture's far edge meets the screen edge. This fits
    // a reference point on the left side for pan and on the right side for panRight.
    const double target =
        c.targetX_.value_or(right ? global::FAR_LEFT + o.width() : global::FAR_RIGHT - o.width());
    const double t = timeOf(c, speed);
    if (t <= 0) {
        o.x = target;
        return true;
    }
    o.x += (target - p->startX) / t * dt;
    if (right ? o.x >= target : o.x <= target) {
        o.x = target;
        return true;
    }
    return false;
}

bool runMove(const StoryCommand& c, double dt, double speed) {
    auto* p = panelOf(c.panel);
    if (!p) return true;
    auto& o = *p->obj;
    p->tempTime += dt;
    const double d = c.moveDelay_.value_or(0);
    const double t = timeOf(c, speed);
    // The wait keeps the step open. Unlike the time, this delay is not divided by the speed.
    if (p->tempTime < d) return false;
    if (p->tempTime - d >= t) {
        // End values are written exactly, since a frame seldom lands on the end. An offset is
        // written after x_ or y_, so it wins when both are given, as in the running part below.
        if (c.x_) o.x = *c.x_;
        if (c.y_) o.y = *c.y_;
        if (c.xOffset_) o.x = p->startX + *c.xOffset_;
        if (c.yOffset_) o.y = p->startY + *c.yOffset_;
        if (c.zoom_) o.xScale = o.yScale = *c.zoom_;
        return true;
    }
    double prog = (p->tempTime - d) / t;
    // The curve bends the progress before position and zoom use it. With startX 100, x_ 300 and a
    // bent progress of 0.25 the panel stands at 150.
    if (c.motion_) prog = c.motion_->calculate(prog).x;
    if (c.xOffset_)
        o.x = p->startX + *c.xOffset_ * prog;
    else if (c.x_)
        o.x = p->startX + (*c.x_ - p->startX) * prog;
    if (c.yOffset_)
        o.y = p->startY + *c.yOffset_ * prog;
    else if (c.y_)
        o.y = p->startY + (*c.y_ - p->startY) * prog;
    if (c.zoom_) o.xScale = o.yScale = p->startScale + (*c.zoom_ - p->startScale) * prog;
    return false;
}

// Hands the motion to a tween and counts as done at once; the command's offsets and curve are not
// used here.
void runQuickMove(const StoryCommand& c) {
    auto& s = state();
    auto* p = panelOf(c.panel);
    if (!p) return;
    eng::tween::Props props;
    props.x = c.x_;
    props.y = c.y_;
    if (c.zoom_) props.xScale = props.yScale = *c.zoom_;
    eng::tween::Options opt;
    // Commands count in seconds and the tween in milliseconds: 1.5 becomes 1500.
    opt.time = c.time_.value_or(0) * 1000;
    opt.delay = c.moveDelay_.value_or(0) * 1000;
    opt.easing = eng::tween::Easing::OutQuad;
    opt.onComplete = [] { internal::quickMoveComplete(); };
    const auto h = eng::tween::to(p->obj, props, opt);
    // The handle goes into two lists: the panel's, so cancelTweens can stop one panel, and the
    // shared one, so hide can stop them all.
    p->tweens.push_back(h);
    s.quickTweens.push_back(h);
    // While this is set update returns before it advances the clock, so the next step waits for
    // the tween although the command is done.
    if (!c.async_) s.quickMoveWait = true;
}

// One run of a command; answers whether it is done.
bool runCommand(double dt, const StoryCommand& c, bool touched, bool inGroup, double speed) {
    auto& s = state();
    // The auto test acts like a touch in each frame except while text is typing, so the text gets
    // to its end.
    if (!(s.typingBox && s.typingBox->isPlaying()) && menuDebug::isAutoTest()) touched = true;
    if (c.cutsceneOnly_ && !isCutsceneMode()) return true;
    // In a group delay_ counts from the start of the step: with 0.5 the command is left alone
    // until stepClock reaches 0.5.
    if (inGroup && c.delay_ && s.stepClock < *c.delay_) return false;

    bool done = true;
    const double t = timeOf(c, speed);
    switch (c.command) {
        case StoryOp::delay:
            done = s.stepClock >= t;
            break;
        case StoryOp::show:
        case StoryOp::hide:
            if (auto* p = panelOf(c.panel)) p->obj->isVisible = c.command == StoryOp::show;
            break;
        case StoryOp::showText:
            if (auto* b = textBox(c.textBox)) {
                b->start();
                b->setDelay(c.delay_);
                s.typingBox = b;
            }
            break;
        case StoryOp::hideText:
            if (auto* b = textBox(c.textBox)) b->hide();
            s.typingBox = nullptr;
            break;
        case StoryOp::fadeText:
            if (auto* b = textBox(c.textBox)) {
                double a = b->getAlpha();
                done = fadeToward(a, 0, dt, t);
                b->setAlpha(a);
            }
            break;
        case StoryOp::showBG:
        case StoryOp::hideBG:
            if (s.blackBackground) s.blackBackground->isVisible = c.command == StoryOp::showBG;
            break;
        case StoryOp::showBar:
        case StoryOp::hideBar:
            if (s.bottomBar) s.bottomBar->isVisible = c.command == StoryOp::showBar;
            break;
        case StoryOp::showSideBar:
        case StoryOp::hideSideBar:
            for (auto& r : {s.leftSideBar, s.rightSideBar})
                if (r) r->isVisible = c.command == StoryOp::showSideBar;
            break;
        case StoryOp::showSideBar2:
        case StoryOp::hideSideBar2:
            for (auto& r : {s.leftBar2, s.rightBar2})
                if (r) r->isVisible = c.command == StoryOp::showSideBar2;
            break;
        case StoryOp::showUI:
            ingameUI::show();
            break;
        case StoryOp::pan:
        case StoryOp::panRight:
            done = runPan(c, dt, speed, c.command == StoryOp::panRight);
            break;
        case StoryOp::fadeout:
        case StoryOp::fadein: {
            const bool out = c.command == StoryOp::fadeout;
            if (c.panel) {
                if (auto* p = panelOf(c.panel)) done = fadePanel(*p, out ? 0 : 1, dt, t);
            } else {
                done = fadeFader(false, out ? 1 : 0, dt, t);
            }
            break;
        }
        case StoryOp::whiteout:
            done = fadeFader(true, 1, dt, t);
            break;
        case StoryOp::whitein:
            done = fadeFader(true, 0, dt, t);
            break;
        case StoryOp::zoom:
            if (s.stepClock >= t) break;
            if (auto* p = panelOf(c.panel)) {
                // zoom_ is an amount to add over the whole time and not a final scale: 0.2 over 4
                // seconds at dt 0.5 adds 0.025 per frame.
                const double grow = c.zoom_.value_or(0) / t * dt;
                p->obj->xScale += grow;
                p->obj->yScale += grow;
            }
            done = false;
            break;
        case StoryOp::flash:
            if (auto* p = panelOf(c.panel)) {
                // The panel blinks once per frame and ends visible, whichever state the last blink
                // left.
                if (s.stepClock >= t) {
                    p->obj->isVisible = true;
                } else {
                    p->obj->isVisible = !p->obj->isVisible;
                    done = false;
                }
            }
            break;
        case StoryOp::move:
            done = runMove(c, dt, speed);
            break;
        case StoryOp::quickMove:
            runQuickMove(c);
            break;
        case StoryOp::dissolve:
            if (auto* p = panelOf(c.panel)) {
                done = fadePanel(*p, 0, dt, t);
                if (auto* p2 = panelOf(c.panel2)) {
                    // The second panel mirrors the first: when the old one is down to 0.3 the new
                    // one stands at 0.7.
                    p2->obj->alpha = 1 - p->tempAlpha;
                    p2->obj->isVisible = true;
                }
            }
            break;
        case StoryOp::showCommWindow:
            commScreen::show(1, true, false);
            break;
        case StoryOp::showCommIncoming:
            commScreen::show(1, false, true);
            break;
        case StoryOp::commWindow:
            commScreen::update(dt);
            s.commUpdated = true;
            done = commScreen::getSelection().has_value();
            break;
        case StoryOp::nextScene:
            if (c.scene) startScript(*c.scene);
            // startScript has already set up the new first step; a done answer would make update
            // step past it when a scene leads back to its own script.
            done = false;
            break;
        case StoryOp::music:
            if (c.track == "level") {
                musicManager::playLevelMusic();
                // Tells hide to leave the music running when the level begins.
                s.levelMusic = true;
            } else {
                musicManager::playTrack(c.track);
            }
            break;
        case StoryOp::fadeMusic:
            if (c.time_)
                musicManager::fadeOut(*c.time_ * 1000);
            else
                musicManager::fadeOut();
            break;
        case StoryOp::stopMusic:
            musicManager::stopTrack();
            break;
        case StoryOp::sound:
            audioManager::playSound(c.soundKey);
            break;
        case StoryOp::stopSound:
            audioManager::stopSound(c.soundKey);
            break;
        case StoryOp::fadeSound:
            audioManager::fadeOut();
            break;
        case StoryOp::waitForJump:
        case StoryOp::waitForSwitch: {
            const bool jump = c.command == StoryOp::waitForJump;
            done = (jump ? s.jumpFlag : s.switchFlag) || menuDebug::isAutoTest();
            if (done) {
                if (Character* hero = level::getPlayer()) {
                    if (jump)
                        hero->jump();
                    else
                        hero->switchPolarity();
                }
            }
            break;
        }
        case StoryOp::waitForInput:
            break;
        case StoryOp::waitForAsync:
            // The background runs after the current step, so an entry that ends in this frame
            // releases the wait in the next one.
            done = s.background.empty();
            break;
        case StoryOp::cancelAsync:
            // The commands stop where they are; nothing is set to its end value.
            s.background.clear();
            break;
        case StoryOp::speedAsync:
            // Each use doubles again: 1, 2, 4. At speed 2 a fade of 4 seconds moves by dt / 2 per
            // frame and not by dt / 4.
            for (auto& r : s.background) r.speed *= 2;
            break;
        case StoryOp::loadCredits:
            creditsManager::loadCredits();
            break;
        case StoryOp::unknown:
            done = false;
            break;
    }
    // The touch ends the command after this frame's work, leaving the values where they stand.
    if (c.interruptable_ && touched) return true;
    // Here the touch replaces done altogether: a finished effect goes on waiting, and an
    // unfinished one ends when touched.
    if (c.waitForInput_ || c.command == StoryOp::waitForInput) return touched;
    return done;
}

void lowerFlags() {
    auto& s = state();
    s.touched = s.jumpFlag = s.switchFlag = false;
}

}  // namespace

namespace internal {

void quickMoveComplete() {
    auto& s = state();
    s.quickMoveWait = false;
}

// Each handle also leaves the shared list, so hide will not cancel it a second time. The wait flag
// is not touched here.
void cancelTweens(StoryPanel& p) {
    auto& s = state();
    for (auto h : p.tweens) {
        eng::tween::cancel(h);
        s.quickTweens.erase(std::remove(s.quickTweens.begin(), s.quickTweens.end(), h), s.quickTweens.end());
    }
    p.tweens.clear();
}

// Clears the run and the held scripts, but neither the layer nor introFlag, which has to last
// until init reads it.
void resetRunState() {
    auto& s = state();
    s.script = nullptr;
    s.stepIndex = 0;
    s.stepClock = 0;
    s.background.clear();
    s.typingBox = nullptr;
    s.startFlag = false;
    s.startScript = nullptr;
    s.endAction = "startLevel";
    s.touched = s.jumpFlag = s.switchFlag = false;
    s.quickMoveWait = false;
    for (auto h : s.quickTweens) eng::tween::cancel(h);
    s.quickTweens.clear();
    s.winchScript = nullptr;
    s.endScript = nullptr;
    s.endScriptAction.clear();
    s.finished = false;
    s.levelMusic = false;
    s.commUpdated = false;
}

void startHeld(const StoryScript& script, const char* kind) {
    traceStart(&script, kind);
    startScript(script);
}

}  // namespace internal

bool playStory() { return state().startFlag; }

void show() {
    if (auto& l = state().layer) l->isVisible = true;
}

// One frame passes the gates first, then updates the text, the current step and last the
// background. commUpdated is lowered before the gates, so it never reports an earlier frame's
// window update.
void update(double dt) {
    auto& s = state();
    s.commUpdated = false;
    if (!s.layer || !s.layer->isVisible || s.finished) {
        lowerFlags();
        return;
    }
    if (dt == 0) return;
    if (!s.script) {
        hide();
        return;
    }
    for (auto& [i, box] : s.boxes) box->update(dt);
    // Text goes on typing during a quick move, while clock, steps and background stand still. This
    // return also skips lowerFlags, so a touch made during the move counts in the first frame
    // after it.
    if (s.quickMoveWait) return;
    s.stepClock += dt;
    if (s.stepIndex > static_cast<int>(s.script->size())) {
        hide();
    } else {
        if (s.typingBox) {
            // The first touch completes the text and is used up here; a step that waits for input
            // needs a second one.
            if (s.typingBox->isPlaying() && s.touched) {
                s.typingBox->showAll();
                s.typingBox = nullptr;
                s.touched = false;
            } else if (!s.typingBox->isPlaying()) {
                s.typingBox = nullptr;
            }
        }
        // Remembered because a nextScene can swap the script inside the loop, after which step
        // belongs to the old scene.
        const StoryScript* running = s.script;
        const StoryStep& step = (*s.script)[static_cast<size_t>(s.stepIndex - 1)];
        bool allDone = true;
        for (const auto& c : step.commands) {
            bool d = runCommand(dt, c, s.touched, step.isGroup, 1.0);
            allDone = allDone && d;
            if (s.script != running) break;  // a nextScene took over
        }
        // Comes before the background pass, so async steps started here get their first run in
        // this same frame.
        if (allDone && s.script == running) nextCommand();
        for (size_t i = s.background.size(); i-- > 0;) {
            if (i >= s.background.size()) continue;
            // Copied because the command may clear the list (cancelAsync) or add to it
            // (nextScene). The checks after the run make sure the same command still stands at
            // this index, and going backwards means an erase shifts no entry still to be visited.
            const auto entry = s.background[i];
            if (runCommand(dt, *entry.command, s.touched, false, entry.speed) && i < s.background.size() &&
                s.background[i].command == entry.command)
                s.background.erase(s.background.begin() + static_cast<long>(i));
        }
    }
    lowerFlags();
}

void hide() {
    auto& s = state();
    if (!s.layer) return;
    // Copied, since a hook may call clean, which sets endAction back to its default.
    const std::string action = s.endAction;
    eng::trace::event("story.end", {{"action", action}});
    ScreenModule* screen = global::CURRENT_SCREEN;
    auto hideFrame = [&s] {
        if (s.blackBackground) s.blackBackground->isVisible = false;
        if (s.bottomBar) s.bottomBar->isVisible = false;
        s.layer->isVisible = false;
    };
    if (action == "nextChapter") {
        if (s.blackBackground) s.blackBackground->isVisible = true;
        if (screen) screen->tutorialLevelFinished();
    } else if (action == "endGame") {
        // The layer stays visible in this case, so without the flag update would call hide again
        // in the next frame.
        s.finished = true;
        if (screen) {
            screen->levelComplete();
            screen->showResults(true);
        }
    } else if (action == "escape") {
        hideFrame();
    } else if (action == "continue") {
        hideFrame();
        if (screen) screen->tutorialFinished();
    } else {  // "startLevel"
        if (levelManager::getGameMode() != std::optional<std::string>("modeTutorial") && !s.levelMusic)
            musicManager::stopTrack();
        hideFrame();
        if (screen) screen->storyFinished();
    }
    if (!s.layer) return;  // the hook cleaned the screen
    // The common clean-up.
    for (auto& [i, p] : s.panels) {
        if (!p.obj) continue;
        p.obj->isVisible = false;
        // Intro panels are spent and removed for good, after which panel answers null for them.
        // The others are just hidden, so an end script or a replay can show them again.
        if (p.intro) {
            internal::cancelTweens(p);
            p.obj->removeSelf();
            p.intro = false;
        }
    }
    for (auto& [i, box] : s.boxes) box->hide();
    commScreen::hide();
    for (auto& f : {s.blackFader, s.whiteFader})
        if (f) f->alpha = 0;
    s.blackTemp = s.whiteTemp = 0;
    for (auto& r : {s.leftSideBar, s.rightSideBar, s.leftBar2, s.rightBar2, s.bottomBar})
        if (r) r->isVisible = false;
    s.typingBox = nullptr;
    s.background.clear();
    // A skip during a quick move must not leave its tween running or the
    // next script of the screen waiting for it for ever.
    for (auto h : s.quickTweens) eng::tween::cancel(h);
    s.quickTweens.clear();
    for (auto& [i, p] : s.panels) p.tweens.clear();
    s.quickMoveWait = false;
}

// Prepares a replay without a new init: panels and held scripts are kept. Text goes back to full
// opacity because fadeText may have left it at 0, and levels 30 and 50 also get the starting
// layout of their closing scene back.
void reset(int levelNum) {
    auto& s = state();
    if (!s.layer) return;
    if (s.blackBackground) s.blackBackground->isVisible = false;
    if (s.bottomBar) s.bottomBar->isVisible = false;
    s.layer->isVisible = false;
    s.finished = false;
    for (auto& [i, box] : s.boxes) box->setAlpha(1);
    if (levelNum == 30) resetScene5();
    if (levelNum == 50) resetEnding();
}

// Tweens are cancelled while the panels exist, and the run state is cleared before the boxes, so
// typingBox does not point at a destroyed one. A second call finds no layer and skips its removal.
void clean() {
    auto& s = state();
    for (auto& [i, p] : s.panels) internal::cancelTweens(p);
    internal::resetRunState();
    s.boxes.clear();
    s.panels.clear();
    if (s.layer) s.layer->removeSelf();
    s.layer.reset();
    s.blackBackground = s.bottomBar = s.leftSideBar = s.rightSideBar = s.leftBar2 = s.rightBar2 = nullptr;
    s.blackFader = s.whiteFader = nullptr;
}

// The held script is not released, so it can play again after a reset. With none held the call
// changes nothing.
void endLevelStory() {
    auto& s = state();
    if (!s.endScript || !s.layer) return;
    internal::startHeld(*s.endScript, "end");
    s.endAction = s.endScriptAction;
    s.layer->isVisible = true;
}

bool winchFinished() {
    auto& s = state();
    if (!s.winchScript || !s.layer) return false;
    internal::startHeld(*s.winchScript, "crane");
    s.layer->isVisible = true;
    // Makes hide call the screen's tutorialFinished once the script has run out.
    s.endAction = "continue";
    return true;
}

// endAction should be one of the names hide compares with; other text is handled as "startLevel".
void playScript(const StoryScript& script, const std::string& endAction) {
    auto& s = state();
    if (!s.layer) return;
    internal::startHeld(script, "start");
    s.endAction = endAction;
    s.layer->isVisible = true;
}

// The flag is lowered at the end of the update that sees it, so a press made while no step waits
// for it is dropped.
void jump() { state().jumpFlag = true; }
void switchPolarity() { state().switchFlag = true; }

void touchHandler(const eng::TouchEvent& event) {
    if (global::CURRENT_SCREEN && global::CURRENT_SCREEN->isPaused()) return;
    if (event.phase == "began") state().touched = true;
}

// These are the contexts in which chooseByContext holds a winch script, so the two must be changed
// together.
bool playWinch() {
    const std::string mode = levelManager::getGameMode().value_or("");
    return mode == "modeTutorial" || (mode == "modeStory" && levelManager::getLevelNum() == 0);
}

void signalNextChapter() { state().introFlag = true; }

bool updatedCommWindow() { return state().commUpdated; }

// An entry stays in the map after hide has removed its object. Such a panel counts as missing
// here, and the steps that ask for it skip it.
StoryPanel* panel(int index) {
    auto& ps = state().panels;
    auto it = ps.find(index);
    if (it == ps.end() || !it->second.obj || it->second.obj->isRemoved()) return nullptr;
    return &it->second;
}

StoryText* textBox(int index) {
    auto& bs = state().boxes;
    auto it = bs.find(index);
    return it == bs.end() ? nullptr : it->second.get();
}

const std::map<int, StoryPanel>& panels() { return state().panels; }
const std::map<int, std::unique_ptr<StoryText>>& textBoxes() { return state().boxes; }
// Still names the last script after it has ended, as hide does not clear it.
const StoryScript* currentScript() { return state().script; }
int stepIndex() { return state().stepIndex; }
double stepClock() { return state().stepClock; }
size_t backgroundCount() { return state().background.size(); }
const std::string& endAction() { return state().endAction; }
const StoryScript* heldWinchScript() { return state().winchScript; }
const StoryScript* heldEndScript() { return state().endScript; }
const std::string& heldEndAction() { return state().endScriptAction; }
bool isFinished() { return state().finished; }
bool isQuickMoveWaiting() { return state().quickMoveWait; }
bool introFlag() { return state().introFlag; }

}  // namespace storyManager
