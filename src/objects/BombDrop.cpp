#include "objects/BombDrop.h"

#include "frame/global.h"
#include "level/level.h"
#include "objects/pooledArt.h"

BombDrop::BombDrop(const MapRecord& record) : LevelObject(record) {}

void BombDrop::init() {
    dropTime = 0;
    polarity = properties.name("polarity");
    body = pooledArt::borrowFlashable("bigTurret");
    if (body) {
        pooledArt::place(body, properties.x + properties.width / 2, properties.y + properties.height / 2, true);
        level::addObject(body, 3);
    }
    firstUpdate = true;
}

void BombDrop::update(double dt) {
    const double cx = properties.x + properties.width / 2, cy = properties.y + properties.height / 2;
    if (firstUpdate) {
        firstUpdate = false;
        // The column is full at once, as if the dropper had been running.
        for (double y = cy; y < global::FAR_BOTTOM; y += COLUMN_STEP) level::spawnBombDrop(cx, y, polarity, FALL_SPEED);
    }
    // The timer starts again from 0, so at 60 fps a drop comes every 13 frames.
    dropTime += dt;
    if (dropTime >= DROP_INTERVAL) {
        level::spawnBombDrop(cx, cy, polarity, FALL_SPEED);
        dropTime = 0;
    }
}

void BombDrop::hide(bool hidden) {
    if (body) body->isVisible = !hidden;
}

void BombDrop::clean() { pooledArt::giveBack(body); }

void BombDrop::reset() {
    polarity = properties.name("polarity");
    if (body) body->isVisible = true;
    firstUpdate = true;
}
