/*
 * Places one letter at the centre of its map record and lets the heroine pick it up by touching it
 * in its own colour. update() does nothing once the state is collected, so a pickup is booked,
 * traced, passed to the HUD and heard once until reset() rearms it. The sprite is optional:
 * without its set the letter is invisible but can still be taken.
 */
#include "objects/Star.h"

#include "engine/Trace.h"
#include "level/Character.h"
#include "level/ingameUI.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "objects/starManager.h"
#include "services/audioManager.h"
#include "services/spriteManager.h"

Star::Star(const MapRecord& record, int id) : LevelObject(record), starId(id) {}

Star::~Star() {
    if (initialised_) clean();
}

int Star::getFrame() const {
    // Letter 3 gives frame 3 in blue and 8 otherwise; letter 6 gives 4 or 9. A record without a
    // colour takes the red frames.
    const int letter = starId == 6 ? 4 : starId;
    return properties.name("polarity") == "blue" ? letter : letter + 5;
}

void Star::init() {
    if (initialised_) return;
    initialised_ = true;
    const double cx = properties.x + properties.width / 2, cy = properties.y + properties.height / 2;
    state = "active";
    double size = 64 * SCALE;
    if (auto set = spriteManager::getSpriteSet("kivexe")) {
        sprite = eng::display::newSprite(nullptr, set);
        sprite->xScale = sprite->yScale = SCALE;
        sprite->x = cx;
        sprite->y = cy;
        sprite->setCurrentFrame(getFrame());
        sprite->alpha = 1;
        level::addObject(sprite, 5);
        size = sprite->width() * SCALE;
    }
    physicsManager::getBounds(bounds, cx, cy, size, size);
    // The sprite is still built for a letter taken earlier, since reset() shows it again.
    if (starManager::getStarCollected(starId) != 0) {
        state = "collected";
        if (sprite) sprite->isVisible = false;
    }
}

void Star::update(double) {
    if (state != "active") return;
    Character* hero = level::getPlayer();
    if (!hero) return;
    // A record without a colour matches neither of hers.
    const std::string colour = properties.name("polarity");
    if (colour != hero->polarity) {
        if (sprite) sprite->alpha = FAINT;
        return;
    }
    if (sprite) sprite->alpha = 1;
    if (!physicsManager::checkBoxBoxCollision(hero->getCollisionBox(), bounds)) return;
    state = "collected";
    if (sprite) sprite->isVisible = false;
    // The HUD reads the letter's colour from the bookkeeping: that comes first.
    starManager::collectStar(starId, colour);
    eng::trace::event("pickup", {{"type", "Star"}, {"id", starId}, {"polarity", colour}});
    // The sprite is hidden by now but still exists, so the HUD can read it.
    if (sprite) ingameUI::collectStar(starId, *sprite);
    audioManager::playSound("letter_pu");
}

void Star::hide(bool flag) {
    // Showing the object again must not bring back a collected letter.
    if (sprite) sprite->isVisible = !flag && state == "active";
}

void Star::clean() {
    if (!initialised_) return;
    initialised_ = false;
    if (sprite) sprite->removeSelf();
    sprite.reset();
}

void Star::reset() {
    state = "active";
    if (sprite) {
        sprite->isVisible = true;
        sprite->alpha = 1;
    }
}
