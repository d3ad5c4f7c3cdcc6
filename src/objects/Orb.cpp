/*
 * Runs the pickup as a small state machine: "active" waits for the heroine's box to touch the
 * orb's, "collected" flies the big sprite to the screen centre, "wait" holds it there, and "done"
 * ends all work in update. Flight and wait share one clock, so it is zeroed at each change of
 * state. Either sprite may be null; the states still advance by time alone.
 */
#include "objects/Orb.h"

#include "frame/global.h"
#include "engine/Trace.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "objects/starManager.h"
#include "services/audioManager.h"
#include "services/spriteManager.h"

namespace {
// The picture of the big orb, whose size gives the pickup's box.
constexpr double BIG_W = 400, BIG_H = 228;
}  // namespace

Orb::~Orb() {
    if (initialised_) clean();
}

void Orb::init() {
    if (initialised_) return;
    initialised_ = true;
    const double cx = properties.x + properties.width / 2, cy = properties.y + properties.height / 2;
    state = "active";
    pickedUp_ = false;
    frame = 1;
    clock = 0;
    auto make = [&](const char* key, double scale, bool shown) {
        eng::SpritePtr s;
        if (auto set = spriteManager::getSpriteSet(key)) {
            s = eng::display::newSprite(nullptr, set);
            s->xScale = s->yScale = scale;
            s->x = cx;
            s->y = cy;
            s->isVisible = shown;
            level::addObject(s, 5);
        }
        return s;
    };
    big = make("orb", START_SCALE, false);
    small = make("orb_small", SMALL_SCALE, true);
    // Without the art the fallback picture gives a box of 400 * 0.08 = 32 by 228 * 0.08 = 18.24.
    const double w = big ? big->width() : BIG_W, h = big ? big->height() : BIG_H;
    physicsManager::getBounds(bounds, cx, cy, w * BOUNDS_FACTOR, h * BOUNDS_FACTOR);
    if (starManager::isOrbCollected()) {
        state = "done";
        if (big) big->isVisible = false;
        if (small) small->isVisible = false;
    }
}

void Orb::update(double dt) {
    if (state == "done") return;
    frame += 30 * dt;
    // One subtraction is enough for steps of up to a second, since 30 * dt is then at most 30.
    if (frame > 30) frame -= 30;
    if (big) big->setCurrentFrame(static_cast<int>(frame));
    Character* hero = level::getPlayer();
    if (state == "active") {
        if (!hero || !physicsManager::checkBoxBoxCollision(hero->getCollisionBox(), bounds)) return;
        if (small) small->isVisible = false;
        if (big) {
            big->isVisible = true;
            big->toFront();
        }
        state = "collected";
        pickedUp_ = true;
        hero->collectOrb();
        startScale = START_SCALE;
        targetScale = TARGET_SCALE;
        startPos = big ? eng::Point{big->x, big->y}
                       : eng::Point{properties.x + properties.width / 2, properties.y + properties.height / 2};
        // The sprite lives in level units, so the scroll is added to reach the screen's middle. It
        // is read once, at the pickup; the flight then heads for that fixed point.
        targetPos = {global::SCREEN_WIDTH / 2 + level::getScroll(), global::SCREEN_HEIGHT / 2};
        clock = 0;
        audioManager::playSound("special_pu");
        eng::trace::event("pickup", {{"type", "Orb"}});
    } else if (state == "collected") {
        clock += dt;
        bool arrived = false;
        // Clamped so that the last step has u = 1 and lands exactly on the target place and scale.
        if (clock >= FLIGHT_TIME) {
            clock = FLIGHT_TIME;
            arrived = true;
        }
        // Eases in and out: a quarter of the way in time, u = 0.25 gives e = 0.15625 and a scale
        // of 0.12 + 0.36 * 0.15625 = 0.17625.
        const double u = clock / FLIGHT_TIME, e = 3 * u * u - 2 * u * u * u;
        if (big) {
            big->xScale = big->yScale = startScale + (targetScale - startScale) * e;
            big->x = startPos.x + (targetPos.x - startPos.x) * e;
            big->y = startPos.y + (targetPos.y - startPos.y) * e;
        }
        if (arrived) {
            state = "wait";
            clock = 0;
        }
    } else if (state == "wait") {
        clock += dt;
        if (clock >= WAIT_TIME) {
            // Recorded and marked done before the respawn, so nothing here changes the orb after
            // that call.
            starManager::collectOrb();
            state = "done";
            level::respawnNoDeath();
        }
    }
}

// Unhiding shows the sprite that fits the state. An orb found already collected at init is "done"
// with pickedUp_ false, so both sprites stay hidden.
void Orb::hide(bool flag) {
    if (small) small->isVisible = !flag && state == "active";
    if (big) big->isVisible = !flag && pickedUp_;
}

void Orb::clean() {
    if (!initialised_) return;
    initialised_ = false;
    if (big) big->removeSelf();
    if (small) small->removeSelf();
    big.reset();
    small.reset();
}

void Orb::reset() {
    state = "active";
    pickedUp_ = false;
    clock = 0;
    frame = 1;
    // The flight moved and enlarged the big sprite, so its place and scale are restored for the
    // next pickup.
    if (big) {
        big->isVisible = false;
        big->xScale = big->yScale = START_SCALE;
        big->x = properties.x + properties.width / 2;
        big->y = properties.y + properties.height / 2;
    }
    if (small) small->isVisible = true;
}
