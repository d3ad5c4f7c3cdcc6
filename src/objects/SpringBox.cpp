/*
 * Builds the box from its map record and animates its coloured top through rest, spring and
 * recoil. spring() starts the cycle and update() carries it on by elapsed time. While at rest, a
 * hanging box also tests for the heroine at its underside and reports the touch to her; a standing
 * box makes no such test here.
 */
#include "objects/SpringBox.h"

#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "services/audioManager.h"
#include "services/spriteManager.h"

void SpringBox::init() {
    if (initialised_) return;
    initialised_ = true;
    const MapRecord& r = properties;
    state = "rest";
    stateTime = 0;
    polarity = r.name("polarity", "red");
    const bool hanging = ceiling();
    // Feet and arrows share this height, 10 units in from the top or, when hanging, from the
    // bottom: y 100 and height 64 give 110 or 154.
    const double line = hanging ? r.y + r.height - 10 : r.y + 10;
    const double flip = hanging ? -1 : 1;

    // The block first, then the feet, then the group: that is their order in the layer.
    buildBlock();
    const double footX[2] = {r.x + 15, r.x + r.width - 15};  // by their outer ends at x + 5 and x + width - 5
    for (int i = 0; i < 2; ++i) {
        springFeet[i] = spriteManager::getObject("springFeet");
        if (!springFeet[i]) continue;
        springFeet[i]->x = footX[i];
        springFeet[i]->y = line;
        springFeet[i]->yScale = flip;
        springFeet[i]->isVisible = true;
        level::addObject(springFeet[i], 4);
    }
    buildBase("SpringBox", r.width);
    body.parentObject = this;

    auto row = std::make_unique<RepeatTile>("upArrow", 64, r.width - 64, true);
    const eng::GroupPtr& g = row->getDisplayObject();
    g->setReferencePoint(eng::RefPoint::CenterLeft);
    g->x = r.x + 8;
    g->y = line;
    g->yScale = flip;
    eng::SpritePtr end;
    if (auto set = spriteManager::getSpriteSet("upArrowEnd")) {
        end = eng::display::newSprite(nullptr, set);
        end->xScale = 0.5;
        end->yScale = 0.5 * flip;
        end->x = r.x + r.width - 32;  // its right end at x + width - 8
        end->y = line;
    }
    buildArrows(std::move(row), end);
    level::addObject(walls.sprites, 4);
    physicsManager::getBounds(bounds, body.x, body.y + body.height / 2, body.width, STRIP_HEIGHT);
}

void SpringBox::spring() {
    state = "spring";
    stateTime = 0;
    // A throw may cut into a running one, so the top starts again from its resting height.
    if (walls.sprites) walls.sprites->y = 0;
    audioManager::playSound("trampoline");
}

void SpringBox::update(double dt) {
    updateBase();
    const double s = ceiling() ? -1 : 1;
    if (state == "spring") {
        stateTime += dt;
        // The top moves outwards in proportion to time: after 0.05 s it is at -8, or 8 when
        // hanging.
        if (walls.sprites) walls.sprites->y = -TRAVEL * s * (stateTime / SPRING_TIME);
        if (stateTime >= SPRING_TIME) {
            state = "recoil";
            stateTime = 0;
        }
    } else if (state == "recoil") {
        stateTime += dt;
        if (walls.sprites) walls.sprites->y = -TRAVEL * s * (1 - stateTime / RECOIL_TIME);
        if (stateTime >= RECOIL_TIME) {
            state = "rest";
            stateTime = 0;
            // The last step can pass 0.4 s, and at 0.41 the formula leaves the top 0.4 off, so it
            // is put back exactly.
            if (walls.sprites) walls.sprites->y = 0;
        }
    } else if (ceiling()) {
        Character* hero = level::getPlayer();
        if (hero && hero->canTakeDamage() && hero->polarity == polarity &&
            physicsManager::checkBoxBoxCollision(hero->getCollisionBox(), bounds))
            hero->handleSpringBox(&body, -1);
    }
}

void SpringBox::hideExtra(bool flag) {
    for (auto& f : springFeet)
        if (f) f->isVisible = !flag;
}

void SpringBox::cleanExtra() {
    for (auto& f : springFeet)
        if (f) spriteManager::freeObject(f);
    // Otherwise a later hide would still change feet the pool may have lent out again.
    springFeet[0] = springFeet[1] = nullptr;
}
