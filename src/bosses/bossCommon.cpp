// The attack-script interpreter and the phase machine of every boss.
#include "bosses/bossCommon.h"

#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/Trace.h"
#include "engine/Tween.h"
#include "level/level.h"
#include "services/audioManager.h"
#include "services/particleManager.h"

namespace {

// Frame times of 1/60 s do not add up exactly; a timer this close to its end has ended.
constexpr double kTimeEps = 1e-9;

// The shared move easing: the x of the Bezier (0,0), (0,0.2), (1,0.8), (1,1).
double moveEase(double t) { return t * t * (3 - 2 * t); }

}  // namespace

BossCommon::BossCommon(std::string traceName) : traceName_(std::move(traceName)) {}

BossCommon::~BossCommon() = default;

// Setting the state it already has does nothing, so the trace shows real changes only.
void BossCommon::setState(const std::string& s) {
    if (s == state_) return;
    state_ = s;
    if (eng::trace::enabled())
        eng::trace::event("boss", {{"name", traceName_}, {"state", state_}, {"health", health}});
}

// A name already in use keeps its record, with its angle and speed, and only gets the new object.
BossPart& BossCommon::addPart(const std::string& name, eng::DisplayObjectPtr obj) {
    BossPart& p = parts_[name];
    p.obj = std::move(obj);
    return p;
}

const BossPart* BossCommon::part(const std::string& name) const {
    auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : &it->second;
}

BossPart* BossCommon::part(const std::string& name) {
    auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : &it->second;
}

// Shared by finishInit and beginReset. Emptying the running lists as well as the queues keeps a
// half-finished move or a pending trigger from carrying over into the next fight.
void BossCommon::initCommon() {
    for (Channel& ch : channels_) {
        ch.queue.clear();
        ch.running.clear();
    }
    startFlash = false;
    flashTime = 0;
    barFlashTime = 0;
    barFlashCnt = 0;
    smokeTrailEmitter = particleManager::getEmitter("SmokeTrail");
    smokePlaying = false;
    wheelSpawnSound = false;
    // Energy bar tweens still under way are cancelled here, before beginReset sets the bar again;
    // 0 marks a handle as unused.
    for (uint64_t& h : barTweens_) {
        eng::tween::cancel(h);
        h = 0;
    }
    signalEndSlide() = false;
}

void BossCommon::finishInit() {
    setState("init");
    addEnergyBar();
    initCommon();
}

// The first half of a reset, with endReset as the second. It accepts only the states "init" and
// "done"; on false nothing has been touched and the caller must not go on to endReset.
bool BossCommon::beginReset() {
    if (state_ != "init" && state_ != "done") return false;
    level::setCurrentBoss(this);
    initCommon();
    health = startHealth;
    setEnergyBar();
    for (auto& l : lasers) l->reset();
    for (std::string& s : laserState) s = "off";
    for (std::string& s : turretState) s = "off";
    return true;
}

// "flyIn" is what starts the fight: the next update's phaseMachine turns it into "phase1" and
// queues the entrance.
void BossCommon::endReset() {
    setState("flyIn");
    if (body) body->isVisible = true;
    showEnergyBar();
}

// Beginning the level anew drops any other starting health, so the next beginReset fills health
// with 1; "init" is what lets that reset through.
void BossCommon::restartLevel() {
    startHealth = 1;
    setState("init");
}

void BossCommon::remove() {
    setState("done");
    if (body) body->isVisible = false;
    hideEnergyBar();
}

// ---------------------------------------------------------------- queues

void BossCommon::enqueuePattern(const BossPattern& pattern, int channel) {
    // Any number other than 2 means the first channel.
    Channel& ch = channels_[channel == 2 ? 1 : 0];
    // The queue keeps addresses and copies nothing, so the pattern must outlive its stay in the
    // queue; a temporary pattern would leave dangling pointers.
    for (const BossCommand& c : pattern) ch.queue.push_back(&c);
}

void BossCommon::enqueueList(const BossScripts& scripts, const std::string& list) {
    for (const std::string& name : scripts.list(list)) enqueuePattern(scripts.pattern(name));
}

// Looks at the queues and not at the commands still running, so it turns true as soon as the last
// batch is taken, while that batch may go on for seconds.
bool BossCommon::nothingEnqueued() const { return channels_[0].queue.empty() && channels_[1].queue.empty(); }

// Drops what is queued but leaves running commands to finish. A script command may call this from
// inside its own batch: with "state wait, laserOff, wait", the laserOff still has to run, so the
// old queue is set aside for the taking loop, and whatever is queued next goes into a fresh one. A
// second clear in the same batch leaves the queue set aside first in place.
void BossCommon::clearEnqueued() {
    for (int c = 0; c < 2; ++c) {
        // The batch being taken walks on through what it held, up to its next wait.
        if (takingChannel_ == c + 1 && !detached_) detached_ = std::move(channels_[c].queue);
        channels_[c].queue = {};
    }
}

// Takes a new batch only when the channel has nothing running, then steps what runs. Instant
// commands act while the batch is taken, timed ones join the running list, and the longest of them
// decides when the next batch may start. A batch of instant commands alone is over in this update,
// and the next one follows in the next update.
void BossCommon::updateCommands(int channel, double dt) {
    Channel& ch = channels_[channel - 1];
    if (ch.running.empty()) {
        takingChannel_ = channel;
        for (;;) {
            // Chosen afresh on every pass, because runCommand can clear the queues and thereby
            // move the rest of this batch into detached_.
            std::deque<const BossCommand*>& q = detached_ ? *detached_ : ch.queue;
            if (q.empty()) break;
            const BossCommand* c = q.front();
            q.pop_front();
            if (c->command == "wait") break;
            runCommand(*c, ch.running);
        }
        // From here on a clear, for example from a trigger fired by the stepping below, empties
        // the queues outright, as no batch is being taken any more. What the set-aside queue held
        // beyond its wait is dropped.
        takingChannel_ = 0;
        detached_.reset();
    }
    // Newest first, so a trigger without delay fires after the commands behind it took their first step.
    for (size_t i = ch.running.size(); i-- > 0;) {
        // Walking backwards keeps the indices still to be visited valid after an erase.
        if (stepRunning(ch.running[i], dt)) ch.running.erase(ch.running.begin() + static_cast<long>(i));
    }
}

// ---------------------------------------------------------------- timed commands

void BossCommon::startMove(std::vector<RunningCommand>& running, double x, double time, const std::string& object) {
    BossPart* p = part(object);
    // A move for an unknown part is not added to the running list, so it doesn't hold up the
    // batch.
    if (!p || !p->obj) return;
    // This test also keeps a zero moveTime out of stepRunning, which divides by it.
    if (!(time > 0)) {  // no time to take: it arrives at once
        p->obj->x = x;
        return;
    }
    RunningCommand r;
    r.command = "move";
    r.timeLeft = time;
    r.object = object;
    // The start is read when the command is taken, not when it was queued, so a move sets out from
    // where earlier batches left the part.
    r.startX = p->obj->x;
    r.targetX = x;
    r.moveTime = time;
    r.moveCurrentTime = 0;
    running.push_back(std::move(r));
}

void BossCommon::startCanonRotation(std::vector<RunningCommand>& running, double angle, double time,
                                    const std::string& object) {
    BossPart* p = part(object);
    if (!p) return;
    // Target and speed live in the part, not in the running command. Two rotations of one part at
    // the same time, even from different channels, would share the later one's values.
    p->targetAngle = angle;
    if (!(time > 0)) {
        p->speed = 0;
        p->angle = angle;
        // Script angles and the display's rotation run in opposite directions, hence the minus
        // wherever an angle is shown.
        if (p->obj) p->obj->rotation = -angle;
        return;
    }
    // The plain difference, with no search for the shorter way round: from -90 to 180 the part
    // turns through 270 degrees. From 50 to -70 in 0.35 s the speed is about -343 degrees a
    // second.
    p->speed = (angle - p->angle) / time;
    RunningCommand r;
    r.command = "canonRotate";
    r.timeLeft = time;
    r.object = object;
    running.push_back(std::move(r));
}

void BossCommon::startRotation(std::vector<RunningCommand>& running, int index, double angle, double time) {
    // Lasers are numbered from 1. This check is what lets stepRunning use the index without
    // testing it again.
    if (index < 1 || index > static_cast<int>(lasers.size())) return;
    Laser& l = *lasers[index - 1];
    l.targetAngle = angle;
    if (!(time > 0)) {
        l.speed = 0;
        l.rotate(angle, true);
        return;
    }
    l.speed = (angle - l.angle) / time;
    RunningCommand r;
    r.command = "laserRotate";
    r.timeLeft = time;
    r.index = index;
    running.push_back(std::move(r));
}

void BossCommon::startDelay(std::vector<RunningCommand>& running, double time) {
    if (!(time > 0)) return;
    RunningCommand r;
    r.command = "delay";
    r.timeLeft = time;
    running.push_back(std::move(r));
}

// Advances one timed command by dt and returns true once it has ended, which tells updateCommands
// to remove it. A "delay" only counts down; its presence in the list is what holds the batch.
bool BossCommon::stepRunning(RunningCommand& r, double dt) {
    BossPart* p = r.object.empty() ? nullptr : part(r.object);
    if (r.command == "move" && p && p->obj) {
        // Despite its name this is the fraction of the move done, 0 to 1. For a move from 450 to
        // 520 in 1 s it is 0.25 after a quarter of a second; the easing makes that 0.156, and x is
        // about 460.9.
        r.moveCurrentTime = std::min(1.0, r.moveCurrentTime + dt / r.moveTime);
        double e = moveEase(r.moveCurrentTime);
        p->obj->x = (1 - e) * r.startX + e * r.targetX;
    } else if (r.command == "canonRotate" && p) {
        p->angle += p->speed * dt;
        if (p->obj) p->obj->rotation = -p->angle;
    } else if (r.command == "laserRotate") {
        lasers[r.index - 1]->rotate(lasers[r.index - 1]->speed * dt, false);
    }
    r.timeLeft -= dt;
    // Without the tolerance a remainder left by rounding would cost the command one more frame and
    // shift everything queued behind it.
    if (r.timeLeft > kTimeEps) return false;
    // The last frame rarely fits the remaining time exactly, so the end value is set outright;
    // otherwise small errors would add up from pattern to pattern.
    if (r.command == "move" && p && p->obj) {
        p->obj->x = r.targetX;
    } else if (r.command == "canonRotate" && p) {
        p->angle = p->targetAngle;
        if (p->obj) p->obj->rotation = -p->targetAngle;
    } else if (r.command == "laserRotate") {
        lasers[r.index - 1]->rotate(lasers[r.index - 1]->targetAngle, true);
    } else if (r.command == "trigger") {
        callTrigger(r);
    }
    return true;
}

// ---------------------------------------------------------------- the vocabulary

void BossCommon::runCommand(const BossCommand& c, std::vector<RunningCommand>& running) {
    using Handler = void (*)(BossCommon&, const BossCommand&, std::vector<RunningCommand>&);
    // Built once and looked up by command name; a name not in it is ignored. "wait" has no entry
    // because updateCommands consumes it as the end of a batch.
    static const std::unordered_map<std::string, Handler> vocabulary = {
        {"delay", [](BossCommon& b, const BossCommand& c, auto& run) { b.startDelay(run, c.time.value_or(0)); }},
        {"move",
         [](BossCommon& b, const BossCommand& c, auto& run) {
             b.startMove(run, c.x.value_or(0), c.time.value_or(0), c.object.value_or("body"));
         }},
        {"laserRotate",
         [](BossCommon& b, const BossCommand& c, auto& run) {
             int i = c.index.value_or(0);
             if (c.immediate) {
                 // Sets the angle on the spot and adds nothing to the running list, so the batch
                 // isn't held.
                 if (i >= 1 && i <= static_cast<int>(b.lasers.size())) b.lasers[i - 1]->rotate(c.angle.value_or(0), true);
             } else {
                 b.startRotation(run, i, c.angle.value_or(0), c.time.value_or(0));
             }
         }},
        {"laserAim",
         [](BossCommon& b, const BossCommand& c, auto&) {
             int i = c.index.value_or(0);
             if (i < 1 || i > static_cast<int>(b.lasers.size())) return;
             BossPart* p = c.object ? b.part(*c.object) : nullptr;
             // Without an object, or with a part that is not found, the laser is given a null
             // target.
             b.lasers[i - 1]->aim(p ? p->laser : nullptr);
         }},
        {"swap",
         [](BossCommon& b, const BossCommand& c, auto&) {
             BossPart* p = b.part(c.object.value_or(""));
             BossPart* q = b.part(c.object2.value_or(""));
             if (p && q && p->obj && q->obj) std::swap(p->obj->x, q->obj->x);
         }},
        {"canonRotate",
         [](BossCommon& b, const BossCommand& c, auto& run) {
             b.startCanonRotation(run, c.angle.value_or(0), c.time.value_or(0), c.object.value_or("canon"));
         }},
        {"laserOn", [](BossCommon& b, const BossCommand& c, auto&) { b.changeLaserState(c.index, "on"); }},
        {"laserOff", [](BossCommon& b, const BossCommand& c, auto&) { b.changeLaserState(c.index, "off"); }},
        {"laserFlash", [](BossCommon& b, const BossCommand& c, auto&) { b.changeLaserState(c.index, "flash"); }},
        {"laserLength",
         [](BossCommon& b, const BossCommand& c, auto&) {
             int i = c.index.value_or(0);
             if (i >= 1 && i <= static_cast<int>(b.laserLength.size())) b.laserLength[i - 1] = c.length.value_or(0);
         }},
        {"switchPolarity", [](BossCommon& b, const BossCommand& c, auto&) { b.switchPolarity(c.index, c.polarity); }},
        {"turretOn",
         [](BossCommon& b, const BossCommand& c, auto&) {
             audioManager::playSound("boss2_autoshoot");
             b.changeTurretState(c.index, "on");
         }},
        {"turretOff",
         [](BossCommon& b, const BossCommand& c, auto&) {
             audioManager::stopSound("boss2_autoshoot");
             b.changeTurretState(c.index, "off");
         }},
        {"show",
         [](BossCommon& b, const BossCommand& c, auto&) {
             if (BossPart* p = b.part(c.object.value_or(""))) p->obj->isVisible = true;
         }},
        {"hide",
         [](BossCommon& b, const BossCommand& c, auto&) {
             if (BossPart* p = b.part(c.object.value_or(""))) p->obj->isVisible = false;
         }},
        {"state",
         [](BossCommon& b, const BossCommand& c, auto&) {
             // "wait" is the one state a script can ask for; any other value has no effect.
             if (c.state && *c.state == "wait") b.stateWait();
         }},
        {"trigger",
         [](BossCommon& b, const BossCommand& c, auto& run) {
             // A boss without a trigger handler drops the command here, delay included, so it
             // doesn't hold the batch either.
             if (!b.hasCallTrigger()) return;
             RunningCommand r;
             r.command = "trigger";
             r.trigger = c;
             r.trigger.command = "trigger";
             // With no delay the time left is 0, and the trigger fires in the stepping of this
             // same update.
             r.timeLeft = c.delay.value_or(0);
             run.push_back(std::move(r));
         }},
        {"bomb", [](BossCommon& b, const BossCommand& c, auto&) { b.throwBomb(c); }},
        {"fireTurret", [](BossCommon& b, const BossCommand& c, auto&) { b.fireFan(c); }},
        {"sound",
         [](BossCommon&, const BossCommand& c, auto&) {
             if (c.sound) audioManager::playSound(*c.sound);
         }},
    };
    auto it = vocabulary.find(c.command);
    if (it != vocabulary.end()) it->second(*this, c, running);
}

// Ends a phase from within a script. The queues are cleared first, as the "wait" list would
// otherwise be thrown away with the rest.
void BossCommon::stateWait() {
    setState("wait");
    clearEnqueued();
    enqueue("wait");
    level::breakLoop();
}

eng::Point BossCommon::partCentre(const std::string& name) const {
    const BossPart* p = part(name);
    // An unknown part, or one without an object, gives a default point instead of an error.
    if (!p || !p->obj) return {};
    eng::Bounds b = p->obj->contentBounds();
    return {b.centerX(), b.centerY()};
}

void BossCommon::throwBomb(const BossCommand& c) {
    if (level::isPlayerDead()) return;
    const BossPart* canon = part("canon");
    // The command's own angle comes first, then the canon's current one, then 0, straight down.
    double angle = c.angle ? *c.angle : (canon ? canon->angle : 0);
    double d = c.distance.value_or(0);
    double mx, my;
    // A boss with a fixed bomb direction ignores the angle altogether; the distance still scales
    // the movement.
    if (BOMB_MOVE_X) {
        mx = *BOMB_MOVE_X * d;
        my = BOMB_MOVE_Y.value_or(0) * d;
    } else {
        // 0 degrees points down and 90 to the right, so x takes the sine and y the cosine. At 90
        // degrees and distance 1.1 the bomb moves by (37.4, 0), at 0 degrees by (0, 37.4).
        double r = angle * M_PI / 180;
        mx = std::sin(r) * 34 * d;
        my = std::cos(r) * 34 * d;
    }
    eng::Point at = partCentre(c.object.value_or("canon"));
    level::spawnBomb(at.x, at.y, c.polarity.value_or("red"), mx, my, BOMB_MOVE_TIME);
    if (!noBombSound) audioManager::playSound("bombshoot");
}

void BossCommon::fireFan(const BossCommand& c) {
    eng::Point at = partCentre(c.object.value_or("canon"));
    const std::string polarity = c.polarity.value_or("red");
    // Eleven bullets 5 degrees apart, centred on the command's angle: -90 gives -115 to -65.
    for (int offset = -25; offset <= 25; offset += 5)
        bossFire::spawnBullet(at.x, at.y, c.angle.value_or(0) + offset, 2 * BULLET_SPEED, polarity, true, true,
                              std::nullopt);
    audioManager::playSound("fan_shots");
}

// ---------------------------------------------------------------- update and phases

void BossCommon::update(double dt) {
    updateFlash(dt);
    updateBarBlink(dt);
    // The scripts run before the phase machine, so it sees the queues as this update left them,
    // and what it queues is first taken in the next update. The lasers come after both and are
    // updated with the angles and states that result.
    updateCommands(1, dt);
    updateCommands(2, dt);
    phaseMachine(dt);
    updateLasers(dt);
    updateAfter(dt);
    placeSmoke();
}

namespace {

// How each fighting phase treats health at 0: never, before its end test, or
// after it (then it wins over a phase end of the same update).
enum class HealthTest { None, BeforeEnd, AfterEnd };
struct PhaseRow {
    const char* state;
    int phase;
    HealthTest health;
};
// Phases 2 and 4 can't be lost by the boss: health at 0 has no effect until a later phase. The
// state names must match those passed to setState, or the phase is not recognised.
constexpr PhaseRow kPhases[] = {
    {"phase1", 1, HealthTest::BeforeEnd}, {"phase2", 2, HealthTest::None},    {"phase3", 3, HealthTest::AfterEnd},
    {"phase4", 4, HealthTest::None},      {"phase5", 5, HealthTest::AfterEnd}, {"phase6", 6, HealthTest::AfterEnd},
};

}  // namespace

// Only marks the death. The "dead" branch of phaseMachine does the rest in the next update, and
// commands already running play to their end.
void BossCommon::die() {
    hideEnergyBar();
    setState("dead");
    clearEnqueued();
}

void BossCommon::phaseEnd(int phase) {
    setState("wait");
    clearEnqueued();
    // Called between the clear and the "wait" list, so whatever the hook queues is neither wiped
    // nor placed behind the rest pattern.
    if (phase >= 4) endPhase(phase);
    enqueue("wait");
    level::breakLoop();
}

void BossCommon::phaseMachine(double dt) {
    for (const PhaseRow& row : kPhases) {
        if (state_ != row.state) continue;
        if (row.health == HealthTest::BeforeEnd && health <= 0) {
            die();
            return;
        }
        bool ended = shouldEndPhase(row.phase);
        // The end is handled before the health test of phases 3, 5 and 6. If health is at 0 in the
        // same update, die() then replaces the "wait" state and clears the list just queued.
        if (ended) phaseEnd(row.phase);
        if (row.health == HealthTest::AfterEnd && health <= 0) {
            die();
        } else if (!ended && nothingEnqueued()) {
            // Reached whenever the queue runs dry, on entering a phase as well as on each later
            // round; loopPhase returning true means no start list is wanted. The new list waits
            // behind the running batch: in phase 1 it is queued while the boss is still flying in,
            // and starts once that move has ended.
            if (!loopPhase(row.phase)) enqueue("startPhase" + std::to_string(row.phase));
        }
        return;
    }
    if (state_ == "flyIn") {
        setState("phase1");
        // The state is already "phase1" during the entrance, so that phase's health and end tests
        // apply from the next update on.
        enqueue("flyIn");
    } else if (state_ == "wait") {
        level::breakLoop();
    } else if (state_ == "dead") {
        particleManager::stopEmitter("SmokeTrail");
        changeLaserState(std::nullopt, "off");
        // Set before the call so that a state chosen by bossExplode stands; the same order is kept
        // for bossFinalExplode below.
        setState("wait");
        bossExplode();
    } else if (state_ == "exploding") {
        explodeTimer -= dt;
        if (explodeTimer <= kTimeEps) {
            explodeTimer = 0;
            setState("wait");
            bossFinalExplode();
        }
    }
}
