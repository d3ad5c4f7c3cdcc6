#pragma once
// The boss scripts: a BossPattern is an ordered list of BossCommand records,
// written once as constant data and queued whole, by reference, as often as
// a boss likes. Only a trigger command's record is ever copied (when it runs).
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct BossCommand {
    // One of "wait", "delay", "move", "laserRotate", "laserAim", "swap",
    // "canonRotate", "laserOn", "laserOff", "laserFlash", "laserLength",
    // "switchPolarity", "turretOn", "turretOff", "show", "hide", "state",
    // "trigger", "bomb", "fireTurret", "sound"; any other name does nothing.
    std::string command;
    std::optional<int> index;           // laser or turret 1..4; absent: every one
    std::optional<double> time;         // seconds
    std::optional<double> x;            // move target (screen x)
    std::optional<double> angle;        // degrees: 0 down, 90 right, -90 left, 180 up
    std::optional<double> distance;     // bomb
    std::optional<double> length;       // laserLength
    std::optional<double> delay;        // trigger
    std::optional<std::string> object;  // a named part of the boss
    std::optional<std::string> object2; // swap
    std::optional<std::string> polarity;
    std::optional<std::string> state;
    std::optional<std::string> name;    // trigger
    std::optional<std::string> sound;
    bool immediate = false;             // laserRotate: at once, holding nothing
    // A trigger's further fields, handed on to the boss that acts on it.
    std::vector<std::pair<std::string, std::string>> extra;
};

using BossPattern = std::vector<BossCommand>;

// A boss's scripts: its patterns by name, and the pattern lists each request
// queues ("flyIn", "wait", "startPhase1", ...), in order.
struct BossScripts {
    std::map<std::string, BossPattern> patterns;
    std::map<std::string, std::vector<std::string>> lists;
    const BossPattern& pattern(const std::string& name) const {
        static const BossPattern none;
        auto it = patterns.find(name);
        return it == patterns.end() ? none : it->second;
    }
    const std::vector<std::string>& list(const std::string& name) const {
        static const std::vector<std::string> none;
        auto it = lists.find(name);
        return it == lists.end() ? none : it->second;
    }
};

// What a timed command keeps while it runs, in its channel's running list.
struct RunningCommand {
    std::string command;        // "delay", "move", "canonRotate", "laserRotate", "trigger"
    double timeLeft = 0;
    std::string object;         // move, canonRotate: the part's name
    int index = 0;              // laserRotate
    double startX = 0, targetX = 0, moveTime = 0, moveCurrentTime = 0;  // move
    BossCommand trigger;        // trigger: the copy of the record
};

// Builders for the pattern tables: each boss's patterns read as their batches.
namespace bossScript {
inline BossCommand make(const char* name) {
    BossCommand c;
    c.command = name;
    return c;
}
inline BossCommand wait() { return make("wait"); }
inline BossCommand delay(double t) {
    BossCommand c = make("delay");
    c.time = t;
    return c;
}
inline BossCommand move(double x, double t, const char* object = nullptr) {
    BossCommand c = make("move");
    c.x = x;
    c.time = t;
    if (object) c.object = object;
    return c;
}
inline BossCommand laserRotate(int index, double angle, double t) {
    BossCommand c = make("laserRotate");
    c.index = index;
    c.angle = angle;
    c.time = t;
    return c;
}
inline BossCommand laserRotateNow(int index, double angle) {
    BossCommand c = make("laserRotate");
    c.index = index;
    c.angle = angle;
    c.immediate = true;
    return c;
}
inline BossCommand laserAim(int index, std::optional<std::string> object) {
    BossCommand c = make("laserAim");
    c.index = index;
    c.object = std::move(object);
    return c;
}
inline BossCommand swap(const char* a, const char* b) {
    BossCommand c = make("swap");
    c.object = a;
    c.object2 = b;
    return c;
}
inline BossCommand canonRotate(double angle, double t, const char* object = nullptr) {
    BossCommand c = make("canonRotate");
    c.angle = angle;
    c.time = t;
    if (object) c.object = object;
    return c;
}
inline BossCommand indexed(const char* name, std::optional<int> i) {
    BossCommand c = make(name);
    c.index = i;
    return c;
}
inline BossCommand laserOn(std::optional<int> i = {}) { return indexed("laserOn", i); }
inline BossCommand laserOff(std::optional<int> i = {}) { return indexed("laserOff", i); }
inline BossCommand laserFlash(std::optional<int> i = {}) { return indexed("laserFlash", i); }
inline BossCommand turretOn(std::optional<int> i = {}) { return indexed("turretOn", i); }
inline BossCommand turretOff(std::optional<int> i = {}) { return indexed("turretOff", i); }
inline BossCommand laserLength(int i, double length) {
    BossCommand c = indexed("laserLength", i);
    c.length = length;
    return c;
}
// No colour: each laser takes the other one.
inline BossCommand switchPolarity(std::optional<int> i, std::optional<std::string> polarity) {
    BossCommand c = indexed("switchPolarity", i);
    c.polarity = std::move(polarity);
    return c;
}
inline BossCommand show(const char* object) {
    BossCommand c = make("show");
    c.object = object;
    return c;
}
inline BossCommand hide(const char* object) {
    BossCommand c = make("hide");
    c.object = object;
    return c;
}
inline BossCommand state(const char* s) {
    BossCommand c = make("state");
    c.state = s;
    return c;
}
inline BossCommand trigger(const char* name, std::optional<double> delay = {},
                           std::vector<std::pair<std::string, std::string>> extra = {}) {
    BossCommand c = make("trigger");
    c.name = name;
    c.delay = delay;
    c.extra = std::move(extra);
    return c;
}
inline BossCommand bomb(const char* polarity, double distance, std::optional<double> angle = {},
                        const char* object = nullptr) {
    BossCommand c = make("bomb");
    c.polarity = polarity;
    c.distance = distance;
    c.angle = angle;
    if (object) c.object = object;
    return c;
}
inline BossCommand fireTurret(const char* polarity, double angle, const char* object = nullptr) {
    BossCommand c = make("fireTurret");
    c.polarity = polarity;
    c.angle = angle;
    if (object) c.object = object;
    return c;
}
inline BossCommand sound(const char* key) {
    BossCommand c = make("sound");
    c.sound = key;
    return c;
}
}  // namespace bossScript

// Writing patterns as their batches: each batch is a list of commands that a
// wait closes.
namespace bossScript {
using Cmds = std::vector<BossCommand>;
inline Cmds operator+(Cmds a, const Cmds& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline Cmds operator+(Cmds a, const BossCommand& b) {
    a.push_back(b);
    return a;
}
// Lasers 1.. to the given angles, all in time t.
inline Cmds lasersTo(std::initializer_list<double> angles, double t) {
    Cmds out;
    int i = 1;
    for (double a : angles) out.push_back(laserRotate(i++, a, t));
    return out;
}
// Each batch closed by a wait; `tail` stands after the last wait.
inline BossPattern batches(std::initializer_list<Cmds> list, const Cmds& tail = {}) {
    BossPattern p;
    for (const Cmds& b : list) {
        p.insert(p.end(), b.begin(), b.end());
        p.push_back(wait());
    }
    p.insert(p.end(), tail.begin(), tail.end());
    return p;
}
}  // namespace bossScript
