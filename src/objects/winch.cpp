/*
 * Plays the crane as a chain of callbacks: show slides the whole crane in, arrived then lowers the
 * arm, and lowered tells the level that it is done. The parts live in one Crane, and built says
 * whether it exists; init, attach and show build it if the story asks for it. clean ends the chain
 * at any stage and empties the Crane.
 */
#include "objects/winch.h"

#include "engine/Trace.h"
#include "engine/Tween.h"
#include "frame/global.h"
#include "level/level.h"
#include "services/audioManager.h"
#include "story/storyManager.h"

namespace winch {
namespace {

struct Crane {
    eng::GroupPtr crane, arm, hook;
    eng::ImagePtr chain, head, topCity;
    // 0 means nothing is pending; each callback zeroes its own handle, so stopMotion cancels only
    // what has yet to finish.
    eng::tween::Handle move = 0, lower = 0;
    eng::timer::Handle sound = 0;
};
Crane c;
bool built = false;

void stopMotion() {
    if (c.move) eng::tween::cancel(c.move);
    if (c.lower) eng::tween::cancel(c.lower);
    if (c.sound) eng::timer::cancel(c.sound);
    c.move = c.lower = 0;
    c.sound = 0;
}

void build() {
    if (built) return;
    built = true;
    c.crane = eng::display::newGroup();
    c.crane->name = "winch";
    c.crane->x = START_X + level::getScroll();
    c.crane->y = CRANE_Y;
    c.crane->isVisible = false;
    c.arm = eng::display::newGroup(c.crane);
    c.arm->y = ARM_START_Y;
    c.hook = eng::display::newGroup(c.arm);
    c.hook->x = 4;
    c.hook->y = -2;
    // The chain hangs above the hook, the head sits over the arm.
    c.chain = eng::display::newImage(c.arm, "sprites/bg/intro/winch_chain.png", 75, 225);
    c.chain->setReferencePoint(eng::RefPoint::TopCenter);
    c.chain->x = 0;
    c.chain->y = -180;
    c.head = eng::display::newImage(c.crane, "sprites/bg/intro/winch_head.png", 75, 67);
    c.head->setReferencePoint(eng::RefPoint::TopCenter);
    c.head->x = 0;
    c.head->y = 14;
    level::addObject(c.crane, 5);

    c.topCity = eng::display::newImage(nullptr, "sprites/bg/intro/city_begin_game_top.jpg", 1024 * global::UI_SCALE,
                                       165 * global::UI_SCALE);
    c.topCity->setReferencePoint(eng::RefPoint::TopLeft);
    c.topCity->x = global::FAR_LEFT + 70;
    c.topCity->y = global::ALL_DEVICE_TOP;
    level::addObject(c.topCity, 5);
}

void lowered() {
    c.lower = 0;
    if (!built) return;
    const eng::Point p = hookPosition();
    eng::trace::event("crane", {{"phase", "down"}, {"x", p.x}, {"y", p.y}});
    level::winchFinished();
}

void arrived() {
    c.move = 0;
    if (!built) return;
    eng::trace::event("crane", {{"phase", "lowering"}});
    eng::tween::Options o;
    o.time = LOWER_MS;
    o.easing = eng::tween::Easing::InOutQuad;
    o.onComplete = lowered;
    c.lower = eng::tween::to(c.arm, {.y = ARM_END_Y}, o);
}

}  // namespace

void init() {
    clean();
    if (storyManager::playWinch()) build();
}

void attach(const eng::SpritePtr& red, const eng::SpritePtr& blue) {
    if (!built && storyManager::playWinch()) build();
    if (!built) return;
    if (red) c.hook->insert(red);
    if (blue) c.hook->insert(blue);
}

// Starts from the beginning even when a run is under way. The slide takes 5000 ms and the lowering
// 3000, so winchFinished comes after about 8000 ms, with the sound due 1000 ms in.
void show() {
    if (!built && storyManager::playWinch()) build();
    if (!built) return;
    stopMotion();
    c.crane->x = START_X;
    c.arm->y = ARM_START_Y;
    c.crane->isVisible = true;
    eng::trace::event("crane", {{"phase", "show"}});
    eng::tween::Options o;
    o.time = MOVE_MS;
    o.easing = eng::tween::Easing::OutQuad;
    o.onComplete = arrived;
    c.move = eng::tween::to(c.crane, {.x = END_X}, o);
    c.sound = eng::timer::after(SOUND_DELAY_MS, [] {
        c.sound = 0;
        if (built) audioManager::playSound("winch");
    });
}

void hide() { clean(); }

void clean() {
    // Done first, so that no pending callback reaches the parts removed below.
    stopMotion();
    if (!built) return;
    built = false;
    // Her sprites may still hang in the hook; they are hers, not the crane's.
    if (c.hook) {
        // A copy, because moving a sprite to the level changes the hook's child list. This has to
        // come before the crane is removed, or the sprites would go with it.
        std::vector<eng::DisplayObjectPtr> held(c.hook->children().begin(), c.hook->children().end());
        for (auto& s : held) level::addObject(s, 3);
    }
    if (c.crane) c.crane->removeSelf();
    if (c.topCity) c.topCity->removeSelf();
    c = Crane{};
}

bool isBuilt() { return built; }
eng::Group* crane() { return c.crane.get(); }
eng::Group* arm() { return c.arm.get(); }
eng::Group* hook() { return c.hook.get(); }

eng::Point hookPosition() {
    if (!built) return {};
    // Adds up the nested offsets. With the crane at 166, the arm at x 0 and lowered to 180, x is
    // 166 + 0 + 4 = 170 and y is 30 + 180 - 2 = 208.
    return {c.crane->x + c.arm->x + c.hook->x, c.crane->y + c.arm->y + c.hook->y};
}

}  // namespace winch
