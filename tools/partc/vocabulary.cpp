#include "vocabulary.h"

#include <algorithm>

namespace partc {
namespace {
const std::vector<std::string> kPolarity = {"red", "blue"};
const std::vector<std::string> kDirection = {"up", "left", "right"};
const std::vector<std::string> kSpawnTypes = {"boss1",  "boss2",  "boss3",     "boss4", "boss1b", "boss2b", "boss3b",
                                              "boss4b", "LevelText", "A",      "B",     "C",      "D",      "E"};
const std::vector<std::string> kSprites = {"vat", "dorran", "smoke", "fire"};

std::vector<std::string> eventNames() {
    std::vector<std::string> out;
    for (const EventSpec& e : events()) out.push_back(e.name);
    return out;
}
}  // namespace

const std::vector<EventSpec>& events() {
    static const std::vector<EventSpec> table = {
        {"loop", {}},          {"bossPhase2", {}},      {"bossPhase3", {}},   {"bossPhase4", {}},
        {"bossPhase5", {}},    {"bossPhase6", {}},      {"bossEnd", {}},      {"shipBomb", {}},
        {"shipBombEnd", {}},   {"shipTrackPlayer", {}}, {"shipTrackEnd", {}}, {"comm", {"commIndex"}},
        {"results", {}},       {"resultsBoss", {}},     {"scaleSpeed", {"value"}},
        {"levelComplete", {}}, {"startLevel", {}},      {"triggerStory", {}}, {"bossMusic", {}},
        {"stopRunning", {"value"}}, {"disableInput", {}},
    };
    return table;
}

const std::vector<KeySpec>& keys() {
    using K = KeyKind;
    static const std::vector<KeySpec> table = {
        {"polarity", K::Name, kPolarity, false},
        {"direction", K::Name, kDirection, false},
        {"spawnType", K::Name, kSpawnTypes, false},
        {"triggerName", K::Name, eventNames(), false},
        {"sprite", K::Name, kSprites, false},
        {"angle", K::Number, {}, false},
        {"length", K::Number, {}, true},
        {"lengthRed", K::Number, {}, true},
        {"lengthBlue", K::Number, {}, true},
        {"post", K::Number, {}, true},
        {"collide", K::Flag, {}, false},
        {"rotation", K::Number, {}, false},  // a flag on Laser, a speed on BigWheel
        {"spawnRate", K::Number, {}, false},
        {"speed", K::Number, {}, false},
        {"lifetime", K::Number, {}, false},
        {"double", K::Flag, {}, false},
        {"alternate", K::Flag, {}, false},
        {"spawnOffset", K::Number, {}, false},
        {"moveX", K::Number, {}, false},
        {"moveY", K::Number, {}, false},
        {"moveTime", K::Number, {}, false},
        {"velocityY", K::Number, {}, false},
        {"scale", K::Number, {}, false},  // a flag on BigWheel, a size on Spawn
        {"hide", K::Flag, {}, false},
        {"xOffset", K::Number, {}, true},
        {"yOffset", K::Number, {}, true},
        {"angleOffset", K::Number, {}, false},
        {"noCollide", K::Flag, {}, false},
        {"fireCount", K::Number, {}, false},
        {"offset", K::Number, {}, false},
        {"commIndex", K::Number, {}, false},
        {"value", K::Number, {}, false},
        {"offMask", K::Number, {}, false},
        {"onMask", K::Number, {}, false},
        {"switchMask", K::Number, {}, false},
        {"looped", K::Flag, {}, false},
        {"killOnReset", K::Flag, {}, false},
    };
    return table;
}

const std::vector<std::string>& commonKeys() {
    static const std::vector<std::string> k = {"offMask", "onMask", "switchMask", "looped", "killOnReset"};
    return k;
}

const std::vector<TypeSpec>& types() {
    static const std::vector<std::string> turret = {"angle",    "polarity", "post",    "direction",
                                                    "spawnRate", "speed",   "lifetime", "length",
                                                    "collide",  "double",   "alternate", "spawnOffset"};
    static const std::vector<TypeSpec> table = {
        // A shooter always has a colour: without one its bullets kill in
        // both colours and an alternating stream never alternates.
        {"Turret", turret, {"angle", "polarity"}},
        {"Fountain", turret, {"angle", "polarity"}},
        {"Firework", {"angle", "polarity", "lifetime"}, {"angle", "polarity"}},
        {"Conveyor", {"polarity", "direction"}, {}},
        {"Spawn",
         {"spawnType", "xOffset", "yOffset", "polarity", "angle", "scale", "angleOffset", "alternate", "noCollide",
          "spawnRate", "fireCount"},
         {}},
        {"Trigger", {"triggerName", "offset", "commIndex", "value", "alternate", "polarity"}, {"triggerName"}},
        {"Bomb", {"polarity", "moveX", "moveY", "moveTime", "velocityY", "spawnOffset"}, {}},
        {"SpringBox", {"polarity"}, {}},
        {"Gravity", {"polarity"}, {}},
        {"SwitchBlock", {"polarity"}, {}},
        {"Checkpoint", {"hide"}, {}},
        {"Body", {}, {}},
        {"Laser",
         {"angle", "length", "lengthRed", "lengthBlue", "post", "direction", "polarity", "collide", "rotation"},
         {"angle"}},
        {"LaserField", {"polarity"}, {}},
        {"Coin", {}, {}},
        {"Star", {"polarity"}, {}},
        {"Orb", {}, {}},
        {"Boost", {"angle", "polarity"}, {"polarity"}},
        {"BigWheel", {"angle", "polarity", "scale", "alternate", "rotation"}, {}},
        {"Prop", {"sprite"}, {"sprite"}},
        {"Door", {}, {}},
        {"BombDrop", {"polarity"}, {}},
        {"GroundRepeat", {}, {}},
        {"CeilingRepeat", {}, {}},
        {"PlatformRepeat", {}, {}},
    };
    return table;
}

const KeySpec* findKey(const std::string& name) {
    for (const KeySpec& k : keys())
        if (k.name == name) return &k;
    return nullptr;
}

const TypeSpec* findType(const std::string& name) {
    for (const TypeSpec& t : types())
        if (t.name == name) return &t;
    return nullptr;
}

std::vector<std::string> nameTable() {
    std::vector<std::string> out;
    auto add = [&](const std::string& n) {
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    };
    for (const TypeSpec& t : types()) add(t.name);
    for (const KeySpec& k : keys()) add(k.name);
    for (const KeySpec& k : keys())
        for (const std::string& v : k.values) add(v);
    add("true");
    add("false");
    return out;
}

}  // namespace partc
