// The second boss: its base, legs, cannon and two lasers with their streams,
// its phases and its end.
#include "bosses/Boss2.h"

#include "frame/global.h"
#include "level/level.h"
#include "services/audioManager.h"
#include "services/particleManager.h"

namespace {
constexpr double kStartX = global::SCREEN_WIDTH + 200, kY = global::SCREEN_HEIGHT / 2 - 8;
}

Boss2::Boss2() : BossCommon("boss2") {
    BOMB_MOVE_TIME = 0.1;
    BULLET_SPEED = 130;
    WIDTH = 80;
    HEIGHT = 200;
    DAMAGE = 0.03125;
    SMOKE_TRAIL_X = 0;
    SMOKE_TRAIL_Y = 0;
    SMOKE_TRAIL_PHASE = 3;
    // Made once: the colour alternation and the stream clock carry on across resets.
    turrets = {TurretStream{}, TurretStream{}};
    // One entry for each leg's laser, in the order of the addLaser calls further down.
    turretState = {"off", "off"};

    body = eng::display::newGroup();
    level::addObjectNoScroll(body, 3);
    addPart("body", body);
    // Makes one flashable hull part on the body. A yScale of -1 turns the picture upside down,
    // which lets both legs use the same foot: upright at y 84, mirrored at y -84.
    auto place = [&](const char* key, double w, double h, double x, double y, double yScale) {
        eng::DisplayObjectPtr p = flashablePart(key, w, h);
        body->insert(p);
        p->x = x;
        p->y = y;
        p->yScale = yScale;
        return p;
    };
    box = place("boss2base", 65.5, 71, 0, 0, 1);
    foot = place("boss2foot", 126, 71, -65, 84, 1);
    foot2 = place("boss2foot", 126, 71, -65, -84, -1);
    thigh = place("boss2thigh", 46, 54.5, -25, 38, -1);
    thigh2 = place("boss2thigh", 46, 54.5, -25, -38, -1);
    canon = eng::display::newGroup(body);
    canon->x = -5;
    canon->y = 0;
    BossPart& c = addPart("canon", canon);
    // Angle and rotation carry opposite signs: the scripts' angle -90 goes with a display rotation
    // of 90. Change one and the other must follow.
    c.angle = -90;
    canon->rotation = 90;
    canonInner = flashablePart("bigTurret", 61, 75);
    canon->insert(canonInner);
    canonInner->x = canonInner->y = 0;
    canonInner->setReferenceOffset(0, -7);
    auto muzzle = eng::display::newCircle(canon, 0, 28, 5);
    muzzle->isVisible = false;
    addPart("canonFire", muzzle);
    addLaser(-58, 88, -90, "red", body.get());   // 1: the lower leg
    addLaser(-58, -88, -90, "red", body.get());  // 2: the upper leg
    body->x = kStartX;
    body->y = kY;
    body->isVisible = false;
    finishInit();
}

// Puts back the cannon and the place beyond the right edge. Body y needs no reset here, as the
// constructor sets it and this boss's scripts move only along x.
void Boss2::reset(const MapRecord&) {
    if (!beginReset()) return;
    BossPart* c = part("canon");
    c->angle = -90;
    canon->rotation = 90;
    body->x = kStartX;
    endReset();
}

// Uses a shorter entrance than a fresh fight: the same move to 450 in 3 s instead of 5 s.
void Boss2::setInitState(const std::string& s) {
    setState(s);
    enqueuePattern(scripts().pattern("reentryPattern"));
}

void Boss2::startPhase3() { setState("phase3"); }

// The list must match the one in unflash, or a part left out there would keep its flash.
void Boss2::flash() { flashParts({&box, &foot, &foot2, &thigh, &thigh2, &canonInner}, true); }

void Boss2::unflash() { flashParts({&box, &foot, &foot2, &thigh, &thigh2, &canonInner}, false); }

void Boss2::bossExplode() {
    setState("exploding");
    explodeTimer = 2.5;
    // The blasts are centred 25 units left of the body's origin, towards the side where the legs
    // stand.
    particleManager::startExploding(body->x - 25, body->y, true);
    audioManager::playSound("major_long_blasts");
}

void Boss2::bossFinalExplode() {
    double x = body->x, y = body->y;
    body->isVisible = false;
    particleManager::stopExploding();
    // One blast for the base and one for each leg: with the body at x 450 they go off at 420, 400
    // and 400, the leg blasts 70 above and below.
    particleManager::startLargeSmoke(1, x - 30, y, 1.5);
    particleManager::startLargeSmoke(2, x - 50, y - 70, 1.2);
    particleManager::startLargeSmoke(3, x - 50, y + 70, 1.2);
    particleManager::startLargeExplosion(1, x - 30, y, 1.5);
    particleManager::startLargeExplosion(2, x - 50, y - 70, 1.2);
    particleManager::startLargeExplosion(3, x - 50, y + 70, 1.2);
    audioManager::playSound("major_upfront_explosion");
}

void Boss2::clean() {
    cleanEnergyBar();
    // A part added to the hull must be added here as well as to flash and unflash.
    for (auto* p : {&box, &foot, &foot2, &thigh, &thigh2, &canonInner}) freePart(*p);
    for (auto& l : lasers) l->clean();
    if (body) body->removeSelf();
}
