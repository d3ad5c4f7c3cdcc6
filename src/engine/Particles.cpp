// The particle library. Particles live in one vector that keeps its
// capacity (the pool); a step compacts it in place so that the drawing order
// stays the order of birth.
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Clock.h"
#include "engine/Random.h"

namespace eng::particles {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGravity = 980;  // units/s^2 per unit of weight

struct TypeSlot {
    std::string name;
    ParticleType def;
    TextureRef texture;
    bool textureTried = false;
};

struct State {
    std::vector<TypeSlot> types;
    std::map<std::string, size_t> typeIndex;
    std::map<std::string, EmitterPtr> emitters;
    std::vector<EmitterPtr> order;   // emitters in definition order (stepping order)
    std::vector<Particle> live;
    CustomNodePtr node;
    bool initialised = false;
    bool frozen = false;
    double lastMs = 0;      // clock time of the last step (or resume)
    double pendingMs = 0;   // unfrozen time before a freeze, not yet stepped
};

State& st() {
    static State s;
    return s;
}

double uniform(double lo, double hi) { return lo + (hi - lo) * rng::effects().random(); }
double draw(const Range& r) { return r.extra > 0 ? r.base + uniform(0, r.extra) : r.base; }

const TextureRef& textureOf(TypeSlot& t) {
    if (!t.textureTried) {
        t.textureTried = true;
        if (!t.def.image.empty()) t.texture = textures::load(t.def.image);
    }
    return t.texture;
}

void emitOne(const Emitter& e, size_t typeIdx) {
    auto& s = st();
    const ParticleType& t = s.types[typeIdx].def;
    Particle p;
    p.type = typeIdx;
    double dir = e.direction * kPi / 180;
    double ux = std::sin(dir), uy = -std::cos(dir);  // 0 = up, clockwise
    double speed = draw(t.speed) * e.scale;
    p.vx = ux * speed;
    p.vy = uy * speed;
    p.x = e.x;
    p.y = e.y;
    double r = t.areaRadius * e.scale;
    if (t.area == Area::Line && r > 0) {
        double d = uniform(-r, r);
        p.x += std::cos(dir) * d;   // at right angles to the direction
        p.y += std::sin(dir) * d;
    } else if (t.area == Area::Disc && r > 0) {
        double a = uniform(0, 2 * kPi), d = uniform(0, r);
        p.x += std::cos(a) * d;
        p.y += std::sin(a) * d;
    }
    p.alpha = std::min(1.0, draw(t.alpha));
    p.scale = draw(t.scale);
    p.birthScale = e.scale;
    p.rotation = uniform(0, 360) + (t.rotateWithEmitter ? e.direction : 0);
    s.live.push_back(p);
}

// One particle's life over dtMs; false when it is gone.
bool age(Particle& p, const ParticleType& t, double dtMs) {
    double dt = dtMs / 1000;
    double before = p.ageMs;
    p.ageMs += dtMs;
    if (p.ageMs >= t.lifetimeMs) return false;
    // Rates switch at the delays (from birth); a step that crosses a delay
    // uses each rate for its share of the step, the fade-in kept under 1 first.
    double alphaInMs = std::clamp(t.fadeOutDelayMs - before, 0.0, dtMs);
    p.alpha = std::min(1.0, p.alpha + t.fadeInPerSec * alphaInMs / 1000);
    p.alpha = std::min(1.0, p.alpha + t.fadeOutPerSec * (dtMs - alphaInMs) / 1000);
    if (p.alpha < 0) return false;
    double scaleInMs = std::clamp(t.scaleOutDelayMs - before, 0.0, dtMs);
    p.scale = std::max(0.0, p.scale + t.scaleInPerSec * scaleInMs / 1000);
    p.scale = std::max(0.0, p.scale + t.scaleOutPerSec * (dtMs - scaleInMs) / 1000);
    p.rotation += t.spinDegPerSec * dt;
    double ay = t.weight * kGravity;
    p.x += p.vx * dt;
    p.y += p.vy * dt + 0.5 * ay * dt * dt;
    p.vy += ay * dt;
    p.r = std::clamp(p.r + t.colorPerSec[0] * dt, 0.0, 255.0);
    p.g = std::clamp(p.g + t.colorPerSec[1] * dt, 0.0, 255.0);
    p.b = std::clamp(p.b + t.colorPerSec[2] * dt, 0.0, 255.0);
    return true;
}

// Emission of a continuous emitter over (from, to] of its own time.
void emitContinuous(Emitter& e, double fromMs, double toMs) {
    for (auto& a : e.attachments) {
        double lo = std::max(fromMs, a.delayMs), hi = std::min(toMs, a.delayMs + a.durationMs);
        if (hi <= lo || a.rate <= 0) continue;
        a.carry += a.rate * (hi - lo) / 1000;
        int n = int(std::floor(a.carry + 1e-9));
        a.carry -= n;
        for (int i = 0; i < n; ++i) emitOne(e, a.type);
    }
}

double cycleMs(const Emitter& e) {
    double end = 0;
    for (auto& a : e.attachments) end = std::max(end, a.delayMs + a.durationMs);
    return end;
}

void stepEmitter(Emitter& e, double dtMs) {
    if (!e.running_) return;
    if (e.oneShotPending_) {
        e.oneShotPending_ = false;
        e.running_ = false;
        for (auto& a : e.attachments) {
            int n = int(std::floor(a.rate + 1e-9));
            for (int i = 0; i < n; ++i) emitOne(e, a.type);
        }
        return;
    }
    double cycle = cycleMs(e);
    double t = e.elapsedMs_, left = dtMs;
    // A long step may run through several cycles of a looping emitter.
    for (int guard = 0; left > 0 && guard < 1000; ++guard) {
        double to = t + left;
        if (cycle <= 0 || to < cycle) {
            emitContinuous(e, t, to);
            t = to;
            break;
        }
        emitContinuous(e, t, cycle);
        left = to - cycle;
        if (!e.looping) {
            e.running_ = false;
            return;
        }
        t = 0;
        for (auto& a : e.attachments) a.carry = 0;
        if (left <= 0) break;
    }
    e.elapsedMs_ = t;
    if (cycle <= 0 && !e.looping) e.running_ = false;
}

void drawAll(RenderContext& rc, const Matrix& m, double parentAlpha) {
    auto& s = st();
    for (const Particle& p : s.live) {
        TypeSlot& slot = s.types[p.type];
        const ParticleType& t = slot.def;
        double a = p.alpha * parentAlpha;
        if (a <= 0) continue;
        double k = p.scale * p.birthScale;
        double hw = t.width * k / 2, hh = t.height * k / 2;
        if (hw <= 0 || hh <= 0) continue;
        double rad = p.rotation * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
        // m * translate(x, y) * rotate(rotation), written out.
        Matrix pm;
        pm.a = m.a * cs + m.c * sn;
        pm.b = m.b * cs + m.d * sn;
        pm.c = -m.a * sn + m.c * cs;
        pm.d = -m.b * sn + m.d * cs;
        pm.tx = m.a * p.x + m.c * p.y + m.tx;
        pm.ty = m.b * p.x + m.d * p.y + m.ty;
        Color tint{uint8_t(std::lround(p.r)), uint8_t(std::lround(p.g)), uint8_t(std::lround(p.b)), 255};
        const TextureRef& tex = textureOf(slot);
        if (tex.valid()) {
            rc.drawImage(tex, 0, 0, tex.width(), tex.height(), pm, -hw, -hh, hw, hh, tint, a, t.blend);
        } else {
            // No image: a soft-edged square would need a texture; a plain one shows where it is.
            std::vector<Point> quad{{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, -hh}, {hw, hh}, {-hw, hh}};
            rc.drawTriangles(quad, pm, tint, a * 0.5, t.blend);
        }
    }
}

}  // namespace

void init(Parent parent) {
    auto& s = st();
    if (s.node && !s.node->isRemoved()) s.node->removeSelf();
    s.node = display::newCustom(parent);
    s.node->name = "particles";
    s.node->onDraw = [](RenderContext& rc, const Matrix& m, double alpha) { drawAll(rc, m, alpha); };
    s.initialised = true;
    s.frozen = false;
    s.pendingMs = 0;
    s.lastMs = clock::nowMs();
    if (s.live.capacity() < 2048) s.live.reserve(2048);
}

bool isInitialised() { return st().initialised; }

void defineType(const std::string& name, const ParticleType& type) {
    auto& s = st();
    auto it = s.typeIndex.find(name);
    size_t index;
    if (it != s.typeIndex.end()) {
        // Live particles keep the slot index; a redefinition takes the slot over.
        index = it->second;
        s.types[index] = TypeSlot{name, type, {}, false};
    } else {
        index = s.types.size();
        s.typeIndex[name] = index;
        s.types.push_back(TypeSlot{name, type, {}, false});
    }
    // Loaded now (the level's init), not in the middle of a frame's drawing.
    textureOf(s.types[index]);
}

const ParticleType* type(const std::string& name) {
    auto& s = st();
    auto it = s.typeIndex.find(name);
    return it == s.typeIndex.end() ? nullptr : &s.types[it->second].def;
}

EmitterPtr defineEmitter(const std::string& name, double x, double y, double direction, bool looping) {
    auto& s = st();
    auto e = std::make_shared<Emitter>();
    e->name = name;
    e->x = x;
    e->y = y;
    e->direction = direction;
    e->looping = looping;
    auto it = s.emitters.find(name);
    if (it != s.emitters.end()) {
        std::replace(s.order.begin(), s.order.end(), it->second, e);
        it->second = e;
    } else {
        s.emitters[name] = e;
        s.order.push_back(e);
    }
    return e;
}

void attach(const std::string& emitterName, const std::string& typeName, double rate, double durationMs,
            double delayMs) {
    auto& s = st();
    auto e = emitter(emitterName);
    auto t = s.typeIndex.find(typeName);
    if (!e || t == s.typeIndex.end()) return;
    Emitter::Attachment a;
    a.type = t->second;
    a.rate = std::max(0.0, rate);
    a.durationMs = std::max(0.0, durationMs);
    a.delayMs = std::max(0.0, delayMs);
    e->attachments.push_back(a);
}

EmitterPtr emitter(const std::string& name) {
    auto& s = st();
    auto it = s.emitters.find(name);
    return it == s.emitters.end() ? nullptr : it->second;
}

void start(const std::string& name, Start how) {
    auto e = emitter(name);
    if (!e) return;
    e->running_ = true;
    e->oneShotPending_ = how == Start::OneShot;
    // Counted from now: the next step's time before this call is not the emitter's.
    auto& s = st();
    e->elapsedMs_ = -(s.frozen ? s.pendingMs : (clock::nowMs() - s.lastMs) + s.pendingMs);
    for (auto& a : e->attachments) a.carry = 0;
}

void stop(const std::string& name) {
    auto e = emitter(name);
    if (!e) return;
    e->running_ = false;
    e->oneShotPending_ = false;
}

void removeLiveParticles() { st().live.clear(); }

void freeze() {
    auto& s = st();
    if (s.frozen) return;
    s.pendingMs += clock::nowMs() - s.lastMs;
    s.frozen = true;
}

void resume() {
    auto& s = st();
    if (!s.frozen) return;
    s.frozen = false;
    s.lastMs = clock::nowMs();
}

bool frozen() { return st().frozen; }

void step() {
    auto& s = st();
    if (s.frozen) return;
    double now = clock::nowMs();
    double dt = std::max(0.0, s.pendingMs + (now - s.lastMs));
    s.pendingMs = 0;
    s.lastMs = now;
    if (dt > 0) {
        size_t out = 0;
        for (size_t i = 0; i < s.live.size(); ++i) {
            Particle& p = s.live[i];
            if (age(p, s.types[p.type].def, dt)) s.live[out++] = p;
        }
        s.live.resize(out);
    }
    // Newborns start at age 0 and move from the next step on.
    for (auto& e : s.order) {
        if (!e->running_) continue;
        double from = e->elapsedMs_;
        double d = dt;
        if (from < 0) {  // started between steps: only the time since the start counts
            d = std::max(0.0, dt + from);
            e->elapsedMs_ = 0;
        }
        stepEmitter(*e, d);
    }
}

void clear() {
    auto& s = st();
    if (s.node && !s.node->isRemoved()) s.node->removeSelf();
    s.node.reset();
    s.live.clear();
    for (auto& e : s.order) e->running_ = false;
    s.order.clear();
    s.emitters.clear();
    s.types.clear();
    s.typeIndex.clear();
    s.initialised = false;
    s.frozen = false;
    s.pendingMs = 0;
}

const std::vector<Particle>& live() { return st().live; }
size_t liveCount() { return st().live.size(); }

size_t liveCount(const std::string& typeName) {
    auto& s = st();
    auto it = s.typeIndex.find(typeName);
    if (it == s.typeIndex.end()) return 0;
    return size_t(std::count_if(s.live.begin(), s.live.end(), [&](const Particle& p) { return p.type == it->second; }));
}

CustomNodePtr node() { return st().node; }

}  // namespace eng::particles
