/*
 * Tests a beam against walls and the heroine, and draws it as long as the test allows. preCalc
 * must run before the lasers update, because it stores her box, movement line and the scroll in
 * one snapshot that they share. While the state is on, update finds the beam's end, lets her
 * absorb a beam of her own colour or die by the other, then places beam and sparks. In other
 * states it only blinks the flash and keeps aiming. The geometry and flags are kept apart from the
 * images, so the results do not depend on a display.
 */
#include "objects/Laser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/Log.h"
#include "engine/Random.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "services/spriteManager.h"

namespace {

// One snapshot for all lasers, overwritten by preCalc.
Laser::Snapshot shot;

constexpr double DEG = std::numbers::pi / 180;

// A headless tool (the part prover) runs lasers without any pools: they then
// build no display and keep only their geometry.
bool drawing() { return spriteManager::holdingGroup() != nullptr; }

const char* postKey(double height) {
    // The limits belong to the taller post: a height of 100 already takes post2.
    if (height < 100) return "post1";
    if (height < 200) return "post2";
    if (height < 300) return "post3";
    return "post4";
}

std::string colourKey(const std::string& base, const std::string& polarity) {
    return base + (polarity == "red" ? "_red" : "_blue");
}

// Clears the caller's pointer as well, so a second call does nothing.
void give(eng::DisplayObjectPtr& o) {
    if (o) spriteManager::freeObject(o);
    o.reset();
}

}  // namespace

void Laser::preCalc() {
    Character* p = level::getPlayer();
    shot.player = p;
    if (!p) {
        // The box and the line keep their old values here; updateOn reads them only after checking
        // the player and this flag.
        shot.canTakeDamage = false;
        return;
    }
    shot.box = p->getCollisionBox();
    shot.canTakeDamage = p->canTakeDamage();
    auto [a, b] = p->getLineCheck();
    shot.lineStart = {a.x, a.y};
    shot.lineEnd = {b.x, b.y};
    shot.scroll = level::getScroll();
}

const Laser::Snapshot& Laser::snapshot() { return shot; }

Laser::Laser(const MapRecord& record) : LevelObject(record) {
    spawnOffset = SPAWN_OFFSET;
    // The defaults are written into the record itself, since init, updateOn and reset read it
    // again later.
    MapRecord& r = properties;
    if (!r.has("angle")) {
        eng::log::print("ERROR: Laser: record without angle; using 0");
        r.set("angle", 0.0);
    }
    // One colour's length without the other's: the missing one is the
    // plain length, as a laser without either would have.
    const bool red = r.has("lengthRed"), blue = r.has("lengthBlue");
    if (red != blue) {
        const char* missing = red ? "lengthBlue" : "lengthRed";
        const double fallback = r.number("length", DEFAULT_LENGTH);
        // Printed as a number, never cast: a record can hold any length.
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", fallback);
        eng::log::print(std::string("ERROR: Laser: record without ") + missing + "; using " + shown);
        r.set(missing, fallback);
    }
    if (r.has("lengthRed") && r.has("lengthBlue"))
        r.set("length", std::max(r.number("lengthRed"), r.number("lengthBlue")));
    // A beam that points left reaches the screen before its turret does.
    if (r.has("length") && !r.has("rotation")) {
        // Angle 0 points down, 90 right and 270 left. A beam of 300 at 270 degrees from a record
        // 32 high reaches 316 to the left, so the spawn offset grows by 316.
        const double reach = r.number("length") + r.height / 2;
        const double back = std::sin(r.number("angle") * DEG) * reach;
        if (back < 0) spawnOffset += -back;
    }
}

Laser::~Laser() {
    if (initialised_) clean();
}

void Laser::init() { init(false); }

// With part set, the laser belongs to an owner: it gets no post, gains a flash image and is not
// added to the level, so the owner must place the returned group. Without a display the result is
// null.
eng::GroupPtr Laser::init(bool part) {
    // A second init first gives back the images of the first.
    if (initialised_) clean();
    initialised_ = true;
    part_ = part;
    const MapRecord& r = properties;
    const double cx = centreX(), cy = centreY();
    angle = r.number("angle");
    laserLength = r.number("length", DEFAULT_LENGTH);
    polarity = startPolarity = r.name("polarity");
    state = "on";
    turretShown_ = true;
    // The unit direction of the beam, with y growing downwards. It is stored because the beam, the
    // sparks and the passed extent all use it.
    xOffset = std::sin(angle * DEG);
    yOffset = std::cos(angle * DEG);
    hasBeam_ = laserLength > 0;
    beamShown_ = hasBeam_;
    sparksAlpha_ = hasBeam_ ? 1 : 0;
    drawnLength_ = hasBeam_ ? laserLength : 0;
    const bool draw = drawing();

    if (draw && !part && r.number("post", 1) != 0) {
        // A post of 0 means none, a missing one takes the default height. A post of 150 becomes
        // 152 and so uses post2.
        const double height = r.has("post") ? r.number("post") + 2 : DEFAULT_POST;
        if ((post = spriteManager::getObject(postKey(height)))) {
            post->setReferencePoint(eng::RefPoint::TopCenter);
            post->setHeight(height);
            post->x = cx;
            // The reference point is the top, so a post that goes up must start its own height
            // above the centre.
            post->y = r.name("direction") == "up" ? cy - height : cy;
            post->isVisible = true;
            level::addObject(post, 1);
        }
    }

    if (draw) {
        group = eng::display::newGroup();
        if ((turret = spriteManager::getFlashable("turret"))) {
            turret->x = cx;
            turret->y = cy;
            turret->rotation = -angle;
            turret->isVisible = true;
            if (turret->body) turret->body->isVisible = true;
            if (turret->white) turret->white->isVisible = false;
        }
        if (hasBeam_) {
            if ((laser = spriteManager::getObject(colourKey("laser", polarity)))) {
                laser->isVisible = true;
                group->insert(laser);
            }
            placeBeam(laserLength);
            makeSparks(cx + xOffset * laserLength, cy + yOffset * laserLength);
        }
        // Inserted after beam and sparks so that the turret covers the start of the beam.
        if (turret) group->insert(turret);
        if (part && (flash = spriteManager::getObject(colourKey("flash", polarity)))) {
            flash->x = cx;
            flash->y = cy;
            flash->isVisible = false;
            group->insert(flash);
        }
    }
    flashTime = 0;
    bodyBox = {cx, cy, r.width, r.height};
    // The laser counts as passed only once the end of a rightward beam has.
    if (xOffset > 0) {
        // The box is held by its centre, so it moves by half of what it grows. Centre 100, width
        // 32 and a beam of 300 to the right give centre 250 and width 332, which ends at 416.
        bodyBox.x += xOffset * laserLength / 2;
        bodyBox.width += xOffset * laserLength;
    }
    if (group && !part) level::addObject(group, 3);
    return group;
}

void Laser::update(double dt) { update(dt, std::nullopt, {}, std::nullopt, false); }

void Laser::update(double dt, std::optional<double> angleOffset, std::string_view, std::optional<double> fixedLength,
                   bool part) {
    if (!initialised_) return;
    animate(dt);
    if (state == "on") {
        updateOn(dt, angleOffset, fixedLength, part);
        return;
    }
    if (state == "flash") updateFlash(dt);
    // Aiming goes on while the beam is off, so the turret already points at its target when the
    // beam returns.
    if (aimAtObject) {
        const physicsManager::Vec2 o = origin(part);
        CalcAimAtObject(dt, o.x, o.y);
    }
}

void Laser::updateOn(double dt, std::optional<double> angleOffset, std::optional<double> fixedLength, bool part) {
    // A turret hidden by its owner shoots nothing.
    if (!hasBeam_ || !(turret ? turret->isVisible : turretShown_)) return;
    const physicsManager::Vec2 o = origin(part);
    // Must come before the direction is read below, because aiming turns the laser.
    if (aimAtObject) fixedLength = CalcAimAtObject(dt, o.x, o.y);
    // A fixed length of zero or less does not count, and the beam then uses its usual length.
    const bool fixed = fixedLength && *fixedLength > 0;

    Character* her = shot.player;
    const std::string* herColour = her ? &her->polarity : nullptr;
    double length = laserLength;
    // Without a heroine the blue length applies.
    if (properties.has("lengthRed"))
        length = herColour && *herColour == "red" ? properties.number("lengthRed") : properties.number("lengthBlue");

    double dx = xOffset, dy = yOffset;
    if (angleOffset) {
        dx = std::sin((angle + *angleOffset) * DEG);
        dy = std::cos((angle + *angleOffset) * DEG);
    }
    laserStart = o;
    laserEnd = {o.x + dx * length, o.y + dy * length};
    // The part of the full length that is drawn; the tests below reduce it.
    double f = 1;
    bool cut = false;
    if (fixed) {
        // A fixed 300 on a length of 400 gives 0.75, which the drawing turns back into 300. A zero
        // length must not be divided by.
        f = length != 0 ? *fixedLength / length : 0;
        laserEnd = {o.x + dx * *fixedLength, o.y + dy * *fixedLength};
        cut = true;
    } else if (properties.has("collide")) {
        // Walls are tested first and shorten the line, so the heroine is not hit behind one.
        const auto hit = physicsManager::checkLineCollision(laserStart.x, laserStart.y, laserEnd.x, laserEnd.y);
        if (hit.hit) {
            f = hit.fraction;
            laserEnd = {o.x + dx * length * f, o.y + dy * length * f};
            cut = true;
        }
    }
    if (cut) {
        setBeamShown(true);
        setSparksAlpha(0);
    }

    bool contact = false;
    const bool sameColour = herColour && *herColour == polarity;
    if (her && shot.canTakeDamage) {
        const auto hit = physicsManager::checkLineBoxCollision(laserStart.x, laserStart.y, laserEnd.x, laserEnd.y, shot.box);
        if (hit.hit) {
            contact = true;
            // Her hit is measured along the line already cut. A wall at half of 400 and a hit
            // halfway to it give 0.25, so 100 is drawn. A fixed beam keeps its length and passes
            // through her.
            if (!fixed) f *= hit.fraction;
        }
        // A move straight through a beam of the other colour catches her too.
        if (!sameColour && physicsManager::checkLineLineCollision(laserStart, laserEnd, shot.lineStart, shot.lineEnd))
            contact = true;
    }
    // Contact is set only with a heroine present, so she can be used here without a check.
    if (contact) {
        if (sameColour) {
            // The beam starts inside her, so nothing is left to draw, but she still absorbs it.
            if (f <= 0) {
                setBeamShown(false);
                setSparksAlpha(0);
            } else {
                setBeamShown(true);
                if (!fixed) setSparksAlpha(1);
            }
            her->hitByLaser();
            her->absorbDamage();
        } else {
            her->killPlayer();
        }
    } else if (!cut) {
        setBeamShown(true);
        setSparksAlpha(0);
    }

    // Comes last because the branches above may have shown a beam that has no length, for example
    // one that starts in a wall.
    if (f <= 0) {
        setBeamShown(false);
        setSparksAlpha(0);
        drawnLength_ = 0;
        return;
    }
    // Drawn in the group's own frame, along the stored direction: a boss's
    // angle offset only turns the test into level coordinates.
    drawnLength_ = length * f;
    placeBeam(drawnLength_);
    if (sparks) {
        sparks->x = centreX() + xOffset * drawnLength_;
        sparks->y = centreY() + yOffset * drawnLength_;
    }
}

physicsManager::Vec2 Laser::origin(bool part) const {
    if (!part) return {centreX(), centreY()};
    const eng::Point p = turretScreenPosition();
    // The turret of a part moves with its owner, so its place is read from the screen and the
    // scroll turns it into level units.
    return {p.x + shot.scroll, p.y};
}

// Without a turret image the group's transform still gives the place; without a group the record's
// centre is used as it is.
eng::Point Laser::turretScreenPosition() const {
    if (turret) return turret->localToContent(0, 0);
    if (group) return group->localToContent(centreX(), centreY());
    return {centreX(), centreY()};
}

double Laser::CalcAimAtObject(double dt, double originX, double originY) {
    if (!aimAtObject) return 0;
    const eng::Point t = aimAtObject->turretScreenPosition();
    // The target's position is in screen units, so the scroll is taken off the origin first.
    const double dx = t.x - (originX - shot.scroll);
    const double dy = t.y - originY;
    // The arguments are dx, dy because 0 degrees points down: a target straight to the right gives
    // 90.
    const double target = std::atan2(dx, dy) / DEG;
    const double limit = AIM_TURN_RATE * dt;
    // The turn per update is limited by time, so the turret may lag behind a fast target.
    const double diff = std::clamp(global::fitAngle(target - angle), -limit, limit);
    rotate(diff, false);
    // The beam ends a little before the target. For a very near target this is negative, and
    // updateOn then ignores it.
    return std::sqrt(dx * dx + dy * dy) - AIM_SHORT;
}

void Laser::animate(double dt) {
    if (!sparks) return;
    double frame = sparks->currentFrame() + SPARK_FPS * dt;
    if (frame >= SPARK_FRAMES) frame = 1;
    sparks->setCurrentFrame(frame);
}

void Laser::updateFlash(double dt) {
    flashTime += dt;
    if (flashTime < FLASH_PERIOD) return;
    if (flash) flash->isVisible = flashState;
    flashState = !flashState;
    // Time beyond the period is dropped, so one call switches the flash at most once.
    flashTime = 0;
}

void Laser::rotate(double value, bool absolute) {
    angle = absolute ? value : angle + value;
    if (turret) turret->rotation = -angle;
    // While the beam is not on only the turret turns; changeState catches up on the direction when
    // it switches on.
    if (state == "on") calcLaserRotation();
}

void Laser::calcLaserRotation() {
    xOffset = std::sin(angle * DEG);
    yOffset = std::cos(angle * DEG);
    if (!hasBeam_) return;
    // Full length for now; the next updateOn shortens it again where something is in the way.
    drawnLength_ = laserLength;
    placeBeam(laserLength);
    if (sparks) {
        sparks->x = centreX() + xOffset * laserLength;
        sparks->y = centreY() + yOffset * laserLength;
    }
}

void Laser::placeBeam(double length) {
    if (!laser) return;
    laser->rotation = -angle;
    laser->setHeight(length);
    // The image is held by its centre, so it sits half a length along the beam: 200 at 90 degrees
    // puts it 100 to the right.
    laser->x = centreX() + xOffset * length / 2;
    laser->y = centreY() + yOffset * length / 2;
}

void Laser::makeSparks(double x, double y) {
    if (!group) return;
    auto set = spriteManager::getSpriteSet(colourKey("sparks", polarity));
    if (!set) return;
    sparks = eng::display::newSprite(group, set);
    sparks->xScale = sparks->yScale = SPARK_SCALE;
    sparks->x = x;
    sparks->y = y;
    sparks->setCurrentFrame(eng::rng::effects().random(SPARK_FRAMES));
    // Sparks made anew by a colour switch keep the brightness of the old ones.
    sparks->alpha = sparksAlpha_;
}

void Laser::setBeamShown(bool shown) {
    // Remembered even without an image, because sparksShown answers from these flags.
    beamShown_ = shown;
    if (laser) laser->isVisible = shown;
}

void Laser::setSparksAlpha(double a) {
    sparksAlpha_ = a;
    if (sparks) sparks->alpha = a;
}

bool Laser::sparksShown() const { return hasBeam_ && beamShown_ && sparksAlpha_ > 0 && turretShown_; }

void Laser::switchPolarity(std::optional<std::string> colour) {
    // Without a given colour the laser swaps between red and blue.
    const std::string target = colour ? *colour : (polarity == "red" ? "blue" : "red");
    if (target == polarity) return;
    // What the new colour's images take over.
    struct {
        bool visible = false;
        double rotation = 0, x = 0, y = 0, height = 0;
    } beam;
    // Read before the old images are given back, since their values are lost to this laser
    // afterwards.
    if (laser) beam = {laser->isVisible, laser->rotation, laser->x, laser->y, laser->height()};
    eng::Point flashAt{centreX(), centreY()};
    if (flash) flashAt = {flash->x, flash->y};
    eng::Point sparksAt{centreX() + xOffset * drawnLength_, centreY() + yOffset * drawnLength_};
    bool sparksVisible = turretShown_;
    if (sparks) {
        sparksAt = {sparks->x, sparks->y};
        sparksVisible = sparks->isVisible;
    }

    give(laser);
    give(flash);
    if (sparks) sparks->removeSelf();
    sparks.reset();
    polarity = target;
    if (!group) return;
    if (hasBeam_ && (laser = spriteManager::getObject(colourKey("laser", polarity)))) {
        group->insert(laser);
        laser->isVisible = beam.visible;
        laser->rotation = beam.rotation;
        laser->x = beam.x;
        laser->y = beam.y;
        laser->setHeight(beam.height);
    }
    // The new beam was inserted on top of the turret, so the turret must come forward again.
    if (turret) turret->toFront();
    if (hasBeam_) makeSparks(sparksAt.x, sparksAt.y);
    if (sparks) sparks->isVisible = sparksVisible;
    if ((flash = spriteManager::getObject(colourKey("flash", polarity)))) {
        flash->x = flashAt.x;
        flash->y = flashAt.y;
        flash->isVisible = false;
        group->insert(flash);
    }
}

void Laser::changeState(const std::string& newState) {
    if (state == "flash" && flash) flash->isVisible = false;
    if (newState == "on") {
        state = newState;
        // Takes in turns made while the beam was off. The beam is not shown here; updateOn does
        // that after its tests.
        calcLaserRotation();
        return;
    }
    if (newState == "off" || newState == "flash") {
        setBeamShown(false);
        setSparksAlpha(0);
        drawnLength_ = 0;
    }
    state = newState;
}

void Laser::flashTurret() {
    if (!turret) return;
    if (turret->body) turret->body->isVisible = false;
    if (turret->white) turret->white->isVisible = true;
}

void Laser::unflashTurret() {
    if (!turret) return;
    if (turret->body) turret->body->isVisible = true;
    if (turret->white) turret->white->isVisible = false;
}

void Laser::turretToFront() {
    if (turret) turret->toFront();
    if (flash) flash->toFront();
}

void Laser::hide(bool flag) {
    // Stands in for the turret's own visibility when there is no turret image.
    turretShown_ = !flag;
    if (turret) turret->isVisible = !flag;
    if (post) post->isVisible = !flag;
    setBeamShown(!flag);
    if (sparks) sparks->isVisible = !flag;
    setSparksAlpha(flag ? 0 : 1);
}

void Laser::reset() {
    hide(false);
    if (angle != properties.number("angle")) rotate(properties.number("angle"), true);
    if (polarity != startPolarity) switchPolarity(startPolarity);
    // Must be last: hide(false) has just shown the beam again, and this puts it out. The laser
    // stays off until changeState turns it on.
    changeState("off");
}

void Laser::clean() {
    if (!initialised_) return;
    initialised_ = false;
    // The turret has its own pointer type, so a copy of the general type is passed, and the member
    // is cleared separately.
    eng::DisplayObjectPtr t = turret;
    give(t);
    turret.reset();
    give(flash);
    give(laser);
    give(post);
    if (sparks) sparks->removeSelf();
    sparks.reset();
    if (group) group->removeSelf();
    group.reset();
    hasBeam_ = false;
    drawnLength_ = 0;
}

std::optional<LevelObject::Extent> Laser::body() const {
    if (!initialised_) return std::nullopt;
    // The box comes from init and does not follow later turns.
    return Extent{bodyBox.x, bodyBox.width};
}
