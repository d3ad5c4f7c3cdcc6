// The crawler boss's attack scripts: the sixteen link patterns in one form,
// the entries and retreats, the bomb runs and the phase-3 to phase-5 beams.
#include "bosses/Boss3.h"

#include <array>

#include "frame/global.h"

namespace {

using namespace bossScript;

// Builds the named command patterns that Boss3::scripts() hands out, once, on the first call.
// Small helpers turn a crawler number from 1 to 4 and a colour into single commands; linkPattern,
// pairs, tripleSwing, floorBeamSwing and soloBeamBombs join these into whole patterns, and build()
// files the results by name. The code only assembles data, so no crawler moves while it runs. Some
// patterns end with their beams still on and count on a later one to put them out, so the order in
// which they are queued matters.
const char* crawler(int n) {
    static const char* names[] = {"body1", "body2", "body3", "body4"};
    return names[n - 1];
}
// Any colour other than "red" counts as blue: shell("red", 3) is "red3", and a misspelt colour
// would give a blue name.
std::string shell(const std::string& colour, int n) { return (colour == "red" ? "red" : "blue") + std::to_string(n); }
BossCommand colour(int i, const std::string& c) { return switchPolarity(i, c); }
BossCommand showShell(const std::string& c, int n) {
    BossCommand s = make("show");
    s.object = shell(c, n);
    return s;
}
BossCommand hideShell(const std::string& c, int n) {
    BossCommand s = make("hide");
    s.object = shell(c, n);
    return s;
}
BossCommand walk(int n, double x, double t) { return move(x, t, crawler(n)); }

std::string other(const std::string& c) { return c == "red" ? "blue" : "red"; }

// The left side is taken by value and appended to, so neither operand changes and several
// additions can be chained.
BossPattern operator+(BossPattern a, const BossPattern& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of the link table: where the crawlers stand, which two pairs link
// in which colour, where they sweep to and which places they swap.
struct LinkRow {
    // Also the key under which build() files the pattern, so a repeated name would overwrite the
    // earlier row.
    const char* name;
    // One x per crawler, in the order 1 to 4; sweep uses the same order.
    std::array<double, 4> place;
    std::array<int, 2> linkA;  // the pair in colour A
    std::array<int, 2> linkB;  // the pair in the other colour
    const char* colourA;
    // Left empty, the crawlers hold their places while linked.
    std::optional<std::array<double, 4>> sweep;
    std::vector<std::pair<int, int>> swaps;
};

// Strings together place, warn, fire, an optional sweep and close. linkA and linkB must between
// them name 1 to 4 once each: a crawler left out would keep partner 0, and crawler(0) would index
// ahead of the name array.
BossPattern linkPattern(const LinkRow& row) {
    std::array<std::string, 4> colourOf;
    std::array<int, 4> partner{};
    // The index 1 - k picks the other member of the pair, so both ends aim at each other. For
    // crossSweepRed, pairs {1, 4} and {2, 3} give the partners 4, 3, 2, 1 and the colours red,
    // blue, blue, red.
    for (int k = 0; k < 2; ++k) {
        partner[row.linkA[k] - 1] = row.linkA[1 - k];
        partner[row.linkB[k] - 1] = row.linkB[1 - k];
        colourOf[row.linkA[k] - 1] = row.colourA;
        colourOf[row.linkB[k] - 1] = other(row.colourA);
    }
    Cmds place, warn, close;
    for (int n = 1; n <= 4; ++n) {
        place.push_back(walk(n, row.place[n - 1], 1));
        place.push_back(laserAim(n, std::string(crawler(partner[n - 1]))));
        warn.push_back(colour(n, colourOf[n - 1]));
        warn.push_back(showShell(colourOf[n - 1], n));
    }
    // The colours show and flash for 1.5 s before laserOn, which gives the player time to match
    // them.
    warn.push_back(laserFlash());
    warn.push_back(delay(1.5));
    close.push_back(laserOff());
    for (int n = 1; n <= 4; ++n) close.push_back(hideShell(colourOf[n - 1], n));
    // The partner set in the place batch is cleared here, ahead of the swaps, so no laser is still
    // told to follow a crawler that trades places.
    for (int n = 1; n <= 4; ++n) close.push_back(laserAim(n, std::nullopt));
    // In the sweepLinks rows the swaps restore the order that their places start from, 1 to the
    // right of 2 and 3 to the right of 4. In sweepLinks2Red crawlers 1 and 2 end at 408 and 50,
    // already in order, while 3 and 4 end at 50 and 408 and are swapped.
    for (auto [a, b] : row.swaps) close.push_back(swap(crawler(a), crawler(b)));
    close.push_back(delay(1));
    Cmds sweep;
    if (row.sweep)
        for (int n = 1; n <= 4; ++n) sweep.push_back(walk(n, (*row.sweep)[n - 1], 1.5));
    BossPattern p = batches({place, warn, {laserOn(), delay(0.8)}});
    // Without a sweep no empty batch is added, and close follows straight after the 0.8 s hold.
    if (!sweep.empty()) p = p + batches({sweep});
    return p + batches({close});
}

// Bomb pairs: a bomb and 0.1 s, the same colour again and 0.6 s.
BossPattern pairs(std::initializer_list<const char*> colours) {
    BossPattern p;
    // Each colour stands for two bombs and 0.7 s, so a list of seven colours makes 14 bombs in 4.9
    // s.
    for (const char* c : colours) p = p + batches({{bomb(c, 0), delay(0.1)}, {bomb(c, 0), delay(0.6)}});
    return p;
}

// The three beams come on together, then swing and go out one by one in the order 4, 2, 3. The
// angles given run from 180 to 300, from 0 to -120 and from -180 to -60, so each swing spans 120
// degrees. Every beam is put out in the batch that starts the next swing, or in the closing one.
BossPattern tripleSwing(const std::string& down) {  // crawler 2's colour; 3 and 4 take the other
    const std::string up = other(down);
    return batches({
        {walk(2, 350, 1), walk(3, 420, 1), walk(4, 280, 1), laserRotate(2, 0, 1.5), laserRotate(3, -180, 1.5),
         laserRotate(4, 180, 1.5)},
        {colour(2, down), colour(3, up), colour(4, up), showShell(down, 2), showShell(up, 3), showShell(up, 4),
         laserLength(2, 0), laserLength(3, 0), laserLength(4, 0), laserFlash(2), laserFlash(3), laserFlash(4),
         delay(1.5)},
        {laserOn(2), laserOn(3), laserOn(4), delay(0.8)},
        {laserRotate(4, 300, 1)},
        {laserOff(4), hideShell(up, 4), laserRotate(2, -120, 1)},
        {laserOff(2), hideShell(down, 2), laserRotate(3, -60, 1)},
        {laserOff(3), hideShell(up, 3), laserOff(), delay(1)},
    });
}

// Crawlers 3 and 4 stand at 430 and 50 with their lasers at -90 and 90 and keep still; only
// crawler 2 walks on, from 200 to 300, while its laser turns to -90 in the same 0.8 s.
BossPattern floorBeamSwing(const std::string& floor) {  // lasers 3 and 4; laser 2 the other colour
    const std::string top = other(floor);
    return batches({
        {walk(2, 200, 1), walk(3, 430, 1), walk(4, 50, 1), laserRotate(2, 45, 1.5), laserRotate(3, -90, 1.5),
         laserRotate(4, 90, 1.5)},
        {colour(2, top), colour(3, floor), colour(4, floor), showShell(top, 2), showShell(floor, 3),
         showShell(floor, 4), laserLength(2, 0), laserLength(3, 1), laserLength(4, 375), laserFlash(2), laserFlash(3),
         laserFlash(4), delay(1.5)},
        {laserOn(2), laserOn(3), laserOn(4), laserRotate(2, 40, 0.8), delay(0.8)},
        {walk(2, 300, 0.8), laserRotate(2, -90, 0.8)},
        {laserOff(), hideShell(top, 2), hideShell(floor, 3), hideShell(floor, 4), delay(1)},
    });
}

// The four red bombs double as the warning: their delays add up to 0.9 s between the flash and
// laserOn. The beam then stays on through four blue bombs and 2 s more, 2.9 s in all.
BossPattern soloBeamBombs(const std::string& beam) {
    return batches({
        {colour(1, beam), showShell(beam, 1), laserLength(1, 0), laserFlash(), bomb("red", 0), delay(0.1)},
        {bomb("red", 0), delay(0.1)},
        {bomb("red", 0), delay(0.1)},
        {bomb("red", 0), delay(0.6)},
        {laserOn(1), bomb("blue", 0), delay(0.1)},
        {bomb("blue", 0), delay(0.1)},
        {bomb("blue", 0), delay(0.1)},
        {bomb("blue", 0), delay(0.6)},
        {delay(2)},
        {laserOff(1), hideShell(beam, 1), delay(1)},
    });
}

// Hides both colours on all four crawlers, so a retreat can follow a pattern without knowing which
// shells it left showing.
Cmds hideAllShells() {
    Cmds c;
    for (int n = 1; n <= 4; ++n) {
        c.push_back(hideShell("red", n));
        c.push_back(hideShell("blue", n));
    }
    return c;
}

const std::vector<LinkRow>& linkRows() {
    using A = std::array<double, 4>;
    // The Red and Blue rows of a name share places and pairs, and colourA is what sets them apart,
    // except that splitSweepBlue also sweeps 50 further out on both sides than splitSweepRed. A
    // change to one row usually belongs in its twin too. The sweepLinks names are repeated in
    // sweepLinkIndex and must match there.
    static const std::vector<LinkRow> rows = {
        {"flatLinksRed", A{380, 100, 430, 50}, {3, 4}, {1, 2}, "red", std::nullopt, {}},
        {"flatLinksBlue", A{380, 100, 430, 50}, {3, 4}, {1, 2}, "blue", std::nullopt, {}},
        {"crossSweepRed", A{439, 120, 330, 55}, {1, 4}, {2, 3}, "red", A{300, 250, -50, 530}, {}},
        {"crossSweepBlue", A{439, 120, 330, 55}, {1, 4}, {2, 3}, "blue", A{300, 250, -50, 530}, {}},
        {"shortLinksRed", A{280, 70, 50, 360}, {3, 4}, {1, 2}, "red", std::nullopt, {}},
        {"shortLinksBlue", A{280, 70, 50, 360}, {3, 4}, {1, 2}, "blue", std::nullopt, {}},
        {"splitSweepRed", A{439, 300, 55, 250}, {1, 3}, {2, 4}, "red", A{530, -50, 530, -50}, {}},
        {"splitSweepBlue", A{439, 300, 55, 250}, {1, 3}, {2, 4}, "blue", A{580, -100, 580, -100}, {}},
        {"sweepLinks1Red", A{280, 75, 408, 130}, {2, 4}, {1, 3}, "red", A{50, 408, 50, 408}, {{1, 2}, {3, 4}}},
        {"sweepLinks1Blue", A{280, 75, 408, 130}, {2, 4}, {1, 3}, "blue", A{50, 408, 50, 408}, {{1, 2}, {3, 4}}},
        {"sweepLinks2Red", A{171, 89, 408, 40}, {1, 4}, {2, 3}, "red", A{408, 50, 50, 408}, {{3, 4}}},
        {"sweepLinks2Blue", A{171, 89, 408, 40}, {1, 4}, {2, 3}, "blue", A{408, 50, 50, 408}, {{3, 4}}},
        {"sweepLinks3Red", A{380, 40, 176, 112}, {2, 3}, {1, 4}, "red", A{50, 408, 408, 50}, {{1, 2}}},
        {"sweepLinks3Blue", A{380, 40, 176, 112}, {2, 3}, {1, 4}, "blue", A{50, 408, 408, 50}, {{1, 2}}},
        {"sweepLinks4Red", A{190, 105, 350, 112}, {2, 4}, {1, 3}, "red", A{50, 408, 50, 408}, {{1, 2}, {3, 4}}},
        {"sweepLinks4Blue", A{190, 105, 350, 112}, {2, 4}, {1, 3}, "blue", A{50, 408, 50, 408}, {{1, 2}, {3, 4}}},
    };
    return rows;
}

BossScripts build() {
    BossScripts s;
    for (const LinkRow& r : linkRows()) s.patterns[r.name] = linkPattern(r);
    // The retreat targets lie 100 beyond the far edges of the level view.
    const double right = global::FAR_RIGHT + 100, left = global::FAR_LEFT - 100;
    s.patterns["crawlerEntry"] = batches({{walk(1, 380, 5), walk(2, 100, 5), walk(3, 430, 5), walk(4, 50, 5),
                                           laserRotateNow(1, -90), laserRotateNow(3, -90), laserRotateNow(2, 90),
                                           laserRotateNow(4, 90)}});
    // Each crawler leaves by the side it stands on after crawlerEntry: 1 and 3 to the right, 2 and
    // 4 to the left.
    s.patterns["retreatBothSides"] =
        batches({Cmds{laserOff(), walk(1, right, 5), walk(3, right, 5), walk(2, left, 5), walk(4, left, 5)} +
                 hideAllShells()});
    s.patterns["retreatRight"] =
        batches({Cmds{laserOff(), walk(1, right, 5), walk(3, right, 5), walk(2, right, 5), walk(4, right, 5)} +
                 hideAllShells()});
    s.patterns["pairEntry"] = batches({{walk(1, 300, 5), walk(4, 300, 5), laserRotateNow(1, 90), laserRotateNow(4, 90)}});
    s.patterns["soloEntry"] = batches({{walk(1, 300, 5), laserRotateNow(1, -45)}});
    Cmds allRed{showShell("red", 1), showShell("red", 2), showShell("red", 3), showShell("red", 4)};
    // Ends with the four lasers on and the red shells showing; corridorBombs is what puts them
    // out, so it has to come afterwards.
    s.patterns["redCorridor"] = batches({
        {walk(1, 430, 5), walk(3, 430, 5), walk(2, 50, 5), walk(4, 50, 5), laserRotateNow(1, -90),
         laserRotateNow(3, -90), laserRotateNow(2, 90), laserRotateNow(4, 90)},
        Cmds{colour(1, "red"), colour(2, "red"), colour(3, "red"), colour(4, "red")} + allRed +
            Cmds{laserLength(1, 1), laserLength(3, 1), laserLength(2, 375), laserLength(4, 375), laserFlash(),
                 delay(1.5)},
        {laserOn(), delay(0.8)},
    });
    // Drops 14 bombs, waits 2 s, then closes the red corridor and sets the state to "wait".
    s.patterns["corridorBombs"] = pairs({"red", "blue", "red", "blue", "red", "blue", "red"}) +
                                  batches({{delay(2)},
                                           {laserOff(), hideShell("red", 1), hideShell("red", 2), hideShell("red", 3),
                                            hideShell("red", 4)},
                                           {state("wait")}});
    // Leaves its lasers and blue shells on, as redCorridor does with red ones; cageBombs ends
    // them.
    s.patterns["blueCage"] = batches({
        {walk(1, 430, 1), walk(2, 80, 1), walk(3, 205, 1), walk(4, 125, 1), laserRotate(1, -50, 1.5),
         laserRotate(2, 13, 1.5), laserRotate(3, -230, 1.5), laserRotate(4, 193, 1.5)},
        {colour(1, "blue"), colour(2, "blue"), colour(3, "blue"), colour(4, "blue"), showShell("blue", 1),
         showShell("blue", 2), showShell("blue", 3), showShell("blue", 4), laserLength(1, 320), laserLength(2, 200),
         laserLength(3, 1), laserLength(4, 1), laserFlash(), delay(1.5)},
        {laserOn(), delay(0.8)},
    });
    s.patterns["cageBombs"] = pairs({"red", "blue", "red", "blue", "red", "blue", "red", "blue"}) +
                              batches({{delay(2)},
                                       {laserOff(), hideShell("blue", 1), hideShell("blue", 2), hideShell("blue", 3),
                                        hideShell("blue", 4), delay(2)}});
    // The same 16 bombs as cageBombs, but with no laser or shell commands, so beams that are on
    // stay as they are.
    s.patterns["bombRun"] = pairs({"red", "blue", "red", "blue", "red", "blue", "red", "blue"}) + batches({{delay(2)}});
    s.patterns["floorBeamSwingRed"] = floorBeamSwing("red");
    s.patterns["floorBeamSwingBlue"] = floorBeamSwing("blue");
    // The name gives the colour of crawlers 3 and 4, while the argument is that of crawler 2,
    // hence "red" for Blue.
    s.patterns["tripleSwingBlue"] = tripleSwing("red");
    s.patterns["tripleSwingRed"] = tripleSwing("blue");
    // Both lasers start at 90 and turn opposite ways by the same 210 degrees in 2 s, laser 4 to
    // 300 and laser 1 to -120.
    s.patterns["pincerSweep"] = batches({
        {walk(1, 300, 1), walk(4, 300, 1), laserRotate(1, 90, 1.5), laserRotate(4, 90, 1.5)},
        {colour(1, "blue"), colour(4, "red"), showShell("blue", 1), showShell("red", 4), laserLength(1, 0),
         laserLength(4, 0), laserFlash(), delay(1.5)},
        {laserOn(1), laserOn(4), delay(0.8)},
        {laserRotate(4, 300, 2), laserRotate(1, -120, 2)},
        {hideShell("blue", 1), hideShell("red", 4), laserOff(), delay(1)},
    });
    s.patterns["soloBeamBombsRed"] = soloBeamBombs("red");
    s.patterns["soloBeamBombsBlue"] = soloBeamBombs("blue");
    return s;
}

}  // namespace

const BossScripts& Boss3::scripts() {
    // Built on first use and kept for the whole run, so references into it stay valid.
    static const BossScripts s = build();
    return s;
}

const std::string& Boss3::sweepLinkIndex(int entry, const std::string& colour) {
    static const std::array<std::array<std::string, 2>, 4> table = {{
        {"sweepLinks1Red", "sweepLinks1Blue"},
        {"sweepLinks2Red", "sweepLinks2Blue"},
        {"sweepLinks3Red", "sweepLinks3Blue"},
        {"sweepLinks4Red", "sweepLinks4Blue"},
    }};
    // The entry must be 1 to 4, as the index is not checked. Entry 2 with "blue" reads
    // table[1][1], "sweepLinks2Blue"; any colour but "red" takes the blue column.
    return table[static_cast<size_t>(entry - 1)][colour == "red" ? 0 : 1];
}
