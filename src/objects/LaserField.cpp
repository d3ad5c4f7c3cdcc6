/*
 * Turns the record into a box and a pooled image, then on every update tests the heroine's
 * collision box against that box and burns or kills her by colour. The image is optional and the
 * box alone decides the hit. Before init and after clean, update does nothing and body answers
 * nothing.
 */
#include "objects/LaserField.h"

#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "services/spriteManager.h"

LaserField::~LaserField() {
    if (initialised_) clean();
}

void LaserField::init() {
    // A second init first gives the old image back to its pool; otherwise the new one would
    // replace it unreturned.
    if (initialised_) clean();
    initialised_ = true;
    const MapRecord& r = properties;
    const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    // The record's width only places the centre: x 100 and width 20 give centre 110.
    physicsManager::getBounds(bounds, cx, cy, WIDTH, r.height);
    // A headless tool (the part prover) has no pools: only the box then.
    if (!spriteManager::holdingGroup()) return;
    if ((image = spriteManager::getObject(r.name("polarity") == "red" ? "laserField_red" : "laserField_blue"))) {
        image->isVisible = true;
        image->x = cx;
        image->y = cy;
        image->setHeight(r.height);
        level::addObject(image, 2);
    }
}

void LaserField::update(double) {
    if (!initialised_) return;
    Character* her = level::getPlayer();
    if (!her || !physicsManager::checkBoxBoxCollision(her->getCollisionBox(), bounds)) return;
    if (her->polarity == properties.name("polarity")) {
        her->hitByLaser();
        her->absorbDamage();
    } else {
        her->killPlayer();
    }
}

void LaserField::hide(bool flag) {
    if (image) image->isVisible = !flag;
}

void LaserField::reset() { hide(false); }

void LaserField::clean() {
    if (!initialised_) return;
    initialised_ = false;
    if (image) spriteManager::freeObject(image);
    image.reset();
}

std::optional<LevelObject::Extent> LaserField::body() const {
    if (!initialised_) return std::nullopt;
    return Extent{bounds.x, WIDTH};
}
