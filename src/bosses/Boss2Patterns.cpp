// The second boss's attack scripts: seventeen written as their batches and
// three bomb runs put together by addBomb.
#include "bosses/Boss2.h"

namespace {

using namespace bossScript;

// Must equal the name under which the Boss2 constructor registers the muzzle point.
constexpr const char* kMuzzle = "canonFire";
// The lower leg's mount stands on the arena floor: its stream, level with
// the floor, would graze the ground and her feet. Raised 15 degrees it
// passes over her standing box (over 20 units clear at her right edge).
constexpr double kLowStreamAngle = -105;

BossCommand colour(std::optional<int> i, const char* polarity) { return switchPolarity(i, std::string(polarity)); }
BossCommand fan(const char* polarity, double angle) { return fireTurret(polarity, angle, kMuzzle); }

// A cannon turn to the angle, a wait, and a bomb thrown at the angle reached.
void addBomb(BossPattern& list, const char* polarity, double angle, double time) {
    list.push_back(canonRotate(angle, time));
    // Without this wait the bomb could leave while the cannon still points at the angle of the
    // bomb before, since the bomb command carries no angle of its own.
    list.push_back(wait());
    list.push_back(bomb(polarity, 1, std::nullopt, kMuzzle));
}

// One run of bombs in a single colour, thrown in the order of the angles.
struct BombGroup {
    const char* polarity;
    std::vector<double> angles;
};

// The first bomb of each colour group turns 0.8 s, every other one 0.2 s.
BossPattern bombRun(const std::vector<BombGroup>& groups, bool closing) {
    // The leading wait lets the previous pattern's commands finish before the first turn.
    BossPattern p{wait()};
    // A group of seven spends 0.8 + 6 x 0.2 = 2 s turning. A repeated angle, such as -80, -80,
    // still gets its own turn and wait.
    for (const BombGroup& g : groups)
        for (size_t i = 0; i < g.angles.size(); ++i) addBomb(p, g.polarity, g.angles[i], i == 0 ? 0.8 : 0.2);
    p.push_back(delay(2));
    p.push_back(wait());
    // Only bombRunLong asks for this ending. The shorter runs leave the cannon at their last
    // angle, for example -70, and the next run turns on from there.
    if (closing) {
        p.push_back(laserOff());
        p.push_back(canonRotate(-90, 1));
        p.push_back(delay(2));
        p.push_back(wait());
    }
    return p;
}

// Both beams share a colour. They flash while turning to -120 and -95, then burn while laser 1
// rises to -88 and laser 2 to -60. No laserOff follows, nor does zigzagFans give one; in phase 1
// it comes from the closing part of bombRunLong, so that order must hold.
BossPattern downSweep(const char* polarity) {
    return batches({
        {colour(std::nullopt, polarity), laserFlash(), laserRotate(1, -120, 1), laserRotate(2, -95, 1)},
        {laserOn(), laserRotate(2, -60, 1), laserRotate(1, -88, 1)},
    });
}

BossPattern zigzagFans(const char* polarity) {
    BossPattern p = batches({{canonRotate(-55, 0.5)}});
    // Each fan is fired at the angle the cannon has when the batch begins, while the cannon
    // already turns to the other one: the first at -55 turning to -110, the second at -110 turning
    // back. After eight fans it is at -55 again and is brought to -90 below.
    for (int k = 0; k < 8; ++k) {
        bool low = k % 2 == 0;
        BossPattern b = batches({{fan(polarity, low ? -55 : -110), canonRotate(low ? -110 : -55, 0.5), delay(0.5)}});
        p.insert(p.end(), b.begin(), b.end());
    }
    BossPattern end = batches({
        {canonRotate(-90, 0.5), delay(1)},
        {laserRotate(2, -92, 1), laserRotate(1, -88, 1)},
    });
    p.insert(p.end(), end.begin(), end.end());
    return p;
}

// Lower beam in one colour and upper in the other, swinging through each other.
BossPattern sweepLow(const char* lower, const char* upper, double from1, double from2, double to1, double to2) {
    // The beams flash while turning to their start angles, then stand lit for 0.6 s before they
    // move. In the swing patterns laser 1 goes from -155 to -45 while laser 2 goes from -25 to
    // -135, 110 degrees each in opposite directions. In the drop patterns both turn 80 degrees the
    // same way, -145 to -65 and -90 to -10.
    return batches(
        {
            {colour(1, lower), colour(2, upper), laserFlash(), laserRotate(1, from1, 1), laserRotate(2, from2, 1)},
            {laserOn(), delay(0.6)},
            {laserRotate(1, to1, 2), laserRotate(2, to2, 2)},
        },
        {laserOff()});
}

BossPattern fanSeries() {
    BossPattern p = batches({{canonRotate(-95, 0.5)}});
    // One delay for each pass of the loop, so the two lengths must stay equal. The delays shorten
    // in red and blue pairs and add up to 8 s.
    const double delays[] = {1, 1, 1, 1, 0.8, 0.8, 0.7, 0.7, 0.5, 0.5};
    for (int k = 0; k < 10; ++k) {
        BossPattern b = batches({{fan(k % 2 == 0 ? "red" : "blue", -95), delay(delays[k])}});
        p.insert(p.end(), b.begin(), b.end());
    }
    // Ends the lower leg's stream, which lowStreamWarning switched on before this pattern;
    // fanQuartet closes the same way.
    BossPattern end = batches({{turretOff()}});
    p.insert(p.end(), end.begin(), end.end());
    return p;
}

BossPattern upperStreamSweep() {
    // The flash on laser 2 warns of the stream: the laser goes off in the same batch that turns
    // the stream on.
    BossPattern p = batches({
        {colour(std::nullopt, "red"), laserRotate(2, -85, 0.5), laserFlash(2), delay(1)},
        {laserOff(2), turretOn(2), laserRotate(2, -75, 0.5)},
    });
    // Starts from the -75 reached above, so each step is a 15 degree swing; six of them at 0.5 s
    // last 3 s.
    for (double a : {-90.0, -75.0, -90.0, -75.0, -90.0, -75.0}) {
        BossPattern b = batches({{laserRotate(2, a, 0.5)}});
        p.insert(p.end(), b.begin(), b.end());
    }
    BossPattern end = batches({{turretOff()}});
    p.insert(p.end(), end.begin(), end.end());
    return p;
}

// Built once, with the helpers above run only then. The lists must use the pattern names exactly.
// In "phase2" lowStreamWarning has to come directly before a fan pattern, because that one
// switches the stream off. In "startPhase3" beam sweeps and bomb runs take turns, and each sweep
// turns its own lasers off.
const BossScripts& build() {
    static const BossScripts s{
        {
            {"flyInPattern", batches({{move(450, 5)}})},
            {"reentryPattern", batches({{move(450, 3)}})},
            {"restPattern",
             batches({{laserOff(), move(450, 1), canonRotate(-90, 1), laserRotate(1, -90, 1), laserRotate(2, -90, 1)}})},
            {"stateWaitPattern", {state("wait")}},
            {"downSweepBlue", downSweep("blue")},
            {"downSweepRed", downSweep("red")},
            {"zigzagFansRed", zigzagFans("red")},
            {"zigzagFansBlue", zigzagFans("blue")},
            {"bombRunLong", bombRun({{"blue", {-60, -110, -80, -120, -90, -60, -110}},
                                     {"red", {-130, -90, -70, -100, -90, -130, -90}},
                                     {"blue", {-90, -120, -80, -55, -70, -90, -120}},
                                     {"red", {-70, -110, -80, -120, -100, -70, -110}}},
                                    true)},
            {"bombRunBlueRed", bombRun({{"blue", {-90, -55, -110, -80, -80, -120, -120}},
                                        {"red", {-130, -90, -70, -100, -70}}},
                                       false)},
            {"bombRunRedBlue", bombRun({{"red", {-80, -120, -120, -90, -55, -110, -80}},
                                        {"blue", {-100, -70, -130, -90, -70}}},
                                       false)},
            {"leadingWait", {wait()}},
            {"lowStreamWarning",
             batches({{colour(std::nullopt, "red"), laserFlash(1), laserRotate(1, kLowStreamAngle, 1), delay(1)}},
                     {laserOff(1), turretOn(1)})},
            {"fanQuartet", batches({
                               {canonRotate(-95, 0.5)},
                               {fan("red", -95), delay(1)},
                               {fan("blue", -95), delay(1)},
                               {fan("red", -95), delay(1)},
                               {fan("blue", -95), delay(1)},
                               {turretOff()},
                           })},
            {"upperStreamSweep", upperStreamSweep()},
            {"fanSeries", fanSeries()},
            {"swingSweepBlueLow", sweepLow("blue", "red", -155, -25, -45, -135)},
            {"swingSweepRedLow", sweepLow("red", "blue", -155, -25, -45, -135)},
            {"dropSweepBlueLow", sweepLow("blue", "red", -145, -90, -65, -10)},
            {"dropSweepRedLow", sweepLow("red", "blue", -145, -90, -65, -10)},
        },
        {
            {"flyIn", {"flyInPattern"}},
            {"wait", {"restPattern"}},
            {"startPhase1",
             {"downSweepBlue", "zigzagFansRed", "bombRunLong", "downSweepRed", "zigzagFansBlue", "bombRunLong"}},
            {"phase2",
             {"leadingWait", "lowStreamWarning", "fanQuartet", "upperStreamSweep", "lowStreamWarning", "fanSeries",
              "stateWaitPattern"}},
            {"startPhase3",
             {"swingSweepBlueLow", "bombRunBlueRed", "dropSweepRedLow", "bombRunRedBlue", "swingSweepRedLow",
              "bombRunBlueRed", "dropSweepBlueLow", "bombRunRedBlue"}},
        },
    };
    return s;
}

}  // namespace

const BossScripts& Boss2::scripts() { return build(); }

void Boss2::enqueue(const std::string& name) {
    if (name != "phase2") enqueueList(scripts(), name);  // "phase2" is not a request of the framework
}

// The list holds no health check; its last entry sets the "wait" state, so the phase lasts exactly
// one pass through it.
void Boss2::startPhase2() {
    setState("phase2");
    enqueueList(scripts(), "phase2");
}
