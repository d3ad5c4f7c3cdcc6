// The boss framework's weapons and body: lasers with their looped sounds,
// turret streams, laser states and colours, the hit box, damage with hit
// flash and smoke trail, and the energy bar.
#include <cmath>

#include "bosses/bossCommon.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "engine/Tween.h"
#include "frame/global.h"
#include "level/level.h"
#include "objects/bulletManager.h"
#include "services/audioManager.h"
#include "services/particleManager.h"
#include "services/spriteManager.h"

using namespace global;

namespace {

constexpr double kFlashTime = 0.025;
// Six frames of 1/60 s may sum to a hair under 0.1, and without this margin a 0.1 s timer would
// run out on the seventh frame.
constexpr double kTimeEps = 1e-9;  // frame times of 1/60 s do not add up exactly
constexpr double kBarBlinkStep = 1.0 / 30;
constexpr int kBarBlinks = 6;
constexpr double ENERGY_WIDTH = 300;
constexpr double kBracketOpen = 155;
constexpr double kStreamSpeed = 1.5 * 200;  // 1.5 x the global bullet speed
constexpr double kStreamLifetime = 1.5;

// Counts requests made to spawnBullet(), whatever the bullet manager then does with them.
size_t bulletsAskedFor = 0;

}  // namespace

// One flag for all bosses: the first updateBarBlink() to see it raised takes it and lowers it.
bool& BossCommon::signalEndSlide() {
    static bool flag = false;
    return flag;
}

// Static, so the bracket tween's completion needs no pointer to a boss and touches none if it ends
// late.
void BossCommon::bossAnimationComplete() { signalEndSlide() = true; }

// ---------------------------------------------------------------- parts

eng::DisplayObjectPtr BossCommon::flashablePart(const std::string& key, double w, double h) {
    if (spriteManager::getPool(key)) {
        if (FlashableSpritePtr f = spriteManager::getFlashable(key)) {
            f->isVisible = true;
            // A pooled part may come back as its last user left it, so both images are set
            // explicitly.
            if (f->white) f->white->isVisible = false;
            if (f->body) f->body->isVisible = true;
            return f;
        }
    }
    // No pool here (tools and tests): a plain stand-in of the same size.
    auto g = eng::display::newGroup();
    // Child 0 is the coloured image and child 1 the white one; setFlash() finds them by this
    // order, not by name.
    auto r = eng::display::newRect(g, -w / 2, -h / 2, w, h);
    r->setFillColor(120, 120, 130);
    r->name = "colour";
    auto wr = eng::display::newRect(g, -w / 2, -h / 2, w, h);
    wr->isVisible = false;
    wr->name = "white";
    return g;
}

// Exactly one of the two images shows at a time. A null part, or one that is neither a
// FlashableSprite nor a group of two children, is left alone.
void BossCommon::setFlash(const eng::DisplayObjectPtr& part, bool white) {
    if (auto f = std::dynamic_pointer_cast<FlashableSprite>(part)) {
        if (f->body) f->body->isVisible = !white;
        if (f->white) f->white->isVisible = white;
    } else if (auto g = std::dynamic_pointer_cast<eng::Group>(part); g && g->numChildren() == 2) {
        g->child(0)->isVisible = !white;
        g->child(1)->isVisible = white;
    }
}

void BossCommon::flashParts(std::initializer_list<const eng::DisplayObjectPtr*> parts, bool white) {
    for (const eng::DisplayObjectPtr* p : parts) setFlash(*p, white);
    for (auto& l : lasers) {
        if (white)
            l->flashTurret();
        else
            l->unflashTurret();
    }
}

// Gives a pooled part back to its pool and takes any other off the display. The caller's pointer
// is cleared, so a second call returns at once.
void BossCommon::freePart(eng::DisplayObjectPtr& part) {
    if (!part) return;
    if (!spriteManager::poolName(part.get()).empty())
        spriteManager::freeObject(part);
    else
        part->removeSelf();
    part.reset();
}

// Adds a laser and its "off" state together, which keeps lasers and laserState index for index;
// updateLasers() and changeLaserState() rely on that. Without a part to carry it the laser goes
// into the body, which must exist by then. The returned reference survives later additions, since
// the vector holds pointers.
Laser& BossCommon::addLaser(double x, double y, double angle, const std::string& polarity, eng::Group* into) {
    MapRecord r;
    r.type = "Laser";
    r.x = x;
    r.y = y;
    r.set("angle", angle);
    r.set("polarity", polarity);
    r.set("collide", true);
    lasers.push_back(std::make_unique<Laser>(r));
    laserState.push_back("off");
    Laser& l = *lasers.back();
    eng::Group* parent = into ? into : body.get();
    // Without the level's pools (tools, tests) the laser draws nothing; an
    // empty group still carries its mount, so its beam starts where the boss is.
    eng::GroupPtr g = l.init(true);
    if (!g) g = l.group = eng::display::newGroup();
    parent->insert(g);
    // Only a laser on a separate part records its parent; updateLasers() falls back to the body
    // for the rest.
    if (parent != body.get()) l.parentBody = std::static_pointer_cast<eng::DisplayObject>(parent->shared_from_this());
    l.changeState("off");
    return l;
}

// ---------------------------------------------------------------- lasers and streams

void BossCommon::updateLasers(double dt) {
    bool hum = false, blink = false;
    for (size_t i = 0; i < lasers.size(); ++i) {
        Laser& l = *lasers[i];
        eng::DisplayObject* parent = l.parentBody ? l.parentBody.get() : body.get();
        std::optional<double> length;
        // The length list may be shorter than the laser list, or empty; a laser beyond its end
        // gets no length.
        if (i < laserLength.size()) length = laserLength[i];
        l.update(dt, ANGLE_OFFSET, laserState[i], length, true);
        if (laserState[i] == "flash") blink = true;
        if (laserState[i] == "on") hum = true;
        if (i < turretState.size() && turretState[i] == "on" && i < turrets.size()) {
            TurretStream& t = turrets[i];
            t.currentTime += dt;
            if (t.currentTime >= t.fireRate - kTimeEps) {
                double px = parent ? parent->x : 0, py = parent ? parent->y : 0;
                const MapRecord& m = l.properties;
                bossFire::spawnBullet(px + m.x, py + m.y, l.angle, kStreamSpeed, t.polarity, true, true,
                                      kStreamLifetime);
                // Shots of a stream alternate in colour, and the timer restarts from 0, so time
                // beyond the fire rate is not carried over.
                t.polarity = t.polarity == "red" ? "blue" : "red";
                t.currentTime = 0;
            }
        }
    }
    if (wheelSpawnSound) blink = true;
    if (hum) {
        audioManager::playSound("laser_hum");
        // With one laser on and another flashing, the hum plays and the blip is left as it is,
        // neither started nor stopped.
        if (!blink) audioManager::stopSound("laser_blip");
    } else {
        audioManager::stopSound("laser_hum");
        if (blink)
            audioManager::playSound("laser_blip");
        else
            audioManager::stopSound("laser_blip");
    }
}

// Indexes count from 1, and no index means every laser. An index out of range changes no entry,
// but each laser is still given its stored state again.
void BossCommon::changeLaserState(std::optional<int> index, const std::string& s) {
    if (!index) {
        for (std::string& e : laserState) e = s;
    } else if (*index >= 1 && *index <= static_cast<int>(laserState.size())) {
        laserState[*index - 1] = s;
    }
    for (size_t i = 0; i < lasers.size(); ++i) lasers[i]->changeState(laserState[i]);
}

// Only stores the state; updateLasers() reads it on its next run. A boss without streams has an
// empty list, so nothing happens.
void BossCommon::changeTurretState(std::optional<int> index, const std::string& s) {
    if (!index) {
        for (std::string& e : turretState) e = s;
    } else if (*index >= 1 && *index <= static_cast<int>(turretState.size())) {
        turretState[*index - 1] = s;
    }
}

void BossCommon::switchPolarity(std::optional<int> index, std::optional<std::string> polarity) {
    if (!index) {
        for (auto& l : lasers) l->switchPolarity(polarity);
    } else if (*index >= 1 && *index <= static_cast<int>(lasers.size())) {
        lasers[*index - 1]->switchPolarity(polarity);
    }
    // Turrets are raised once all colours are changed, for every laser and not just the one named.
    for (auto& l : lasers) l->turretToFront();
}

// ---------------------------------------------------------------- hit box and damage

const Bounds& BossCommon::getCollisionBox() {
    double scroll = level::getScroll();
    if (COLLISION_BODY) {
        eng::Bounds b = COLLISION_BODY->contentBounds();
        collisionBox.xMin = b.xMin + scroll;
        collisionBox.xMax = b.xMax + scroll;
        collisionBox.yMin = b.yMin;
        collisionBox.yMax = b.yMax;
    } else {
        double bx = body ? body->x : 0, by = body ? body->y : 0;
        collisionBox.xMin = bx + scroll - WIDTH / 2;
        collisionBox.xMax = bx + scroll + WIDTH / 2;
        collisionBox.yMin = by - HEIGHT / 2;
        collisionBox.yMax = by + HEIGHT / 2;
    }
    collisionBox.x = (collisionBox.xMin + collisionBox.xMax) / 2;
    collisionBox.y = (collisionBox.yMin + collisionBox.yMax) / 2;
    collisionBox.extents.x = (collisionBox.xMax - collisionBox.xMin) / 2;
    collisionBox.extents.y = (collisionBox.yMax - collisionBox.yMin) / 2;
    return collisionBox;
}

void BossCommon::takeDamage() {
    audioManager::playSound("small_single_bass_pop");
    // Smoke starts once, on the first hit in the set phase or a later one. The name must be
    // "phase" and one digit: "phase3" gives 3, which passes for a limit of 2. The length is tested
    // first, so that reading the sixth character is valid.
    if (SMOKE_TRAIL_PHASE && !smokePlaying && state_.size() == 6 && state_.compare(0, 5, "phase") == 0 &&
        std::isdigit(static_cast<unsigned char>(state_[5])) && state_[5] - '0' >= *SMOKE_TRAIL_PHASE) {
        particleManager::startEmitter("SmokeTrail", body ? body->x : 0, body ? body->y : 0);
        smokePlaying = true;
    }
    health -= DAMAGE;
    // Clamped so that the bar never gets a negative width. With DAMAGE at 1/32, a health of 1
    // reaches exactly 0 on the 32nd hit.
    if (health <= 0) health = 0;
    // Only a request: updateFlash() turns the parts white, so several hits before it runs make one
    // flash.
    startFlash = true;
    setEnergyBar();
    if (eng::trace::enabled()) eng::trace::event("boss.hit", {{"name", traceName_}, {"health", health}});
}

// An exploding boss still collides although its health is gone; in other states it needs health
// above 0.
bool BossCommon::canCollide() const { return state_ == "exploding" || !isDead(); }

// The old flash is counted down before a new one starts, so a fresh flash keeps its full time. At
// 1/60 s a frame, 0.025 s leaves about 0.008 after the next frame and ends on the one after. A hit
// during a flash starts the time again.
void BossCommon::updateFlash(double dt) {
    if (flashTime > 0) {
        flashTime -= dt;
        if (flashTime <= kTimeEps) {
            flashTime = 0;
            unflash();
        }
    }
    if (startFlash) {
        flashTime = kFlashTime;
        flash();
        startFlash = false;
    }
}

void BossCommon::placeSmoke() {
    if (!smokeTrailEmitter) return;
    // The smoke follows the centre of the collision part if there is one, otherwise the body's
    // position.
    if (COLLISION_BODY) {
        eng::Bounds b = COLLISION_BODY->contentBounds();
        smokeTrailEmitter->x = b.centerX() + SMOKE_TRAIL_X;
        smokeTrailEmitter->y = b.centerY() + SMOKE_TRAIL_Y;
    } else if (body) {
        smokeTrailEmitter->x = body->x + SMOKE_TRAIL_X;
        smokeTrailEmitter->y = body->y + SMOKE_TRAIL_Y;
    }
}

void BossCommon::stop() {
    particleManager::stopEmitter("SmokeTrail");
    particleManager::stopExploding();
    // Cleared so that a later hit can start the trail again.
    smokePlaying = false;
    audioManager::stopSound("laser_hum");
    audioManager::stopSound("laser_blip");
    audioManager::stopSound("boss2_autoshoot");
    // The boss's own hook runs last, when the shared sounds and particles are already stopped.
    stopAfter();
}

// ---------------------------------------------------------------- energy bar


namespace {

eng::DisplayObjectPtr barPiece(eng::Group* into, const std::string& key, double w, double h, bool& pooled) {
    eng::DisplayObjectPtr o;
    if (spriteManager::getPool(key)) o = spriteManager::getObject(key);
    if (o) {
        // Never set back to false, so a single pooled piece marks the whole bar as pooled.
        pooled = true;
        o->setWidth(w);
        o->setHeight(h);
        o->isVisible = true;
    } else {
        auto r = eng::display::newRect(nullptr, -w / 2, -h / 2, w, h);
        r->setFillColor(key == "target_text" ? 250 : 240, key == "target_mid" ? 60 : 200, 60);
        o = r;
    }
    into->insert(o);
    o->x = 0;
    o->y = 0;
    return o;
}

eng::DisplayObjectPtr bracket(eng::Group* into, int frame) {
    eng::DisplayObjectPtr o;
    if (eng::SpriteSetPtr set = spriteManager::getSpriteSet("target_brackets")) {
        eng::SpritePtr s = eng::display::newSprite(into, set);
        s->setCurrentFrame(frame);
        o = s;
    } else {
        o = eng::display::newRect(into, -15, -27, 30, 54);
    }
    o->xScale = o->yScale = UI_SCALE;
    return o;
}

}  // namespace

void BossCommon::addEnergyBar() {
    EnergyBar& e = energyBar;
    const double h = 38 * UI_SCALE, cap = 30 * UI_SCALE;
    e.group = eng::display::newGroup();
    e.group->x = SCREEN_WIDTH / 2;
    e.group->y = FAR_BOTTOM - 20;
    // The mid bar and its caps share this group so that one visibility switch blinks all three;
    // the brackets and the text sit outside it.
    e.flashGroup = eng::display::newGroup(e.group);
    e.midBar = barPiece(e.flashGroup.get(), "target_mid", ENERGY_WIDTH, h, e.pooled);
    e.midBar->setReferencePoint(eng::RefPoint::CenterLeft);
    e.midBar->x = -ENERGY_WIDTH / 2;
    e.midWidth = ENERGY_WIDTH;
    e.leftBar = barPiece(e.flashGroup.get(), "target_leftcap", cap, h, e.pooled);
    e.leftBar->setReferencePoint(eng::RefPoint::CenterRight);
    // Each cap is held by its inner edge, so it meets the mid bar's end at -150 or 150 whatever
    // its own width.
    e.leftBar->x = -ENERGY_WIDTH / 2;
    e.rightBar = barPiece(e.flashGroup.get(), "target_rightcap", cap, h, e.pooled);
    e.rightBar->setReferencePoint(eng::RefPoint::CenterLeft);
    e.rightBar->x = ENERGY_WIDTH / 2;
    e.leftBracket = bracket(e.group.get(), 1);
    e.leftBracket->setReferencePoint(eng::RefPoint::CenterRight);
    e.leftBracket->x = 0;
    e.rightBracket = bracket(e.group.get(), 2);
    e.rightBracket->setReferencePoint(eng::RefPoint::CenterLeft);
    e.rightBracket->x = 0;
    e.targetText = barPiece(e.group.get(), "target_text", 136 * UI_SCALE, 39 * UI_SCALE, e.pooled);
    e.targetText->setReferencePoint(eng::RefPoint::CenterRight);
    e.targetText->x = ENERGY_WIDTH / 2 + 10;
    e.targetText->y = -12;
    // Everything is built hidden; showEnergyBar() reveals the brackets and updateBarBlink() the
    // rest.
    e.flashGroup->isVisible = false;
    e.targetText->isVisible = false;
    e.group->isVisible = false;
}

// The bar drains from the left: its right edge stays at 150 while the left cap follows the
// shrinking end. At health 0.5 the mid bar is 150 wide and the left cap stands at 0. Without a bar
// it does nothing, so damage can be taken after cleanEnergyBar().
void BossCommon::setEnergyBar() {
    EnergyBar& e = energyBar;
    if (!e.midBar) return;
    e.midWidth = health * ENERGY_WIDTH;
    e.midBar->setWidth(e.midWidth);
    e.midBar->setReferencePoint(eng::RefPoint::CenterRight);
    e.midBar->x = ENERGY_WIDTH / 2;
    e.leftBar->x = ENERGY_WIDTH / 2 - e.midWidth;
}

void BossCommon::showEnergyBar() {
    EnergyBar& e = energyBar;
    if (!e.group) return;
    e.flashGroup->isVisible = false;
    e.targetText->isVisible = false;
    e.leftBracket->x = 0;
    e.rightBracket->x = 0;
    // An opening still under way is cancelled first, or two tweens would move the same bracket.
    for (uint64_t& h : barTweens_) eng::tween::cancel(h);
    barTweens_[0] = eng::tween::to(e.leftBracket, {.x = -kBracketOpen}, {.time = 500, .easing = UI_TRANSITION});
    // Both tweens last equally long, and only this one reports the end, so an opening raises the
    // signal once.
    barTweens_[1] = eng::tween::to(e.rightBracket, {.x = kBracketOpen},
                                   {.time = 500, .easing = UI_TRANSITION, .onComplete = [] { bossAnimationComplete(); }});
    e.group->isVisible = true;
    e.group->toFront();
}

void BossCommon::hideEnergyBar() {
    if (energyBar.group) energyBar.group->isVisible = false;
}

// Once the brackets are open, the bar toggles every 1/30 s, six times in 0.2 s. It starts visible,
// so the sixth toggle shows it again, and the text appears with it. The signal is looked at after
// the countdown, so the first step gets its full length.
void BossCommon::updateBarBlink(double dt) {
    EnergyBar& e = energyBar;
    if (barFlashTime > 0) {
        barFlashTime -= dt;
        if (barFlashTime <= kTimeEps) {
            if (e.flashGroup) e.flashGroup->isVisible = !e.flashGroup->isVisible;
            barFlashCnt -= 1;
            if (barFlashCnt <= 0) {
                if (e.flashGroup) e.flashGroup->isVisible = true;
                if (e.targetText) e.targetText->isVisible = true;
                barFlashTime = 0;
            } else {
                barFlashTime = kBarBlinkStep;
            }
        }
    }
    if (signalEndSlide()) {
        if (e.flashGroup) e.flashGroup->isVisible = true;
        barFlashTime = kBarBlinkStep;
        barFlashCnt = kBarBlinks;
        signalEndSlide() = false;
        audioManager::playSound("boss_title_beep");
    }
}

void BossCommon::cleanEnergyBar() {
    EnergyBar& e = energyBar;
    // The tweens hold the brackets and must stop before these are taken down.
    for (uint64_t& h : barTweens_) {
        eng::tween::cancel(h);
        h = 0;
    }
    // Pooled pieces go back to their pools before the group that holds them is removed.
    for (eng::DisplayObjectPtr* p : {&e.midBar, &e.leftBar, &e.rightBar, &e.targetText}) freePart(*p);
    if (e.group) e.group->removeSelf();
    // Null pointers make the other bar methods skip their work until a bar is built again.
    e = EnergyBar{};
}

// ---------------------------------------------------------------- bullets

namespace bossFire {

void spawnBullet(double x, double y, double angle, double speed, const std::string& polarity, bool noScroll,
                 bool collide, std::optional<double> lifetime) {
    ++bulletsAskedFor;
    // The options are a shared object taken by reference, so all three fields are written for
    // every bullet; one left out could keep the value of an earlier shot.
    bulletManager::BulletOptions& o = bulletManager::GetDefaultOptions();
    o.noScroll = noScroll;
    o.collide = collide;
    o.lifetime = lifetime;
    bulletManager::SpawnBullet(x, y, angle, speed, polarity, o);
}

size_t count() { return bulletsAskedFor; }
void resetCount() { bulletsAskedFor = 0; }

}  // namespace bossFire
