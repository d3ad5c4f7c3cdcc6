#include "sim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "frame/global.h"
#include "level/Trigger.h"
#include "level/level.h"
#include "level/levelInternal.h"
#include "level/mapLoader.h"
#include "level/objectFactory.h"
#include "level/physicsManager.h"
#include "level/Spawn.h"
#include "objects/BigWheel.h"
#include "objects/Bomb.h"
#include "objects/BombDrop.h"
#include "objects/Firework.h"
#include "objects/Turret.h"
#include "objects/Boost.h"
#include "objects/Coin.h"
#include "objects/Door.h"
#include "objects/Gravity.h"
#include "objects/Laser.h"
#include "objects/SpringBox.h"
#include "objects/SwitchBlock.h"
#include "objects/bulletManager.h"
#include "objects/enemyManager.h"
#include "services/achievementManager.h"

namespace prove {
namespace {

// The heroine's host: the prover plays silently and draws nothing.
struct QuietHost : CharacterHost {
    void addObject(const eng::DisplayObjectPtr&, int) override {}
    // What breaks a challenge level's rule, as the level screen hears it.
    void achievementFlag(const std::string& flag) override { achievementManager::setHeroineFlag(flag); }
};
QuietHost host;

// What the prover runs. Terrain, the beam hazards, the colour movers and the
// shooters (turrets, fountains, fireworks, bombs, droppers and the ships A to
// E with their orders, with the bullet pool and the enemy manager) are the
// real objects; checkpoints, flow triggers and the level-text spawn never
// move her, so they are read but not run. Every other map type is not
// provable yet.
bool runsType(const std::string& t) {
    return t == "Body" || t == "GroundRepeat" || t == "CeilingRepeat" || t == "PlatformRepeat" || t == "Laser" ||
           t == "BigWheel" || t == "LaserField" || t == "Conveyor" || t == "SpringBox" || t == "SwitchBlock" ||
           t == "Gravity" || t == "Boost" || t == "Door" || t == "Prop" || t == "Coin" || t == "Turret" ||
           t == "Fountain" || t == "Firework" || t == "Bomb" || t == "BombDrop";
}
bool shipSpawn(const MapRecord& r) {
    const std::string s = r.name("spawnType", "A");
    return r.type == "Spawn" && s.size() == 1 && s[0] >= 'A' && s[0] <= 'E';
}
bool runsRecord(const MapRecord& r) { return runsType(r.type) || shipSpawn(r); }
bool inertType(const MapRecord& r) {
    if (r.type == "Checkpoint") return true;
    // The prover plays a first visit: letters and the orb are built only when
    // a completed level is played again, and neither bars her way then.
    if (r.type == "Star" || r.type == "Orb") return true;
    if (r.type == "Spawn") return r.name("spawnType", "A") == "LevelText";
    return false;
}
bool shipOrder(const std::string& event) { return event.rfind("ship", 0) == 0; }
bool movesHer(const std::string& event) {
    return event == "scaleSpeed" || event == "stopRunning" || event == "disableInput" || shipOrder(event);
}
bool takesInput(const std::string& event) {
    return event == "triggerStory" || event == "results" || event == "resultsBoss" || event == "comm" ||
           event == "stopRunning" || event == "disableInput";
}
const char* const kTriggerEvents[] = {"loop",         "bossPhase2",  "bossPhase3",      "bossPhase4",   "bossPhase5",
                                      "bossPhase6",   "bossEnd",     "shipBomb",        "shipBombEnd",  "shipTrackPlayer",
                                      "shipTrackEnd", "comm",        "results",         "resultsBoss",  "scaleSpeed",
                                      "levelComplete", "startLevel", "triggerStory",    "bossMusic",    "stopRunning",
                                      "disableInput"};
bool bossEvent(const std::string& e) { return e.rfind("boss", 0) == 0; }

uint64_t fnv(uint64_t h, const std::string& s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
uint64_t fnvNum(uint64_t h, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f;", v);
    return fnv(h, buf);
}

std::vector<std::unique_ptr<LevelObject>> inert;  // read, never run

// What an object must have put back when the search rewinds, as a closure
// that puts it back; none for an object that keeps nothing between frames.
// A wheel keeps its turn, a switch block whether it is solid, a gravity zone
// whether she has entered and left it, a hoop and a spring box where they are
// in their spring (a hoop throws once), a coin whether it is taken, a door
// whether it has burst. A conveyor's push lives in her own velocity.
std::function<void()> keep(LevelObject* o) {
    if (auto* w = dynamic_cast<BigWheel*>(o)) return [w, r = w->rotation] { w->rotation = r; };
    if (auto* b = dynamic_cast<SwitchBlock*>(o))
        return [b, state = b->state, sensor = b->body.isSensor] {
            b->state = state;
            b->body.isSensor = sensor;
        };
    if (auto* g = dynamic_cast<Gravity*>(o)) return [g, state = g->state] { g->state = state; };
    if (auto* h = dynamic_cast<Boost*>(o))
        return [h, state = h->state, t = h->stateTime] {
            h->state = state;
            h->stateTime = t;
        };
    if (auto* b = dynamic_cast<SpringBox*>(o))
        return [b, state = b->state, t = b->stateTime] {
            b->state = state;
            b->stateTime = t;
        };
    if (auto* c = dynamic_cast<Coin*>(o))
        return [c, state = c->state, f = c->spinFrame] {
            c->state = state;
            c->spinFrame = f;
        };
    if (auto* d = dynamic_cast<Door*>(o))
        return [d, state = d->state, vy = d->velocityY] {
            d->state = state;
            d->velocityY = vy;
        };
    // The shooters: a gun's shot clock and colour, a rocket's flight, a
    // bomb's flight or kick, a dropper's clock, whether a spawn has fired.
    if (auto* t = dynamic_cast<Turret*>(o))
        return [t, time = t->currentTime, polarity = t->polarity, first = t->firstUpdate] {
            t->currentTime = time;
            t->polarity = polarity;
            t->firstUpdate = first;
        };
    if (auto* f = dynamic_cast<Firework*>(o))
        return [f, state = f->state, x = f->x, y = f->y, r = f->rotation, vx = f->velocityX, vy = f->velocityY,
                t = f->flightTime] {
            f->state = state;
            f->x = x;
            f->y = y;
            f->rotation = r;
            f->velocityX = vx;
            f->velocityY = vy;
            f->flightTime = t;
        };
    if (auto* b = dynamic_cast<Bomb*>(o))
        return [b, state = b->state, t = b->currentTime, vx = b->velocityX, vy = b->velocityY, x = b->x, y = b->y,
                bounds = b->bounds] {
            b->state = state;
            b->currentTime = t;
            b->velocityX = vx;
            b->velocityY = vy;
            b->x = x;
            b->y = y;
            b->bounds = bounds;
        };
    if (auto* d = dynamic_cast<BombDrop*>(o))
        return [d, t = d->dropTime, first = d->firstUpdate] {
            d->dropTime = t;
            d->firstUpdate = first;
        };
    if (auto* s = dynamic_cast<Spawn*>(o)) return [s, t = s->triggered] { s->triggered = t; };
    return nullptr;
}

// The part of that state that changes what she can still do, for the
// search's state hash (coins and doors never touch her).
std::optional<long long> tell(const LevelObject* o) {
    auto code = [](const std::string& s) { return static_cast<long long>(fnv(1469598103934665603ull, s) >> 8); };
    if (auto* b = dynamic_cast<const SwitchBlock*>(o)) return b->hasCollision();
    if (auto* g = dynamic_cast<const Gravity*>(o)) return code(g->state);
    if (auto* h = dynamic_cast<const Boost*>(o)) return h->state == "active";
    if (auto* b = dynamic_cast<const SpringBox*>(o)) return code(b->state) + std::llround(b->stateTime * 60);
    if (auto* b = dynamic_cast<const Bomb*>(o)) return code(b->state);
    return std::nullopt;
}
}  // namespace

Sim::Kind Sim::kindOf(LevelObject* o) {
    return {o, dynamic_cast<const Trigger*>(o) != nullptr, keep(o) != nullptr, tell(o).has_value()};
}

Sim::Kind Sim::kind(size_t n) const {
    // Running objects keep the order they came into play in; look again only if one is out of step.
    LevelObject* o = active_[n].get();
    return n < kinds_.size() && kinds_[n].object == o ? kinds_[n] : kindOf(o);
}

std::string Variant::name() const {
    std::string n = path;
    if (mask) {
        n += ':';
        n += std::to_string(mask);
    }
    if (switched) n += ":switch";
    return n;
}

std::string Variant::label() const {
    const char* area = aspect > 1.7 ? "16:9" : aspect > 1.4 ? "3:2" : "4:3";
    std::string what = name();
    if (!stream.empty()) what = "stream " + stream.front() + " .. " + stream.back();
    char buf[400];
    std::snprintf(buf, sizeof buf, "%s %s %s x%.1f", what.c_str(), area, colour.c_str(), scale);
    std::string out = buf;
    if (jitter) out += " clock " + std::to_string(jitter);
    return out;
}

std::string formatInputs(const Inputs& in) {
    if (in.empty()) return "-";
    std::string out;
    for (const Input& i : in) {
        if (!out.empty()) out += ' ';
        out += std::to_string(i.frame) + static_cast<char>(i.act);
    }
    return out;
}

std::optional<Inputs> parseInputs(const std::string& text) {
    Inputs out;
    std::istringstream ws(text);
    for (std::string w; ws >> w;) {
        if (w == "-") continue;
        if (w.size() < 2) return std::nullopt;
        char a = w.back();
        if (a != 'J' && a != 'R' && a != 'S') return std::nullopt;
        try {
            out.push_back({std::stoi(w.substr(0, w.size() - 1)), static_cast<Act>(a)});
        } catch (...) {
            return std::nullopt;
        }
    }
    return out;
}

struct Sim::Snap {
    std::string polarity;
    std::optional<std::string> gravityModifier;
    int lastDownDirection;
    double runSpeed, acceleration, minSpeed, scaleSpeed;
    Character::Vec targetPosition, lastPosition, velocity;
    CharacterPhysics::Vec physVelocity;
    double disableGravityTime, disableGravityScale;
    double jumpTriggeredTime;
    bool triggerStopJump, disableJumpRelease;
    double fallOffEdgeTime;
    std::optional<double> boostOffsetX;
    double distance;
    Character::Body body;
    Bounds collisionBox, collisionBoxSmall;
    std::string state;
    double stateTimer, currentFrame;
    int walkCycles;
    bool isHitByLaser, switchPressed, isInsideWheel;
    double clockMs;
    const PhysicsBody* cursorBody;  // the body the sweep starts at (indices move as bodies leave)
    int frame;
    bool held;
    std::vector<bool> triggered;
    std::vector<std::pair<const LevelObject*, std::function<void()>>> kept;  // see keep()
    std::vector<bool> hidden;  // per running object, in their order
    World::Snap world;
};

Sim::Sim(const Variant& v) {
    global::initFor(v.aspect);
    eng::clock::useVirtual(1000);
    for (int i = 0; i < v.clockFrames; ++i) eng::clock::advance(FRAME_MS);
    objectFactory::registerBuiltInTypes();
    level::breakLoop();
    level::setCurrentBoss(nullptr);
    physicsManager::reset();
    mapLoader::resetState();
    objectFactory::clear();
    inert.clear();
    level::internal::data().active.clear();
    challenge_ = v.challenge;
    jitter_ = v.jitter;
    checkpointAt_ = v.checkpointAt;
    achievementManager::startLevel();
    hero_ = std::make_unique<Character>(&host);
    level::setPlayer(hero_.get());
    // The shooters' world: the pool and the ships (a mode with enemies).
    bulletManager::init();
    enemyManager::init("modeTest");
    world_ = std::make_unique<World>(
        std::vector<ObjectList*>{&active_, &objectFactory::pending(), &level::internal::data().active},
        &level::internal::data().active, keep);
    hero_->polarity = v.colour;
    hero_->scaleSpeed = v.scale;
    std::vector<std::string> tested = {v.name()};
    if (v.stream.empty()) {
        queue_ = {"maps/start.map", v.name(), "maps/end.map", "maps/end.map", "maps/end.map"};
    } else {
        tested = v.stream;
        queue_ = v.stream;
        firstStep_ = v.firstStep;
        for (int i = 0; i < 3; ++i) queue_.push_back("maps/end.map");
        testedFrom_ = 0;
        testedTo_ = v.goal >= 0 && static_cast<size_t>(v.goal) < v.stream.size() ? static_cast<size_t>(v.goal)
                                                                                 : v.stream.size() - 1;
    }

    // What the parts hold, read with the game's own record parser.
    for (const std::string& name : tested) {
    mapLoader::PartName pn = mapLoader::splitSuffixes(name);
    if (auto lines = eng::files::readLines(pn.path, eng::files::Root::Resource)) {
        for (size_t i = 1; i < lines->size(); ++i) {
            auto r = mapLoader::parseRecord((*lines)[i]);
            if (!r) continue;
            bool ok = runsRecord(*r) || inertType(*r);
            if (r->type == "Trigger") {
                std::string e = r->name("triggerName");
                bool known = false;
                for (const char* k : kTriggerEvents) known = known || e == k;
                ok = known && !bossEvent(e);
            }
            if (!ok) {
                std::string what = r->type == "Trigger" ? "Trigger " + r->name("triggerName") : r->type;
                if (r->type == "Spawn") what = "Spawn " + r->name("spawnType", "A");
                bool seen = false;
                for (const std::string& u : unprovable_) seen = seen || u == what;
                if (!seen) unprovable_.push_back(what);
            }
            // A wheel has both colours whatever its record says; a shooter
            // without a colour (red bombs, colourless bullets) needs her choice too.
            const bool shooter = r->type == "Turret" || r->type == "Fountain" || r->type == "Firework" ||
                                 r->type == "Bomb" || r->type == "BombDrop" || shipSpawn(*r);
            if (r->has("polarity") || r->type == "BigWheel" || shooter ||
                (!runsType(r->type) && r->type != "Trigger" && !inertType(*r)))
                coloured_ = true;
        }
    } else {
        unprovable_.push_back("missing file " + pn.path);
    }
    }
    stream();
}

Sim::~Sim() {
    enemyManager::clean();
    bulletManager::clean();
    for (auto& o : active_) o->clean();
    active_.clear();
    for (auto& o : level::internal::data().active) o->clean();
    level::internal::data().active.clear();
    world_.reset();
    inert.clear();
    objectFactory::clear();
    physicsManager::reset();
    level::breakLoop();
    level::setPlayer(nullptr);
    hero_.reset();
}

void Sim::readPart(const std::string& name, bool underTest) {
    const size_t before = objectFactory::pending().size();
    mapLoader::loadNextMap(name);
    // The prover reads each part once; a loop part repeats the same ground.
    level::breakLoop();
    auto& pending = objectFactory::pending();
    if (underTest) {
        if (next_ == testedFrom_) partStart_ = mapLoader::state().lastPartStart;
        partEnd_ = mapLoader::state().loadedEnd;
        uint64_t h = 1469598103934665603ull;
        for (size_t i = before; i < pending.size(); ++i) {
            const MapRecord& r = pending[i]->properties;
            h = fnv(h, r.type);
            for (double d : {r.x - partStart_, r.y, r.width, r.height}) h = fnvNum(h, d);
            for (const auto& [k, val] : r.keys) {
                h = fnv(h, k + "=");
                if (const double* d = std::get_if<double>(&val)) h = fnvNum(h, *d);
                else if (const std::string* s = std::get_if<std::string>(&val)) h = fnv(h, *s + ";");
                else h = fnv(h, std::get<bool>(val) ? "true;" : "false;");
            }
        }
        recordKey_ = h;
    }
    for (size_t i = before; i < pending.size(); ++i) {
        const MapRecord& r = pending[i]->properties;
        if (underTest && r.type == "Checkpoint")
            checkpoints_.push_back({checkpointAt_ ? partStart_ + *checkpointAt_ : r.x, r.y, r.width, r.height});
        if (r.type != "Trigger") continue;
        const std::string e = r.name("triggerName");
        const double at = r.x + r.number("offset", 0);
        if (takesInput(e)) inputOffX_ = inputOffX_ ? std::min(*inputOffX_, at) : at;
        if (e == "stopRunning") stopX_ = stopX_ ? std::min(*stopX_, at) : at;
    }
}

void Sim::stream() {
    if (next_ < queue_.size() && hero_->body.x >= mapLoader::state().loadedEnd - global::FAR_RIGHT) {
        readPart(queue_[next_], next_ >= testedFrom_ && next_ <= testedTo_);
        ++next_;
    }
}

void Sim::readPartNow() {
    if (next_ == 1 && testedFrom_ == 1) {
        readPart(queue_[1], true);
        ++next_;
    }
}

void Sim::apply(Act a) {
    if (a == Act::Press) held_ = true;
    if (a == Act::Release) held_ = false;
    given_.push_back(a);
}

void Sim::step() {
    // The game's frame: the clock moves on, then the touches of the frame
    // arrive, then everything updates.
    const double before = eng::clock::nowMs();
    eng::clock::advance(clockStepMs(jitter_, frame_));
    // The game steps by the clock's difference, not by a sixtieth: the two
    // part in the last bits, enough to move a shooter's timer a frame.
    const double clockStep = (eng::clock::nowMs() - before) / 1000.0;
    for (Act a : given_) {
        switch (a) {
            case Act::Press:
                hero_->jump();
                break;
            case Act::Release:
                hero_->stopJump();
                break;
            case Act::Switch:
                hero_->switchPolarity();
                break;
        }
    }
    given_.clear();
    stream();
    // Objects come into play as the level brings them: within the look-ahead
    // of the visible right edge, last built first.
    auto& pending = objectFactory::pending();
    const double heroX = hero_->body.x;
    for (size_t i = pending.size(); i-- > 0;) {
        LevelObject* o = pending[i].get();
        if (o->properties.x - heroX <=
            global::FAR_RIGHT - level::PLAYER_SCREEN_X + level::LOOK_AHEAD + o->spawnOffset) {
            std::unique_ptr<LevelObject> obj = std::move(pending[i]);
            pending.erase(pending.begin() + static_cast<long>(i));
            const MapRecord& r = obj->properties;
            bool run = runsRecord(r) || (r.type == "Trigger" && movesHer(r.name("triggerName")));
            if (run) {
                obj->init();
                if (auto put = keep(obj.get())) born_[obj.get()] = std::move(put);
                kinds_.push_back(kindOf(obj.get()));
                active_.push_back(std::move(obj));
            } else {
                inert.push_back(std::move(obj));
            }
        }
    }
    for (auto& o : active_) {
        if (o->hidden) continue;
        double right = o->properties.x + o->properties.width;
        if (auto b = o->body()) right = b->x + b->width / 2;
        if (right - heroX < global::FAR_LEFT - level::PLAYER_SCREEN_X) {
            o->hide(true);
            o->hidden = true;
        }
    }
    // A stream starts where a level starts: its first frame follows the
    // loading (or a story), and the game steps it by the time since.
    const double dt = frame_ == 0 && firstStep_ > 0 ? firstStep_ : clockStep;
    hero_->update(dt);
    Laser::preCalc();
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i)
        if (!active_[i]->hidden) active_[i]->update(dt);
    // Bombs the ships dropped live in the level's own list.
    auto& spawned = level::internal::data().active;
    const size_t made = spawned.size();
    for (size_t i = 0; i < made; ++i)
        if (!spawned[i]->hidden) spawned[i]->update(dt);
    bulletManager::update(dt);
    enemyManager::update(dt);
    hero_->updateAfter(dt);
    level::updateScroll();
    ++frame_;
}

bool Sim::dead() const {
    return hero_->isDead() || hero_->body.y > Character::DEATH_Y ||
           (challenge_ && !achievementManager::challengeKept(challenge_));
}

bool Sim::won() const {
    if (dead() || partEnd_ <= 0) return false;
    if (!hero_->isOnGround()) return false;
    if (hero_->body.x > partEnd_ + 40) return true;
    return stopX_ && hero_->body.x > *stopX_ && hero_->runSpeed <= 0;
}

bool Sim::takes(const CheckpointBox& c) const {
    const Character::Body& b = hero_->getBody();
    return b.x + b.width / 2 >= c.x + c.width / 2;
}

void Sim::respawnAt(const CheckpointBox& c, const std::string& colour, size_t partsRead) {
    while (next_ < partsRead && next_ < queue_.size()) {
        readPart(queue_[next_], next_ >= testedFrom_ && next_ <= testedTo_);
        ++next_;
    }
    hero_->reset(Character::CheckpointPlace{c.x, c.y, c.height}, colour);
    level::updateScroll();
    // The frame after a respawn is stepped as every other, not as a level's first.
    firstStep_ = 0;
}

bool Sim::inputAllowed() const { return !inputOffX_ || hero_->body.x < *inputOffX_; }

std::shared_ptr<Sim::Snap> Sim::save() const {
    auto s = std::make_shared<Snap>();
    const Character& h = *hero_;
    s->polarity = h.polarity;
    s->gravityModifier = h.gravityModifier;
    s->lastDownDirection = h.lastDownDirection;
    s->runSpeed = h.runSpeed;
    s->acceleration = h.acceleration;
    s->minSpeed = h.minSpeed;
    s->scaleSpeed = h.scaleSpeed;
    s->targetPosition = h.targetPosition;
    s->lastPosition = h.lastPosition;
    s->velocity = h.velocity;
    s->physVelocity = h.physics.velocity;
    s->disableGravityTime = h.physics.disableGravityTime;
    s->disableGravityScale = h.physics.disableGravityScale;
    s->jumpTriggeredTime = h.jumpTriggeredTime;
    s->triggerStopJump = h.triggerStopJump;
    s->disableJumpRelease = h.disableJumpRelease;
    s->fallOffEdgeTime = h.fallOffEdgeTime;
    s->boostOffsetX = h.boostOffsetX;
    s->distance = h.distance;
    s->body = h.body;
    s->collisionBox = h.collisionBox;
    s->collisionBoxSmall = h.collisionBoxSmall;
    s->state = h.state;
    s->stateTimer = h.stateTimer;
    s->currentFrame = h.currentFrame;
    s->walkCycles = h.walkCycles;
    s->isHitByLaser = h.isHitByLaser;
    s->switchPressed = h.switchPressed;
    s->isInsideWheel = h.isInsideWheel;
    s->clockMs = eng::clock::nowMs();
    const auto& bodies = physicsManager::bodies();
    const size_t c = static_cast<size_t>(physicsManager::sweepCursor() - 1);
    s->cursorBody = c < bodies.size() ? bodies[c] : nullptr;
    s->frame = frame_;
    s->held = held_;
    s->world = world_->save();
    for (size_t n = 0; n < active_.size(); ++n) {
        LevelObject* o = active_[n].get();
        const Kind k = kind(n);
        if (k.trigger) s->triggered.push_back(static_cast<const Trigger*>(o)->triggered);
        if (k.keeps)
            if (auto put = keep(o)) s->kept.emplace_back(o, std::move(put));
        s->hidden.push_back(o->hidden);
    }
    return s;
}

void Sim::restore(const Snap& s) {
    given_.clear();
    Character& h = *hero_;
    h.polarity = s.polarity;
    h.gravityModifier = s.gravityModifier;
    h.lastDownDirection = s.lastDownDirection;
    h.runSpeed = s.runSpeed;
    h.acceleration = s.acceleration;
    h.minSpeed = s.minSpeed;
    h.scaleSpeed = s.scaleSpeed;
    h.targetPosition = s.targetPosition;
    h.lastPosition = s.lastPosition;
    h.velocity = s.velocity;
    h.physics.velocity = s.physVelocity;
    h.physics.disableGravityTime = s.disableGravityTime;
    h.physics.disableGravityScale = s.disableGravityScale;
    h.jumpTriggeredTime = s.jumpTriggeredTime;
    h.triggerStopJump = s.triggerStopJump;
    h.disableJumpRelease = s.disableJumpRelease;
    h.fallOffEdgeTime = s.fallOffEdgeTime;
    h.boostOffsetX = s.boostOffsetX;
    h.distance = s.distance;
    h.body = s.body;
    h.collisionBox = s.collisionBox;
    h.collisionBoxSmall = s.collisionBoxSmall;
    h.state = s.state;
    h.stateTimer = s.stateTimer;
    h.currentFrame = s.currentFrame;
    h.walkCycles = s.walkCycles;
    h.isHitByLaser = s.isHitByLaser;
    h.switchPressed = s.switchPressed;
    h.isInsideWheel = s.isInsideWheel;
    eng::clock::useVirtual(s.clockMs);
    // No state the search goes on from has broken the rule (it counts as a
    // death): what a pruned branch broke is cleared.
    achievementManager::startLevel();
    frame_ = s.frame;
    held_ = s.held;
    // The scroll the display showed at the end of that frame (screen-space bullets read it).
    level::updateScroll();
    world_->restore(s.world);
    // Objects go on while other branches are stepped: each is put back as it
    // was, or as it came into play for one that came after the snapshot.
    size_t i = 0, k = 0;
    for (size_t n = 0; n < active_.size(); ++n) {
        LevelObject* o = active_[n].get();
        const Kind kd = kind(n);
        if (kd.trigger) static_cast<Trigger*>(o)->triggered = i < s.triggered.size() ? s.triggered[i++] : false;
        if (k < s.kept.size() && s.kept[k].first == o) {
            s.kept[k++].second();
        } else if (kd.keeps) {
            if (auto it = born_.find(o); it != born_.end()) it->second();
        }
        // A branch that ran on ahead left objects behind it that are still
        // in play here: a zone still to end her turn, ground still under her.
        const bool hide = n < s.hidden.size() && s.hidden[n];
        if (o->hidden != hide) {
            o->hide(hide);
            o->hidden = hide;
        }
    }
    // Last, as ground shown or hidden again moves the bodies' indices.
    const auto& bodies = physicsManager::bodies();
    int at = s.cursorBody ? 1 : static_cast<int>(bodies.size()) + 1;
    for (size_t b = 0; b < bodies.size(); ++b)
        if (bodies[b] == s.cursorBody) at = static_cast<int>(b) + 1;
    physicsManager::setSweepCursor(at);
}

uint64_t Sim::stateHash() const {
    const Character& h = *hero_;
    const double now = eng::clock::nowMs();
    auto q = [](double v, double step) { return std::llround(v / step); };
    uint64_t x = 1469598103934665603ull;
    auto mix = [&](long long v) {
        x ^= static_cast<uint64_t>(v) + 0x9e3779b97f4a7c15ull + (x << 6) + (x >> 2);
    };
    // Near enough is the same: the winning run is replayed exactly afterwards.
    mix(q(h.body.x, 0.25));
    mix(q(h.body.y, 0.5));
    mix(q(h.physics.velocity.x, 2));
    mix(q(h.physics.velocity.y, 4));
    mix(q(h.runSpeed, 0.1));
    mix(q(h.scaleSpeed, 0.001));
    // Past 100 ms a stored press or an edge grace is spent: older ages play alike.
    mix(h.jumpTriggeredTime ? std::min<long long>(q(now - h.jumpTriggeredTime, 1), 101) : -1);
    mix(h.fallOffEdgeTime ? std::min<long long>(q(now - h.fallOffEdgeTime, 1), 101) : -1);
    mix(h.triggerStopJump);
    mix(h.disableJumpRelease);
    mix(held_);
    mix(h.polarity == "red");
    mix(h.lastDownDirection);
    x = fnv(x, h.state);
    mix(static_cast<long long>(world_->hash()));
    for (size_t n = 0; n < active_.size(); ++n) {
        const Kind k = kind(n);
        if (k.trigger) mix(static_cast<const Trigger*>(active_[n].get())->triggered);
        else if (k.tells)
            if (auto v = tell(active_[n].get())) mix(*v);
    }
    return x;
}

double partWidth(const std::string& name) {
    auto lines = eng::files::readLines(mapLoader::splitSuffixes(name).path, eng::files::Root::Resource);
    return lines && !lines->empty() ? std::atof((*lines)[0].c_str()) * 16 : 0;
}

int framesFor(double width, double scale) { return static_cast<int>((width + 200) / (5.5 * scale) * 1.5) + 120; }

int frameLimit(const Variant& v) {
    // The run-up, the part and a little run-out at her speed, with room for walls.
    double width = v.stream.empty() ? 768 : 0;
    for (const std::string& name : v.stream.empty() ? std::vector<std::string>{v.name()} : v.stream)
        width += partWidth(name);
    return framesFor(width, v.scale);
}

int framesAlive(const Variant& v, const std::optional<Respawn>& from, int need) {
    Sim sim(v);
    if (from) sim.respawnAt(from->at, from->colour, from->partsRead);
    for (int f = 0; f < need; ++f) {
        sim.step();
        if (sim.dead()) return f;
    }
    return need;
}

int framesAliveOverClocks(const Variant& v, const Respawn& from, int need) {
    int alive = framesAlive(v, from, need);
    for (int seed : kJitterSeeds) {
        Variant jittered = v;
        jittered.jitter = seed;
        alive = std::min(alive, framesAlive(jittered, from, alive));
    }
    return alive;
}

std::vector<Respawn> respawns(const Variant& v, const Inputs& win) {
    std::vector<Respawn> out;
    // Where the win takes each checkpoint: the frame, her colour, the parts read.
    struct Take {
        int frame = -1;
        std::string colour;
        size_t partsRead = 0;
    };
    std::vector<Sim::CheckpointBox> boxes;
    std::vector<Take> takes;
    double partStart = 0;
    constexpr int kBefore = 30;  // how long before she takes it a switch is tried
    const int limit = frameLimit(v);
    auto deliver = [](Sim& sim, const Inputs& in, size_t& k, int f) {
        while (k < in.size() && in[k].frame == f) {
            if (sim.inputAllowed()) sim.apply(in[k].act);
            ++k;
        }
    };
    {
        Sim sim(v);
        size_t k = 0;
        for (int f = 0; f < limit; ++f) {
            deliver(sim, win, k, f);
            sim.step();
            if (sim.dead()) break;
            boxes = sim.checkpoints();
            partStart = sim.partStart();
            takes.resize(boxes.size());
            for (size_t c = 0; c < boxes.size(); ++c)
                if (takes[c].frame < 0 && sim.takes(boxes[c])) takes[c] = {f, sim.hero().polarity, sim.partsRead()};
            if (sim.won() && k >= win.size()) break;
        }
    }
    for (size_t c = 0; c < boxes.size(); ++c) {
        const Take& t = takes[c];
        if (t.frame < 0) continue;
        out.push_back({boxes[c], partStart, t.colour, t.partsRead});
        // The other colour: a switch in one of the frames before she takes it,
        // and she lives to take it in that colour. Each try starts from the
        // win's own state before the first of those frames.
        const std::string other = t.colour == "red" ? "blue" : "red";
        const int from = std::max(0, t.frame - kBefore);
        Sim sim(v);
        size_t k = 0;
        for (int f = 0; f < from; ++f) {
            deliver(sim, win, k, f);
            sim.step();
        }
        const auto start = sim.save();
        const size_t kStart = k;
        bool holds = false;
        for (int at = t.frame; at >= from && !holds; --at) {
            sim.restore(*start);
            k = kStart;
            for (int f = from; f <= t.frame; ++f) {
                deliver(sim, win, k, f);
                if (f == at && sim.inputAllowed()) sim.apply(Act::Switch);
                sim.step();
                if (sim.dead()) break;
                if (sim.takes(boxes[c])) {
                    holds = sim.hero().polarity == other;
                    break;
                }
            }
        }
        if (holds) out.push_back({boxes[c], partStart, other, t.partsRead});
    }
    return out;
}

Outcome play(const Variant& v, const Inputs& in, int maxFrames, bool keepPath) {
    Outcome out;
    Sim sim(v);
    size_t k = 0;
    for (int f = 0; f < maxFrames; ++f) {
        while (k < in.size() && in[k].frame == f) {
            if (sim.inputAllowed()) sim.apply(in[k].act);
            ++k;
        }
        sim.step();
        if (keepPath) out.path.emplace_back(sim.hero().body.x, sim.hero().body.y);
        if (sim.dead()) {
            out.died = true;
            break;
        }
        if (sim.won() && k >= in.size()) {
            out.won = true;
            break;
        }
    }
    out.frames = sim.frame();
    out.x = sim.hero().body.x;
    return out;
}

}  // namespace prove
