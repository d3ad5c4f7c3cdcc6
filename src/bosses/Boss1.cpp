// The first boss: its hull, cannon and four lasers, its phases and its end.
#include "bosses/Boss1.h"

#include "level/level.h"
#include "services/audioManager.h"
#include "services/particleManager.h"

namespace {
constexpr double kStartX = -200, kY = 63;
}

// Parts are registered under the names the attack scripts use, so a renamed part needs the same
// change in the scripts.
Boss1::Boss1() : BossCommon("boss1") {
    BOMB_MOVE_X = 230;
    BOMB_MOVE_Y = 142;
    BOMB_MOVE_TIME = 0.2;
    BULLET_SPEED = 130;
    WIDTH = 150;
    HEIGHT = 25;
    DAMAGE = 0.03125;
    SMOKE_TRAIL_X = -50;
    SMOKE_TRAIL_Y = 0;
    SMOKE_TRAIL_PHASE = 3;

    body = eng::display::newGroup();
    level::addObjectNoScroll(body, 3);
    addPart("body", body);
    box = flashablePart("boss1body", 190, 61);
    body->insert(box);
    box->x = box->y = 0;
    canon = eng::display::newGroup(body);
    canon->x = 0;
    canon->y = 18;
    addPart("canon", canon);
    canonInner = flashablePart("bigTurret", 61, 75);
    canon->insert(canonInner);
    canonInner->x = canonInner->y = 0;
    canonInner->setReferenceOffset(0, -7);
    // A child of the cannon group, so this hidden point turns with the cannon and marks where
    // bombs and fans leave it.
    canonFire = eng::display::newCircle(canon, 0, 28, 5);
    canonFire->isVisible = false;
    addPart("canonFire", canonFire);
    // The order of this list gives the scripts their laser numbers: 1 is the mount at -65, 4 the
    // one at 65.
    for (double mx : {-65.0, -34.0, 34.0, 65.0}) addLaser(mx, 11, 0, "red", body.get());
    body->x = kStartX;
    body->y = kY;
    body->isVisible = false;
    finishInit();
}

void Boss1::reset(const MapRecord&) {
    if (!beginReset()) return;
    // The part's angle and the group's rotation are two separate values, so both go back to zero
    // together.
    BossPart* c = part("canon");
    c->angle = 0;
    canon->rotation = 0;
    body->x = kStartX;
    endReset();
}

void Boss1::setInitState(const std::string& s) {
    setState(s);
    enqueuePattern(scripts().pattern("flyInPattern"));
}

// Only the state changes here; the attacks come from the "startPhase3" list through enqueue.
void Boss1::startPhase3() { setState("phase3"); }

void Boss1::flash() { flashParts({&box, &canonInner}, true); }

void Boss1::unflash() { flashParts({&box, &canonInner}, false); }

// The hull stays visible during these blasts; bossFinalExplode is what hides it.
void Boss1::bossExplode() {
    setState("exploding");
    explodeTimer = 2.5;
    particleManager::startExploding(body->x, body->y);
    audioManager::playSound("major_long_blasts");
}

void Boss1::bossFinalExplode() {
    double x = body->x, y = body->y;
    body->isVisible = false;
    particleManager::stopExploding();
    // Smoke and explosion share the same three places: with the hull at 320 they go off at 320,
    // 260 and 380, the middle one largest.
    particleManager::startLargeSmoke(1, x, y, 1.1);
    particleManager::startLargeSmoke(2, x - 60, y, 0.9);
    particleManager::startLargeSmoke(3, x + 60, y, 0.9);
    particleManager::startLargeExplosion(1, x, y, 1.1);
    particleManager::startLargeExplosion(2, x - 60, y, 0.9);
    particleManager::startLargeExplosion(3, x + 60, y, 0.9);
    audioManager::playSound("major_upfront_explosion");
}

void Boss1::clean() {
    // Parts and lasers are given up one by one before the group that holds them is removed.
    cleanEnergyBar();
    freePart(box);
    freePart(canonInner);
    for (auto& l : lasers) l->clean();
    if (body) body->removeSelf();
}
