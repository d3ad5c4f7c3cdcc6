// The first boss's attack scripts, written as their batches.
#include <map>

#include "bosses/Boss1.h"

namespace {

using namespace bossScript;

// Must equal the name under which the Boss1 constructor registers the muzzle point.
constexpr const char* kMuzzle = "canonFire";

// Without an index the command addresses the whole row of lasers; colour below names a single one,
// counted from 1.
BossCommand allTo(const char* polarity) { return switchPolarity(std::nullopt, std::string(polarity)); }
// Names neither a laser nor a colour; scissorSweep uses it to swap the colours between its two
// passes.
BossCommand toggleAll() { return switchPolarity(std::nullopt, std::nullopt); }
BossCommand colour(int i, const char* polarity) { return switchPolarity(i, std::string(polarity)); }
BossCommand bombAt(const char* polarity, double d) { return bomb(polarity, d, std::nullopt, kMuzzle); }
BossCommand fan(const char* polarity, double angle) { return fireTurret(polarity, angle, kMuzzle); }

// Throws five bombs in the first colour and three in the second, with the cannon held at 30 and
// brought back to 0 at the end. The longer delay of 1 after the fifth bomb separates the colours.
// The delays add up to 4 x 0.2 + 1 + 2 x 0.1 + 0.8 = 2.8 s.
BossPattern bombRun(const char* first, const char* second) {
    return batches({
        {move(260, 1), canonRotate(30, 1)},
        {bombAt(first, 1), delay(0.2)},
        {bombAt(first, 0.9), delay(0.2)},
        {bombAt(first, 0.95), delay(0.2)},
        {bombAt(first, 1), delay(0.2)},
        {bombAt(first, 0.9), delay(1)},
        {bombAt(second, 1), delay(0.1)},
        {bombAt(second, 0.9), delay(0.1)},
        {bombAt(second, 0.95), delay(0.8)},
        {canonRotate(0, 1)},
    });
}

// Swings lasers 1 and 2 twice while the hull creeps from x0 over x1 to x2. The first pass takes 1
// s, the swing back takes `back`, and the second pass and its return take `fast`. Laser 1 covers
// 20 to -50, that is 70 degrees, in 1 s and then, for fastDoubleSweep, in 0.6 s. No laserOff
// stands between the passes; the last batch gives it and straightens all four.
BossPattern doubleSweepAt(double x0, double x1, double x2, double back, double fast) {
    return batches({
        Cmds{move(x0, 1), colour(1, "red"), colour(2, "blue"), laserFlash(1), laserFlash(2)} +
            lasersTo({20, 12, 0, 0}, 1),
        {move(x1, 1), laserOn(1), laserOn(2), laserRotate(1, -50, 1), laserRotate(2, -53, 1)},
        {laserRotate(1, 20, back), laserRotate(2, 12, back)},
        {move(x2, fast), laserOn(1), laserOn(2), laserRotate(1, -50, fast), laserRotate(2, -53, fast)},
        {laserRotate(1, 20, fast), laserRotate(2, 12, fast)},
        Cmds{laserOff(), move(220, 1)} + lasersTo({0, 0, 0, 0}, 1),
    });
}

// Built once, on the first call. The keys are what lists() refers to, so the two tables must agree
// on each name. In scissorSweep the lasers open from 18, 8, -8, -18 to -65, -35, 35, 65; the
// second pass repeats this in swapped colours 33 units further right (250 becomes 283). lowPass
// lights the outer lasers only and crosses from 350 to -200 in 2.5 s, 220 units a second.
const std::map<std::string, BossPattern>& patterns() {
    static const std::map<std::string, BossPattern> table = {
        {"flyInPattern", batches({{move(320, 2.2)}})},
        {"restPattern", batches({Cmds{laserOff(), move(320, 1), canonRotate(0, 1)} + lasersTo({0, 0, 0, 0}, 1)})},
        {"stateWaitPattern", {state("wait")}},
        {"scissorSweep",
         batches({
             {move(230, 1.3)},
             Cmds{allTo("red"), laserFlash(), move(247, 1)} + lasersTo({0, 0, 0, 0}, 1),
             Cmds{laserOn(), move(250, 0.2)} + lasersTo({18, 8, -8, -18}, 0.2),
             Cmds{laserOn(), move(230, 1)} + lasersTo({-65, -35, 35, 65}, 1),
             Cmds{toggleAll(), move(280, 1), laserFlash()} + lasersTo({0, 0, 0, 0}, 1),
             Cmds{laserOn(), move(283, 0.2)} + lasersTo({18, 8, -8, -18}, 0.2),
             Cmds{laserOn(), move(263, 1)} + lasersTo({-65, -35, 35, 65}, 1),
             Cmds{laserOff(), move(300, 1)} + lasersTo({0, 0, 0, 0}, 1),
         })},
        {"doubleSweep", doubleSweepAt(320, 335, 350, 1, 1)},
        {"fastDoubleSweep", doubleSweepAt(300, 315, 340, 0.6, 0.6)},
        {"lowPass",
         batches({
             Cmds{colour(1, "red"), colour(4, "blue"), laserFlash(1), laserFlash(4)} + lasersTo({-15, 0, 0, 15}, 1) +
                 move(320, 1),
             {laserOn(1), laserOn(4), move(350, 0.8)},
             {move(-200, 2.5)},
             Cmds{laserOff()} + lasersTo({0, 0, 0, 0}, 1) + move(240, 2),
         })},
        {"bombRunRed", bombRun("red", "blue")},
        {"bombRunBlue", bombRun("blue", "red")},
        {"fanVolley",
         batches({
             {move(360, 1), canonRotate(-50, 1)},
             {fan("red", -60), delay(1)},
             {fan("blue", -60), delay(1)},
             {fan("red", -60), delay(1)},
             {fan("blue", -60), delay(1)},
             {move(320, 1), canonRotate(0, 1)},
         })},
        {"fastFanVolley",
         batches({
             {move(360, 1), canonRotate(-50, 1)},
             {fan("blue", -60), delay(0.5)},
             {fan("blue", -60), delay(0.5)},
             {fan("blue", -60), delay(0.8)},
             {fan("red", -60), delay(0.5)},
             {fan("red", -60), delay(0.5)},
             {fan("red", -60), delay(0.5)},
             {canonRotate(0, 1)},
         })},
        {"duelSetUp",
         batches({
             {move(280, 0.5)},
             {colour(1, "red"), colour(2, "blue"), colour(3, "red"), colour(4, "blue"), laserFlash(1),
              laserRotate(1, 45, 1)},
         })},
        {"duel",
         batches({
             {laserOn(1), laserRotate(1, -75, 1), laserFlash(2), laserRotate(2, 25, 1)},
             {laserOff(1), delay(0.2)},
             {laserOn(2), laserRotate(2, -75, 1), laserFlash(1), laserRotate(1, 45, 1)},
             {laserOff(2), delay(0.2)},
         })},
        {"finalDuel",
         batches({
             {laserOn(1), laserRotate(1, -75, 1), laserFlash(2), laserRotate(2, 25, 1)},
             {laserOff(1), delay(0.2)},
             {laserOn(2), laserRotate(2, -75, 1), laserOff(1), laserRotate(1, 0, 1)},
             {laserOff(2), laserRotate(2, 0, 1)},
         })},
    };
    return table;
}

// What each request of the framework queues ("phase2" is queued by startPhase2
// itself: that list ends the phase before the queue could run empty).
const std::map<std::string, std::vector<std::string>>& lists() {
    // The order in "phase2" matters. duelSetUp sets the colours and leaves laser 1 flashing at 45,
    // which is where duel starts it. Each duel ends with laser 1 flashing at 45 again, so it can
    // be repeated; finalDuel turns both lasers back to 0 instead. stateWaitPattern comes last and
    // ends the phase.
    static const std::map<std::string, std::vector<std::string>> table = {
        {"flyIn", {"flyInPattern"}},
        {"wait", {"restPattern"}},
        {"startPhase1", {"scissorSweep", "doubleSweep", "bombRunRed", "lowPass", "fanVolley", "bombRunBlue"}},
        {"phase2", {"duelSetUp", "duel", "duel", "duel", "finalDuel", "stateWaitPattern"}},
        {"startPhase3", {"fastDoubleSweep", "bombRunRed", "fastFanVolley", "bombRunBlue"}},
    };
    return table;
}

}  // namespace

// A static inside the function is built at first use, so the tables do not depend on the order in
// which source files are initialised.
const BossScripts& Boss1::scripts() {
    static const BossScripts s{patterns(), lists()};
    return s;
}

void Boss1::enqueue(const std::string& name) {
    if (name != "phase2") enqueueList(scripts(), name);  // "phase2" is not a request of the framework
}

// Phase 2 plays its list once and leaves through the "wait" state at its end, whereas phase 1 ends
// by health, at 0.5 or below.
void Boss1::startPhase2() {
    setState("phase2");
    enqueueList(scripts(), "phase2");
}
