/*
 * Stands a closed door until the heroine reaches it, then swaps in the broken picture and lets
 * that fly off. Both pictures are borrowed in init and share one group, so placing or hiding the
 * door touches the group alone. Update has no way back from broken, so the hit and its sound
 * aren't repeated.
 */
#include "objects/Door.h"

#include "engine/Trace.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "services/audioManager.h"
#include "services/spriteManager.h"

Door::~Door() {
    if (initialised_) clean();
}

void Door::init() {
    if (initialised_) return;
    initialised_ = true;
    const MapRecord& r = properties;
    state = "closed";
    velocityY = 0;
    // Drawn, and burst, shifted by the visible left edge (0 on a 3:2 screen).
    group = eng::display::newGroup();
    group->x = r.x + r.width / 2 + global::FAR_LEFT - 8;
    group->y = r.y + r.height;
    auto place = [&](const char* key, bool shown) {
        eng::DisplayObjectPtr o = spriteManager::getObject(key);
        // A missing picture leaves its pointer null, which update and clean allow for.
        if (!o) return o;
        o->setReferencePoint(eng::RefPoint::BottomCenter);
        o->x = 0;
        o->y = 0;
        o->isVisible = shown;
        group->insert(o);
        return o;
    };
    door = place("door", true);
    broken = place("doorBroken", false);
    level::addObject(group, 5);
}

void Door::update(double dt) {
    if (state == "closed") {
        Character* hero = level::getPlayer();
        // Her right edge triggers it, measured against the record's left edge with the same screen
        // shift as the drawing.
        if (!hero || hero->getCollisionBox().xMax < properties.x + global::FAR_LEFT) return;
        if (door) door->isVisible = false;
        if (broken) broken->isVisible = true;
        velocityY = 0;
        hero->hitDoor();
        audioManager::playSound("broken_door");
        eng::trace::event("door", {{"x", properties.x}});
        state = "broken";
    } else if (state == "broken") {
        // Speed changes before the step, so the first broken frame already moves the piece
        // vertically.
        velocityY += FALL_ACCELERATION * dt;
        if (broken) {
            broken->x += FORWARD_SPEED * dt;
            broken->y += velocityY * dt;
        }
    }
}

void Door::hide(bool flag) {
    if (group) group->isVisible = !flag;
}

void Door::clean() {
    if (!initialised_) return;
    initialised_ = false;
    // The pictures go back to the pool before their group is removed.
    for (auto* o : {&door, &broken}) {
        if (*o) spriteManager::freeObject(*o);
        o->reset();
    }
    if (group) group->removeSelf();
    group.reset();
}
