// partgen: drafts themed level parts from a folder's design rules.
//
//   partgen --content DIR --path turrets/b2 [--seed N] [--print]
//   partgen --content DIR --folder turrets --list build/resources/maps/parts.list [--seed N]
//
// Every path the modes name belongs to a folder with a theme (turrets,
// springs, gravity zones, ...), a tier (no prefix, then "b", "c", "d": each
// harder than the one before) and a number that rises with difficulty. The
// draft is a plain part source (content/parts/<path>.part) a designer reads
// and edits: run-in and run-out on flat ground at 240, the folder's
// obstacles in between, spaced and coloured by the tier, the masked extras
// and colour swaps of the house convention, the level's letters and orb when
// the story meets the part first at mask 0. The prover then judges it; a
// draft it cannot prove is drafted again with the next seed (tools/partgen/
// draft.sh does that loop). Nothing here is run by the build.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* other(const std::string& c) { return c == "red" ? "blue" : "red"; }

// Where a part stands in the game: its folder, tier and number, the story
// level that first reads it at mask 0 (0 when none), and what that level
// asks of it.
struct Slot {
    std::string path, folder, tier;
    int number = 1;
    int storyLevel = 0;
    int letters = 0;
    bool orb = false;
};

// The record writer of one draft: ground is kept as a run of Body blocks on
// the 64-unit grid, broken where an obstacle takes the floor.
class Draft {
public:
    Draft(int seed, int difficulty) : rng_(static_cast<unsigned>(seed)), difficulty(difficulty) {}
    std::mt19937 rng_;
    int difficulty;  // 0 (gentlest) .. 9
    double tight = 0;
    int tier = 0;  // 0 for the gentlest tier, then "b", "c", "d" (capped by where the part is met)
    int pairTier = 0;  // the tier's own, for the gap of its close pair
    int floorGap = 0;  // the narrowest gap of a close pair where the part is met (units)
    std::vector<std::string> lines;
    int x = 0;           // where the next obstacle may start
    int groundFrom = 0;  // the open ground run starts here
    std::string colour = "blue";
    std::string mask;    // mask keys for the obstacle being written
    int swapEvery = 2;   // every n-th coloured record carries switchMask 4
    int coloured = 0;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    static int grid(int v) { return (v / 64) * 64; }

    void note(const std::string& text) { lines.push_back("# " + text); }
    void rec(const std::string& text) { lines.push_back(text + mask); }
    // A colour key for a coloured record; some carry the house recolour bit.
    std::string pol(const std::string& c) {
        std::string s = " polarity=" + c;
        if (swapEvery > 0 && ++coloured % swapEvery == 0 && mask.empty()) s += " switchMask=4";
        return s;
    }
    // Ends the open ground at `to` (a pit or a special floor follows).
    void groundTo(int to) {
        if (to > groundFrom) lines.push_back("Body " + std::to_string(groundFrom) + " 240 " +
                                             std::to_string(to - groundFrom) + " 80");
        groundFrom = to;
    }
    void groundFromHere(int from) { groundFrom = from; }
    // Colour the heroine should have for the next coloured obstacle: the
    // tier decides how often it changes.
    std::string nextColour(double bias) {
        // Harder tiers change colour more often; `bias` leans an obstacle one way.
        if (chance(std::clamp(0.15 + 0.7 * tight + (bias - 0.5) * 0.4, 0.0, 0.95))) colour = other(colour);
        return colour;
    }
};

using Motif = std::function<int(Draft&, int x)>;  // writes at x, returns the span used

// --- the obstacles ---------------------------------------------------------
// Each writes its records at x and returns the span it takes. `d.tight`
// (0 for the gentlest tier, towards 1 for the hardest) narrows windows:
// wider pits, closer hazards, faster wheels, more colour changes.

int lerp(const Draft& d, int easy, int hard) { return easy + static_cast<int>((hard - easy) * d.tight); }
// A value by tier: the gentlest tier, "b", "c", "d".
int byTier(const Draft& d, std::initializer_list<int> v) {
    return *(v.begin() + std::min<size_t>(static_cast<size_t>(d.tier), v.size() - 1));
}
// The gap of a tier's close pair, its tight window: the tier's own, but no
// closer than where the part is met allows.
int pairGap(const Draft& d, std::initializer_list<int> v) {
    return std::max(*(v.begin() + std::min<size_t>(static_cast<size_t>(d.pairTier), v.size() - 1)), d.floorGap);
}

int gap(Draft& d, int x) {
    int w = byTier(d, {128, 192, 256, 256});
    d.note("a pit to jump");
    d.groundTo(x);
    d.groundFromHere(x + w);
    return w;
}

int floatSteps(Draft& d, int x) {
    d.note("floating sections over a pit");
    d.groundTo(x);
    int n = 1 + (d.tight > 0.4) + (d.tight > 0.8);
    int at = x + byTier(d, {128, 192, 192, 256});
    int y = 208;
    for (int i = 0; i < n; ++i) {
        d.lines.push_back("Body " + std::to_string(at) + " " + std::to_string(y) + " 128 32");
        y = std::clamp(y + (d.chance(0.5) ? -32 : 32), 144, 208);
        at += 128 + byTier(d, {128, 192, 192, 256});
    }
    d.groundFromHere(at);
    return at - x;
}

int stepUp(Draft& d, int x) {
    int h = byTier(d, {48, 80, 96, 96});
    d.note("a ledge to jump up to");
    d.groundTo(x);
    int w = 128 + 64 * d.pick(0, 2);
    d.lines.push_back("Body " + std::to_string(x) + " " + std::to_string(240 - h) + " " + std::to_string(w) + " " +
                      std::to_string(80 + h));
    d.groundFromHere(x + w);
    return w;
}

std::string laserAt(Draft& d, int x, const std::string& c, bool fromFloor) {
    if (fromFloor) return "Laser " + std::to_string(x) + " 220 16 16 angle=180 post=0 collide" + d.pol(c);
    return "Laser " + std::to_string(x) + " 8 16 16 angle=0 post=0 collide" + d.pol(c);
}

int laserDown(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    bool floor = d.chance(0.3);
    d.note(std::string("a beam from ") + (floor ? "the floor" : "above") + ": pass it " + c);
    d.rec(laserAt(d, x + 24 + d.pick(0, 24), c, floor));
    return 64;
}

int laserPair(Draft& d, int x) {
    std::string a = d.nextColour(0.5);
    std::string b = d.tier > 0 || d.chance(0.3) ? other(a) : a;
    int between = pairGap(d, {200, 72, 52, 40}) + d.pick(0, 8);
    d.note("two beams " + std::to_string(between) + " apart, " + a + " then " + b);
    d.rec(laserAt(d, x + 24, a, false));
    d.rec(laserAt(d, x + 24 + between, b, d.chance(0.3)));
    d.colour = b;
    return between + 64;
}

int field(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    int h = d.chance(0.5) ? 240 : 320;
    d.note("a laser field: pass it " + c);
    d.rec("LaserField " + std::to_string(x) + " " + std::to_string(240 - h) + " 64 " + std::to_string(h) + d.pol(c));
    return 64;
}

int beamOverPit(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    int w = byTier(d, {128, 192, 256, 256});
    d.note("a beam over a pit: jump through it " + c);
    d.groundTo(x);
    d.rec("Laser " + std::to_string(x + w / 2 - 8) + " 8 16 16 angle=0 post=0" + d.pol(c) + " length=200");
    d.groundFromHere(x + w);
    return w;
}

// A gun ahead on a short pole firing back along the path at her height.
int turretAlong(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    d.note("a gun firing along the path: absorb it " + c);
    d.rec("Turret " + std::to_string(x + 160) + " 200 16 16 angle=-90 post=24 length=240 collide" + d.pol(c));
    return 192;
}

// A gun above the path firing down.
int turretDown(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    d.note("a gun firing down across the path: pass it " + c);
    d.rec("Turret " + std::to_string(x + 24) + " 24 16 16 angle=0 post=0 direction=up length=216 collide" +
          d.pol(c) + (d.tight > 0.5 ? " speed=1.5" : ""));
    return 64;
}

// An alternating stream cannot be absorbed in either colour: she jumps a
// short one at her feet... Its colour is only where the alternation starts
// (the colour she has at that point, which draws nothing from the seed);
// without one the stream would not alternate at all.
int turretAltLow(Draft& d, int x) {
    int range = byTier(d, {100, 120, 140, 150});
    d.note("a short alternating stream along the ground: jump it and its gun");
    d.rec("Turret " + std::to_string(x + 160) + " 212 16 16 angle=-90 post=20 alternate collide length=" +
          std::to_string(range) + std::string(d.tier > 1 ? " spawnRate=0.15" : " spawnRate=0.2") +
          " polarity=" + d.colour);
    return 192;
}

// ... and runs under a high one, where a jump would take her into it.
int turretAltHigh(Draft& d, int x) {
    d.note("a high alternating stream: stay under it");
    d.rec("Turret " + std::to_string(x + 256) + " 136 16 16 angle=-90 post=96 alternate collide length=256" +
          std::string(d.tier > 1 ? " spawnRate=0.15" : " spawnRate=0.2") + " polarity=" + d.colour);
    return 288;
}

int fountain(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    d.note("a fountain arcing over the path: pass its rain " + c);
    d.rec("Fountain " + std::to_string(x + 96) + " 224 16 16 angle=-150 post=0 lifetime=2" + d.pol(c) +
          (d.tight > 0.5 ? " double" : ""));
    return 192;
}

int firework(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    d.note("a rocket that bursts overhead: take its ring " + c);
    d.rec("Firework " + std::to_string(x + 128) + " 208 16 32 angle=180 lifetime=0.35" + d.pol(c));
    return 192;
}

int bomb(Draft& d, int x) {
    std::string c = d.nextColour(0.4);
    d.note("a bomb on the path: kick it " + c + " or jump it");
    d.rec("Bomb " + std::to_string(x + 24) + " 216 16 16" + d.pol(c));
    return 64;
}

int bombHigh(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    d.note("bombs low and high: kick the low one " + c);
    d.rec("Bomb " + std::to_string(x + 24) + " 216 16 16" + d.pol(c));
    d.rec("Bomb " + std::to_string(x + 88) + " 150 16 16" + d.pol(other(c)));
    return 128;
}

int bombMoving(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    d.note("a bomb that rises out of her way");
    d.rec("Bomb " + std::to_string(x + 40) + " 216 16 16 moveY=-90 moveTime=1" + d.pol(c));
    return 96;
}

int bombDrop(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    d.note("a dropper raining bombs: pass under it " + c);
    d.rec("BombDrop " + std::to_string(x + 24) + " -40 16 16" + d.pol(c));
    return 96;
}

int conveyorFast(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    int belt = 192 + 64 * d.pick(0, 1), pit = byTier(d, {256, 320, 384, 448});
    d.note("a " + c + " belt that throws her over a wide pit");
    d.groundTo(x);
    d.rec("Conveyor " + std::to_string(x) + " 240 " + std::to_string(belt) + " 80 direction=right" + d.pol(c));
    d.groundFromHere(x + belt + pit);
    return belt + pit;
}

int conveyorSlow(Draft& d, int x) {
    std::string c = d.nextColour(0.4);
    int belt = 128 + 64 * d.pick(0, 2);
    d.note("a holding-back belt: cross it in the other colour than " + c);
    d.groundTo(x);
    d.rec("Conveyor " + std::to_string(x) + " 240 " + std::to_string(belt) + " 80 direction=left" + d.pol(c));
    d.groundFromHere(x + belt);
    return belt;
}

int springWall(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    int h = byTier(d, {128, 160, 192, 208});
    d.note("a " + c + " spring before a high step");
    d.groundTo(x);
    d.rec("SpringBox " + std::to_string(x) + " 240 64 80" + d.pol(c));
    d.lines.push_back("Body " + std::to_string(x + 64) + " 240 64 80");
    d.lines.push_back("Body " + std::to_string(x + 128) + " " + std::to_string(240 - h) + " 192 " +
                      std::to_string(80 + h));
    d.groundFromHere(x + 320);
    return 320;
}

int springPit(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    int pit = byTier(d, {256, 320, 320, 384});
    d.note("a " + c + " spring over a wide pit");
    d.groundTo(x);
    d.rec("SpringBox " + std::to_string(x) + " 240 64 80" + d.pol(c));
    d.groundFromHere(x + 64 + pit);
    return 64 + pit;
}

int switchBridge(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    d.note("a " + c + " bridge over a pit too wide to jump");
    d.groundTo(x);
    d.rec("SwitchBlock " + std::to_string(x) + " 240 384 16" + d.pol(c));
    d.groundFromHere(x + 384);
    return 384;
}

int switchWall(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    d.note("a " + c + " wall: pass it in the other colour");
    d.rec("SwitchBlock " + std::to_string(x + 24) + " 96 16 144" + d.pol(c));
    d.colour = other(c);
    return 64;
}

int gravityFlip(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    int pit = byTier(d, {256, 320, 384, 448});
    d.note("a " + c + " gravity zone: run the ceiling over the pit");
    d.groundTo(x + 64);
    d.lines.push_back("Body " + std::to_string(x) + " -100 " + std::to_string(pit + 256) + " 140");
    d.rec("Gravity " + std::to_string(x) + " 0 " + std::to_string(pit + 192) + " 240" + d.pol(c));
    d.groundFromHere(x + 64 + pit);
    return pit + 256;
}

int hoop(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    const int pit = 320 + 64 * d.pick(0, 1), y = 160 + 16 * d.pick(0, 1), angle = 10 + 10 * d.pick(0, 2);
    d.note("a " + c + " hoop that carries her over a wide pit");
    d.groundTo(x + 64);
    d.rec("Boost " + std::to_string(x + 64) + " " + std::to_string(y) + " 48 48 angle=" + std::to_string(angle) + d.pol(c));
    d.groundFromHere(x + 64 + pit);
    return 64 + pit;
}

// A half-red, half-blue wheel across the path: she changes colour inside it
// so that each rim she crosses is hers.
int wheel(Draft& d, int x) {
    double speed = byTier(d, {100, 200, 300, 350}) / 100.0 + 0.25 * d.pick(0, 2);
    int r = byTier(d, {96, 80, 72, 64}) + 8 * d.pick(0, 2);
    int cy = 200 - 8 * d.pick(0, 3);
    char rot[16];
    std::snprintf(rot, sizeof rot, "%.2f", d.chance(0.35) ? -speed : speed);
    d.note("a wheel of radius " + std::to_string(r) + " turning at " + rot + ": meet each rim in its colour");
    d.rec("BigWheel " + std::to_string(x) + " " + std::to_string(cy - r) + " " + std::to_string(2 * r) + " " +
          std::to_string(2 * r) + " scale=1 angle=" + std::to_string(d.pick(0, 7) * 45) + " rotation=" + rot);
    return 2 * r + 16;
}

int wheelOverPit(Draft& d, int x) {
    d.groundTo(x);
    int used = wheel(d, x);
    d.note("... over a pit");
    d.groundFromHere(x + Draft::grid(used + 63));
    return Draft::grid(used + 63);
}

// A double wheel kills in either colour wherever it is: a small one sits
// half sunk in the path, and she jumps it.
int doubleWheel(Draft& d, int x) {
    int r = byTier(d, {36, 40, 48, 56}) + 4 * d.pick(0, 2);
    char rot[16];
    double speed = 0.75 + 1.25 * d.tight;
    std::snprintf(rot, sizeof rot, "%.2f", d.chance(0.5) ? -speed : speed);
    const int cy = 240 - r / 2;
    d.note("a double wheel half sunk in the path: jump it");
    d.rec("BigWheel " + std::to_string(x + 32) + " " + std::to_string(cy - r) + " " + std::to_string(2 * r) + " " +
          std::to_string(2 * r) + " scale=1 alternate rotation=" + rot + " angle=" + std::to_string(d.pick(0, 3) * 90));
    return 2 * r + 64;
}

int ship(Draft& d, int x) {
    static const char* kinds[] = {"A", "B", "E"};
    std::string k = kinds[d.pick(0, 2)];
    std::string c = d.nextColour(0.4);
    d.note("a ship of type " + k + " firing " + c);
    d.rec("Spawn " + std::to_string(x) + " 0 16 320 spawnType=" + k + d.pol(c));
    return 256;
}

int padLaunch(Draft& d, int x) {
    std::string c = d.nextColour(0.4);
    d.note("a launch pad: belt into a " + c + " spring over a long pit");
    d.groundTo(x);
    const int belt = 128 + 64 * d.pick(0, 2);
    d.rec("Conveyor " + std::to_string(x) + " 240 " + std::to_string(belt) + " 80 direction=right" + d.pol(c));
    d.rec("SpringBox " + std::to_string(x + belt) + " 240 64 80" + d.pol(c));
    const int pit = byTier(d, {320, 320, 384, 384}) - 64 * d.pick(0, 1);
    d.groundFromHere(x + belt + 64 + pit);
    return belt + 64 + pit;
}

// Two hazards of the folder's own kind in changing colours, as close as the
// tier asks: the change between them is the part's tight window.
int closePair(Draft& d, int x, const std::function<std::string(int, const std::string&)>& make, const char* what) {
    std::string a = d.nextColour(0.5);
    std::string b = other(a);
    int between = pairGap(d, {200, 72, 52, 40}) + d.pick(0, 8);
    d.note(std::string(what) + " " + std::to_string(between) + " apart, " + a + " then " + b);
    d.rec(make(x + 24, a) + d.pol(a));
    d.rec(make(x + 24 + between, b) + d.pol(b));
    d.colour = b;
    return between + 64;
}
int turretPair(Draft& d, int x) {
    return closePair(d, x, [](int at, const std::string&) {
        return "Turret " + std::to_string(at) + " 24 16 16 angle=0 post=0 direction=up length=216 collide";
    }, "two guns firing down");
}
int fountainPair(Draft& d, int x) {
    return closePair(d, x, [](int at, const std::string&) {
        return "Fountain " + std::to_string(at) + " 232 16 16 angle=180 post=0 speed=1.4 lifetime=1.6 collide";
    }, "two fountains straight up");
}
int bombPair(Draft& d, int x) {
    return closePair(d, x, [](int at, const std::string&) { return "Bomb " + std::to_string(at) + " 216 16 16"; },
                     "two bombs to kick");
}
int fireworkPair(Draft& d, int x) {
    return closePair(d, x, [](int at, const std::string&) {
        return "Firework " + std::to_string(at) + " 208 16 32 angle=180 lifetime=0.3";
    }, "two rockets");
}
// A spring throw over a pit with a beam of the other colour in its arc: she
// changes colour in the air.
int springSwitchArc(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    int pit = byTier(d, {256, 256, 320, 320});
    int beamAt = x + 64 + byTier(d, {200, 120, 96, 80});
    d.note("a " + c + " spring over a pit, a " + std::string(other(c)) + " beam in its arc");
    d.groundTo(x);
    d.rec("SpringBox " + std::to_string(x) + " 240 64 80" + d.pol(c));
    d.rec("Laser " + std::to_string(beamAt) + " 8 16 16 angle=0 post=0 length=150" + d.pol(other(c)));
    d.colour = other(c);
    d.groundFromHere(x + 64 + pit);
    return 64 + pit;
}

// A bridge of one colour and, just past it, a wall of the same colour: she
// crosses in its colour and must change before the wall.
int switchBridgeWall(Draft& d, int x) {
    std::string c = d.nextColour(0.5);
    int between = pairGap(d, {160, 64, 44, 32}) + d.pick(0, 8);
    d.note("a " + c + " bridge, then a " + c + " wall " + std::to_string(between) + " past it: change in between");
    d.groundTo(x);
    d.rec("SwitchBlock " + std::to_string(x) + " 240 384 16" + d.pol(c));
    d.groundFromHere(x + 384);
    d.rec("SwitchBlock " + std::to_string(x + 384 + between) + " 96 16 144" + d.pol(c));
    d.colour = other(c);
    return 384 + between + 64;
}

using Motifs = std::vector<Motif>;
struct Rule {
    const char* folder;
    std::vector<Motifs> tiers;  // obstacles of the tiers "", "b", "c", "d" (a missing tier takes the last)
    int widthCells;             // for the gentlest tier; harder tiers are wider
};

const std::vector<Rule>& rules() {
    static const std::vector<Rule> r = {
        {"turrets", {{turretAlong, turretDown}, {turretPair, turretDown, gap}, {turretPair, turretAlong, floatSteps}}, 40},
        {"turretsAlt", {{turretAltHigh, turretAltLow}, {turretAltLow, turretAltHigh, gap}, {turretAltLow, turretAltHigh, gap}}, 40},
        {"laser", {{laserDown, field, laserDown}, {laserPair, field, beamOverPit}, {laserPair, beamOverPit, gap}}, 40},
        {"fountain", {{fountain}, {fountainPair, fountain, gap}, {fountainPair, fountain, gap}}, 40},
        {"firework", {{firework}, {fireworkPair, firework, gap}, {fireworkPair, firework, gap}}, 40},
        {"bomb", {{bomb, bombHigh}, {bombPair, bombMoving, bombHigh, bombDrop}, {bombPair, bombDrop, bombMoving, gap}}, 40},
        {"enemies", {{ship}, {ship, laserPair, gap}, {ship, laserPair, floatSteps}}, 48},
        {"conveyor", {{conveyorFast, conveyorSlow}, {conveyorFast, conveyorSlow, gap}, {conveyorFast, laserDown}}, 48},
        {"conveyor_hard", {{conveyorFast, conveyorSlow, switchBridge, laserDown}}, 56},
        {"spring", {{springWall, springPit}, {springSwitchArc, springWall, springPit}, {springSwitchArc, springPit, gap}}, 48},
        {"spring_hard", {{springWall, springPit, field, turretDown}}, 56},
        {"switch", {{switchBridge, switchWall}, {switchBridgeWall, laserPair, switchWall}, {switchBridgeWall, laserPair, field}}, 48},
        {"switch_hard", {{switchBridge, switchWall, laserDown, field}}, 56},
        {"gravity", {{gravityFlip}, {gravityFlip, laserPair, gap}, {gravityFlip, laserPair, laserDown}}, 48},
        {"gravity_hard", {{gravityFlip, gap, field}}, 56},
        {"gravity_conveyor", {{gravityFlip, conveyorSlow, conveyorFast}}, 56},
        {"gravity_laser", {{gravityFlip, laserDown, field}}, 56},
        {"launchpad", {{padLaunch, gap}}, 56},
        {"boost", {{hoop}, {hoop, laserPair, gap, field}}, 48},
        {"bigwheel", {{wheel, stepUp}, {wheel, wheelOverPit, gap}, {doubleWheel, wheel}, {doubleWheel, wheelOverPit}}, 40},
        {"mixed_hard",
         {{laserPair, turretDown, switchBridge, springWall, conveyorFast, hoop, wheel},
          {laserPair, switchBridge, springPit, hoop, wheelOverPit, doubleWheel},
          {laserPair, switchBridge, springPit, hoop, doubleWheel, field},
          {laserPair, switchWall, springPit, hoop, doubleWheel, field, gap}},
         56},
        {"mode_speed", {{gap, laserDown, conveyorSlow, stepUp}, {gap, laserPair, conveyorSlow, floatSteps}}, 64},
        {"mode_switch", {{switchBridge, switchWall}, {switchBridgeWall, laserPair, switchWall}, {switchBridgeWall, laserPair, field}}, 48},
        {"mode_gravity", {{gravityFlip}, {gravityFlip, laserPair, gap}}, 48},
    };
    return r;
}

const Rule* ruleFor(const std::string& folder) {
    for (const Rule& r : rules())
        if (folder == r.folder) return &r;
    return nullptr;
}

// "turrets/b2" -> folder turrets, tier "b", number 2; "mode_switch/coin3" -> tier "coin".
Slot slotOf(const std::string& path) {
    Slot s;
    s.path = path;
    size_t slash = path.find('/');
    s.folder = path.substr(0, slash);
    std::string name = path.substr(slash + 1);
    size_t digit = name.find_first_of("0123456789");
    s.tier = name.substr(0, digit);
    s.number = digit == std::string::npos ? 1 : std::stoi(name.substr(digit));
    return s;
}

int tierRank(const std::string& tier) {
    if (tier.empty() || tier == "coin") return 0;
    if (tier == "b") return 1;
    if (tier == "c") return 2;
    return 3;
}

std::string draft(const Slot& s, int seed, std::string* description) {
    const Rule* rule = ruleFor(s.folder);
    if (!rule) return {};
    const bool hardFolder = s.folder.find("_hard") != std::string::npos || s.folder.find("gravity_") == 0 ||
                            s.folder == "launchpad" || s.folder == "boost";
    int rank = tierRank(s.tier) + (hardFolder ? 1 : 0);
    int difficulty = std::clamp(rank * 2 + std::min(s.number, 12) / 6, 0, 9);
    Draft d(seed * 7919 + static_cast<int>(std::hash<std::string>{}(s.path) % 100000), difficulty);
    // Tightness rises with the tier and, a little, with the number, up to
    // what a player meeting the part there can hit: the story's first acts
    // ask for wide windows (8 frames in levels 1 to 10, 6 in 11 to 20, 5 in
    // 21 to 30, 4 in 31 to 40, 3 after), so their parts keep the spacing and
    // timing of a gentler tier; the endless-only folders are met as the
    // fourth act's.
    const int floor = s.storyLevel == 0    ? 4
                      : s.storyLevel <= 10 ? 8
                      : s.storyLevel <= 20 ? 6
                      : s.storyLevel <= 30 ? 5
                      : s.storyLevel <= 40 ? 4
                                           : 3;
    const int tierCap = floor >= 8 ? 0 : floor >= 5 ? 1 : floor >= 4 ? 2 : 3;  // spacing, pits, wheels
    const double tightCap = floor >= 8 ? 0.1 : floor >= 6 ? 0.35 : floor >= 5 ? 0.45 : floor >= 4 ? 0.65 : 1.0;
    d.tier = std::min({3, tierRank(s.tier) + (hardFolder ? 1 : 0), tierCap});
    d.pairTier = std::min(3, tierRank(s.tier) + (hardFolder ? 1 : 0));
    d.floorGap = floor >= 8 ? 120 : floor >= 6 ? 96 : floor >= 5 ? 80 : floor >= 4 ? 64 : 0;
    d.tight = std::clamp(0.3 * tierRank(s.tier) + (hardFolder ? 0.25 : 0) + 0.02 * std::min(s.number, 10), 0.0,
                         tightCap);
    // The gentlest parts mostly open in the colour a fresh run starts in.
    d.colour = d.chance(0.5 + 0.3 * (1 - d.tight)) ? "blue" : "red";
    const Motifs& motifs = rule->tiers[std::min<size_t>(static_cast<size_t>(tierRank(s.tier)), rule->tiers.size() - 1)];
    const bool story = s.folder != "mode_gravity" && s.folder != "mode_switch";
    d.swapEvery = (s.folder == "mode_gravity") ? 0 : 2;

    std::ostringstream head;
    head << "# " << s.path << ": " << (s.tier.empty() ? "" : "tier " + s.tier + ", ") << "drafted by partgen (seed "
         << seed << ") from the " << s.folder << " rules, proven by partprove.\n";
    if (s.storyLevel) head << "# Story level " << s.storyLevel << " meets it first (mask 0).\n";
    if (s.folder == "mode_speed") d.lines.push_back("Trigger 0 0 16 320 triggerName=scaleSpeed value=1.5");
    // A checkpoint stands 200 past any one-shot trigger, so a respawn never fires it again, and
    // at the part's start, where the run-in gives her time after a respawn (draft.sh moves it
    // where the prover finds a respawn there too short).
    if (story) d.lines.push_back(s.folder == "mode_speed" ? "Checkpoint 240 176 32 64" : "Checkpoint 0 176 32 64");

    // Obstacles from the end of the run-in to the start of the run-out. The
    // first is always the folder's own; harder tiers mix in others.
    const int runIn = 256, runOut = 192;
    const int spacing = byTier(d, {160, 128, 96, 64});
    int width = (rule->widthCells + 8 * std::min(rank, 3)) * 16;
    int x = runIn;
    int count = 0;
    struct Spot { int x; std::string colour; };
    std::vector<Spot> spots;
    const int maxCount = 2 + rank + (s.number > 6 ? 1 : 0);
    (void)difficulty;
    const std::set<std::string> coinFolders = {"mode_gravity", "mode_switch"};
    for (int tries = 0; count < maxCount && tries < 16; ++tries) {
        // The first obstacle is the folder's own for the tier; the others are drawn,
        // and in the harder tiers the second is the tier's tight one, so every
        // part holds both its theme and its window.
        Motif m = count == 0                          ? motifs[0]
                  : count == 1 && motifs.size() > 1 ? motifs[1]
                                                    : motifs[static_cast<size_t>(d.pick(0, static_cast<int>(motifs.size()) - 1))];
        // Try the obstacle on a scratch copy so one that would not fit leaves nothing behind.
        Draft trial = d;
        int used = m(trial, x);
        // The part grows with its obstacles, up to half again its folder's width.
        if (count > 1 && x + used + runOut > width * 3 / 2) continue;
        d = trial;
        x = Draft::grid(x + used + 63);
        spots.push_back({x, d.colour});
        x += Draft::grid(spacing + d.pick(0, 48) + 63);
        ++count;
        // The house extra: an obstacle shown only with mask bit 1, on the floor as it is.
        if (count == 1 && !coinFolders.count(s.folder)) {
            Draft extra = d;
            extra.mask = " onMask=1";
            int u = motifs[static_cast<size_t>(d.pick(0, static_cast<int>(motifs.size()) - 1))](extra, x);
            if (extra.groundFrom == d.groundFrom) {
                extra.mask.clear();
                d = extra;
                x = Draft::grid(x + u + spacing + 63);
            }
        }
    }
    width = std::max(width, Draft::grid(x - Draft::grid(spacing + 63) + runOut + 63));
    width = Draft::grid(width + 63);
    d.groundTo(width);
    head << "width " << width / 16 << "\n";

    // Coins in the coin modes, along her running line.
    if (coinFolders.count(s.folder)) {
        for (int cx = runIn; cx + runOut < width; cx += 48)
            d.lines.push_back("Coin " + std::to_string(cx) + " 200 19 19");
    }
    // The level's letters and orb: just past the obstacles, on her running
    // line, in the colour she leaves each obstacle with; never in another
    // variant (mask 31 drops them).
    if (s.storyLevel) {
        for (int i = 0; i < s.letters; ++i) {
            const Spot& at = spots[static_cast<size_t>(i) % spots.size()];
            d.lines.push_back("Star " + std::to_string(at.x + 16 + 40 * (i / static_cast<int>(spots.size()))) +
                              " 176 32 32 polarity=" + at.colour + " offMask=31");
        }
        if (s.orb) d.lines.push_back("Orb " + std::to_string(std::max(96, spots.back().x - 48)) + " 150 32 18 offMask=31");
    }
    std::ostringstream out;
    out << head.str();
    for (const std::string& l : d.lines) out << l << "\n";
    if (description) *description = std::to_string(count) + " obstacles";
    return out.str();
}

// Which story level first reads each path at mask 0, and the letters and orb
// it places there: one letter in each of the level's first six such parts
// (two where it has fewer), the orb in the middle one.
std::map<std::string, Slot> storySlots(const fs::path& content) {
    std::map<std::string, Slot> out;
    std::ifstream in(content / "story.list");
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        int lv = std::stoi(line.substr(0, colon));
        std::string rest = line.substr(colon + 1);
        std::replace(rest.begin(), rest.end(), ',', ' ');
        std::istringstream ws(rest);
        std::vector<std::string> firsts;
        for (std::string w; ws >> w;) {
            if (w.find(':') != std::string::npos) continue;
            if (w.rfind("boss", 0) == 0 || w.rfind("story/", 0) == 0 || w.find('/') == std::string::npos) continue;
            if (out.count(w)) continue;
            firsts.push_back(w);
        }
        if (firsts.empty()) continue;
        int letters = 6;
        size_t n = firsts.size();
        for (size_t i = 0; i < n; ++i) {
            Slot s = slotOf(firsts[i]);
            s.storyLevel = lv;
            int give = static_cast<int>((6 * (i + 1)) / n - (6 * i) / n);
            s.letters = std::min(give, letters);
            letters -= s.letters;
            s.orb = i == n / 2;
            out[firsts[i]] = s;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = "content", only, folder, list;
    int seed = 1;
    bool print = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) content = argv[++i];
        else if (a == "--path" && i + 1 < argc) only = argv[++i];
        else if (a == "--folder" && i + 1 < argc) folder = argv[++i];
        else if (a == "--list" && i + 1 < argc) list = argv[++i];
        else if (a == "--seed" && i + 1 < argc) seed = std::stoi(argv[++i]);
        else if (a == "--print") print = true;
        else {
            std::cerr << "usage: partgen --content DIR (--path P | --folder F --list PARTS_LIST) [--seed N] [--print]\n";
            return 2;
        }
    }
    std::map<std::string, Slot> story = storySlots(content);
    std::vector<std::string> paths;
    if (!only.empty()) paths.push_back(only);
    if (!folder.empty()) {
        // The compiled part list names every path the game reads: "maps/turrets/b2.map SOURCE".
        std::ifstream in(list);
        for (std::string l; std::getline(in, l);) {
            std::string p = l.substr(0, l.find(' '));
            if (p.rfind("maps/" + folder + "/", 0) != 0 || p.size() < 9) continue;
            paths.push_back(p.substr(5, p.size() - 9));
        }
    }
    // What a part is made of, without its comments: two parts must differ.
    auto layout = [](const std::string& text) {
        std::istringstream in(text);
        std::string out;
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#') out += l + "\n";
        return out;
    };
    int written = 0;
    for (const std::string& p : paths) {
        Slot s = story.count(p) ? story.at(p) : slotOf(p);
        // The layouts of the folder's other parts, so a draft never repeats one.
        std::set<std::string> taken;
        const fs::path dir = fs::path(content) / "parts" / s.folder;
        if (fs::is_directory(dir))
            for (const auto& e : fs::directory_iterator(dir)) {
                if (e.path().extension() != ".part" || e.path().stem() == p.substr(p.find('/') + 1)) continue;
                std::ifstream f(e.path());
                std::stringstream ss;
                ss << f.rdbuf();
                taken.insert(layout(ss.str()));
            }
        std::string text = draft(s, seed, nullptr);
        for (int again = 1; again < 40 && taken.count(layout(text)); ++again) text = draft(s, seed + 1000 * again, nullptr);
        if (text.empty()) {
            std::cerr << "partgen: no rules for " << p << "\n";
            return 1;
        }
        if (print) {
            std::cout << text;
            continue;
        }
        fs::path f = fs::path(content) / "parts" / (p + ".part");
        fs::create_directories(f.parent_path());
        std::ofstream(f) << text;
        ++written;
    }
    if (!print) std::cout << "partgen: " << written << " drafts\n";
    return 0;
}
