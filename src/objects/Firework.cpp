/*
 * Waits until the heroine comes near the launcher, then flies a rocket under gravity and turns it
 * into a ring of bullets. The init method builds the launcher and a hidden rocket group, update
 * moves the state from init to firework, and burst ends it as done. The position x, y is shared:
 * update moves it, burst fires from it, and body keeps reading it afterwards to tell how far right
 * the firework reaches.
 */
#include "objects/Firework.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelAudio.h"
#include "objects/bulletManager.h"
#include "objects/pooledArt.h"

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180;
constexpr double kLauncherDrop = 5;
constexpr double kRocketSize = 32;
constexpr double kPartOffset = 8;
}  // namespace

Firework::Firework(const MapRecord& record) : LevelObject(record) {
    if (!record.has("angle")) eng::log::print("ERROR: Firework: record without angle, 0 used");
    angle = record.number("angle", 0);
    // Without a colour its ring would kill in both colours: it bursts red.
    if (!record.has("polarity")) eng::log::print("ERROR: Firework: record without polarity, red used");
    colour = record.has("polarity") ? record.name("polarity") : "red";
}

void Firework::init() {
    state = "init";
    turret = pooledArt::borrowFlashable("turret");
    if (turret) {
        turret->rotation = -angle;
        pooledArt::place(turret, cx(), cy() + kLauncherDrop, true);
        level::addObject(turret, 5);
    }
    rocket = eng::display::newGroup();
    rocket->setWidth(kRocketSize);
    rocket->setHeight(kRocketSize);
    x = cx();
    y = cy();
    rotation = -angle;
    rocket->x = x;
    rocket->y = y;
    rocket->rotation = rotation;
    rocket->isVisible = false;
    level::addObject(rocket, 5);
    // Angle 0 points down and 180 up, since y grows downwards. At 180 the rocket starts at -400,
    // so with gravity 300 it climbs for about 1.33 seconds and some 267 units.
    velocityX = std::sin(angle * kDegToRad) * LAUNCH_SPEED;
    velocityY = std::cos(angle * kDegToRad) * LAUNCH_SPEED;
    flightTime = 0;
    const std::string flash = colour == "red" ? "flash_red" : "flash_blue";
    // The order matters below: two turrets come first, then two flashes. The alternating offsets
    // give each end of the rocket one of both, and only the first turret is turned by 180.
    objects = {pooledArt::borrowFlashable("turret"), pooledArt::borrowFlashable("turret"), pooledArt::borrow(flash),
               pooledArt::borrow(flash)};
    const double partY[4] = {kPartOffset, -kPartOffset, kPartOffset, -kPartOffset};
    for (size_t i = 0; i < objects.size(); ++i) {
        // A part the pool could not supply is left out; the rocket still flies.
        if (!objects[i]) continue;
        pooledArt::place(objects[i], 0, partY[i], true);
        objects[i]->rotation = i == 0 ? 180 : 0;
        rocket->insert(objects[i]);
    }
}

void Firework::update(double dt) {
    if (state == "init") {
        Character* hero = level::getPlayer();
        // Also when she is already past it.
        if (hero && cx() - hero->getBody().x < TRIGGER_DISTANCE) {
            rocket->isVisible = true;
            flightTime = 0;
            state = "firework";
            levelAudio::playSound("firework_launch");
        }
    } else if (state == "firework") {
        flightTime += dt;
        velocityY += GRAVITY * dt;
        x += velocityX * dt;
        y += velocityY * dt;
        rotation += SPIN * dt;
        rocket->x = x;
        rocket->y = y;
        rocket->rotation = rotation;
        // A lifetime in the record replaces the usual rule, which is to burst at the top of the
        // arc, when the vertical speed turns positive.
        const bool due = properties.has("lifetime") ? flightTime > properties.number("lifetime", 0) : velocityY > 0;
        if (due) burst();
    }
}

void Firework::burst() {
    bulletManager::BulletOptions& o = bulletManager::GetDefaultOptions();
    o.collide = true;
    o.lifetime = BURST_LIFETIME;
    for (int i = 0; i < BURST; ++i)
        bulletManager::SpawnBullet(x, y, BURST_STEP * i, 1.2 * global::BULLET_SPEED, colour, o);
    // The rocket is hidden but kept, and x and y stay at the burst point for body.
    rocket->isVisible = false;
    state = "done";
    levelAudio::playSound("firework_explode");
}

std::optional<LevelObject::Extent> Firework::body() const {
    // A rocket in flight is never passed, whatever its launcher does: it
    // flies on and bursts. Otherwise the firework is passed once both the
    // launcher and the rocket (where it burst) have scrolled out.
    if (state == "firework") return Extent{x, std::numeric_limits<double>::infinity()};
    // A launcher ending at 132 with a burst at x 300 gives 316. The width is 0 because this is
    // already the right edge.
    const double right = std::max(properties.x + properties.width, x + kRocketSize / 2);
    return Extent{right, 0};
}

void Firework::hide(bool hidden) {
    if (turret) turret->isVisible = !hidden;
}

void Firework::clean() {
    pooledArt::giveBack(turret);
    // The borrowed parts go back before the group that holds them is removed.
    for (auto& o : objects) pooledArt::giveBack(o);
    if (rocket) rocket->removeSelf();
    rocket.reset();
}

void Firework::reset() {
    if (turret) turret->isVisible = true;
}
