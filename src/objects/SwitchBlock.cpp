/*
 * Builds a bar of pooled images over a body and makes that body solid or passable by comparing the
 * heroine's colour with its own. init() registers the body, fills the two groups through initWalls
 * and initCaps and settles the first state; update() repeats that comparison. The sprites list
 * records what was borrowed, and clean() uses it to give the images back.
 */
#include "objects/SwitchBlock.h"

#include <algorithm>

#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "services/spriteManager.h"

SwitchBlock::~SwitchBlock() {
    // physicsManager was given the address of a member, so the body must be withdrawn before the
    // object goes.
    if (initialised_) clean();
}

void SwitchBlock::init() {
    if (initialised_) return;
    initialised_ = true;
    const MapRecord& r = properties;
    // State and body start over together: updateState() touches isSensor only when the state
    // changes.
    state = "on";
    polarity = r.name("polarity", "red");
    body = PhysicsBody{};
    body.x = r.x + r.width / 2;
    body.y = r.y + r.height / 2;
    body.width = r.width;
    body.height = r.height;
    body.type = "SwitchBox";
    body.polarity = polarity;
    body.parentObject = this;
    physicsManager::addBody(&body);
    bodyRect = eng::display::newRect(nullptr, r.x, r.y, r.width, r.height);
    bodyRect->isVisible = false;
    level::addObject(bodyRect, 2);

    // Both groups are laid out as a horizontal bar and turned about the
    // block's first end when it stands upright.
    const bool vertical = r.width < r.height;
    // With an upright 16 by 128 block the bar first runs from x to x + 128 at y + 8; turning it by
    // 90 about (x + 8, y + 8) makes it run from y to y + 128 at x + 8.
    for (eng::GroupPtr* g : {&walls, &caps}) {
        *g = eng::display::newGroup();
        (*g)->setReferenceOffset(r.x + 8, r.y + 8);
        (*g)->x = r.x + 8;
        (*g)->y = r.y + 8;
    }
    initWalls(r);
    level::addObject(walls, 2);
    initCaps(r);
    level::addObject(caps, 2);
    if (vertical) walls->rotation = caps->rotation = 90;
    updateState();
}

eng::DisplayObjectPtr SwitchBlock::borrow(const std::string& key, eng::Group& into, double x, double y,
                                          double rotation) {
    eng::DisplayObjectPtr o = spriteManager::getObject(key);
    if (!o) return nullptr;
    // A pooled image may still carry its last user's settings, so the ones used here are set anew.
    o->setReferencePoint(eng::RefPoint::Center);
    o->x = x;
    o->y = y;
    o->rotation = rotation;
    o->xScale = o->yScale = 1;
    o->alpha = 1;
    o->isVisible = true;
    into.insert(o);
    sprites.push_back(o);
    return o;
}

void SwitchBlock::initWalls(const MapRecord& r) {
    const double length = std::max(r.width, r.height);
    const std::string c = polarity == "red" ? "_red" : "_blue";
    if (auto section = spriteManager::getObject("bridge_section" + c)) {
        // A bar 128 long gets a section of 78, from x + 25 to x + 103; one under 50 gets 0 instead
        // of a negative width.
        section->setWidth(std::max(0.0, length - 2 * INSET));
        section->setReferencePoint(eng::RefPoint::CenterLeft);
        section->x = r.x + INSET;
        section->y = r.y + 8;
        section->rotation = 0;
        section->alpha = 1;
        section->isVisible = true;
        walls->insert(section);
        sprites.push_back(section);
    }
    borrow("bridge_end" + c, *walls, r.x, r.y + 8, 0);
    borrow("bridge_end" + c, *walls, r.x + length, r.y + 8, 180);
}

void SwitchBlock::initCaps(const MapRecord& r) {
    const double length = std::max(r.width, r.height);
    const std::string light = polarity == "red" ? "bridge_light_red" : "bridge_light_blue";
    borrow("bridge_cap", *caps, r.x, r.y + 8, 0);
    borrow(light, *caps, r.x, r.y + 8, 0);
    borrow("bridge_cap", *caps, r.x + length, r.y + 8, 180);
    borrow(light, *caps, r.x + length, r.y + 8, 180);
}

void SwitchBlock::updateState() {
    Character* hero = level::getPlayer();
    if (!hero) return;
    const bool match = hero->polarity == polarity;
    if (state == "off" && match) {
        state = "on";
        body.isSensor = false;
    } else if (state == "on" && !match) {
        state = "off";
        body.isSensor = true;
    }
    // Only the walls fade; the caps keep full strength and mark where the passable block is.
    if (walls) walls->alpha = match ? 1 : PASSABLE_ALPHA;
}

void SwitchBlock::update(double) { updateState(); }

void SwitchBlock::hide(bool flag) {
    // Drawing only: a hidden block keeps its body and its state.
    if (walls) walls->isVisible = !flag;
    if (caps) caps->isVisible = !flag;
}

void SwitchBlock::clean() {
    if (!initialised_) return;
    initialised_ = false;
    physicsManager::removeBody(&body);
    for (auto& s : sprites) {
        // Pooled images are shared: hand them back as the next borrower expects them.
        s->rotation = 0;
        s->alpha = 1;
        spriteManager::freeObject(s);
    }
    sprites.clear();
    if (walls) walls->removeSelf();
    if (caps) caps->removeSelf();
    walls.reset();
    caps.reset();
    if (bodyRect) bodyRect->removeSelf();
    bodyRect.reset();
}
