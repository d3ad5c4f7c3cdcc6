#include "objects/Turret.h"

#include "engine/Log.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "objects/bulletManager.h"
#include "objects/pooledArt.h"

namespace {
constexpr double kGunWidth = 16, kGunHeight = 28;  // the "turret" art
constexpr double kDefaultPost = 360;

std::string postKey(double height) {
    if (height < 100) return "post1";
    if (height < 200) return "post2";
    if (height < 300) return "post3";
    return "post4";
}
}  // namespace

Turret::Turret(const MapRecord& record, bool isFountain) : LevelObject(record), fountain(isFountain) {
    spawnOffset = record.has("spawnOffset") ? record.number("spawnOffset", 0) : DEFAULT_SPAWN_OFFSET;
    if (!record.has("angle"))
        eng::log::print(std::string("ERROR: ") + (fountain ? "Fountain" : "Turret") + ": record without angle, 0 used");
    angle = record.number("angle", 0);
    // Without a colour its bullets would kill in both colours and an
    // alternating stream would never alternate: it fires red.
    if (!record.has("polarity"))
        eng::log::print(std::string("ERROR: ") + (fountain ? "Fountain" : "Turret") + ": record without polarity, red used");
}

std::string Turret::recordColour() const { return properties.has("polarity") ? properties.name("polarity") : "red"; }

void Turret::init() {
    // The pole hangs from the gun (or stands on it, "up").
    const double postValue = properties.number("post", kDefaultPost);
    if (!properties.has("post") || postValue != 0) {
        const double height = properties.has("post") ? postValue + 2 : kDefaultPost;
        post = pooledArt::borrow(postKey(height));
        if (post) {
            // Hung by its top centre, as a laser hangs its pole; the pooled
            // pole comes with whatever reference point its last user gave it.
            post->setReferencePoint(eng::RefPoint::TopCenter);
            post->setHeight(height);
            const bool up = properties.name("direction") == "up";
            pooledArt::place(post, cx(), up ? cy() - height : cy(), true);
            level::addObject(post, 1);
        }
    }
    spawnRate = fountain ? FOUNTAIN_RATE : TURRET_RATE;
    if (properties.has("spawnRate")) spawnRate = properties.number("spawnRate", spawnRate);
    currentTime = 0;
    polarity = recordColour();
    turret = pooledArt::borrowFlashable("turret");
    if (turret) {
        turret->rotation = -angle;
        pooledArt::place(turret, cx(), cy(), true);
        level::addObject(turret, 5);
    }
    if (properties.isSet("double")) {
        bottomTurret = pooledArt::borrowFlashable("turret");
        if (bottomTurret) {
            bottomTurret->rotation = -angle;
            pooledArt::place(bottomTurret, cx(), cy() + DOUBLE_DROP, true);
            level::addObject(bottomTurret, 5);
        }
    }
    firstUpdate = true;
    lifetime.reset();
    if (properties.has("lifetime")) lifetime = properties.number("lifetime", 0);
    // A range sets how long the bullets live; a lifetime of exactly 0 stays.
    if (properties.has("length") && !(lifetime && *lifetime == 0))
        lifetime = properties.number("length", 0) / global::BULLET_SPEED;
}

std::optional<LevelObject::Extent> Turret::body() const {
    const double w = turret ? turret->width() : kGunWidth;
    return Extent{cx(), w + 200};
}

bool Turret::isInRange() const {
    Character* hero = level::getPlayer();
    if (!hero) return false;
    const double d = cx() - hero->getBody().x;
    return global::FAR_LEFT - RANGE_BEHIND < d && d < RANGE_AHEAD + spawnOffset;
}

void Turret::fillOptions(bool withOffset, double offsetTime) const {
    bulletManager::BulletOptions& o = bulletManager::GetDefaultOptions();
    if (withOffset) o.offsetTime = offsetTime;
    o.lifetime = lifetime;
    o.collide = properties.isSet("collide");
    if (fountain) {
        o.circle = true;
        o.gravity = true;
        o.isDouble = properties.isSet("double");
        o.alternate = properties.isSet("double") && properties.isSet("alternate");
    }
}

void Turret::flip() {
    if (!properties.isSet("alternate")) return;
    if (polarity == "red")
        polarity = "blue";
    else if (polarity == "blue")
        polarity = "red";
}

void Turret::update(double dt) {
    double speed = fountain ? global::FOUNTAIN_SPEED : global::BULLET_SPEED;
    if (properties.has("speed")) speed *= properties.number("speed", 1);
    const auto& opts = bulletManager::GetDefaultOptions();
    if (firstUpdate) {
        firstUpdate = false;
        if (isInRange()) {
            for (int i = 1; i <= VOLLEY; ++i) {
                const double offset = spawnRate * (i - 1);
                if (!lifetime || offset < *lifetime) {
                    fillOptions(true, offset);
                    bulletManager::SpawnBullet(cx(), cy(), angle, speed, polarity, opts);
                }
                flip();
            }
        }
    }
    // Back to 0, not to the remainder: at 60 fps a 0.1 s gun fires every 6 or
    // 7 frames, as six of the clock's steps reach 0.1 or fall just short of
    // it in their last bits.
    currentTime += dt;
    if (currentTime >= spawnRate) {
        if (isInRange()) {
            fillOptions(false, 0);
            bulletManager::SpawnBullet(cx(), cy(), angle, speed, polarity, opts);
            flip();
        }
        currentTime = 0;
    }
}

void Turret::hide(bool hidden) {
    if (turret) turret->isVisible = !hidden;
    if (post) post->isVisible = !hidden;
}

void Turret::clean() {
    pooledArt::giveBack(turret);
    pooledArt::giveBack(bottomTurret);
    pooledArt::giveBack(post);
}

void Turret::reset() {
    polarity = recordColour();
    firstUpdate = true;
    hide(false);
}
