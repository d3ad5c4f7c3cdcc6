/*
 * Launches the heroine when she touches the ring in its colour, then plays a short spring of the
 * middle ring. Init derives a tilt for the artwork and borrows three loops, the middle one inside
 * a group that carries the tilt. Update waits for the touch, hands her the launch direction, and
 * then steps through pullback, spring and recoil to done, where it stays until reset or a new
 * init.
 */
#include "objects/Boost.h"

#include <cmath>

#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "services/spriteManager.h"

namespace {
constexpr double DEG = M_PI / 180;
}

Boost::Boost(const MapRecord& record) : LevelObject(record) {
    if (!properties.has("angle")) properties.set("angle", 0.0);
}

Boost::~Boost() {
    if (initialised_) clean();
}

void Boost::init() {
    if (initialised_) return;
    initialised_ = true;
    const MapRecord& r = properties;
    const double a = r.number("angle", 0) * DEG;
    const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    state = "active";
    stateTime = 0;
    // The launch and her run are added as vectors, in units of the launch speed: at angle 90 this
    // is atan2(1, 0 + 0.6), about 59 degrees.
    tilt = std::atan2(std::sin(a), std::cos(a) + RUN_SPEED / LAUNCH_SPEED) / DEG;
    // Angles here count upwards while the screen's y grows downwards, hence the minus; the
    // launch's y is negated likewise.
    body = {cx, cy, r.width, r.height, -tilt};
    const std::string colour = r.name("polarity");

    loop1 = spriteManager::getObject("loop1" + colour);
    if (loop1) {
        loop1->setReferenceOffset(12, 0);
        loop1->x = cx;
        loop1->y = cy;
        loop1->rotation = -tilt;
        loop1->isVisible = true;
        level::addObject(loop1, 5);
    }
    loop3 = spriteManager::getObject("loop3" + colour);
    if (loop3) {
        loop3->setReferencePoint(eng::RefPoint::Center);
        loop3->x = cx;
        loop3->y = cy;
        loop3->rotation = -tilt;
        loop3->isVisible = true;
        level::addObject(loop3, 1);
    }
    // Inside a tilted group, moving the middle ring along local x slides it along the tilted axis.
    centerRing = eng::display::newGroup();
    centerRing->x = cx;
    centerRing->y = cy;
    centerRing->rotation = -tilt;
    loop2 = spriteManager::getObject("loop2" + colour);
    if (loop2) {
        loop2->setReferenceOffset(-3, 0);
        loop2->x = 0;
        loop2->y = 0;
        loop2->rotation = 0;
        loop2->isVisible = true;
        centerRing->insert(loop2);
    }
    level::addObject(centerRing, 2);
}

void Boost::update(double dt) {
    if (state == "active") {
        Character* hero = level::getPlayer();
        if (!hero || hero->polarity != properties.name("polarity")) return;
        Bounds box;
        // The tilt isn't passed on, so the touch box stays upright.
        physicsManager::getBounds(box, body.x, body.y, body.width, body.height);
        bool hit = physicsManager::checkBoxBoxCollision(hero->getCollisionBox(), box);
        if (!hit) {
            // A fast heroine may pass through between frames, so her path is tried when the boxes
            // miss.
            auto [from, to] = hero->getLineCheck();
            hit = physicsManager::checkLineBoxCollision(from.x, from.y, to.x, to.y, box).hit;
        }
        if (!hit) return;
        const double a = properties.number("angle", 0) * DEG;
        hero->boost(body.x, body.y, std::cos(a), -std::sin(a));
        state = "pullback";
        stateTime = 0;
        return;
    }
    if (state == "done") return;
    stateTime += dt;
    double x = 0;
    if (state == "pullback") {
        // The three phases join up: 0 to -10, -10 to 10, then 10 to 0. Halfway through the
        // pullback, at 0.025 s, x is -5.
        x = -10 * stateTime / 0.05;
        if (stateTime >= 0.05) {
            state = "spring";
            stateTime = 0;
        }
    } else if (state == "spring") {
        x = 20 * stateTime / 0.1 - 10;
        if (stateTime >= 0.1) {
            state = "recoil";
            stateTime = 0;
        }
    } else if (state == "recoil") {
        x = 10 * (1 - stateTime / 0.4);
        if (stateTime >= 0.4) {
            state = "done";
            stateTime = 0;
            // A frame that overruns 0.4 s would otherwise leave the ring past its rest position.
            x = 0;
        }
    }
    if (loop2) loop2->x = x;
}

void Boost::hide(bool flag) {
    for (auto& o : {loop1, loop3})
        if (o) o->isVisible = !flag;
    if (centerRing) centerRing->isVisible = !flag;
}

void Boost::clean() {
    if (!initialised_) return;
    initialised_ = false;
    // Rotation and reference point are restored before the pool gets a loop back, so the next
    // borrower doesn't inherit them.
    for (auto* o : {&loop1, &loop2, &loop3}) {
        if (!*o) continue;
        (*o)->rotation = 0;
        (*o)->setReferencePoint(eng::RefPoint::Center);
        spriteManager::freeObject(*o);
        o->reset();
    }
    if (centerRing) centerRing->removeSelf();
    centerRing.reset();
}

void Boost::reset() {
    body.x = properties.x + properties.width / 2;
    body.y = properties.y + properties.height / 2;
    state = "active";
    stateTime = 0;
    if (loop2) loop2->x = 0;
    hide(false);
}
