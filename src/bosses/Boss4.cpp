// The final boss: its body and upper body, wheels and drones, its phases.
#include "bosses/Boss4.h"

#include <cmath>

#include "engine/Random.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "objects/Bomb.h"
#include "services/audioManager.h"
#include "services/particleManager.h"
#include "services/spriteManager.h"

namespace {

// Builds the final boss from nested groups, chooses its attack patterns by phase and runs the
// wheels it throws. Parts that tilt together hang in upperBody, which sits in body, while thrown
// wheels move to a layer of their own so that the boss no longer carries them. Script triggers
// reach callTrigger, which takes the current wheel through spawn, grab and throw or launches a
// docked drone; updateAfter then moves the wheels and drones each step. The isThrowing flag links
// the two sides: it is set at spawn, cleared at throw, and holds back the end of a phase in
// between.
constexpr double kStartX = global::SCREEN_WIDTH + 200, kY = global::SCREEN_HEIGHT / 2 + 6;
// The resting place of an unused wheel, in upperBody coordinates.
constexpr double kHomeX = -44, kHomeY = 12;
// A wheel grows to scale 0.6 in 0.5 s and spins at 180 degrees a second, one turn every 2 s.
constexpr double kWheelScale = 0.6, kGrowTime = 0.5, kSpin = 180;
// Offsets within upperBody, shared by the four drones and the four lasers, so moving a dock moves
// both.
const double kDocks[4][2] = {{-45, 76}, {-15, 76}, {15, 76}, {45, 76}};

eng::DisplayObjectPtr pooled(const std::string& key, double w, double h) {
    eng::DisplayObjectPtr o;
    if (spriteManager::getPool(key)) o = spriteManager::getObject(key);
    // With no pool for the key, or nothing from it, a plain rectangle centred on its origin stands
    // in, tinted red or blue where the key names a coloured bomb or wheel.
    if (!o) {
        auto r = eng::display::newRect(nullptr, -w / 2, -h / 2, w, h);
        r->setFillColor(key == "bomb_red" || key == "bigWheel_red" ? 220 : 80, 90,
                        key == "bomb_blue" || key == "bigWheel_blue" ? 230 : 120);
        o = r;
    }
    // Set on both paths, since a pooled object may come back hidden.
    o->isVisible = true;
    return o;
}

double number(const BossCommand& c, const char* key, double fallback = 0) {
    // The first matching key wins. std::stod throws on a value that does not start with a number,
    // so the fallback covers a missing key only.
    for (const auto& [k, v] : c.extra)
        if (k == key) return std::stod(v);
    return fallback;
}

// Returns nullopt for a missing key, which lets each caller pick its own default.
std::optional<std::string> text(const BossCommand& c, const char* key) {
    for (const auto& [k, v] : c.extra)
        if (k == key) return v;
    return std::nullopt;
}

}  // namespace

Boss4::Boss4() : BossCommon("boss4") {
    BOMB_MOVE_X = -30;
    BOMB_MOVE_Y = 190;
    BOMB_MOVE_TIME = 0.2;
    BULLET_SPEED = 130;
    // This is 1/64, a power of two, so adding or subtracting it repeatedly gathers no rounding
    // error.
    DAMAGE = 0.015625;
    ANGLE_OFFSET = -90;
    SMOKE_TRAIL_X = SMOKE_TRAIL_Y = 0;
    SMOKE_TRAIL_PHASE = 5;

    body = eng::display::newGroup();
    level::addObjectNoScroll(body, 3);
    addPart("body", body);
    upperBody = eng::display::newGroup(body);
    for (int i = 0; i < 4; ++i) {
        ship[static_cast<size_t>(i)] = std::make_unique<Ship>("F");
        Ship& s = *ship[static_cast<size_t>(i)];
        s.startX = kDocks[i][0];
        s.startY = kDocks[i][1];
        // A drone without a body is kept but not attached; reset() makes the same check.
        if (s.body) {
            upperBody->insert(s.body);
            s.body->x = s.startX;
            s.body->y = s.startY;
            s.body->rotation = -60;
            s.body->isVisible = true;
        }
    }
    // Makes a flashable part and puts it in its parent, so x and y are in the parent's
    // coordinates.
    auto place = [&](eng::Group* parent, const std::string& key, double w, double h, double x, double y) {
        eng::DisplayObjectPtr o = flashablePart(key, w, h);
        parent->insert(o);
        o->x = x;
        o->y = y;
        return o;
    };
    circgen = place(upperBody.get(), "scorp_circgen", 103.5, 89.5, -26, 18);
    armGroup = eng::display::newGroup(upperBody);
    armGroup->x = -102;
    armGroup->y = -86;
    arm = place(armGroup.get(), "scorp_arm", 131, 105.5, 0, 0);
    armGroup->setReferenceOffset(42, -7);
    addPart("armGroup", armGroup);
    neck = place(upperBody.get(), "scorp_neck", 58.5, 32.5, -95, 65);
    box = place(upperBody.get(), "scorp_body", 185, 209, 0, 0);
    // An invisible 200 by 150 box centred on upperBody. It serves as the collision body and gives
    // hitCentre() its point, and it tilts with upperBody.
    collision = eng::display::newRect(upperBody, -100, -75, 200, 150);
    collision->isVisible = false;
    frontfoot = place(upperBody.get(), "scorp_frontfoot", 93.5, 54, -75, 80);
    frontfoot->setReferenceOffset(14, -13);
    addPart("frontfoot", frontfoot);
    head = eng::display::newGroup(upperBody);
    head->x = -115;
    head->y = 65;
    headInner = place(head.get(), "scorp_head", 60, 53.5, 0, 0);
    headInner->setReferenceOffset(10, 0);
    // An unseen marker at the head's origin, registered as "canon", which therefore follows the
    // head.
    auto source = eng::display::newCircle(head, 0, 0, 5);
    source->isVisible = false;
    addPart("head", head);
    addPart("canon", source);
    for (Wheel& w : wheels) {
        w.group = eng::display::newGroup(upperBody);
        w.images = eng::display::newGroup(w.group);
        w.both = pooled("doubleWheel_half", 98, 98);
        w.red = pooled("bigWheel_red", 98, 98);
        w.blue = pooled("bigWheel_blue", 98, 98);
        for (auto* o : {&w.both, &w.red, &w.blue}) {
            w.images->insert(*o);
            (*o)->x = (*o)->y = 0;
        }
        w.redBomb = pooled("bomb_red", 16, 16);
        w.blueBomb = pooled("bomb_blue", 16, 16);
        for (auto* o : {&w.redBomb, &w.blueBomb}) {
            // The bombs are scaled by 1 / 0.6 to cancel the group's 0.6, so they show at natural
            // size on a full-grown wheel.
            w.group->insert(*o);
            (*o)->x = (*o)->y = 0;
            (*o)->xScale = (*o)->yScale = 1 / kWheelScale;
        }
        w.group->xScale = w.group->yScale = kWheelScale;
        resetWheel(w);
    }
    for (int i = 0; i < 4; ++i) addLaser(kDocks[i][0], kDocks[i][1], -90, "red", upperBody.get());
    upperBody->setReferenceOffset(67, 68);
    addPart("upperBody", upperBody);
    // The back foot reuses the front foot's image, mirrored. It hangs in body rather than
    // upperBody, so it stays put when the upper body tilts.
    backfoot = place(body.get(), "scorp_frontfoot", 93.5, 54, 80, 80);
    backfoot->xScale = -1;
    // Has no parent and stays at the origin, so screen coordinates can be used directly for the
    // wheels in it. Being outside body, it needs its own removal in clean().
    wheelLayer = eng::display::newGroup();
    body->x = kStartX;
    body->y = kY;
    body->isVisible = false;
    finishInit();
    // A raw pointer: the collision member has to keep the rectangle alive for as long as this is
    // used.
    COLLISION_BODY = collision.get();
}

Boss4::~Boss4() = default;

void Boss4::reset(const MapRecord&) {
    if (!beginReset()) return;
    body->x = kStartX;
    // The angle stored in the part and the rotation of its object are cleared together so that
    // they agree.
    for (const char* name : {"upperBody", "frontfoot", "head", "armGroup"}) {
        BossPart* p = part(name);
        p->angle = 0;
        p->obj->rotation = 0;
    }
    head->x = -115;
    wheelSpawnSound = false;
    endReset();
    // Brings back wheels that were in the arm or in flight. currentWheel keeps its value, which
    // does no harm to the cycle because all three wheels are now alike.
    for (Wheel& w : wheels) resetWheel(w);
    isThrowing = false;
    for (auto& s : ship) {
        s->state = "init";
        s->currentTime = s->currentFrame = 0;
        if (s->body) {
            s->body->x = s->startX;
            s->body->y = s->startY;
            s->body->rotation = -60;
            s->body->isVisible = true;
        }
        if (s->ship) s->ship->setCurrentFrame(1);
    }
}

void Boss4::setInitState(const std::string& s) {
    setState(s);
    enqueuePattern(scripts().pattern("flyInPattern"));
}

void Boss4::startPhase(int n) {
    setState("phase" + std::to_string(n));
    enqueue("startPhase" + std::to_string(n));
}

void Boss4::enqueue(const std::string& name) { enqueueList(scripts(), name); }

// One entry of each named set, with equal chances.
void Boss4::pick(std::initializer_list<const char*> names) {
    for (const char* set : names) {
        // A name without a list is taken as the name of a single pattern, so sets and plain
        // patterns can be mixed in one call.
        const std::vector<std::string>& list = scripts().list(set);
        if (list.empty()) {
            enqueuePattern(scripts().pattern(set));
            continue;
        }
        // Scales the random number to an index: with four entries, 0.74 gives 2.96 and so entry 2.
        // The min keeps a draw of exactly 1 from running past the end.
        size_t i = std::min(list.size() - 1, static_cast<size_t>(eng::rng::random() * static_cast<double>(list.size())));
        enqueuePattern(scripts().pattern(list[i]));
    }
}

// Queues the next round and returns true, or returns false with nothing queued for phases that
// have no loop here. In phases 4 and 6 one choice from each set is queued, in the order listed.
bool Boss4::loopPhase(int phase) {
    switch (phase) {
        case 3:
        case 5:
            enqueueList(scripts(), eng::rng::random() >= 0.5 ? "listA" : "listB");
            return true;
        case 4:
            pick({"droneLaunchSets", "laserColourSets", "laserSweep", "dronePairSets", "bombVolleySets"});
            return true;
        case 6:
            pick({"laserColourSets", "laserSweepWithBombs"});
            return true;
        default:
            return false;
    }
}

// Phases 1 to 5 end at their thresholds, but never with a wheel in hand.
bool Boss4::shouldEndPhase(int phase) {
    // Entry 0 is filler so that the phase number can be the index; the range check has to come
    // before the lookup. In phase 3 a health of 0.58 ends the phase, but if a wheel is still being
    // readied the end waits for the throw.
    static const double threshold[] = {0, 0.9, 0.8, 0.6, 0.4, 0.2};
    return phase >= 1 && phase <= 5 && health <= threshold[phase] && !isThrowing;
}

void Boss4::endPhase(int phase) {
    if (phase == 4) enqueuePattern(scripts().pattern("rearDown"));
}

// ---------------------------------------------------------------- wheels and drones

void Boss4::callTrigger(RunningCommand& r) {
    const BossCommand& c = r.trigger;
    const std::string name = c.name.value_or("");
    // currentWheel counts from 1 and moves on only in "throw", so spawn, grab and throw of one
    // cycle all act on the same wheel.
    Wheel& w = wheels[static_cast<size_t>(currentWheel - 1)];
    if (name == "spawn") {
        isThrowing = true;
        w.polarity = text(c, "polarity").value_or("both");
        // Everything is hidden first because the wheel may still show its last colour. A "both"
        // wheel then shows no bomb, so it has none to knock off.
        for (auto* o : {&w.both, &w.red, &w.blue, &w.redBomb, &w.blueBomb}) (*o)->isVisible = false;
        if (w.polarity == "both") w.both->isVisible = true;
        if (w.polarity == "red") w.red->isVisible = w.redBomb->isVisible = true;
        if (w.polarity == "blue") w.blue->isVisible = w.blueBomb->isVisible = true;
        w.group->isVisible = true;
        w.state = "spawn";
        // updateAfter works out the growing scale from this timer, so it has to start at 0.
        w.stateTimer = 0;
        w.group->xScale = w.group->yScale = 0.01;
        wheelSpawnSound = true;
    } else if (name == "grab") {
        // The screen position is taken before the wheel changes parent and is then converted to
        // the arm's coordinates, so the wheel does not jump as the arm takes hold of it.
        eng::Point at = w.group->localToContent(0, 0);
        eng::Point local = armGroup->contentToLocal(at.x, at.y);
        armGroup->insert(w.group);
        w.group->x = local.x;
        w.group->y = local.y;
        w.state = "grab";
    } else if (name == "throw") {
        w.xVelocity = number(c, "xVelocity");
        w.yVelocity = number(c, "yVelocity");
        w.state = "moving";
        w.stateTimer = 0;
        // Read while the wheel is still in its old group; after the insert the same point would
        // have to be worked out from the new parent.
        eng::Point at = w.group->localToContent(0, 0);
        wheelLayer->insert(w.group);
        wheelLayer->toFront();
        w.group->x = at.x;
        w.group->y = at.y;
        // Runs 1, 2, 3 and back to 1, as 3 % 3 + 1 is 1.
        currentWheel = currentWheel % 3 + 1;
        isThrowing = false;
    } else if (name == "ship" || name == "ship2" || name == "ship3" || name == "ship4" || name == "ship5") {
        // The last digit names the path set: "ship3" gives 3, and plain "ship" stands for 1.
        const int set = name == "ship" ? 1 : name.back() - '0';
        const int index = static_cast<int>(number(c, "index", 1));
        // A dock number outside 1 to 4 launches nothing.
        if (index < 1 || index > 4) return;
        Ship& s = *ship[static_cast<size_t>(index - 1)];
        MapRecord launch;
        launch.set("xOffset", s.startX);
        launch.set("yOffset", s.startY);
        launch.set("polarity", text(c, "polarity").value_or("red"));
        launch.set("angle", 60.0);
        launch.set("scale", 1.0);
        launch.set("angleOffset", -90.0);
        s.setPath(set);
        s.reset(launch);
    }
}

void Boss4::resetWheel(Wheel& w) {
    // The wheel may be in the arm or in wheelLayer, and the home position only makes sense inside
    // upperBody. Scale and colour are left alone, as the next spawn sets both.
    upperBody->insert(w.group);
    w.group->x = kHomeX;
    w.group->y = kHomeY;
    w.xVelocity = w.yVelocity = 0;
    w.state = "init";
    w.stateTimer = 0;
    w.group->isVisible = false;
}

eng::Point Boss4::bombAim() const {
    eng::Point h = head->localToContent(headInner->x, headInner->y);
    // A point 200 to the right of the head and 10 above it, since y grows downwards.
    return {h.x + 200, h.y - 10};
}

void Boss4::knockOff(Wheel& w) {
    eng::DisplayObjectPtr& image = w.polarity == "red" ? w.redBomb : w.blueBomb;
    // Hiding the image also marks the bomb as gone: updateAfter checks it, so a wheel loses its
    // bomb once even if the contact lasts several steps.
    image->isVisible = false;
    eng::Point b = w.group->localToContent(image->x, image->y);
    eng::Point aim = bombAim();
    // With x passed first, the angle is measured from straight down: a target directly below gives
    // 0 and one directly to the right gives 90, which is passed on as -30.
    const double angle = std::atan2(aim.x - b.x, aim.y - b.y) * 180 / M_PI;
    // The cast gives null when nothing was spawned or the object is no Bomb, and the bounce is
    // then skipped.
    if (auto* bomb = dynamic_cast<Bomb*>(level::spawnBomb(b.x, b.y, w.polarity, 0, 0, 1)))
        bomb->bounceBomb(angle - 120, 0.1);
}

void Boss4::updateAfter(double dt) {
    for (Wheel& w : wheels) {
        w.group->rotation += kSpin * dt;
        w.stateTimer += dt;
        if (w.state == "spawn") {
            // Grows in step with the time: 0.25 s gives 0.6 * 0.25 / 0.5 = 0.3. A step that
            // overshoots 0.5 s is set back to 0.6 just below.
            w.group->xScale = w.group->yScale = kWheelScale * w.stateTimer / kGrowTime;
            if (w.stateTimer > kGrowTime) {
                wheelSpawnSound = false;
                w.group->xScale = w.group->yScale = kWheelScale;
                w.state = "wait";
                w.stateTimer = 0;
            }
        } else if (w.state == "moving") {
            const double startX = w.group->x;
            // Gravity acts only on a wheel that already moves vertically, so one thrown level, or
            // one that has landed, rolls on at its height. At -300 with a step of 0.02 s, the
            // velocity becomes -270 and the wheel rises by 5.4.
            if (w.yVelocity != 0) w.yVelocity += WHEEL_GRAVITY * dt;
            w.group->x += w.xVelocity * dt;
            w.group->y += w.yVelocity * dt;
            if (w.group->y > WHEEL_FLOOR) {
                // Sounds once per landing, because the velocity is zeroed below and the wheel then
                // rests exactly on the floor.
                if (w.yVelocity > 0) audioManager::playSound("energy_land");
                w.group->y = WHEEL_FLOOR;
                w.yVelocity = 0;
            }
            // Tests the position before this step, so a wheel is parked only once it began the
            // step wholly past the left edge.
            if (startX + WHEEL_RADIUS < global::FAR_LEFT) {
                resetWheel(w);
                continue;
            }
            Character* hero = level::getPlayer();
            // Moves on to the next wheel instead of returning, so the other wheels and the drones
            // are still updated.
            if (!hero) continue;
            const double scroll = level::getScroll(true);
            // The wheel's x is on screen while the hero's box scrolls with the level, so the
            // scroll is added to compare them.
            if (!physicsManager::checkCircleBox(w.group->x + scroll, w.group->y, WHEEL_RADIUS, hero->getCollisionBox()))
                continue;
            // A wheel of her own colour does not hurt her and gives up its bomb at the first
            // touch. Any other kills her, and that includes "both", which equals neither red nor
            // blue.
            if (w.polarity == hero->polarity) {
                const eng::DisplayObjectPtr& image = w.polarity == "red" ? w.redBomb : w.blueBomb;
                if (image->isVisible) knockOff(w);
            } else {
                hero->killPlayer();
            }
        }
    }
    for (auto& s : ship) s->update(dt);
}

void Boss4::stopAfter() {
    for (Wheel& w : wheels) resetWheel(w);
}

bool Boss4::isFiring() const {
    for (const auto& s : ship)
        if (s->isFiring()) return true;
    return false;
}

// ---------------------------------------------------------------- hits and the end

void Boss4::flash() {
    // The list must match the one in unflash(), or a part would stay lit. The wheels are not in
    // it.
    flashParts({&circgen, &arm, &neck, &box, &frontfoot, &headInner, &backfoot}, true);
    for (auto& s : ship) s->flash();
}

void Boss4::unflash() {
    flashParts({&circgen, &arm, &neck, &box, &frontfoot, &headInner, &backfoot}, false);
    for (auto& s : ship) s->unflash();
}

eng::Point Boss4::hitCentre() const {
    // Taken from the bounds on screen, so the point follows the upper body as it tilts.
    eng::Bounds b = collision->contentBounds();
    return {b.centerX(), b.centerY()};
}

void Boss4::bossExplode() {
    eng::Point c = hitCentre();
    setState("exploding");
    explodeTimer = 2.5;
    particleManager::startExploding(c.x - 55, c.y, true);
    audioManager::playSound("major_long_blasts");
}

void Boss4::bossFinalExplode() {
    // Position and height are read before body is hidden. The x uses the same 55 offset as
    // bossExplode(), so the last blasts line up with the first.
    eng::Point c = hitCentre();
    const double x = c.x - 55, y = body->y;
    body->isVisible = false;
    particleManager::stopExploding();
    const double ys[] = {y - 10, y - 85, y + 70}, scales[] = {1.5, 1.4, 1.2};
    // Three slots, numbered from 1, each get smoke and an explosion at one spot: 10 and 85 above
    // the body's y and 70 below it.
    for (int i = 0; i < 3; ++i) {
        particleManager::startLargeSmoke(i + 1, x, ys[i], scales[i]);
        particleManager::startLargeExplosion(i + 1, x, ys[i], scales[i]);
    }
    audioManager::playSound("major_upfront_explosion");
}

void Boss4::clean() {
    cleanEnergyBar();
    // Parts and wheel images are handed to freePart before the groups that hold them are removed.
    for (auto* p : {&circgen, &arm, &neck, &box, &frontfoot, &headInner, &backfoot}) freePart(*p);
    for (Wheel& w : wheels)
        for (auto* o : {&w.both, &w.red, &w.blue, &w.redBomb, &w.blueBomb}) freePart(*o);
    for (auto& s : ship) s->clean();
    for (auto& l : lasers) l->clean();
    if (body) body->removeSelf();
    if (wheelLayer) wheelLayer->removeSelf();
}
