#pragma once
// The story player's script format: a StoryScript is an ordered list of steps,
// each one StoryCommand or a group of them that run side by side. Scripts are
// plain data tables built once per run; the player reads them and never
// writes to them.
//
// Commands are built with the small helpers below and refined with chained
// setters, so a scene reads as a table:
//     showText(1).delay(0.5), pan(2, 8).async(), group({fadein(1, 3), delay(2)})
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "frame/bezierCurve.h"

enum class StoryOp {
    delay, show, hide, showText, hideText, fadeText, showBG, hideBG, showBar, hideBar,
    showSideBar, hideSideBar, showSideBar2, hideSideBar2, showUI, pan, panRight, fadeout, fadein,
    whiteout, whitein, zoom, flash, move, quickMove, dissolve, showCommWindow, showCommIncoming,
    commWindow, nextScene, music, fadeMusic, stopMusic, sound, stopSound, fadeSound, waitForJump,
    waitForSwitch, waitForInput, waitForAsync, cancelAsync, speedAsync, loadCredits,
    // A command this player does not know: it acts on nothing and never
    // finishes by itself (only a touch with waitForInput/interruptable, or the
    // skip button, ends it).
    unknown
};

// The name of a command as scripts and traces spell it.
const char* storyOpName(StoryOp op);

struct StoryStep;
using StoryScript = std::vector<StoryStep>;

struct StoryCommand {
    StoryOp command = StoryOp::unknown;
    int panel = 0;    // story panel index (1..20)
    int panel2 = 0;   // second panel of a dissolve
    int textBox = 0;  // text box index (1..27)
    std::optional<double> time_;       // seconds
    std::optional<double> delay_;      // group member: wait on the step clock; showText: extra box delay
    std::optional<double> moveDelay_;  // move / quickMove: seconds before the motion starts
    std::optional<double> targetX_;    // pan / panRight
    std::optional<double> x_, y_, xOffset_, yOffset_, zoom_;
    const BezierCurve* motion_ = nullptr;  // move: easing of the progress (its x values)
    std::string track;                     // music
    std::string soundKey;                  // sound / stopSound
    const StoryScript* scene = nullptr;    // nextScene
    bool async_ = false;
    bool cutsceneOnly_ = false;
    bool waitForInput_ = false;
    bool interruptable_ = false;

    StoryCommand time(double v) const { auto c = *this; c.time_ = v; return c; }
    StoryCommand delay(double v) const { auto c = *this; c.delay_ = v; return c; }
    StoryCommand moveDelay(double v) const { auto c = *this; c.moveDelay_ = v; return c; }
    StoryCommand targetX(double v) const { auto c = *this; c.targetX_ = v; return c; }
    StoryCommand x(double v) const { auto c = *this; c.x_ = v; return c; }
    StoryCommand y(double v) const { auto c = *this; c.y_ = v; return c; }
    StoryCommand xOffset(double v) const { auto c = *this; c.xOffset_ = v; return c; }
    StoryCommand yOffset(double v) const { auto c = *this; c.yOffset_ = v; return c; }
    StoryCommand zoom(double v) const { auto c = *this; c.zoom_ = v; return c; }
    StoryCommand motion(const BezierCurve& m) const { auto c = *this; c.motion_ = &m; return c; }
    StoryCommand async() const { auto c = *this; c.async_ = true; return c; }
    StoryCommand cutsceneOnly() const { auto c = *this; c.cutsceneOnly_ = true; return c; }
    StoryCommand waitForInput() const { auto c = *this; c.waitForInput_ = true; return c; }
    StoryCommand interruptable() const { auto c = *this; c.interruptable_ = true; return c; }
};

// One step: a single command, or a group run side by side.
struct StoryStep {
    std::vector<StoryCommand> commands;
    bool isGroup = false;
    StoryStep(const StoryCommand& c) : commands{c} {}  // NOLINT: a command is a step
    StoryStep(std::vector<StoryCommand> members, bool group) : commands(std::move(members)), isGroup(group) {}
};

inline StoryStep group(std::initializer_list<StoryCommand> members) { return StoryStep(members, true); }

// ---- command helpers (the scripts' vocabulary) ----------------------------
namespace story {

inline StoryCommand op(StoryOp o) { StoryCommand c; c.command = o; return c; }
inline StoryCommand onPanel(StoryOp o, int p) { auto c = op(o); c.panel = p; return c; }
inline StoryCommand onBox(StoryOp o, int b) { auto c = op(o); c.textBox = b; return c; }

inline StoryCommand delay(double t) { return op(StoryOp::delay).time(t); }
inline StoryCommand show(int p) { return onPanel(StoryOp::show, p); }
inline StoryCommand hide(int p) { return onPanel(StoryOp::hide, p); }
inline StoryCommand showText(int b) { return onBox(StoryOp::showText, b); }
inline StoryCommand hideText(int b) { return onBox(StoryOp::hideText, b); }
inline StoryCommand fadeText(int b, double t) { return onBox(StoryOp::fadeText, b).time(t); }
inline StoryCommand showBG() { return op(StoryOp::showBG); }
inline StoryCommand hideBG() { return op(StoryOp::hideBG); }
inline StoryCommand showBar() { return op(StoryOp::showBar); }
inline StoryCommand hideBar() { return op(StoryOp::hideBar); }
inline StoryCommand showSideBar() { return op(StoryOp::showSideBar); }
inline StoryCommand hideSideBar() { return op(StoryOp::hideSideBar); }
inline StoryCommand showSideBar2() { return op(StoryOp::showSideBar2); }
inline StoryCommand hideSideBar2() { return op(StoryOp::hideSideBar2); }
inline StoryCommand showUI() { return op(StoryOp::showUI); }
inline StoryCommand pan(int p, double t) { return onPanel(StoryOp::pan, p).time(t); }
inline StoryCommand panRight(int p, double t) { return onPanel(StoryOp::panRight, p).time(t); }
// Without a panel the black fader: fadeout to black, fadein from black.
inline StoryCommand fadeout(double t) { return op(StoryOp::fadeout).time(t); }
inline StoryCommand fadein(double t) { return op(StoryOp::fadein).time(t); }
inline StoryCommand fadeout(int p, double t) { return onPanel(StoryOp::fadeout, p).time(t); }
inline StoryCommand fadein(int p, double t) { return onPanel(StoryOp::fadein, p).time(t); }
inline StoryCommand whiteout(double t) { return op(StoryOp::whiteout).time(t); }
inline StoryCommand whitein(double t) { return op(StoryOp::whitein).time(t); }
inline StoryCommand zoom(int p, double t, double z) { return onPanel(StoryOp::zoom, p).time(t).zoom(z); }
inline StoryCommand flash(int p, double t) { return onPanel(StoryOp::flash, p).time(t); }
inline StoryCommand move(int p, double t) { return onPanel(StoryOp::move, p).time(t); }
inline StoryCommand quickMove(int p, double t) { return onPanel(StoryOp::quickMove, p).time(t); }
inline StoryCommand dissolve(int p, int p2, double t) {
    auto c = onPanel(StoryOp::dissolve, p).time(t);
    c.panel2 = p2;
    return c;
}
inline StoryCommand showCommWindow() { return op(StoryOp::showCommWindow); }
inline StoryCommand showCommIncoming() { return op(StoryOp::showCommIncoming); }
inline StoryCommand commWindow() { return op(StoryOp::commWindow); }
inline StoryCommand nextScene(const StoryScript& s) { auto c = op(StoryOp::nextScene); c.scene = &s; return c; }
inline StoryCommand music(const std::string& track) { auto c = op(StoryOp::music); c.track = track; return c; }
inline StoryCommand fadeMusic() { return op(StoryOp::fadeMusic); }
inline StoryCommand fadeMusic(double t) { return op(StoryOp::fadeMusic).time(t); }
inline StoryCommand stopMusic() { return op(StoryOp::stopMusic); }
inline StoryCommand sound(const std::string& key) { auto c = op(StoryOp::sound); c.soundKey = key; return c; }
inline StoryCommand stopSound(const std::string& key) { auto c = op(StoryOp::stopSound); c.soundKey = key; return c; }
inline StoryCommand fadeSound() { return op(StoryOp::fadeSound); }
inline StoryCommand waitForJump() { return op(StoryOp::waitForJump); }
inline StoryCommand waitForSwitch() { return op(StoryOp::waitForSwitch); }
inline StoryCommand waitForTouch() { return op(StoryOp::waitForInput); }
inline StoryCommand waitForAsync() { return op(StoryOp::waitForAsync); }
inline StoryCommand cancelAsync() { return op(StoryOp::cancelAsync); }
inline StoryCommand speedAsync() { return op(StoryOp::speedAsync); }
inline StoryCommand loadCredits() { return op(StoryOp::loadCredits); }

}  // namespace story
