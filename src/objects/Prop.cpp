/*
 * Places one pooled image in a group of its own, which carries the position and is what hide
 * switches. On clean the image goes back to its pool, while the group, made here, is removed.
 */
#include "objects/Prop.h"

#include "level/level.h"
#include "services/spriteManager.h"

Prop::~Prop() {
    if (initialised_) clean();
}

std::string Prop::poolKey(const std::string& sprite) { return sprite == "vat" ? "vat_body" : sprite; }

void Prop::init() {
    if (initialised_) return;
    initialised_ = true;
    const MapRecord& r = properties;
    group = eng::display::newGroup();
    group->x = r.x + r.width / 2;
    // The group's origin is the foot of the prop: y 100 and height 50 put it at 150, whatever the
    // image's size.
    group->y = r.y + r.height;
    // A pool not declared for the level answers nothing (with its "ERROR: "
    // line): the prop then draws nothing.
    image = spriteManager::getObject(poolKey(r.name("sprite")));
    if (image) {
        image->setReferencePoint(eng::RefPoint::BottomCenter);
        image->x = 0;
        image->y = 0;
        image->isVisible = true;
        group->insert(image);
    }
    level::addObject(group, 2);
}

void Prop::hide(bool flag) {
    if (group) group->isVisible = !flag;
}

void Prop::clean() {
    if (!initialised_) return;
    initialised_ = false;
    if (image) spriteManager::freeObject(image);
    image.reset();
    if (group) group->removeSelf();
    group.reset();
}
