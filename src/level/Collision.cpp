/*
 * Registers a block as solid and leaves its drawing to a platform record. initialised_ covers the
 * time between init and clean, inWorld_ whether the body is registered at the moment, so init,
 * hide and clean add and remove it in matched pairs. update touches only the drawing.
 */
#include "level/Collision.h"

#include <cmath>

#include "level/level.h"
#include "level/physicsManager.h"

Collision::~Collision() {
    if (initialised_) clean();
}

void Collision::init() {
    if (initialised_) return;
    initialised_ = true;
    const MapRecord& r = properties;
    // A record 200 wide gives 192; one under 64 gives 0.
    const double w = std::floor(r.width / 64) * 64;
    rect = eng::display::newRect(nullptr, r.x, r.y, w, r.height);
    rect->isVisible = false;
    level::addObject(rect, 2);
    bodyRecord = PhysicsBody{};
    // The body is placed by its centre: x 100 and width 192 give 196.
    bodyRecord.x = r.x + w / 2;
    bodyRecord.y = r.y + r.height / 2;
    bodyRecord.width = w;
    bodyRecord.height = r.height;
    // The manager is given the member's address, so the body has to be removed before this object
    // goes away.
    physicsManager::addBody(&bodyRecord);
    inWorld_ = true;
    platformRecord = platform::createPlatform(r);
}

void Collision::update(double) {
    if (!platformRecord) return;
    platform::updatePlatform(*platformRecord, properties.x - level::getScroll());
    platform::cullPlatform(*platformRecord);
}

void Collision::hide(bool flag) {
    if (!initialised_) return;
    if (flag && inWorld_) {
        physicsManager::removeBody(&bodyRecord);
        inWorld_ = false;
    } else if (!flag && !inWorld_) {
        // Shown again (a reset, or the prover going back to an earlier frame): solid again.
        physicsManager::addBody(&bodyRecord);
        inWorld_ = true;
    }
    if (platformRecord && platformRecord->baseGroup) platformRecord->baseGroup->isVisible = !flag;
}

void Collision::clean() {
    if (!initialised_) return;
    initialised_ = false;
    if (inWorld_) physicsManager::removeBody(&bodyRecord);
    inWorld_ = false;
    if (platformRecord) platform::freePlatform(*platformRecord);
    platformRecord.reset();
    if (rect) rect->removeSelf();
    rect.reset();
}

std::optional<LevelObject::Extent> Collision::body() const {
    if (!initialised_) return std::nullopt;
    return Extent{bodyRecord.x, bodyRecord.width};
}
