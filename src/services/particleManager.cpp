// The level's particle effects: the library's emitters, and the own burst of
// pooled squares, blobs and flashes.
#include "services/particleManager.h"
#include <vector>
#include "engine/Random.h"
#include "level/level.h"
#include "services/spriteManager.h"

namespace particleManager {
namespace pt = eng::particles;

namespace {

// One pooled piece of the own burst. It is borrowed from spriteManager by addDebris() and given
// back by stepDebris() or clean(), so an entry must not leave the list without its object being
// freed.
struct DebrisParticle {
    eng::DisplayObjectPtr object;
    double xVelocity = 0, yVelocity = 0;  // units per update
    double lifetime = 0;                  // seconds left
    double fadeRate = 0;                  // alpha per update
    double gravity = 0;                   // added to yVelocity per update
};

// The flash's size is not stored here: stepFlashes() reads it from the object's xScale, so nothing
// else may rescale the object while it is in the list.
struct Flash {
    eng::DisplayObjectPtr object;
    int direction = 1;  // 1 growing, -1 shrinking
};

// Limits flashes only: a fourth explosion while three flashes are live still throws its squares
// and blobs.
constexpr size_t MAX_FLASHES = 3;

struct State {
    std::vector<DebrisParticle> debris;
    std::vector<Flash> flashes;
};
State& st() {
    static State s;
    return s;
}

// Shared start of the smoke types. Speed, fade-out and emission area are left for gameTypes() to
// set.
pt::ParticleType smokeBase() {
    pt::ParticleType t;
    t.image = "sprites/particle/smoke.png";
    t.width = t.height = 128;
    t.fadeInPerSec = 1;
    t.scale = {0.05, 0.2};
    t.scaleInPerSec = 0.1;
    t.scaleOutPerSec = 0.01;
    t.scaleOutDelayMs = 2500;
    t.spinDegPerSec = 10;
    t.rotateWithEmitter = true;
    t.weight = -0.007;
    t.lifetimeMs = 4000;
    t.colorPerSec[0] = -20;
    t.colorPerSec[1] = -20;
    t.colorPerSec[2] = -15;
    t.blend = eng::BlendMode::Normal;
    t.alpha = {0, 0.15};
    return t;
}

// Complete as it stands: "Fire" uses it unchanged, and the two other fire types alter just the
// size and the area radius.
pt::ParticleType fireBase() {
    pt::ParticleType t;
    t.image = "sprites/particle/fire.png";
    t.width = t.height = 32;
    t.speed = {0, 0};
    t.alpha = {1, 0};
    t.fadeInPerSec = 0;
    t.fadeOutPerSec = -1.5;
    t.fadeOutDelayMs = 500;
    t.scale = {0.32, 0.5};
    t.scaleInPerSec = 0.5;
    t.scaleOutPerSec = 0.01;
    t.scaleOutDelayMs = 1500;
    t.spinDegPerSec = 30;
    t.rotateWithEmitter = false;
    t.weight = 0;
    t.area = pt::Area::Disc;
    t.areaRadius = 10;
    t.lifetimeMs = 2000;
    t.colorPerSec[0] = -20;
    t.colorPerSec[1] = -75;
    t.colorPerSec[2] = -75;
    t.blend = eng::BlendMode::Additive;
    return t;
}

// The game's particle types, by name, in the order they are defined.
std::vector<std::pair<std::string, pt::ParticleType>> gameTypes() {
    std::vector<std::pair<std::string, pt::ParticleType>> types;
    pt::ParticleType t = smokeBase();
    t.speed = {50, 20};
    t.fadeOutPerSec = -0.5;
    t.fadeOutDelayMs = 1500;
    t.area = pt::Area::Line;
    t.areaRadius = 5;
    types.emplace_back("SmokeParticles", t);

    // Starting again from the base drops what "SmokeParticles" set.
    t = smokeBase();
    t.speed = {0, 20};
    t.fadeInPerSec = 2;
    t.fadeOutPerSec = -1;
    t.fadeOutDelayMs = 700;
    t.area = pt::Area::Line;
    t.areaRadius = 5;
    types.emplace_back("Smoke", t);

    // From here t is carried on, not rebuilt: "ExplodingSmoke" keeps the speed and fades of
    // "Smoke", and "LargeSmoke" also keeps the Disc area. Moving these blocks or changing one
    // alters the types after it.
    t.width = t.height = 256;
    t.area = pt::Area::Disc;
    t.areaRadius = 35;
    types.emplace_back("ExplodingSmoke", t);

    t.width = t.height = 512;
    t.areaRadius = 20;
    types.emplace_back("LargeSmoke", t);

    t = fireBase();
    types.emplace_back("Fire", t);
    t.width = t.height = 64;
    t.areaRadius = 35;
    types.emplace_back("ExplodingFire", t);
    t.width = t.height = 150;
    t.areaRadius = 20;
    types.emplace_back("LargeFire", t);
    return types;
}

void defineTypes() {
    for (const auto& [name, type] : gameTypes()) pt::defineType(name, type);
}

struct EmitterRow {
    const char* name;
    double x, y, direction;
    bool looping;
};
// The positions are only starting values: oneShot() and startEmitter() overwrite x and y before
// each start, while direction stays as given here.
const EmitterRow EMITTERS[] = {
    {"SmokeTrail", 300, 165, -20, true},
    {"Explosion", 0, 0, 0, false},
    {"MediumExplosion", 0, 0, 0, false},
    {"Exploding", 0, 0, 0, true},
    {"Exploding2", 0, 0, 0, true},
    {"Exploding3", 0, 0, 0, true},
    {"LargeSmoke1", 0, 0, 0, false},
    {"LargeSmoke2", 0, 0, 0, false},
    {"LargeSmoke3", 0, 0, 0, false},
    {"LargeExplosion1", 0, 0, 0, false},
    {"LargeExplosion2", 0, 0, 0, false},
    {"LargeExplosion3", 0, 0, 0, false},
};

struct AttachmentRow {
    const char* emitter;
    const char* type;
    double rate, durationMs, delayMs;
};
// Rows with the same emitter add up, so "Explosion" gives both smoke and fire. The numbered
// emitters have equal rows because a name holds one position and scale at a time; separate names
// let effects run in separate places.
const AttachmentRow ATTACHMENTS[] = {
    {"SmokeTrail", "SmokeParticles", 4, 9999, 0},
    {"Explosion", "Smoke", 2, 200, 0},
    {"Explosion", "Fire", 3, 200, 0},
    {"MediumExplosion", "Smoke", 3, 200, 0},
    {"MediumExplosion", "Fire", 5, 200, 0},
    {"LargeSmoke1", "LargeSmoke", 2, 200, 0},
    {"LargeSmoke2", "LargeSmoke", 2, 200, 0},
    {"LargeSmoke3", "LargeSmoke", 2, 200, 0},
    {"LargeExplosion1", "LargeFire", 5, 200, 0},
    {"LargeExplosion2", "LargeFire", 5, 200, 0},
    {"LargeExplosion3", "LargeFire", 5, 200, 0},
    {"Exploding", "ExplodingSmoke", 1, 9999, 0},
    {"Exploding", "ExplodingFire", 4, 9999, 0},
    {"Exploding2", "ExplodingSmoke", 1, 9999, 0},
    {"Exploding2", "ExplodingFire", 4, 9999, 0},
    {"Exploding3", "ExplodingSmoke", 1, 9999, 0},
    {"Exploding3", "ExplodingFire", 4, 9999, 0},
};

// Position and scale are written to the named emitter before it starts. The scale stays on it
// afterwards, as startEmitter() sets only the position. An unknown name does nothing.
void oneShot(const std::string& name, double x, double y, double scale) {
    auto e = pt::emitter(name);
    if (!e) return;
    e->scale = scale;
    e->x = x;
    e->y = y;
    pt::start(name, pt::Start::OneShot);
}

// Uniform in [-7.5, 7.5) on each axis, shortened when the pair is long.
void scatter(double& vx, double& vy) {
    vx = eng::rng::random() * 15 - 7.5;
    vy = eng::rng::random() * 15 - 7.5;
    // Shortened once, not capped at 5: (6, 4) has the squared length 52 and becomes (4.2, 2.8),
    // still about 5.05 long, while a pair just over 5 drops to about 3.5.
    if (vx * vx + vy * vy > 25) {
        vx *= 0.7;
        vy *= 0.7;
    }
}

// Does no conversion: x and y must already be in the space that levelSpace selects.
void place(const eng::DisplayObjectPtr& obj, double x, double y, bool levelSpace) {
    obj->x = x;
    obj->y = y;
    obj->isVisible = true;
    if (levelSpace)
        level::addObject(obj, 5);
    else
        level::addObjectNoScroll(obj, 2);
    obj->toFront();
}

void addDebris(const std::string& pool, double x, double y, bool levelSpace, double lifetime, double fadeRate) {
    eng::DisplayObjectPtr obj = spriteManager::getObject(pool);
    if (!obj) return;
    // A reused piece may come back faded out by stepDebris(), so its alpha is restored. When the
    // pool gives nothing, the burst is just one piece smaller.
    obj->alpha = 1;
    place(obj, x, y, levelSpace);
    DebrisParticle d;
    d.object = obj;
    scatter(d.xVelocity, d.yVelocity);
    d.lifetime = lifetime;
    d.fadeRate = fadeRate;
    d.gravity = 0.01;
    st().debris.push_back(d);
}

// Steps by update, not by time. From 0.8 the scale goes 1.2, 1.6 (past 1.5, so it turns), 1.2,
// 0.8, 0.4, and the sixth update frees the flash. Walking backwards keeps the remaining indices
// valid after an erase.
void stepFlashes() {
    auto& f = st().flashes;
    for (size_t i = f.size(); i-- > 0;) {
        Flash& fl = f[i];
        double s = fl.object->xScale;
        if (fl.direction > 0) {
            s += 0.4;
            if (s > 1.5) fl.direction = -1;
        } else {
            s -= 0.4;
        }
        if (s <= 0.1 + 1e-9) {
            spriteManager::freeObject(fl.object);
            f.erase(f.begin() + long(i));
        } else {
            fl.object->xScale = fl.object->yScale = s;
        }
    }
}

// Motion and fading go by update, only the lifetime by dt, so the update rate decides which ends a
// piece. A small square fades out in 20 updates; at 60 a second that comes before its 0.5 seconds
// are up, at 30 a second the lifetime ends first.
void stepDebris(double dt) {
    auto& d = st().debris;
    for (size_t i = 0; i < d.size();) {
        DebrisParticle& p = d[i];
        p.yVelocity += p.gravity;
        p.object->x += p.xVelocity;
        p.object->y += p.yVelocity;
        p.object->alpha = std::max(0.0, p.object->alpha - p.fadeRate);
        p.lifetime -= dt;
        // The small margin catches an alpha that repeated subtraction leaves a hair above zero.
        if (p.lifetime <= 0 || p.object->alpha <= 1e-9) {
            spriteManager::freeObject(p.object);
            // The next piece moves into slot i, so i advances only when a piece is kept.
            d.erase(d.begin() + long(i));
        } else {
            ++i;
        }
    }
}

}  // namespace

// Builds the list afresh and returns a copy, so it needs no init() and changing the result does
// not affect the defined types.
eng::particles::ParticleType particleType(const std::string& name) {
    for (const auto& [n, type] : gameTypes())
        if (n == name) return type;
    return {};
}

// The lists are emptied without freeing their objects, so clean() must have ended the previous
// level first. Attachments come last because they refer to types and emitters by name.
void init(const std::string&) {
    st().debris.clear();
    st().flashes.clear();
    pt::init();
    defineTypes();
    for (const EmitterRow& e : EMITTERS) pt::defineEmitter(e.name, e.x, e.y, e.direction, e.looping);
    for (const AttachmentRow& a : ATTACHMENTS) pt::attach(a.emitter, a.type, a.rate, a.durationMs, a.delayMs);
}

// The own burst does not depend on the library and moves on even when that is not initialised.
void update(double dt) {
    if (pt::isInitialised()) pt::step();
    stepFlashes();
    stepDebris(dt);
}

// This and the next two act on the library's particles alone; the own burst stands still whenever
// update() is not called.
void reset() { pt::removeLiveParticles(); }
void pause() { pt::freeze(); }
void unpause() { pt::resume(); }

void clean() {
    // The objects go back to the pool before the lists that hold them are cleared.
    for (auto& d : st().debris) spriteManager::freeObject(d.object);
    for (auto& f : st().flashes) spriteManager::freeObject(f.object);
    st().debris.clear();
    st().flashes.clear();
    pt::clear();
}

void startEmitter(const std::string& name, double x, double y) {
    auto e = pt::emitter(name);
    if (!e) return;
    e->x = x;
    e->y = y;
    pt::start(name, pt::Start::Continuous);
}

void stopEmitter(const std::string& name) { pt::stop(name); }
pt::EmitterPtr getEmitter(const std::string& name) { return pt::emitter(name); }

void startExplosion(double x, double y, double scale) { oneShot("Explosion", x, y, scale); }
void startMediumExplosion(double x, double y, double scale) { oneShot("MediumExplosion", x, y, scale); }

// A number outside 1..3 is ignored; 2 starts "LargeExplosion2".
void startLargeExplosion(int n, double x, double y, double scale) {
    if (n < 1 || n > 3) return;
    oneShot("LargeExplosion" + std::to_string(n), x, y, scale);
}

void startLargeSmoke(int n, double x, double y, double scale) {
    if (n < 1 || n > 3) return;
    oneShot("LargeSmoke" + std::to_string(n), x, y, scale);
}

// Three looping emitters in a row, 70 apart and centred on the point: for (200, 100) they sit at x
// 130, 200 and 270, or with vertical at y 30, 100 and 170. They run until stopExploding().
void startExploding(double x, double y, bool vertical) {
    const double dx = vertical ? 0 : 70, dy = vertical ? 70 : 0;
    startEmitter("Exploding", x - dx, y - dy);
    startEmitter("Exploding2", x, y);
    startEmitter("Exploding3", x + dx, y + dy);
}

void stopExploding() {
    stopEmitter("Exploding");
    stopEmitter("Exploding2");
    stopEmitter("Exploding3");
}

void explosion(double x, double y, const std::string& polarity, bool flashOnly, bool levelSpace) {
    if (!levelSpace) x -= level::getScroll();
    // Any polarity other than "red" counts as blue.
    const bool red = polarity == "red";
    if (!flashOnly) {
        for (int i = 0; i < 5; ++i) addDebris("smallBlue", x, y, levelSpace, 0.5, 0.05);
        for (int i = 0; i < 5; ++i) addDebris("smallRed", x, y, levelSpace, 0.5, 0.05);
        for (int i = 0; i < 5; ++i) addDebris(red ? "bigRed" : "bigBlue", x, y, levelSpace, 0.75, 0.02);
    }
    if (st().flashes.size() < MAX_FLASHES) {
        // With debris the flash takes the colour opposite to the big blobs, so "red" gives red
        // blobs and a blue flash; alone it takes the polarity's own colour.
        const bool flashRed = flashOnly ? red : !red;
        eng::DisplayObjectPtr obj = spriteManager::getObject(flashRed ? "flashRed" : "flashBlue");
        if (obj) {
            // A reused flash comes back at the small scale it shrank to, so the starting size is
            // set each time.
            obj->xScale = obj->yScale = 0.8;
            place(obj, x, y, levelSpace);
            st().flashes.push_back({obj, 1});
        }
    }
}

size_t numDebris() { return st().debris.size(); }
size_t numFlashes() { return st().flashes.size(); }

}  // namespace particleManager
