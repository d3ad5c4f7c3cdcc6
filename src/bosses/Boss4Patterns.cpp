// The final boss's 39 attack scripts and the lists its phases queue.
#include "bosses/Boss4.h"

namespace {

using namespace bossScript;

// BossPattern and Cmds are the same vector type, so this joins whole patterns and also the
// commands of one batch, and adds no wait between them. Declared here, it hides the operator+
// overloads of bossScript, so a single command has to be wrapped in Cmds{...} before it can be
// added.
BossPattern operator+(BossPattern a, const BossPattern& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

BossCommand arm(double angle, double t) { return canonRotate(angle, t, "armGroup"); }
BossCommand headTo(double x, double t) { return move(x, t, "head"); }
BossCommand fan(const char* colour) { return fireTurret(colour, -90, "head"); }
// A null colour leaves the polarity field out of the trigger altogether instead of sending an
// empty one.
BossCommand spawn(const char* colour) {
    std::vector<std::pair<std::string, std::string>> f;
    if (colour) f.push_back({"polarity", colour});
    return trigger("spawn", std::nullopt, f);
}
// The 0.2 s delay runs beside the arm's swing in release() and has to stay shorter than it for the
// wheel to leave in mid-swing. Starting from 50 degrees, the high swing has reached about -19 by
// then (50 - 120 * 0.2 / 0.35) and the low one about 17 (50 - 50 * 0.2 / 0.3).
BossCommand throwWheel(bool high) {
    return trigger("throw", 0.2,
                   {{"xVelocity", high ? "-500" : "-330"}, {"yVelocity", high ? "-360" : "-20"}});
}
// The swing that lets the wheel go: the high throw ends at -70, the low at 0.
Cmds release(bool high) { return {trigger("grab"), throwWheel(high), arm(high ? -70 : 0, high ? 0.35 : 0.3)}; }
BossCommand ship(const char* name, int drone, const char* colour) {
    return trigger(name, std::nullopt, {{"index", std::to_string(drone)}, {"polarity", colour}});
}

// The fan is fired the moment its batch is taken, from where the head then stands, at -105; the
// quick move to -115 plays after the shots.
BossPattern headFan(const char* c) { return batches({{headTo(-105, 0.6)}, {fan(c), headTo(-115, 0.1)}}); }
// One step after the other: 0.5 s with the new wheel, 1 s to raise the arm to 50, then the swing,
// so a high throw takes about 1.85 s. The swing counts on the arm standing at 50.
BossPattern throwPattern(const char* c, bool high) {
    return batches({{spawn(c), delay(0.5)}, {arm(50, 1)}, release(high)});
}
// The spawn, the delay and the arm's raise share one batch and overlap, so a high throw takes
// about 0.85 s.
BossPattern quickThrow(const char* c, bool high) {
    return batches({{spawn(c), delay(0.5), arm(50, 0.5)}, release(high)});
}
// The colour goes to the fan alone; the wheel is spawned without one. The head draws back while
// the arm rises, so the fan and the swing start together in the second batch.
BossPattern fanThrow(const char* c, bool high) {
    return batches({{spawn(nullptr), headTo(-105, 0.5), delay(0.5), arm(50, 0.5)},
                    Cmds{fan(c), headTo(-115, 0.1)} + release(high)});
}
// No wait closes this pattern, so its four commands are taken together with the first batch of
// whatever is queued behind it. c[0] belongs to laser 1.
BossPattern laserColours(std::array<const char*, 4> c) {
    BossPattern p;
    for (int i = 0; i < 4; ++i) p.push_back(switchPolarity(i + 1, std::string(c[static_cast<size_t>(i)])));
    return p;
}
// One batch per laser, from 4 down to 1, so they flash and turn to -45 in turn, 0.5 s each and 2 s
// in all.
BossPattern aimUp() {
    BossPattern p;
    for (int l : {4, 3, 2, 1}) p = p + batches({{laserFlash(l), laserRotate(l, -45, 0.5)}});
    return p;
}
// After aimUp, each laser in turn burns from -45 to 70 in 0.8 s. A laser is switched off in the
// batch that switches the next one on, so the beams follow each other without a gap.
BossPattern laserSweep() {
    BossPattern p = aimUp();
    int prev = 0;
    for (int l : {4, 3, 2, 1}) {
        Cmds b;
        // prev is 0 on the first pass, when no laser of this sweep is burning yet.
        if (prev) b.push_back(laserOff(prev));
        b.push_back(laserOn(l));
        b.push_back(laserRotate(l, 70, 0.8));
        p = p + batches({b});
        prev = l;
    }
    p.push_back(laserOff(1));  // after the last wait: with the next pattern's first batch
    return p;
}
// Each laser gets three batches: a bomb and 0.1 s, a bomb and 0.2 s, then the 0.8 s sweep. The
// last beam goes off inside a closed batch, and with the 3 s rest the whole pattern takes about
// 9.4 s (2 + 4 * 1.1 + 3).
BossPattern laserSweepWithBombs() {
    BossPattern p = aimUp();
    int prev = 0;
    for (int l : {4, 3, 2, 1}) {
        Cmds first;
        if (prev) first.push_back(laserOff(prev));
        first.push_back(bomb("red", 1.1));
        // A bomb holds nothing by itself; without the delay the batch would be over in the update
        // that took it.
        first.push_back(delay(0.1));
        p = p + batches({first, {bomb("red", 1.1), delay(0.2)}, {laserOn(l), laserRotate(l, 70, 0.8)}});
        prev = l;
    }
    return p + batches({{laserOff(1), delay(3)}});
}
// One drone a second in the order 1 to 4, then 5 s of rest. The colours stand in drone order, c[0]
// for drone 1.
BossPattern droneLaunches(std::array<const char*, 4> c) {
    BossPattern p;
    for (int d = 1; d <= 4; ++d) p = p + batches({{ship("ship", d, c[static_cast<size_t>(d - 1)]), delay(1)}});
    return p + batches({{delay(5)}});
}
// Colours of drones 4, 3, 2, 1.
BossPattern dronePairs(std::array<const char*, 4> c) {
    // The trigger's name and the drone's index are separate things: "ship5" is sent for drone 1.
    // With red, blue, red, blue, drones 4 and 3 leave together in red and blue, and drones 2 and 1
    // follow a second later in red and blue.
    return batches({{ship("ship4", 4, c[0]), ship("ship3", 3, c[1]), delay(1)},
                    {ship("ship2", 2, c[2]), ship("ship5", 1, c[3]), delay(1)},
                    {delay(5)}});
}
// Five bombs 0.2 s apart at slightly different distances, then 2 s of rest: 3 s in all.
BossPattern bombVolley(const char* c) {
    BossPattern p;
    for (double d : {1.0, 0.9, 1.0, 1.1, 1.0}) p = p + batches({{bomb(c, d), delay(0.2)}});
    return p + batches({{delay(2)}});
}

// The lists refer to patterns by name alone. A name that has no entry in the pattern table yields
// an empty pattern, so a misspelling drops that attack without any error.
BossScripts build() {
    BossScripts s;
    auto& p = s.patterns;
    p["flyInPattern"] = batches({{move(450, 5)}});
    // laserOff without an index addresses every laser. All targets are absolute, so this pose is
    // reached from wherever the phase broke off.
    p["restPattern"] = batches({{laserOff(), arm(0, 1), move(450, 1)}});
    p["stepBack"] = batches({{move(520, 1)}});
    p["stepIn"] = batches({{move(450, 1)}});
    p["armDown"] = batches({{arm(0, 1)}});
    p["headFanRed"] = headFan("red");
    p["headFanBlue"] = headFan("blue");
    // Builds keys such as "throwHighRed" and "quickThrowLowDouble"; the lists below must spell
    // them the same way.
    for (bool high : {true, false}) {
        const std::string h = high ? "High" : "Low";
        p["throw" + h + "Double"] = throwPattern(nullptr, high);
        p["throw" + h + "Red"] = throwPattern("red", high);
        p["throw" + h + "Blue"] = throwPattern("blue", high);
        p["quickThrow" + h + "Double"] = quickThrow(nullptr, high);
        p["quickThrow" + h + "Red"] = quickThrow("red", high);
        p["quickThrow" + h + "Blue"] = quickThrow("blue", high);
        p["fanThrow" + h + "Red"] = fanThrow("red", high);
        p["fanThrow" + h + "Blue"] = fanThrow("blue", high);
    }
    Cmds lasersFlat, lasersDown;
    for (int l = 1; l <= 4; ++l) {
        lasersFlat.push_back(laserRotate(l, 0, 1));
        lasersDown.push_back(laserRotate(l, -90, 2));
    }
    p["rearUp"] = batches({
        {move(350, 1), arm(50, 1)},
        {sound("metalcreak"), canonRotate(-90, 2, "upperBody"), headTo(-125, 2), canonRotate(180, 2, "frontfoot")},
        Cmds{sound("metalimpact"), canonRotate(135, 1, "head")} + lasersFlat + Cmds{delay(1)},
    });
    // Takes back what rearUp turned: the upper body, head and front foot return to 0, the lasers
    // to -90 and the body to 450.
    p["rearDown"] = batches({
        Cmds{sound("metalcreak"), canonRotate(0, 2, "upperBody"), canonRotate(0, 2, "head"),
             canonRotate(0, 2, "frontfoot")} +
            lasersDown + Cmds{headTo(-115, 2)},
        {sound("metalimpact"), move(450, 1)},
    });
    p["laserColours1"] = laserColours({"blue", "red", "red", "blue"});
    p["laserColours2"] = laserColours({"red", "blue", "red", "blue"});
    p["laserColours3"] = laserColours({"blue", "blue", "red", "red"});
    p["laserSweep"] = laserSweep();
    p["laserSweepWithBombs"] = laserSweepWithBombs();
    p["droneLaunches1"] = droneLaunches({"red", "blue", "red", "blue"});
    p["droneLaunches2"] = droneLaunches({"blue", "red", "red", "blue"});
    p["droneLaunches3"] = droneLaunches({"red", "red", "blue", "blue"});
    p["dronePairs1"] = dronePairs({"red", "blue", "red", "blue"});
    p["dronePairs2"] = dronePairs({"blue", "red", "blue", "red"});
    p["dronePairs3"] = dronePairs({"blue", "red", "red", "blue"});
    p["dronePairs4"] = dronePairs({"red", "blue", "blue", "red"});
    p["bombVolleyRed"] = bombVolley("red");
    p["bombVolleyBlue"] = bombVolley("blue");

    auto& l = s.lists;
    // "flyIn", "wait" and "startPhase1" to "startPhase6" are names the phase machine in BossCommon
    // asks for, so they can't be renamed here alone.
    l["flyIn"] = {"flyInPattern"};
    l["wait"] = {"restPattern"};
    l["startPhase1"] = {"stepIn", "throwLowDouble", "throwHighDouble", "throwLowDouble", "throwHighDouble",
                        "armDown", "stepBack", "headFanRed", "headFanBlue", "headFanRed", "headFanBlue",
                        "headFanRed", "stepIn", "throwLowRed", "throwHighBlue", "throwLowRed", "throwLowRed",
                        "throwHighBlue", "stepIn", "throwLowDouble", "throwHighDouble", "throwLowDouble",
                        "throwHighDouble", "armDown", "stepBack", "headFanBlue", "headFanBlue", "headFanRed",
                        "headFanBlue", "headFanRed", "stepIn", "throwLowRed", "throwHighBlue", "throwLowRed",
                        "throwLowBlue", "throwHighRed"};
    // A phase's list may be queued again when it runs out. This one ends after stepBack at x 520,
    // so the leading stepIn brings the boss back to 450 before the first throw.
    l["startPhase2"] = {"stepIn", "throwLowDouble", "throwLowDouble", "throwHighDouble", "throwLowDouble",
                        "throwHighDouble", "throwHighDouble", "throwLowDouble", "armDown", "stepBack",
                        "quickThrowLowRed", "quickThrowLowRed", "headFanBlue", "headFanBlue", "quickThrowLowRed",
                        "quickThrowLowBlue", "headFanBlue", "headFanRed", "quickThrowHighRed", "quickThrowHighBlue",
                        "headFanRed", "headFanBlue"};
    l["startPhase3"] = {"stepIn", "quickThrowLowDouble", "quickThrowHighDouble", "quickThrowLowDouble",
                        "quickThrowHighDouble", "quickThrowHighDouble", "quickThrowLowDouble",
                        "quickThrowHighDouble", "quickThrowLowDouble", "quickThrowLowDouble",
                        "quickThrowHighDouble", "armDown", "stepBack", "headFanRed", "headFanBlue", "headFanBlue",
                        "headFanRed", "headFanRed", "headFanBlue", "headFanRed", "headFanRed", "headFanBlue"};
    l["listA"] = {"stepIn", "quickThrowLowDouble", "quickThrowHighDouble", "quickThrowLowRed", "quickThrowHighBlue",
                  "quickThrowHighDouble", "quickThrowLowRed", "quickThrowHighDouble", "quickThrowLowBlue",
                  "quickThrowLowDouble", "quickThrowHighBlue", "armDown"};
    l["listB"] = {"stepIn", "quickThrowLowDouble", "quickThrowHighRed", "quickThrowLowDouble", "quickThrowLowBlue",
                  "quickThrowHighDouble", "quickThrowLowRed", "quickThrowHighDouble", "quickThrowHighRed",
                  "quickThrowLowBlue", "quickThrowHighDouble", "armDown"};
    l["startPhase4"] = {"rearUp"};
    l["startPhase5"] = {"headFanRed", "headFanBlue", "fanThrowLowRed", "fanThrowHighBlue", "fanThrowLowRed",
                        "fanThrowLowBlue", "fanThrowHighRed", "fanThrowHighBlue", "fanThrowLowRed",
                        "fanThrowHighBlue", "armDown"};
    l["startPhase6"] = {"rearUp"};
    l["laserColourSets"] = {"laserColours1", "laserColours2", "laserColours3"};
    l["bombSweepSets"] = {"laserSweepWithBombs"};
    l["droneLaunchSets"] = {"droneLaunches1", "droneLaunches2", "droneLaunches3"};
    l["dronePairSets"] = {"dronePairs1", "dronePairs2", "dronePairs3", "dronePairs4"};
    l["bombVolleySets"] = {"bombVolleyRed", "bombVolleyBlue"};
    return s;
}

}  // namespace

const BossScripts& Boss4::scripts() {
    // Built once, on the first call, and kept until the program ends. The queues hold pointers to
    // the records in here, so the table must neither move nor change afterwards.
    static const BossScripts s = build();
    return s;
}
