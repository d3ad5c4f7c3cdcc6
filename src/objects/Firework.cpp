#include "objects/Firework.h"

#include <cmath>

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
    body = eng::display::newGroup();
    body->setWidth(kRocketSize);
    body->setHeight(kRocketSize);
    x = cx();
    y = cy();
    rotation = -angle;
    body->x = x;
    body->y = y;
    body->rotation = rotation;
    body->isVisible = false;
    level::addObject(body, 5);
    velocityX = std::sin(angle * kDegToRad) * LAUNCH_SPEED;
    velocityY = std::cos(angle * kDegToRad) * LAUNCH_SPEED;
    flightTime = 0;
    const std::string flash = colour == "red" ? "flash_red" : "flash_blue";
    objects = {pooledArt::borrowFlashable("turret"), pooledArt::borrowFlashable("turret"), pooledArt::borrow(flash),
               pooledArt::borrow(flash)};
    const double partY[4] = {kPartOffset, -kPartOffset, kPartOffset, -kPartOffset};
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]) continue;
        pooledArt::place(objects[i], 0, partY[i], true);
        objects[i]->rotation = i == 0 ? 180 : 0;
        body->insert(objects[i]);
    }
}

void Firework::update(double dt) {
    if (state == "init") {
        Character* hero = level::getPlayer();
        // Also when she is already past it.
        if (hero && cx() - hero->getBody().x < TRIGGER_DISTANCE) {
            body->isVisible = true;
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
        body->x = x;
        body->y = y;
        body->rotation = rotation;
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
    body->isVisible = false;
    state = "done";
    levelAudio::playSound("firework_explode");
}

void Firework::hide(bool hidden) {
    if (turret) turret->isVisible = !hidden;
}

void Firework::clean() {
    pooledArt::giveBack(turret);
    for (auto& o : objects) pooledArt::giveBack(o);
    if (body) body->removeSelf();
    body.reset();
}

void Firework::reset() {
    if (turret) turret->isVisible = true;
}
