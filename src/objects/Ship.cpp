/*
 * Flies one enemy ship through the states that update steps through: in, opening, firing or
 * waiting for orders, closing, and out or back to the dock. The constructor copies a row of the
 * type table, reset starts a flight from a record, and the trigger methods change the state from
 * outside. currentTime is a 0 to 1 path position in flight but seconds while firing, so a new path
 * must find it at 0. Bullets inherit the velocity that moveAlong measures.
 */
#include "objects/Ship.h"

#include <array>
#include <cmath>

#include "engine/Log.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelAudio.h"
#include "objects/bulletManager.h"
#include "services/spriteManager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180;

using P = eng::Point;
BezierCurve curve(P a, P b, P c, P d) { return BezierCurve(a, b, c, d); }

// The flight paths, screen units before the spawn offsets.
const BezierCurve kIn1 = curve({-60, -30}, {50, 74}, {179, 79}, {400, 86});
// Each leave path starts where its in path ends, here (400, 86), so the ship does not jump when it
// turns to go. Repeating an end point as its own control point keeps a cubic path straight.
const BezierCurve kLeave1 = curve({400, 86}, {400, 86}, {-250, 86}, {-250, 86});
const BezierCurve kIn2 = curve({112, -48}, {118, 198}, {411, 61}, {412, 213});
const BezierCurve kLeave2 = curve({412, 213}, {412, 213}, {389, -45}, {246, -52});
const BezierCurve kLeave3 = curve({400, 86}, {400, 86}, {1250, -250}, {1250, -250});

// A drone's way out, leave path and way back; each starts and ends at its dock.
struct DroneSet {
    BezierCurve in, leave, back;
};
// Within a set the paths must join: the first goes out to (-30, 100), leaves from there to (-80,
// 340), and comes back from there to (0, 0).
const std::array<DroneSet, 5> kDroneSets = {{
    {curve({0, 0}, {0, 0}, {-30, 100}, {-30, 100}), curve({-30, 100}, {60, 100}, {40, 300}, {-80, 340}),
     curve({-80, 340}, {-80, 200}, {-50, 0}, {0, 0})},
    {curve({0, 0}, {0, 0}, {60, 60}, {60, 60}), curve({60, 60}, {60, 60}, {60, 360}, {60, 360}),
     curve({60, 360}, {-80, 200}, {-50, 0}, {0, 0})},
    {curve({0, 0}, {0, 0}, {-100, 100}, {-100, 100}), curve({-100, 100}, {-100, 100}, {-100, 400}, {-100, 400}),
     curve({-100, 400}, {-100, 200}, {-50, 0}, {0, 0})},
    {curve({0, 0}, {0, 0}, {0, 60}, {0, 60}), curve({0, 60}, {0, 60}, {0, 360}, {0, 360}),
     curve({0, 360}, {-80, 200}, {-50, 0}, {0, 0})},
    {curve({0, 0}, {0, 0}, {-40, 100}, {-40, 100}), curve({-40, 100}, {-40, 100}, {-40, 400}, {-40, 400}),
     curve({-40, 400}, {-40, 200}, {-50, 0}, {0, 0})},
}};
constexpr double kDroneLeaveTime = 2, kDroneBackTime = 2;

// What each type is made of.
struct TypeDef {
    char type;
    const char* set;  // sprite set of the body
    int openFrames;
    // Seconds between shots, and seconds spent in "fire". With a fireTime of 0, types A and F
    // leave "fire" on its first update and shoot during "flyOut" instead.
    double spawnRate, fireTime;
    const BezierCurve* in;
    const BezierCurve* leave;
    double leaveTime;
};
const std::array<TypeDef, 6> kTypes = {{
    {'A', "shipA", 5, 0.1, 0, &kIn1, &kLeave1, 5},
    {'B', "shipB", 1, 0.8, 5, &kIn2, &kLeave2, 5},
    {'C', "shipA", 5, 0.1, 5, &kIn1, &kLeave3, 5},
    {'D', "shipB", 1, 0.1, 5, &kIn2, &kLeave2, 5},
    {'E', "shipA", 5, 0.1, 1.5, &kIn1, &kLeave3, 5},
    {'F', "shipA", 5, 0.1, 0, &kDroneSets[0].in, &kDroneSets[0].leave, kDroneLeaveTime},
}};

// Only a one-letter name can match; for anything else the constructor falls back to the first row.
const TypeDef* findType(const std::string& t) {
    for (const TypeDef& d : kTypes)
        if (t.size() == 1 && d.type == t[0]) return &d;
    return nullptr;
}

// 3t^2 - 2t^3: the eased time along every path.
double ease(double t) { return t * t * (3 - 2 * t); }

eng::SpritePtr makeSprite(eng::Parent parent, const std::string& set) {
    eng::SpriteSetPtr s = spriteManager::getSpriteSet(set);
    return s ? eng::display::newSprite(parent, s) : nullptr;
}

}  // namespace

Ship::Ship(const std::string& type) : enemyType(type) {
    const TypeDef* def = findType(type);
    if (!def) {
        eng::log::print("ERROR: Ship: unknown type " + type + ", built as A");
        def = &kTypes[0];
    }
    openFrames = def->openFrames;
    spawnRate = def->spawnRate;
    fireTime = def->fireTime;
    // The curves and rates are copied, so reset and setPath can change one ship without touching
    // the shared table.
    path = *def->in;
    pathLeave = *def->leave;
    pathLeaveTime = def->leaveTime;
    pathBack = kDroneSets[0].back;
    pathBackTime = kDroneBackTime;
    // The drone's two sprites share a group, so one position, rotation and scale moves both, and
    // the white one can be shown over the other.
    if (def->type == 'F') {
        eng::GroupPtr g = eng::display::newGroup();
        ship = makeSprite(g, def->set);
        white = makeSprite(g, "ship_wht");
        if (white) {
            white->xScale = white->yScale = 1.4;
            white->isVisible = false;
        }
        body = g;
    } else {
        ship = makeSprite({}, def->set);
        // Without its art (a tool's headless world) the ship still flies: an empty group stands in.
        if (ship)
            body = ship;
        else
            body = eng::display::newGroup();
    }
    body->xScale = body->yScale = 0.5;
    body->x = body->y = -50;
    body->isVisible = false;
    level::addObjectNoScroll(body, 2);
}

Ship::~Ship() = default;

// Without art the size is chosen by openFrames: 1 stands for the "shipB" set, anything else for
// "shipA".
double Ship::bodyWidth() const { return ship ? ship->width() : (openFrames == 1 ? 64 : 84); }
double Ship::bodyHeight() const { return ship ? ship->height() : (openFrames == 1 ? 84 : 90); }

eng::Point Ship::screenCentre() const {
    // Every frame of the art is centred on its sprite's origin (a drone's
    // sprites on their group's), so the centre of the drawn bounds is that
    // origin on the screen. Mapped straight there it is the same point to
    // the last bit with or without the art; halving the bounds' edges is not.
    return body->localToContent(0, 0);
}

eng::Sprite* Ship::sprite() const { return ship.get(); }

void Ship::showFrame(double frame) {
    if (eng::Sprite* s = sprite()) s->setCurrentFrame(std::floor(frame));
}

void Ship::prepare(const std::string& sequence) {
    if (eng::Sprite* s = sprite()) s->prepare(sequence);
}

void Ship::reset(const MapRecord& r) {
    xVelocity = yVelocity = 0;
    spawnTime = spawnRate;  // with an unchanged interval the first firing frame shoots at once
    currentTime = 0;
    polarity.reset();
    if (r.has("polarity")) polarity = r.name("polarity");
    xOffset = r.number("xOffset", 0);
    yOffset = r.number("yOffset", 0);
    angle = r.number("angle", 0);
    scale.reset();
    if (r.has("scale")) scale = r.number("scale", 1);
    angleOffset.reset();
    if (r.has("angleOffset")) angleOffset = r.number("angleOffset", 0);
    alternate = r.isSet("alternate");
    noCollide = r.isSet("noCollide");
    // spawnTime above holds the earlier interval. If that was 0.1 and the record asks for 0.5, the
    // first shot comes after about 0.4 seconds of firing time.
    if (r.has("spawnRate")) spawnRate = r.number("spawnRate", spawnRate);
    // Must follow the line above, because it uses the new interval: a spawnRate of 0.1 and a
    // fireCount of 20 give 2 seconds of fire.
    if (r.has("fireCount")) fireTime = spawnRate * r.number("fireCount", 0);
    if (scale) body->xScale = body->yScale = 0.5 * *scale;
    state = "flyIn";
    currentTime = 0;
    currentFrame = 0;
    body->rotation = -angle;
    body->isVisible = true;
    prepare("closed");
}

// Places the body at the eased currentTime, which callers clamp to 1 beforehand. The velocity, in
// screen units per second, comes from the step just made, so it is worked out before the old
// position is overwritten.
void Ship::moveAlong(const BezierCurve& c, bool trackVelocity, double dt) {
    const eng::Point p = c.calculate(ease(currentTime));
    const double nx = p.x + xOffset, ny = p.y + yOffset;
    // A frozen frame (time step 0) keeps the last velocity rather than dividing by it.
    if (trackVelocity && dt > 0) {
        xVelocity = (nx - body->x) / dt;
        yVelocity = (ny - body->y) / dt;
    }
    body->x = nx;
    body->y = ny;
}

void Ship::update(double dt) {
    // Cleared every frame; spawnBulletsA and spawnBulletsE set it again, so isFiring speaks of the
    // latest update.
    firing = false;
    const char t = enemyType.empty() ? 'A' : enemyType[0];
    if (state == "flyIn") {
        currentTime += dt / IN_TIME;
        if (currentTime > 1) {
            // Clamped so that the last step ends exactly on the path's end point.
            currentTime = 1;
            state = "opening";
            prepare("open");
        }
        // Velocity is not tracked on the way in. It stays at the 0 set by reset, so shots fired
        // while the ship hangs still get no extra speed.
        moveAlong(path, false, dt);
    } else if (state == "opening") {
        // Five frames at 30 per second open the ship in a sixth of a second.
        currentFrame += OPEN_RATE * dt;
        showFrame(currentFrame);
        if (currentFrame >= openFrames) {
            // "waitForBomb" has no branch in update: the ship hangs still until endBomb or another
            // order changes its state.
            state = t == 'C' ? "waitForBomb" : "fire";
            showFrame(openFrames);
            currentTime = 0;
            currentFrame = 0;
        }
    } else if (state == "fire") {
        if (t == 'B')
            spawnBulletsB(dt);
        else if (t == 'D')
            spawnBulletsA(dt);
        else if (t == 'E')
            spawnBulletsE(dt);
        currentTime += dt;
        if (currentTime >= fireTime) {
            // Type E closes before it leaves; the others fly out open.
            if (t == 'E') {
                state = "close";
                currentFrame = openFrames;
            } else {
                state = "flyOut";
            }
            currentTime = 0;
        }
    } else if (state == "trackPlayer") {
        // Nothing here ends the tracking; the ship keeps turning until trackPlayerEnd or another
        // order.
        if (Character* hero = level::getPlayer()) {
            // Her position is in level units and the ship's in screen units, so the scroll is
            // taken off first.
            const double dx = hero->getBody().x - level::getScroll() - body->x;
            const double dy = hero->getBody().y - body->y;
            // With dx given first, 0 degrees is straight down and 90 is to the right: a heroine
            // 100 right of the ship and 100 below it gives 45.
            const double target = std::atan2(dx, dy) / kDegToRad;
            // Not wrapped into -180..180: a ship may turn the long way round.
            double diff = target - angle;
            // At a step of 1/60 second the ship turns by 1.5 degrees at most.
            const double limit = TURN_RATE * dt;
            if (diff > limit) diff = limit;
            if (diff < -limit) diff = -limit;
            angle += diff;
            body->rotation = -angle;
        }
        if (t == 'D') spawnBulletsA(dt);
    } else if (state == "close") {
        currentFrame -= OPEN_RATE * dt;
        showFrame(currentFrame);
        if (currentFrame <= 0) {
            // A drone closes after its leave path, so it goes home next; the other types close
            // before leaving.
            if (t == 'F') {
                state = "flyBack";
                currentTime = 0;
            } else {
                state = "flyOut";
            }
            currentFrame = 0;
            showFrame(1);
        }
    } else if (state == "flyOut") {
        // The shot comes before the move, so it uses the place and velocity of the previous step.
        if (t == 'A' || t == 'F') spawnBulletsA(dt);
        currentTime += dt / pathLeaveTime;
        bool done = false;
        if (currentTime > 1) {
            currentTime = 1;
            if (t == 'F') {
                state = "close";
                currentFrame = openFrames;
            } else {
                done = true;
            }
        }
        moveAlong(pathLeave, true, dt);
        // A ship well past the left edge is finished early: with a width of 84 that is below x =
        // -168, before the first leave path reaches its end at -250.
        if (done || body->x + 2 * bodyWidth() < 0) {
            state = "done";
            body->isVisible = false;
        }
    } else if (state == "flyBack") {
        currentTime += dt / pathBackTime;
        bool done = false;
        if (currentTime > 1) {
            currentTime = 1;
            done = true;
        }
        moveAlong(pathBack, true, dt);
        if (done) state = "done";  // the drone stays shown at its dock
    }
}

// A ship without a colour, or with one other than these two, is left as it is.
void Ship::flipColour() {
    if (polarity == "red")
        polarity = "blue";
    else if (polarity == "blue")
        polarity = "red";
}

void Ship::spawnBulletsA(double dt) {
    firing = true;
    spawnTime += dt;
    if (spawnTime < spawnRate) return;
    bulletManager::BulletOptions& o = bulletManager::GetDefaultOptions();
    o.noScroll = true;
    o.collide = !noCollide;
    double a = angle, vx = xVelocity, vy = yVelocity;
    if (angleOffset) {
        a += *angleOffset;
        // Turns the inherited velocity by the same angle as the shot: with an offset of 90, a
        // velocity of (0, 100) becomes (100, 0), from down to right.
        const double s = std::sin(-*angleOffset * kDegToRad), c = std::cos(-*angleOffset * kDegToRad);
        vx = c * xVelocity - s * yVelocity;
        vy = s * xVelocity + c * yVelocity;
    }
    o.velocityX = vx;
    o.velocityY = vy;
    // Mapped through the parent groups, because a body's own x and y are relative to its parent.
    const eng::Point at = screenCentre();
    bulletManager::SpawnBullet(at.x, at.y, a, global::BULLET_SPEED, colour(), o);
    // The excess is dropped, so a ship fires at most once per update and the interval rounds up to
    // whole steps: with 0.1 and steps of 0.04 it shoots every 0.12 seconds.
    spawnTime = 0;
    if (alternate) flipColour();
}

void Ship::spawnBulletsB(double dt) {
    spawnTime += dt;
    if (spawnTime < spawnRate) return;
    bulletManager::BulletOptions& o = bulletManager::GetDefaultOptions();
    o.noScroll = true;
    o.velocityX = xVelocity;
    o.velocityY = yVelocity;
    o.collide = !noCollide;
    // Taken once, so the whole fan has one colour; the flip after the loop gives the next fan the
    // other.
    const std::string c = colour();
    for (int i = 0; i < FAN_COUNT; ++i)
        bulletManager::SpawnBullet(body->x, body->y, angle - 25 + 5 * i, 2 * global::BULLET_SPEED, c, o);
    levelAudio::playSound("fan_shots");
    flipColour();
    spawnTime = 0;
}

void Ship::spawnBulletsE(double dt) {
    firing = true;
    spawnTime += dt;
    if (spawnTime < spawnRate) return;
    bulletManager::BulletOptions& o = bulletManager::GetDefaultOptions();
    o.noScroll = true;
    o.velocityX = xVelocity;
    o.velocityY = yVelocity;
    o.collide = !noCollide;
    bulletManager::SpawnBullet(body->x, body->y, angle, 2 * global::BULLET_SPEED, colour(), o);
    // The colour changes after every shot, whatever `alternate` says.
    flipColour();
    spawnTime = 0;
}

// Only hides the ship: the body is kept, so reset can start another flight with it.
void Ship::remove() {
    state = "done";
    body->isVisible = false;
}

// Drops the body for good. update, reset and remove use it without a test, so they must not be
// called afterwards.
void Ship::clean() {
    if (body) body->removeSelf();
    body.reset();
    ship.reset();
    white.reset();
}

void Ship::triggerBomb(double targetY, const std::string& given) {
    // Half the drawn size from the body's origin, less a fixed inset: at scale 0.5 a body of 84 by
    // 90 gives 21 - 20 = 1 to the right and 22.5 - 22 = 0.5 down.
    const double sx = body->x + bodyWidth() * 0.5 * body->xScale - 20;
    const double sy = body->y + bodyHeight() * 0.5 * body->yScale - 22;
    // The vertical distance is passed, not the target itself, so sy plus the move ends on targetY.
    // An empty colour means the ship's own.
    level::spawnBomb(sx, sy, given.empty() ? colour() : given, BOMB_MOVE_X, targetY - sy, BOMB_MOVE_TIME);
    levelAudio::playSound("bombshoot");
}

void Ship::endBomb() {
    state = "close";
    // Closing counts down to 0, so it has to start from the fully open frame.
    currentFrame = openFrames;
}

void Ship::trackPlayer() {
    state = "trackPlayer";
    currentTime = 0;
}

void Ship::trackPlayerEnd() {
    state = "flyOut";
    // Time spent in another state must not carry over, or the leave path would begin part of the
    // way along.
    currentTime = 0;
}

void Ship::flash() {
    if (enemyType == "F" && white) white->isVisible = true;
}

void Ship::unflash() {
    if (enemyType == "F" && white) white->isVisible = false;
}

void Ship::setPath(int n) {
    // Numbers outside 1 to 5 keep the present paths; 3 picks index 2. A change in mid-flight would
    // put the drone on the new curve at its next step, so choose the set before the flight.
    if (n < 1 || n > static_cast<int>(kDroneSets.size())) return;
    const DroneSet& s = kDroneSets[static_cast<size_t>(n - 1)];
    path = s.in;
    pathLeave = s.leave;
    pathBack = s.back;
    pathLeaveTime = kDroneLeaveTime;
    pathBackTime = kDroneBackTime;
}
