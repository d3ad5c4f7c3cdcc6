/*
 * Waits for the heroine's box to meet the coin's, counts the pick-up once and swaps the still
 * image for a spin that plays out and hides. The still image is borrowed from a pool, while the
 * spin sprite belongs to the coin; either may be missing, and the states advance without them.
 * Init must run before the first update, since it sets the bounds.
 */
#include "objects/Coin.h"

#include "engine/Random.h"
#include "engine/Trace.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "services/audioManager.h"
#include "services/gameStatsManager.h"
#include "services/spriteManager.h"

Coin::~Coin() {
    if (initialised_) clean();
}

void Coin::init() {
    if (initialised_) return;
    initialised_ = true;
    const double cx = properties.x + properties.width / 2, cy = properties.y + properties.height / 2;
    state = "active";
    spinFrame = 1;
    // The pool and the spin's set exist only in the coin modes; elsewhere a
    // coin still counts, with nothing to draw.
    coin = spriteManager::getObject("coin");
    if (coin) {
        coin->x = cx;
        coin->y = cy;
        coin->isVisible = true;
        level::addObject(coin, 5);
    }
    if (auto set = spriteManager::getSpriteSet("coinSpin")) {
        spin = eng::display::newSprite(nullptr, set);
        spin->x = cx;
        spin->y = cy;
        spin->xScale = spin->yScale = 0.5;
        spin->rotation = eng::rng::random(1, 360);
        spin->setCurrentFrame(1);
        spin->isVisible = false;
        level::addObject(spin, 2);
    }
    // The coin doesn't move, so its box is worked out once, from the image's size or, without one,
    // as 19 by 19.
    physicsManager::getBounds(bounds, cx, cy, coin ? coin->width() : SIZE, coin ? coin->height() : SIZE);
}

void Coin::update(double dt) {
    if (state == "active") {
        Character* hero = level::getPlayer();
        if (!hero || !physicsManager::checkBoxBoxCollision(hero->getCollisionBox(), bounds)) return;
        // Leaving "active" here means later frames of the same touch count nothing more.
        state = "collected";
        if (coin) coin->isVisible = false;
        if (spin) spin->isVisible = true;
        gameStatsManager::addStat("coins", 1);
        audioManager::playSound("coin");
        eng::trace::event("pickup", {{"type", "Coin"}});
    } else if (state == "collected") {
        // From 1 to 18 at 30 frames a second takes 17 / 30, about 0.57 s.
        spinFrame += SPIN_FPS * dt;
        // The cast drops the fraction and the cap holds the last frame: 5.7 shows 5, 18.4 shows
        // 18.
        if (spin) spin->setCurrentFrame(std::min(static_cast<double>(static_cast<int>(spinFrame)), SPIN_FRAMES));
        if (spinFrame >= SPIN_FRAMES) {
            state = "done";
            if (spin) spin->isVisible = false;
        }
    }
}

void Coin::hide(bool flag) {
    // Showing the coin again must not bring back one already taken.
    if (coin) coin->isVisible = !flag && state == "active";
    // A hidden object is no longer updated, so a spin still playing would
    // stand frozen on screen: it ends with the coin.
    if (flag && state == "collected") {
        state = "done";
        if (spin) spin->isVisible = false;
    }
}

void Coin::clean() {
    if (!initialised_) return;
    initialised_ = false;
    if (coin) spriteManager::freeObject(coin);
    coin.reset();
    if (spin) spin->removeSelf();
    spin.reset();
}

void Coin::reset() {
    state = "active";
    spinFrame = 1;
    if (coin) coin->isVisible = true;
    if (spin) spin->isVisible = false;
}
