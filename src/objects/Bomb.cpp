/*
 * Runs a mine through a small state machine. While active it rests, moves or falls and tests the
 * heroine; a touch in its own colour gives it a kick velocity, and from then on it tests the boss
 * and solids instead. The end states just hide the image, which stays borrowed until clean, so
 * reset can bring the bomb back without borrowing again. The position is the centre, and the
 * bounds have to follow it before a box test.
 */
#include "objects/Bomb.h"

#include <cmath>

#include "bosses/Boss.h"
#include "engine/Random.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelAudio.h"
#include "level/physicsManager.h"
#include "objects/pooledArt.h"
#include "services/achievementManager.h"
#include "services/gameStatsManager.h"
#include "services/particleManager.h"

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180;
// The scripted move eases as 3t^2 - 2t^3.
double ease(double t) { return t * t * (3 - 2 * t); }
}  // namespace

Bomb::Bomb(const MapRecord& record) : LevelObject(record) {
    if (record.has("spawnOffset")) spawnOffset = record.number("spawnOffset", 0);
}

void Bomb::refreshBounds() { physicsManager::getBounds(bounds, x, y, properties.width, properties.height); }

void Bomb::init() {
    state = "active";
    currentTime = 0;
    velocityX = velocityY = 0;
    polarity = properties.name("polarity", "red");
    // An empty name counts as red too, so picture and colour test agree.
    if (polarity.empty()) polarity = "red";
    x = centreX();
    y = centreY();
    image = pooledArt::borrow(polarity == "red" ? "bomb_red" : "bomb_blue");
    if (image) {
        image->rotation = eng::rng::random() * 360;
        pooledArt::place(image, x, y, true);
        level::addObject(image, 2);
    }
    refreshBounds();
}

void Bomb::vanish(const std::string& newState) {
    state = newState;
    if (image) image->isVisible = false;
}

void Bomb::update(double dt) {
    currentTime += dt;
    if (state == "active") {
        if (properties.has("moveTime")) {
            const double moveTime = properties.number("moveTime", 0);
            // No move time (or a negative one) moves at once.
            const double t = moveTime > 0 ? std::min(currentTime / moveTime, 1.0) : 1.0;
            // A quarter of the way through, ease gives 0.0625 * 2.5 = 0.15625, so a moveX of 100
            // has covered about 15.6 units.
            const double e = ease(t);
            // Measured from the record's centre, not added up frame by frame, so the eased move
            // ends on its target whatever the frame rate.
            x = centreX() + e * properties.number("moveX", 0);
            y = centreY() + e * properties.number("moveY", 0);
            refreshBounds();
        }
        if (properties.has("velocityY")) {
            const double dy = properties.number("velocityY", 0) * dt;
            y += dy;
            // The box shifts by the same step as the centre, or the touch test would lag behind
            // the picture.
            bounds.yMin += dy;
            bounds.yMax += dy;
            bounds.y += dy;
            if (y > global::FAR_BOTTOM + MARGIN) vanish("offScreen");
        }
        if (image) {
            image->x = x;
            image->y = y;
        }
        Character* hero = level::getPlayer();
        // The state is asked again because the fall above may have just taken the bomb off screen.
        if (state == "active" && hero && hero->canTakeDamage() &&
            physicsManager::checkBoxBoxCollision(hero->getCollisionBox(), bounds)) {
            achievementManager::setTouchedBomb();
            if (hero->polarity == polarity) {
                bounceBomb();
            } else {
                vanish("explode");
                hero->killPlayer();
            }
        }
    } else if (state == "bounce") {
        // Every step runs in every flight frame: a bomb leaving the screen can
        // still meet the boss or a solid in that frame.
        x += velocityX * dt;
        y += velocityY * dt;
        if (image) {
            image->x = x;
            image->y = y;
        }
        if (y < global::FAR_TOP - MARGIN || y > global::FAR_BOTTOM + MARGIN) vanish("offScreen");
        Boss* boss = level::getCurrentBoss();
        if (boss && boss->canCollide()) {
            // Flight moves the centre alone, so the box is rebuilt here, when a boss can be hit.
            refreshBounds();
            if (physicsManager::checkBoxBoxCollision(bounds, boss->getCollisionBox())) {
                vanish("explode");
                levelAudio::explosion(x, y, polarity, true, false);
                boss->takeDamage();
                particleManager::startExplosion(x - level::getScroll(), y);
            }
        }
        if (physicsManager::checkPointCollision(x + SOLID_PROBE_X, y)) {
            vanish("explode");
            levelAudio::explosion(x, y, polarity, true, true);
            levelAudio::playSound("small_single_pop");
        }
    }
}

// Angle offset and spread start from defaults, which the current boss's offsets replace and a
// given argument replaces in turn; the speed factor comes from the boss alone, or stays 1.
void Bomb::bounceBomb(std::optional<double> angleOffset, std::optional<double> spreadFactor) {
    double k = 1, offset = 0, spread = 1;
    if (Boss* boss = level::getCurrentBoss())
        if (auto o = boss->getBombOffsets()) {
            k = o->speedFactor;
            offset = o->angleOffset;
            if (o->spreadFactor) spread = *o->spreadFactor;
        }
    if (angleOffset) offset = *angleOffset;
    if (spreadFactor) spread = *spreadFactor;
    const double width = KICK_SPREAD * spread;
    state = "bounce";
    // With spread 1 and no offset, draws from 0 to 1 give 112.5 to 127.5 degrees.
    const double a = (KICK_ANGLE + offset + eng::rng::random() * width - width / 2) * kDegToRad;
    // Angle 0 points down the screen and 90 to the right: 120 degrees at factor 1 gives about 520
    // across and -300 down, which is upwards.
    velocityX = std::sin(a) * KICK_SPEED * k;
    velocityY = std::cos(a) * KICK_SPEED * k;
    Character* hero = level::getPlayer();
    if (hero && hero->getDownDirection() < 0) velocityY = -velocityY;
    if (image) level::addObject(image, 5);
    gameStatsManager::addStat("bombs", 1);
    levelAudio::playSound("bomb_touch");
    if (hero) hero->absorbDamage();
}

void Bomb::hide(bool hidden) {
    if (image) image->isVisible = !hidden;
}

void Bomb::clean() { pooledArt::giveBack(image); }

// The kick velocity can stay, since an active bomb doesn't read it and bounceBomb sets both parts
// anew.
void Bomb::reset() {
    x = centreX();
    y = centreY();
    if (image) pooledArt::place(image, x, y, true);
    state = "active";
    currentTime = 0;
    refreshBounds();
}
