/*
 * Builds the story banner's display objects and plays them as a chain of tweens, where the
 * completion of one step starts the next. init() builds, show() puts all objects in their starting
 * pose and starts a play, and pause(), clean() or the last callback of the sweep ends it.
 * Everything lives in one shared Banner, whose tween list also tells whether a play is running, so
 * tweens have to be started through the local tween() helper.
 */
#include "level/levelTitle.h"

#include <vector>

#include "engine/Display.h"
#include "engine/Tween.h"
#include "frame/global.h"
#include "level/levelAudio.h"
#include "level/levelManager.h"

namespace levelTitle {
namespace {

constexpr double S = global::UI_SCALE;
constexpr double BAR_H = 140 * S;
constexpr double BAR_OPEN_MS = 100;
constexpr double SPARK_MS = 200;
constexpr double BLUR_IN_MS = 2000.0 / 15;
constexpr double BLUR_FADE_MS = 100;
constexpr double EXIT_MS = 7000.0 / 30;
constexpr double DRIFT_MS = 2000;
constexpr double TEXT_X = 360;

struct Banner {
    bool built = false;
    eng::GroupPtr group;
    eng::ImagePtr bar, leftBlur, rightBlur, spark;
    eng::TextPtr levelText;
    // Handles of finished tweens stay in the list until the play ends; an empty list means that no
    // play is running.
    std::vector<eng::tween::Handle> tweens;
};
Banner b;

double barTop() { return global::ALL_DEVICE_BOTTOM - BAR_H; }

void tween(const eng::DisplayObjectPtr& o, const eng::tween::Props& p, double ms, std::function<void()> done = {},
           double delay = 0) {
    eng::tween::Options opt;
    opt.time = ms;
    opt.delay = delay;
    opt.onComplete = std::move(done);
    b.tweens.push_back(eng::tween::to(o, p, opt));
}

void cancelPlay() {
    for (auto h : b.tweens) eng::tween::cancel(h);
    b.tweens.clear();
}

// Steps 6 and 7: the text and the left blur sweep out, the bar closes.
void exitSweep() {
    // The left blur has faded out at 350 by now. It jumps to 310, where the text's drift has ended
    // (360 - 50), so both sweep out together.
    b.leftBlur->x = 310;
    b.leftBlur->alpha = 1;
    const double out = global::FAR_LEFT - 120;
    tween(b.levelText, {.x = out}, EXIT_MS);
    // The sweep outlasts the closing bar (about 233 ms against 100), so hiding the group here does
    // not cut the bar short.
    tween(b.leftBlur, {.x = out}, EXIT_MS, [] {
        b.group->isVisible = false;
        b.tweens.clear();
    });
    tween(b.bar, {.yScale = 0.01}, BAR_OPEN_MS);
}

}  // namespace

void init(const std::string& modeName) {
    // Frees an earlier banner first, so init() can be called again without leaving a second group
    // behind.
    clean();
    if (modeName == "modeTutorial") return;
    b.group = eng::display::newGroup();
    b.group->name = "levelTitle";
    // In other modes only an empty group is built; the bar stays null, and show() takes that as
    // the sign to do nothing.
    if (modeName == "modeStory") {
        b.bar = eng::display::newImage(b.group, "sprites/UI/lvl_bottom_bar.jpg", global::MAX_WIDTH, BAR_H);
        b.bar->setReferencePoint(eng::RefPoint::TopCenter);
        b.bar->x = global::SCREEN_WIDTH * 0.5;
        b.bar->y = barTop();
        b.bar->alpha = 0.75;
        for (auto* blur : {&b.leftBlur, &b.rightBlur}) {
            *blur = eng::display::newImage(b.group, "sprites/UI/lvl_blur.png", 500 * S, 89 * S);
            (*blur)->setReferenceOffset(0, 10);
            (*blur)->y = barTop();
        }
        b.levelText = eng::display::newText(b.group, "LEVEL 1", 0, 0, global::FONT, 20);
        b.levelText->name = "levelText";
        b.levelText->setReferencePoint(eng::RefPoint::BottomCenter);
        b.levelText->x = TEXT_X;
        b.levelText->y = barTop() + 6;
        b.levelText->isVisible = false;
        b.spark = eng::display::newImage(b.group, "sprites/UI/white_spark.png", 24 * S, 24 * S);
        b.spark->y = barTop();
        b.spark->rotation = 90;
    }
    b.group->isVisible = false;
    b.built = true;
}

// A full play lasts about 2467 ms: 100 for the bar, 133 for the blurs to come in, 2000 of drift
// and 233 for the exit.
void show(int levelNum) {
    if (!b.built || !b.bar || !levelManager::properties().showLevelText) return;
    // Stops the running play first; its tweens would otherwise pull at the objects that are being
    // put back below.
    cancelPlay();
    b.group->isVisible = true;
    b.group->toFront();
    b.levelText->setText("LEVEL " + std::to_string(levelNum));
    b.spark->x = global::FAR_RIGHT + 12;
    b.bar->yScale = 0.01;
    b.leftBlur->x = global::FAR_LEFT - 120;
    b.rightBlur->x = global::FAR_RIGHT + 120;
    b.leftBlur->alpha = b.rightBlur->alpha = 0;
    b.levelText->x = TEXT_X;
    b.levelText->isVisible = false;
    levelAudio::playSound("lvl_intro");

    tween(b.bar, {.yScale = 1}, BAR_OPEN_MS);
    tween(b.spark, {.x = global::FAR_LEFT - 12}, SPARK_MS);
    // The blurs wait until the bar is open. Where they meet, at 368, the text appears and starts
    // the drift that ends in exitSweep().
    tween(
        b.leftBlur, {.x = 368, .alpha = 1}, BLUR_IN_MS,
        [] {
            b.levelText->isVisible = true;
            tween(b.levelText, {.x = TEXT_X - 50}, DRIFT_MS, exitSweep);
            tween(b.leftBlur, {.x = 350, .alpha = 0}, BLUR_FADE_MS);
        },
        BAR_OPEN_MS);
    tween(
        b.rightBlur, {.x = 368, .alpha = 1}, BLUR_IN_MS,
        [] { tween(b.rightBlur, {.x = 400, .alpha = 0}, BLUR_FADE_MS); }, BAR_OPEN_MS);
}

void pause() {
    if (!b.built || b.tweens.empty()) return;
    cancelPlay();
    b.group->isVisible = false;
}

void unpause() {}

void clean() {
    if (!b.built) return;
    cancelPlay();
    if (b.group) b.group->removeSelf();
    // A fresh Banner also clears the built flag, which makes a second clean() do nothing.
    b = Banner{};
}

bool isBuilt() { return b.built; }
bool isPlaying() { return b.built && !b.tweens.empty(); }

}  // namespace levelTitle
