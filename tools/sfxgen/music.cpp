/*
 * Renders music from two tables: a style sets a group's tempo, scale, chords and 16-step patterns,
 * and a recipe sets one file's bars, progression, layers and intensity. renderPiece finds the
 * style, then lets the instrument functions make single notes and adds them to a Canvas of exactly
 * the piece's length. The Canvas keeps dry sound, sustained sound and effect sends apart until the
 * end, where reverb, echo and the dip under each kick are worked out and mixed. Noise and chance
 * are seeded from style, file name and position. The style's selfLoop flag decides whether sound
 * past the end wraps to the start or fades out.
 */
#include "music.hpp"

#include <algorithm>
#include <cmath>

// The tables below name only the fields that differ from the defaults; the
// rest keep their default member initialisers on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <map>
#include <stdexcept>

namespace sfx {

namespace {

using W = Wave;

// Each scale lists the semitones above the tonic for its seven degrees. degToMidi divides degrees
// by 7 and indexes with the remainder, so a scale needs seven entries.
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kPhrygian = {0, 1, 3, 5, 7, 8, 10};
const std::vector<int> kHarmonic = {0, 2, 3, 5, 7, 8, 11};
const std::vector<int> kPhrygDom = {0, 1, 4, 5, 7, 8, 10};
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};

// In each pattern one character is one sixteenth of a bar, and renderPiece reads positions 0 to 15
// without a check, so strings need 16 characters. Kick, snare and hat have three rows, chosen by
// intensity. progs holds scale degrees counted from 0, one per bar: {0, 5, 2, 6} on tonic 57 in
// kMinor gives the roots 57, 65, 60 and 67, that is A, F, C and G.
const std::vector<Style>& styles() {
    // Built once on first use. The language makes that first use thread-safe, which matters
    // because pieces are rendered on several threads, and references into the table stay valid
    // afterwards.
    static const std::vector<Style> table = {
        // City: driving synth pop in A minor.
        {.name = "act1", .bpm = 128, .tonic = 57, .scale = kMinor,
         .progs = {{0, 5, 2, 6}, {0, 3, 5, 4}, {5, 6, 0, 0}, {3, 4, 0, 0}},
         .kick = {"x...x...x...x...", "x...x...x...x...", "x...x...x..x.x.."},
         .snare = {"................", "....x.......x...", "....x.......x..x"},
         .hat = {"..x...x...x...x.", "x.x.x.x.x.x.x.x.", "xxaxxxaxxxaxxxax"},
         .perc = "......x.......x.", .percKind = 2,
         .bass = "r.r.o.r.r.r.o.r.", .arp = "0123012301230123",
         .bassWave = W::Saw, .padWave = W::Saw, .leadWave = W::Square, .arpWave = W::Square,
         .bassCut = 420, .padCut = 1800, .leadCut = 3200, .arpCut = 2600,
         .swing = 0.0, .reverb = 0.25, .leadDelay = 0.35, .padAttack = 0.2, .sevenths = false,
         .selfLoop = false, .seed = 101},
        // Industrial: heavy, swung, metallic in D dorian.
        {.name = "act2", .bpm = 110, .tonic = 50, .scale = kDorian,
         .progs = {{0, 0, 6, 5}, {0, 3, 0, 4}, {5, 3, 0, 6}, {0, 6, 5, 6}},
         .kick = {"x.....x...x.....", "x.....x...x..x..", "x..x..x...x..x.x"},
         .snare = {"................", "....x.......x...", "....x..x....x..."},
         .hat = {"x...x...x...x...", "..x...x...x...x.", "x.xax.x.x.xax.xa"},
         .perc = "..x.....x.x.....", .percKind = 0,
         .bass = "r..r..o.r..r.fo.", .arp = "0.2.1.2.0.2.1.3.",
         .bassWave = W::Square, .padWave = W::Saw, .leadWave = W::Saw, .arpWave = W::Triangle,
         .bassCut = 360, .padCut = 1200, .leadCut = 2400, .arpCut = 3000,
         .swing = 0.12, .reverb = 0.3, .leadDelay = 0.3, .padAttack = 0.3, .sevenths = true,
         .selfLoop = false, .seed = 202},
        // Inner industrial: fast, dark, chugging in E phrygian.
        {.name = "act3", .bpm = 140, .tonic = 52, .scale = kPhrygian,
         .progs = {{0, 0, 1, 0}, {0, 5, 6, 1}, {0, 1, 5, 4}, {3, 1, 0, 0}},
         .kick = {"x...x...x...x...", "x..xx...x..xx...", "x.xxx.x.x.xxx.x."},
         .snare = {"........x.......", "....x.......x...", "....x.......x.xx"},
         .hat = {"x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx", "xaxxxaxxxaxxxaxx"},
         .perc = "x..x..x...x..x..", .percKind = 0,
         .bass = "rrrrrrrrrrrrrrro", .arp = "0.0.1.0.2.0.1.0.",
         .bassWave = W::Saw, .padWave = W::Saw, .leadWave = W::Saw, .arpWave = W::Square,
         .bassCut = 520, .padCut = 900, .leadCut = 2600, .arpCut = 2000,
         .swing = 0.0, .reverb = 0.22, .leadDelay = 0.25, .padAttack = 0.15, .sevenths = false,
         .selfLoop = false, .seed = 303},
        // Forest: urgent breakbeat in C minor.
        {.name = "act4", .bpm = 150, .tonic = 48, .scale = kMinor,
         .progs = {{0, 5, 6, 4}, {0, 3, 6, 2}, {5, 6, 4, 4}, {0, 6, 5, 4}},
         .kick = {"x.........x.....", "x.........x..x..", "x.x.......xx..x."},
         .snare = {"....x.......x...", "....x.......x...", "....x..x.x..x..x"},
         .hat = {"x.x.x.x.x.x.x.x.", "x.xxx.xxx.xxx.xx", "xxxxxxxxxxxxxxxx"},
         .perc = "......x.......x.", .percKind = 1,
         .bass = "r..r..r...r.r...", .arp = "0120120120120120",
         .bassWave = W::Square, .padWave = W::Saw, .leadWave = W::Square, .arpWave = W::Saw,
         .bassCut = 450, .padCut = 1500, .leadCut = 3000, .arpCut = 2200,
         .swing = 0.0, .reverb = 0.28, .leadDelay = 0.3, .padAttack = 0.2, .sevenths = false,
         .selfLoop = false, .seed = 404},
        // Airport, the last act: epic, harmonic minor on F sharp.
        {.name = "act5", .bpm = 132, .tonic = 54, .scale = kHarmonic,
         .progs = {{0, 5, 3, 4}, {0, 3, 4, 0}, {5, 3, 0, 4}, {0, 6, 5, 4}},
         .kick = {"x...x...x...x...", "x...x...x...x...", "x...x...x.x.x..x"},
         .snare = {"................", "....x.......x...", "....x.......x.x."},
         .hat = {"..x...x...x...x.", "x.x.x.x.x.x.x.x.", "xxaxxxaxxxaxxxax"},
         .perc = "...x.......x....", .percKind = 1,
         .bass = "r-.rr-.ro-.or-.r", .arp = "0.1.2.3.4.3.2.1.",
         .bassWave = W::Saw, .padWave = W::Saw, .leadWave = W::Saw, .arpWave = W::Square,
         .bassCut = 400, .padCut = 2000, .leadCut = 3500, .arpCut = 2800,
         .swing = 0.0, .reverb = 0.32, .leadDelay = 0.35, .padAttack = 0.3, .sevenths = false,
         .selfLoop = false, .seed = 505},
        // Boss fights: relentless, phrygian dominant on B.
        {.name = "boss", .bpm = 160, .tonic = 47, .scale = kPhrygDom,
         .progs = {{0, 1, 0, 1}, {0, 6, 5, 1}, {0, 0, 1, 1}},
         .kick = {"x...x...x...x...", "x.x.x...x.x.x...", "x.xxx.x.x.xxx.xx"},
         .snare = {"....x.......x...", "....x.......x...", "....x..x....x.xx"},
         .hat = {"x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx", "xaxxxaxxxaxxxaxx"},
         .perc = "x.....x.....x...", .percKind = 0,
         .bass = "rrorrrorrrorrfor", .arp = "0102010201020103",
         .bassWave = W::Saw, .padWave = W::Saw, .leadWave = W::Square, .arpWave = W::Saw,
         .bassCut = 600, .padCut = 1400, .leadCut = 3000, .arpCut = 2400,
         .swing = 0.0, .reverb = 0.2, .leadDelay = 0.25, .padAttack = 0.1, .sevenths = false,
         .selfLoop = false, .seed = 606},
        // Menu: bright and friendly in G major.
        {.name = "mainmenu", .bpm = 100, .tonic = 55, .scale = kMajor,
         .progs = {{0, 4, 5, 3}},
         .kick = {"x.......x.......", "x.......x.x.....", "x...x...x...x..."},
         .snare = {"................", "....x.......x...", "....x.......x..."},
         .hat = {"..x...x...x...x.", "x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx"},
         .perc = "..........x.....", .percKind = 2,
         .bass = "r..r..r.r..r..o.", .arp = "0.1.2.1.0.1.2.3.",
         .bassWave = W::Triangle, .padWave = W::Saw, .leadWave = W::Square, .arpWave = W::Triangle,
         .bassCut = 700, .padCut = 1600, .leadCut = 2800, .arpCut = 3500,
         .swing = 0.08, .reverb = 0.3, .leadDelay = 0.3, .padAttack = 0.25, .sevenths = true,
         .selfLoop = true, .seed = 707},
        // Scene 1, the prologue: slow and mysterious.
        {.name = "Hanger", .bpm = 76, .tonic = 50, .scale = kMinor,
         .progs = {{0, 5, 3, 4}},
         .kick = {"x.........x.....", "x.........x.....", "x.........x....."},
         .snare = {"................", "................", "................"},
         .hat = {"................", "....x.......x...", "..x...x...x...x."},
         .perc = "........x.......", .percKind = 1,
         .bass = "r---------------", .arp = "0...2...1...3...",
         .bassWave = W::Sine, .padWave = W::Saw, .leadWave = W::Triangle, .arpWave = W::Triangle,
         .bassCut = 300, .padCut = 900, .leadCut = 2000, .arpCut = 2500,
         .swing = 0.0, .reverb = 0.5, .leadDelay = 0.4, .padAttack = 1.0, .sevenths = true,
         .selfLoop = true, .seed = 801},
        // Scene 2, the night after the tutorial: calm electric piano.
        {.name = "Qube", .bpm = 88, .tonic = 51, .scale = kLydian,
         .progs = {{0, 3, 5, 1}},
         .kick = {"x.......x.......", "x.......x..x....", "x.......x..x...."},
         .snare = {"................", "....x.......x...", "....x.......x..."},
         .hat = {"..x...x...x...x.", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x."},
         .perc = "................", .percKind = 2,
         .bass = "r.....r...o.....", .arp = "0.2.1.3.0.2.1.3.",
         .bassWave = W::Triangle, .padWave = W::Triangle, .leadWave = W::Triangle, .arpWave = W::Sine,
         .bassCut = 600, .padCut = 1400, .leadCut = 2500, .arpCut = 3000,
         .swing = 0.15, .reverb = 0.4, .leadDelay = 0.3, .padAttack = 0.5, .sevenths = true,
         .selfLoop = true, .seed = 802},
        // Scene 3, the second act's intro: dark drama.
        {.name = "A Chromium Dark", .bpm = 68, .tonic = 48, .scale = kHarmonic,
         .progs = {{0, 5, 3, 4}},
         .kick = {"x...............", "x.......x.......", "x.......x......."},
         .snare = {"................", "................", "................"},
         .hat = {"................", "................", "................"},
         .perc = "x.......x...x...", .percKind = 1,
         .bass = "r---------------", .arp = "0.......1.......",
         .bassWave = W::Saw, .padWave = W::Saw, .leadWave = W::Saw, .arpWave = W::Triangle,
         .bassCut = 250, .padCut = 800, .leadCut = 1800, .arpCut = 2000,
         .swing = 0.0, .reverb = 0.5, .leadDelay = 0.45, .padAttack = 1.2, .sevenths = false,
         .selfLoop = true, .seed = 803},
        // Scene 4, the quarrel: drums and tension.
        {.name = "Spaces8", .bpm = 92, .tonic = 55, .scale = kMinor,
         .progs = {{0, 0, 5, 6}},
         .kick = {"x.....x...x.....", "x.....x...x.....", "x.....x...x..x.."},
         .snare = {"................", "............x...", "....x.......x..."},
         .hat = {"x...x...x...x...", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x."},
         .perc = "..x..x....x...x.", .percKind = 1,
         .bass = "r..r..r...r..o..", .arp = "0.1.2.0.1.2.0.1.",
         .bassWave = W::Square, .padWave = W::Saw, .leadWave = W::Saw, .arpWave = W::Square,
         .bassCut = 350, .padCut = 1100, .leadCut = 2200, .arpCut = 1800,
         .swing = 0.0, .reverb = 0.35, .leadDelay = 0.3, .padAttack = 0.6, .sevenths = false,
         .selfLoop = true, .seed = 804},
        // Scene 5, the close of the third act: the night theme again, sadder.
        {.name = "Qube2", .bpm = 88, .tonic = 51, .scale = kDorian,
         .progs = {{0, 5, 3, 6}},
         .kick = {"x.......x.......", "x.......x.......", "x.......x..x...."},
         .snare = {"................", "............x...", "....x.......x..."},
         .hat = {"..x...x...x...x.", "..x...x...x...x.", "x.x.x.x.x.x.x.x."},
         .perc = "................", .percKind = 2,
         .bass = "r.......o.......", .arp = "0.2.1.3.2.1.0.2.",
         .bassWave = W::Triangle, .padWave = W::Triangle, .leadWave = W::Triangle, .arpWave = W::Sine,
         .bassCut = 500, .padCut = 1200, .leadCut = 2200, .arpCut = 2800,
         .swing = 0.15, .reverb = 0.45, .leadDelay = 0.35, .padAttack = 0.8, .sevenths = true,
         .selfLoop = true, .seed = 805},
        // Scene 6, the last act's intro: the dark theme, a semitone up.
        {.name = "A Chromium Dark 2", .bpm = 68, .tonic = 49, .scale = kHarmonic,
         .progs = {{0, 3, 5, 4}},
         .kick = {"x...............", "x.......x.......", "x.......x......."},
         .snare = {"................", "................", "................"},
         .hat = {"................", "................", "................"},
         .perc = "x.......x.x.....", .percKind = 1,
         .bass = "r---------------", .arp = "0.......2.......",
         .bassWave = W::Saw, .padWave = W::Saw, .leadWave = W::Saw, .arpWave = W::Triangle,
         .bassCut = 250, .padCut = 900, .leadCut = 2000, .arpCut = 2200,
         .swing = 0.0, .reverb = 0.5, .leadDelay = 0.45, .padAttack = 1.2, .sevenths = false,
         .selfLoop = true, .seed = 806},
        // Scene 7, the ending and credits: uplifting in D major.
        {.name = "Starbright", .bpm = 104, .tonic = 50, .scale = kMajor,
         .progs = {{0, 4, 5, 3}, {3, 4, 0, 5}},
         .kick = {"x.......x.......", "x...x...x...x...", "x...x...x...x..."},
         .snare = {"................", "....x.......x...", "....x.......x..x"},
         .hat = {"..x...x...x...x.", "x.x.x.x.x.x.x.x.", "xxaxxxaxxxaxxxax"},
         .perc = "..........x.....", .percKind = 2,
         .bass = "r..r..r.r..r.fo.", .arp = "0.1.2.3.4.3.2.1.",
         .bassWave = W::Saw, .padWave = W::Saw, .leadWave = W::Square, .arpWave = W::Triangle,
         .bassCut = 500, .padCut = 2200, .leadCut = 3200, .arpCut = 3500,
         .swing = 0.0, .reverb = 0.35, .leadDelay = 0.35, .padAttack = 0.3, .sevenths = true,
         .selfLoop = true, .seed = 807},
    };
    return table;
}

constexpr unsigned DRUMS = KICK | SNARE | HAT;
// PERC, LEAD, CRASH, FILL, OPENHAT and the other layers are not part of FULL; recipes add them by
// name.
constexpr unsigned FULL = DRUMS | BASS | PAD | ARP;

}  // namespace

// The name must match exactly. The returned reference points into the static table, so callers may
// keep it without copying the style.
const Style& styleFor(const std::string& group) {
    for (const Style& s : styles())
        if (s.name == group) return s;
    throw std::runtime_error("no music style " + group);
}

// Every music file the game reads (without folder and type), with how it is made.
const std::vector<PieceRecipe>& musicTable() {
    // The folder and file names below are used as they stand, odd spelling included. The file
    // string forms the output path and is also hashed into the seed in renderPiece, so renaming a
    // piece changes its noise and velocities as well as its path.
    static const std::string a1 = "Act 1/FinalMissionLoops/";
    static const std::string a2 = "Act 2/Qarneth Dawn parts/";
    static const std::string a3 = "Act 3/Into Hell pieces/";
    static const std::string a4 = "Act 4/Runing Scared PIeces/";
    static const std::string a5 = "Act 5/Judgement Day PIeces/";
    static const std::string bo = "Boss/Mayday on Mars Pieces/";
    // The two numbers before the layers are the bars and the progression index. After the layers
    // come the intensity (1 to 3), the melody variant (2 is the sparse one) and, where given, the
    // first bar with drums. A 4 there in an 8-bar piece leaves bars 0 to 3 without drums.
    static const std::vector<PieceRecipe> table = {
        {"mainmenu", "mainmenu", 16, 0, FULL | LEAD, 2, 0, 4},
        {bo + "mayday-on-mars_full_loop", "boss", 16, 1, FULL | PERC | LEAD | CRASH | FILL | OPENHAT, 3, 0},
        {bo + "mayday-on-mars-loop1", "boss", 8, 0, FULL | CRASH, 2, 0},
        {bo + "mayday-on-mars-loop02", "boss", 8, 2, KICK | SNARE | HAT | BASS | PERC | ARP | LEAD | FILL, 3, 2},
        {"Act 1/Hanger", "Hanger", 12, 0, PAD | DRONE | BELL | ARP, 1, 2},
        {"Act 1/Qube_02_29", "Qube", 16, 0, KICK | HAT | BASS | PAD | BELL, 1, 0, 4},
        {"Act 1/A Chromium Dark_1022", "A Chromium Dark", 8, 0, DRONE | PAD | LEAD | PERC | KICK, 1, 2},
        {"Act 2/Spaces8", "Spaces8", 16, 0, KICK | SNARE | HAT | PERC | PAD | BASS | ARP, 2, 0, 4},
        {"Act 3/Qube_02_229", "Qube2", 16, 0, KICK | HAT | BASS | PAD | BELL | DRONE, 1, 1, 4},
        {"Act 4/A Chromium Dark_920", "A Chromium Dark 2", 8, 0, DRONE | PAD | BELL | LEAD | PERC | KICK, 1, 2},
        {"Act 5/Starbright", "Starbright", 16, 0, FULL | LEAD | BELL | CRASH, 2, 0, 4},

        {a1 + "Final Mission_begin", "act1", 8, 0, PAD | ARP | BASS | KICK | HAT | RISER, 1, 0, 4},
        {a1 + "Final_Mission_loop1", "act1", 8, 0, FULL | CRASH, 2, 0},
        {a1 + "Final_Mission_loop2", "act1", 8, 0, FULL | LEAD | CRASH, 2, 0},
        {a1 + "Final_Mission_loop3", "act1", 8, 1, KICK | HAT | BASS | PAD | LEAD, 1, 1},
        {a1 + "Final_Mission_loop4", "act1", 8, 2, FULL | LEAD | OPENHAT | FILL | CRASH, 3, 0},
        {a1 + "Final_Mission_loop5", "act1", 8, 3, DRUMS | PERC | BASS | ARP | LEAD | FILL, 3, 2},

        {a2 + "qarneth-dawn_beginning", "act2", 8, 0, PAD | DRONE | PERC | BASS | KICK | RISER, 1, 0, 4},
        {a2 + "qarneth-dawn_full_loop", "act2", 16, 2, FULL | PERC | LEAD | CRASH | FILL, 3, 0},
        {a2 + "qarneth-dawn-loop-01", "act2", 8, 1, DRUMS | PERC | BASS | PAD, 2, 0},
        {a2 + "qarneth-dawn-loop-02", "act2", 8, 0, DRUMS | PERC | BASS | PAD | LEAD, 2, 1},
        {a2 + "qarneth-dawn-loop-03", "act2", 8, 2, FULL | PERC | LEAD | CRASH, 2, 0},
        {a2 + "qarneth-dawn-loop-04", "act2", 8, 3, FULL | PERC | LEAD | FILL, 3, 2},

        {a3 + "Into Hell_839", "act3", 8, 0, KICK | HAT | BASS | PAD | PERC, 2, 0},
        {a3 + "Into Hell_loop01", "act3", 8, 1, FULL | PERC | LEAD | CRASH, 3, 0},
        {a3 + "Into Hell_loop02", "act3", 8, 2, DRUMS | BASS | ARP | LEAD, 2, 1},
        {a3 + "Into Hell_loop03", "act3", 8, 3, FULL | PERC | LEAD | FILL | OPENHAT, 3, 2},

        {a4 + "Running Scared_beginning", "act4", 8, 0, ARP | PAD | BASS | KICK | HAT | RISER, 1, 0, 6},
        {a4 + "Running Scared_loop01", "act4", 8, 0, FULL | PERC | CRASH, 2, 0},
        {a4 + "Running Scared_loop02", "act4", 8, 1, FULL | LEAD, 2, 0},
        {a4 + "Running Scared_loop03", "act4", 8, 2, DRUMS | BASS | PAD | LEAD, 1, 1},
        {a4 + "Running Scared_loop04", "act4", 8, 3, FULL | PERC | LEAD | OPENHAT | FILL, 3, 2},
        {a4 + "Running Scared_loop05", "act4", 8, 0, DRUMS | PERC | BASS | ARP | FILL, 3, 0},

        {a5 + "Judgement Day_beginning", "act5", 8, 0, PAD | DRONE | BELL | ARP | RISER, 1, 2},
        {a5 + "Judgement Day_full_loop", "act5", 16, 0, FULL | PERC | LEAD | CRASH | FILL | OPENHAT, 3, 0},
        {a5 + "Judgement Day_loop01", "act5", 8, 1, DRUMS | BASS | PAD | LEAD, 2, 1},
        {a5 + "Judgement Day_loop02", "act5", 8, 2, FULL | PERC | LEAD | CRASH, 2, 0},
        {a5 + "Judgement Day_loop03", "act5", 8, 3, FULL | BELL | FILL, 3, 2},
    };
    return table;
}

// A bar is four beats of 60 / bpm seconds, hence 240: at 120 bpm it lasts 2 seconds. Rounding
// happens once here, so all bars of a style have the same whole number of samples and pieces of
// equal bar count have equal length.
size_t samplesPerBar(const Style& s) { return size_t(std::lround(kRate * 240.0 / s.bpm)); }

namespace {

// --- the piece being rendered -------------------------------------------

struct Canvas {
    // Length of the piece in frames. All buses share it, and add takes positions modulo n, so one
    // index means the same moment in each bus.
    size_t n;
    bool wrap;
    Stereo dry, verb, echo;   // dry mix and the two effect sends
    Stereo held;              // sustained parts, ducked under the kick
    explicit Canvas(size_t len, bool w) : n(len), wrap(w), dry(len), verb(len), echo(len), held(len) {}

    // Adds a mono note at start with a pan (-1..1) and effect sends. A note
    // running past the end either wraps round (a self-looping track) or is
    // faded out just before the end, so the next piece starts clean.
    void add(const std::vector<float>& v, size_t start, double pan, double verbSend, double echoSend,
             bool ducked = false) {
        // The choice affects just the direct sound. Sends from ducked and unducked notes go into
        // the same two buses, which the kick does not dip.
        Stereo& bus = ducked ? held : dry;
        // Constant-power panning: the squares of the two gains add up to 1. Pan 0 gives 0.707 on
        // both sides, pan 1 gives 0 and 1, and pan -0.7 gives about 0.92 and 0.39.
        double gl = std::sqrt(0.5 * (1.0 - pan)), gr = std::sqrt(0.5 * (1.0 + pan));
        size_t len = v.size();
        size_t fadeFrom = len, fadeLen = 0;
        if (!wrap && start + len > n) {
            // Comparing first keeps the unsigned subtraction from wrapping: a note that starts at
            // or after the end gets length 0 and adds nothing.
            len = n > start ? n - start : 0;
            // The fade lasts 30 ms, or the whole remaining note when less than that is left.
            fadeLen = std::min(len, size_t(0.03 * kRate));
            fadeFrom = len - fadeLen;
        }
        for (size_t i = 0; i < len; ++i) {
            double x = v[i];
            // With a fadeLen of 3 the last samples are scaled by 3/4, 2/4 and 1/4, so the fade has
            // no jump at either side.
            if (i >= fadeFrom) x *= double(len - i) / double(fadeLen + 1);
            // Matters just for wrapping notes, which may even go round more than once if they are
            // longer than the piece.
            size_t j = (start + i) % n;
            float l = float(x * gl), r = float(x * gr);
            bus.l[j] += l; bus.r[j] += r;
            // Taken after panning, so the send carries the note's place between left and right.
            if (verbSend > 0) { verb.l[j] += float(l * verbSend); verb.r[j] += float(r * verbSend); }
            if (echoSend > 0) { echo.l[j] += float(l * echoSend); echo.r[j] += float(r * echoSend); }
        }
    }
};

// --- instruments (each renders one mono note) ----------------------------

std::vector<float> kick(double vel) {
    // Fixed length, independent of tempo; Canvas::add deals with a hit that would run past the
    // end.
    std::vector<float> v(size_t(0.4 * kRate));
    double ph = 0;
    OnePole clickLp;
    // The seed is fixed, so all kicks are alike apart from their velocity.
    Rng rng(1);
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch drops from 166 Hz towards 46 Hz. After 31 ms the extra 120 Hz has shrunk to
        // about 44, so the kick is near 90 Hz.
        double f = 46.0 + 120.0 * std::exp(-t * 32.0);
        // The phase is summed sample by sample because the frequency changes; computing it as f *
        // t would give the wrong pitch during the drop.
        ph += f / kRate;
        // The 1.5 ms ramp starts the body from zero, so the attack comes from the separate click
        // term.
        double body = std::sin(kTwoPi * ph) * std::exp(-t * 7.0) * std::min(1.0, t / 0.0015);
        double click = clickLp.lp(rng.bipolar(), 3000) * std::exp(-t * 300.0) * 0.5;
        // Velocity is applied after tanh, so it changes the level but not the amount of
        // saturation, and the result stays within plus or minus vel.
        v[i] = float(std::tanh(1.6 * (body + click)) * vel);
    }
    return v;
}

// Mixes a short 185 Hz tone with two noise parts. The seed comes from the step, so repeated hits
// differ slightly in their noise while tone and envelope stay the same.
std::vector<float> snare(double vel, uint64_t seed) {
    std::vector<float> v(size_t(0.25 * kRate));
    Rng rng(seed);
    OnePole hp;
    Svf bp;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        double a = std::min(1.0, t / 0.001);
        // The frequency is constant here, so the phase can be taken straight from t, unlike in the
        // kick.
        double tone = std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 28.0) * 0.6;
        double noise = hp.hp(rng.bipolar(), 1200) * std::exp(-t * 17.0);
        // Decays faster than the first noise part (25 against 17), so this colour is strongest at
        // the attack.
        noise += 0.4 * bp.bp(rng.bipolar(), 4000, 1.0) * std::exp(-t * 25.0);
        v[i] = float((tone + noise) * a * vel * 0.8);
    }
    return v;
}

std::vector<float> clap(double vel, uint64_t seed) {
    std::vector<float> v(size_t(0.2 * kRate));
    Rng rng(seed);
    Svf bp;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        // three quick bursts, then the tail
        double e = 0;
        // The bursts start at 0, 11 and 22 ms. Each falls to about 0.14 before the next one
        // starts, so they are heard apart. Taking the maximum rather than the sum keeps the
        // envelope at 1 or below.
        for (int k = 0; k < 3; ++k) { double u = t - k * 0.011; if (u >= 0) e = std::max(e, std::exp(-u * 180.0)); }
        // The tail starts at 22 ms with 0.6, under the third burst, and becomes the louder of the
        // two about 3 ms later.
        e = std::max(e, 0.6 * std::exp(-(t - 0.022) * 22.0) * (t > 0.022 ? 1.0 : 0.0));
        v[i] = float(bp.bp(rng.bipolar(), 1300, 1.2) * e * vel * 2.4 * std::min(1.0, t / 0.0008));
    }
    return v;
}

std::vector<float> hat(double vel, bool open, uint64_t seed) {
    std::vector<float> v(size_t((open ? 0.3 : 0.06) * kRate));
    Rng rng(seed);
    OnePole h1, h2;
    // Length and decay are matched: 0.3 s at rate 10 and 0.06 s at rate 50 both end at exp(-3),
    // about 5 percent. Changing one without the other makes the end cut off or adds near silence.
    double decay = open ? 10.0 : 50.0;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        double x = h2.hp(h1.hp(rng.bipolar(), 7000), 7000);
        v[i] = float(x * std::exp(-t * decay) * vel * 1.6 * std::min(1.0, t / 0.0005));
    }
    return v;
}

std::vector<float> crash(double vel, uint64_t seed) {
    std::vector<float> v(size_t(1.8 * kRate));
    Rng rng(seed);
    OnePole h1;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        double x = h1.hp(rng.bipolar(), 4500);
        // The two sines get their own decay and then the common one below, so they fade at a rate
        // of 6.4 and leave the noise to ring on at 2.4.
        x += 0.15 * (std::sin(kTwoPi * 3150 * t) + std::sin(kTwoPi * 4410 * t)) * std::exp(-t * 4.0);
        v[i] = float(x * std::exp(-t * 2.4) * vel * 0.35 * std::min(1.0, t / 0.001));
    }
    return v;
}

// Kind 2 is a clap, kind 0 a metal bar, and any other value falls through to the tom.
std::vector<float> perc(int kind, double vel, uint64_t seed) {
    if (kind == 2) return clap(vel, seed);
    std::vector<float> v(size_t(0.35 * kRate));
    // One running phase per partial of the metal bar; the tom uses ph1 instead.
    double ph[4] = {0, 0, 0, 0};
    double ph1 = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        double a = std::min(1.0, t / 0.001);
        double x;
        if (kind == 0) {
            // a struck metal bar: inharmonic partials, quick decay
            static const double r[4] = {1.0, 2.76, 5.4, 8.93};
            static const double am[4] = {1.0, 0.6, 0.4, 0.25};
            x = 0;
            for (int k = 0; k < 4; ++k) {
                // The partials lie at 330, about 911, 1782 and 2947 Hz, which are not whole
                // multiples of the first, so the sound has no clear pitch.
                ph[k] += 330.0 * r[k] / kRate;
                // The decay rates are 9, 15, 21 and 27, so the upper partials die first and the
                // bar darkens as it rings.
                x += am[k] * std::sin(kTwoPi * ph[k]) * std::exp(-t * (9.0 + 6.0 * k));
            }
            // The four amplitudes add up to 2.25, so this keeps the peak at or below 0.9 before
            // velocity.
            x *= 0.4;
        } else {
            // tom
            double f = 95.0 + 70.0 * std::exp(-t * 20.0);
            // Summed like the kick's phase, since the tom falls from 165 Hz towards 95 Hz.
            ph1 += f / kRate;
            x = std::sin(kTwoPi * ph1) * std::exp(-t * 9.0);
        }
        v[i] = float(x * a * vel);
    }
    return v;
}

// len is the time the note is held, in samples. The result is longer, because the envelope's
// release follows the gate, so callers shorten len if they want a gap between notes.
std::vector<float> bassNote(const Style& st, double midi, size_t len, double vel, uint64_t seed) {
    Adsr env{0.003, 0.25, 0.75, 0.04};
    double gate = double(len) / kRate;
    std::vector<float> v(len + size_t(env.r * kRate) + 1);
    Rng rng(seed);
    Osc o, sub;
    Svf f;
    double hz = midiToHz(midi);
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        // Adds a sine an octave below the main wave, which keeps weight in the note when the
        // style's bassCut is low.
        double x = o.tick(st.bassWave, hz, rng, 0.5) * 0.7 + sub.tick(Wave::Sine, hz * 0.5, rng) * 0.6;
        // Starts at four times bassCut and falls back to it. With act1's 420 that is 1680 at the
        // attack and about 880 after 71 ms, which gives each note a pluck.
        double cut = st.bassCut * (1.0 + 3.0 * std::exp(-t * 14.0));
        x = f.lp(x, cut, 1.3);
        // The envelope multiplies after tanh, so a note fades without its distortion thinning out.
        v[i] = float(std::tanh(1.4 * x) * env.at(t, gate) * vel);
    }
    return v;
}

std::vector<float> arpNote(const Style& st, double midi, size_t len, double vel, uint64_t seed) {
    Adsr env{0.002, 0.12, 0.25, 0.05};
    double gate = double(len) / kRate;
    std::vector<float> v(len + size_t(env.r * kRate) + 1);
    Rng rng(seed);
    Osc o;
    Svf f;
    double hz = midiToHz(midi);
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        double x = o.tick(st.arpWave, hz, rng, 0.3);
        // The cut value goes from 2.15 times arpCut down to 0.35 times: for 2600 that is 5590
        // falling to 910.
        x = f.lp(x, st.arpCut * (0.35 + 1.8 * std::exp(-t * 22.0)), 1.0);
        v[i] = float(x * env.at(t, gate) * vel * 0.5);
    }
    return v;
}

std::vector<float> leadNote(const Style& st, double midi, size_t len, double vel, uint64_t seed) {
    Adsr env{0.012, 0.3, 0.7, 0.09};
    double gate = double(len) / kRate;
    std::vector<float> v(len + size_t(env.r * kRate) + 1);
    Rng rng(seed);
    Osc o1, o2;
    Svf f;
    double hz = midiToHz(midi);
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        // Vibrato waits 0.18 s and then grows to full depth over a third of a second, so short
        // notes stay straight. It swings 0.18 semitone either way at 5.5 Hz, and since it starts
        // from the sine's zero there is no pitch jump.
        double vib = t > 0.18 ? 0.18 * std::sin(kTwoPi * 5.5 * (t - 0.18)) * std::min(1.0, (t - 0.18) * 3.0) : 0.0;
        double f1 = hz * std::pow(2.0, vib / 12.0);
        // The second oscillator is 0.4 percent sharp, about 7 cents. At 440 Hz the two beat
        // slightly under twice a second, which thickens the line.
        double x = o1.tick(st.leadWave, f1, rng, 0.4) * 0.6 + o2.tick(st.leadWave, f1 * 1.004, rng, 0.4) * 0.4;
        x = f.lp(x, st.leadCut * (0.7 + 0.6 * std::exp(-t * 8.0)), 1.1);
        v[i] = float(x * env.at(t, gate) * vel * (st.leadWave == Wave::Saw ? 0.75 : 0.45));
    }
    return v;
}

// FM electric piano / bell: ratio 1 is soft and round, 3.5 bell-like.
std::vector<float> bellNote(double midi, size_t len, double vel, double ratio) {
    // The sound rings 0.6 s beyond the gate, which the buffer has to cover.
    double gate = double(len) / kRate;
    double rel = 0.6;
    std::vector<float> v(len + size_t(rel * kRate) + 1);
    double hz = midiToHz(midi);
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        // The modulation depth starts at 2.4 for a ratio above 2 and at 1.6 otherwise, and settles
        // to 0.2, so a note begins bright and ends close to a plain sine.
        double idx = (ratio > 2 ? 2.2 : 1.4) * std::exp(-t * 5.0) + 0.2;
        double x = std::sin(kTwoPi * hz * t + idx * std::sin(kTwoPi * hz * ratio * t));
        double e = std::exp(-t * 1.8) * std::min(1.0, t / 0.002);
        // A straight line to zero over rel; the max stops the factor from going negative on the
        // last samples.
        if (t > gate) e *= std::max(0.0, 1.0 - (t - gate) / rel);
        v[i] = float(x * e * vel * 0.3);
    }
    return v;
}

// One pad voice of three detuned oscillators; returns left and right halves.
void padNote(const Style& st, double midi, size_t len, double vel, double attack, uint64_t seed,
             std::vector<float>& left, std::vector<float>& right) {
    Adsr env{attack, 0.5, 0.85, 0.35};
    double gate = double(len) / kRate;
    size_t total = len + size_t(env.r * kRate) + 1;
    // assign replaces whatever the caller's vectors held, and both halves get the same length.
    left.assign(total, 0.f);
    right.assign(total, 0.f);
    Rng rng(seed);
    Osc o[3];
    // Random start phases keep the three oscillators from lining up at the start of a chord.
    for (auto& x : o) x.phase = rng.uniform();
    Svf fl, fr;
    double hz = midiToHz(midi);
    // Offsets in semitones, so 9 cents down and up.
    const double det[3] = {-0.09, 0.0, 0.09};
    for (size_t i = 0; i < total; ++i) {
        double t = double(i) / kRate;
        double a = o[0].tick(st.padWave, hz * std::pow(2.0, det[0] / 12.0), rng);
        double b = o[1].tick(st.padWave, hz, rng);
        double c = o[2].tick(st.padWave, hz * std::pow(2.0, det[2] / 12.0), rng);
        double e = env.at(t, gate) * vel * 0.1;
        // Left gets the low voice and right the high one, both with some of the centre voice, so
        // the width comes from real pitch differences. Each side needs its own filter object,
        // since a filter carries state from sample to sample.
        left[i] = float(fl.lp(a + 0.6 * b, st.padCut, 0.8) * e);
        right[i] = float(fr.lp(c + 0.6 * b, st.padCut, 0.8) * e);
    }
}

std::vector<float> droneNote(double midi, size_t len, double vel, uint64_t seed, double attack) {
    Adsr env{attack, 1.0, 1.0, 0.8};
    double gate = double(len) / kRate;
    std::vector<float> v(len + size_t(env.r * kRate) + 1);
    Rng rng(seed);
    Osc a, b;
    Svf f;
    double hz = midiToHz(midi);
    for (size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        // The second saw is a fifth above the first, mistuned by 0.2 percent so that the pair
        // moves slowly instead of standing still.
        double x = a.tick(Wave::Saw, hz, rng) + b.tick(Wave::Saw, hz * 1.5 * 1.002, rng) * 0.6;
        // The value swings between 180 and 340 once in ten seconds.
        x = f.lp(x, 260 + 80 * std::sin(kTwoPi * 0.1 * t), 1.2);
        v[i] = float(x * env.at(t, gate) * vel * 0.25);
    }
    return v;
}

// Has exactly len samples and no release: it is loudest on its last sample, so the caller has to
// place it to end where the next piece begins.
std::vector<float> riser(size_t len, uint64_t seed) {
    std::vector<float> v(len);
    Rng rng(seed);
    Svf f;
    for (size_t i = 0; i < len; ++i) {
        double p = double(i) / double(len);
        // Grows by equal ratios in equal times: 300 at the start, about 1342 half way and close to
        // 6000 at the end.
        double x = f.bp(rng.bipolar(), 300.0 * std::pow(20.0, p), 1.4);
        v[i] = float(x * p * p * 0.5);
    }
    return v;
}

// --- harmony and melody ---------------------------------------------------

int degToMidi(const Style& st, int deg) {
    // Division rounded down, which plain C++ division does not give for negatives. Degree -1
    // yields octave -1 and remainder 6, the last scale note below the tonic; degree -7 yields
    // octave -1 and remainder 0.
    int oct = deg >= 0 ? deg / 7 : -((-deg + 6) / 7);
    int m = deg - oct * 7;
    // On tonic 57 in kMinor, degree 9 is one octave plus remainder 2: 57 + 12 + 3 = 72.
    return st.tonic + 12 * oct + st.scale[size_t(m)];
}

bool isChordTone(int deg, int root) {
    // The second modulo makes negative differences positive. Degree 3 over root 5 gives -2, then
    // 5, which is no chord tone. A seventh does not count either, even in styles whose pads play
    // one.
    int r = ((deg - root) % 7 + 7) % 7;
    return r == 0 || r == 2 || r == 4;
}

// deg is a scale degree, not a MIDI number, and len is in steps. A note never crosses its bar
// line, so step + len is at most 16.
struct MelNote { int bar, step, len, deg; };

// Builds a random walk over scale degrees on two alternating one-bar rhythms. In the strings x
// starts a note, a dash holds it and a dot is silence. Nothing here depends on the file name, so
// pieces with the same style, variant and progression share their tune, apart from the closing
// note.
std::vector<MelNote> makeMelody(const Style& st, const std::vector<int>& prog, int bars, int variant) {
    static const char* rhythms[] = {
        "x-.x-.x-x---x-..", "x---x-x-x---..x-", "x-x-x---x-x-x---", "x--x--x-x---x---",
        "x---..x-x-x-x---", "x-----x-x-----x-", "x.x.x.x.x---x---", "x-x-x-x-x-------",
    };
    static const char* sparse[] = {
        "x-------x-------", "x-----------x---", "x-------x---x---", "x---------------",
    };
    // Seeded without the bar or the progression, so the same two rhythms come back in all pieces
    // of this style and variant.
    Rng pick(st.seed * 31 + uint64_t(variant) * 1000003ull);
    const char* motif[2];
    // The arguments of below must match the number of strings in each table. Both draws may land
    // on the same rhythm.
    for (auto& m : motif) m = variant == 2 ? sparse[pick.below(4)] : rhythms[pick.below(8)];
    std::vector<MelNote> out;
    // Degree 7 is the tonic one octave up; the sparse variant starts and reaches two degrees
    // higher.
    int cur = 7 + (variant == 2 ? 2 : 0);
    const int lo = 4, hi = variant == 2 ? 16 : 14;
    for (int bar = 0; bar < bars; ++bar) {
        // the same choices every four bars: phrases repeat, refitted to the chords
        Rng rng(st.seed * 977 + uint64_t(variant) * 7919 + uint64_t(bar % 4));
        int root = prog[size_t(bar) % prog.size()];
        const char* r = motif[bar % 2];
        // The walk restarts from the chord root at each four-bar phrase, so a phrase does not
        // inherit where the last one ended. Root 5 gives degree 12, or 14 in the sparse variant.
        if (bar % 4 == 0) cur = 7 + root % 7 + (variant == 2 ? 2 : 0);
        bool last = bar == bars - 1;
        for (int s = 0; s < 16; ++s) {
            if (r[s] != 'x') continue;
            int len = 1;
            while (s + len < 16 && r[s + len] == '-') ++len;
            // The first note at or after the middle of the last bar is held to the bar's end and
            // the remaining rhythm is dropped. A rhythm with no start in that half keeps its
            // ordinary notes.
            if (last && s >= 8) {
                // cadence: the last phrase settles on the chord root
                int target = 7 + root;
                out.push_back({bar, s, 16 - s, target});
                break;
            }
            // Single steps are listed twice and so come up more often than leaps. The nine moves
            // add up to 0, which keeps the walk from drifting; their count must match below(9).
            static const int moves[] = {-2, -1, -1, 1, 1, 2, 3, -3, 0};
            int d = cur + moves[rng.below(9)];
            if (s % 8 == 0) {
                // strong beats land on a chord tone
                int best = d;
                // Searches outwards and tries the higher note first. Over root 0, degree 6 moves
                // up to 7, while degree 5 moves down to 4 because 6 is not in the chord.
                for (int k = 0; k <= 3; ++k) {
                    if (isChordTone(d + k, root)) { best = d + k; break; }
                    if (isChordTone(d - k, root)) { best = d - k; break; }
                }
                d = best;
            }
            // Comes after the chord fit, so the range has the last word. Over root 3, degree 1 is
            // fitted to 0 and then raised to 4, which is not in that chord.
            d = std::clamp(d, lo, hi);
            out.push_back({bar, s, len, d});
            // The walk goes on from the note that sounds, not from the unfitted one.
            cur = d;
        }
    }
    return out;
}

}  // namespace

// Adds the layers one after another, then runs the effects over the finished buses. The drums also
// record their kick positions, which the dip near the end needs, and the sends must be complete
// before reverb and echo read them. The result has exactly bars times samplesPerBar frames and is
// not levelled; its peaks may exceed 1 until the caller applies gain.
Stereo renderPiece(const PieceRecipe& p) {
    const Style& st = styleFor(p.group);
    const size_t spb = samplesPerBar(st);
    const size_t n = spb * size_t(p.bars);
    Canvas cv(n, st.selfLoop);
    // The index wraps round the style's list, so a style with one progression accepts any p.prog.
    // The list must not be empty.
    const std::vector<int>& prog = st.progs[size_t(p.prog) % st.progs.size()];
    // Turns 1 to 3 into rows 0 to 2 of the drum patterns; values outside are clamped.
    const int inten = std::clamp(p.intensity, 1, 3) - 1;
    uint64_t seed = hashName(p.file);
    auto stepAt = [&](int bar, int step) {
        // Multiplies before dividing, so rounding does not pile up across the bar. With a bar of
        // 1000 samples step 15 lies at 937, whereas 15 times a rounded step of 62 would be 930.
        size_t pos = size_t(bar) * spb + size_t(step) * spb / 16;
        // Swing delays the odd steps by a fraction of a step. The step-based parts take their
        // positions from this lambda, so they swing together.
        if (step % 2 == 1) pos += size_t(st.swing * double(spb) / 16.0);
        return pos;
    };
    // Rounded down; used for note lengths, never for positions.
    const size_t stepLen = spb / 16;
    auto has = [&](unsigned bit) { return (p.layers & bit) != 0; };

    std::vector<size_t> kicks;

    // drums
    for (int bar = 0; bar < p.bars; ++bar) {
        bool drums = bar >= p.drumsFrom;
        // The fill takes the second half of the last bar, leading into whatever comes next.
        bool fillBar = has(FILL) && bar == p.bars - 1;
        for (int s = 0; s < 16; ++s) {
            size_t pos = stepAt(bar, s);
            // A different seed for each step of the piece: bar 2, step 3 adds 35.
            uint64_t hs = seed + uint64_t(bar * 16 + s);
            if (drums && has(KICK) && st.kick[size_t(inten)][size_t(s)] != '.') {
                cv.add(kick(0.75), pos, 0.0, 0.0, 0.0);
                kicks.push_back(pos);
            }
            bool snareHit = has(SNARE) && st.snare[size_t(inten)][size_t(s)] != '.';
            // Replaces the pattern with a hit on each of the last eight steps. PERC alone is
            // enough to get the fill, even without SNARE.
            if (fillBar && s >= 8) snareHit = has(SNARE) || has(PERC);
            if (drums && snareHit) {
                // The fill grows from 0.35 on step 8 to 0.91 on step 15.
                double vel = fillBar && s >= 8 ? 0.35 + 0.08 * (s - 8) : 0.75;
                cv.add(snare(vel, hs), pos, 0.05, 0.25, 0.0);
            }
            // the second half of a longer piece lifts: busier hats
            bool lift = p.bars >= 8 && bar >= p.bars / 2;
            // Row 2 is the busiest, so a piece already at full intensity has nothing to lift to.
            // With 8 bars the change comes at bar 4.
            char h = st.hat[size_t(std::min(2, inten + (lift ? 1 : 0)))][size_t(s)];
            if (drums && has(HAT) && h != '.') {
                // Open hats fall on steps 2, 6, 10 and 14, and just where the pattern has a hit.
                bool open = has(OPENHAT) && s % 4 == 2;
                // A generator of its own with a scrambled seed, so the velocity does not follow
                // from the same numbers as the noise inside hat, which starts from hs.
                Rng feel(hs * 2654435761ull);
                double vel = (h == 'a' ? 0.8 : 0.5) * (0.85 + 0.3 * feel.uniform()) * (s % 4 == 0 ? 1.1 : 1.0);
                cv.add(hat(vel, open, hs), pos, (s % 2 ? 0.25 : -0.2), 0.08, 0.0);
            }
            if (drums && has(PERC) && st.perc[size_t(s)] != '.')
                cv.add(perc(st.percKind, 0.5, hs), pos, (s % 3 == 0 ? -0.4 : 0.4), 0.3, 0.0);
        }
    }
    // Placed at the very start, whatever drumsFrom says.
    if (has(CRASH)) cv.add(crash(0.8, seed), 0, 0.1, 0.3, 0.0);
    if (has(RISER)) {
        // The rise fills the last two bars, or the whole of a shorter piece, and starts at n - len
        // so that its peak meets the end.
        size_t len = std::min(n, 2 * spb);
        cv.add(riser(len, seed), n - len, 0.0, 0.3, 0.0);
    }

    // bass
    if (has(BASS)) {
        for (int bar = 0; bar < p.bars; ++bar) {
            int root = prog[size_t(bar) % prog.size()];
            for (int s = 0; s < 16; ++s) {
                char c = st.bass[size_t(s)];
                // A dash belongs to the note before it and is counted into that note's length
                // below.
                if (c == '.' || c == '-') continue;
                int len = 1;
                while (s + len < 16 && st.bass[size_t(s + len)] == '-') ++len;
                // The letter f plays the fifth of the chord and t the third; the rest play the
                // root.
                int deg = root + (c == 'f' ? 4 : c == 't' ? 2 : 0);
                // Two octaves down, then folded into 31 to 47. That window is wider than an
                // octave, so both loops settle. The boss tonic 47 becomes 23 and is lifted to 35.
                int midi = degToMidi(st, deg) - 24;
                while (midi < 31) midi += 12;   // keep the bass within a speaker's reach
                while (midi > 47) midi -= 12;
                // Done after the folding, which could otherwise undo the octave jump.
                if (c == 'o') midi += 12;
                // Leaves a fifth of a step free, so repeated notes are heard as separate attacks.
                size_t gate = size_t(len) * stepLen - stepLen / 5;
                cv.add(bassNote(st, midi, gate, 0.55, seed + uint64_t(bar * 16 + s)), stepAt(bar, s), 0.0, 0.0, 0.0);
            }
        }
    }

    // pads: a chord held until the chord changes
    if (has(PAD)) {
        int bar = 0;
        while (bar < p.bars) {
            int root = prog[size_t(bar) % prog.size()];
            // Neighbouring bars with the same root share one chord: {5, 6, 0, 0} holds its last
            // chord for two bars instead of striking it again.
            int end = bar + 1;
            while (end < p.bars && prog[size_t(end) % prog.size()] == root) ++end;
            // Every second scale degree from the root makes the triad, so the scale decides
            // whether it is major, minor or diminished.
            std::vector<int> degs = {root, root + 2, root + 4};
            if (st.sevenths) degs.push_back(root + 6);
            size_t len = size_t(end - bar) * spb;
            // a piece that follows another starts its pads at once: the chord
            // before it was faded at the join, a slow swell would leave a hole
            double attack = (bar == 0 && !st.selfLoop) ? std::min(st.padAttack, 0.03) : st.padAttack;
            int k = 0;
            for (int d : degs) {
                // Each voice is lowered on its own, which may invert the chord. On tonic 57 in
                // kMinor, root 5 gives 65, 69 and 72; the limit is 67, so they become 65, 57 and
                // 60.
                int midi = degToMidi(st, d);
                while (midi > st.tonic + 10) midi -= 12;   // keep the voicing close
                std::vector<float> l, r;
                padNote(st, midi, len, 0.8, attack, seed + uint64_t(bar * 8 + k), l, r);
                // The pad's release runs on past the chord's bars and overlaps the next chord.
                // Both halves go to the held bus, so kicks dip them.
                cv.add(l, size_t(bar) * spb, -0.7, 0.5, 0.0, true);
                cv.add(r, size_t(bar) * spb, 0.7, 0.5, 0.0, true);
                ++k;
            }
            bar = end;
        }
    }

    if (has(DRONE)) {
        if (st.selfLoop) {
            // one unbroken drone: rendered a little longer than the piece and
            // its overhang cross-faded into the start, so it never re-attacks
            size_t over = std::min(n, size_t(2.0 * kRate));
            // Starts almost at full level, since the cross-fade hides the attack. The extra length
            // keeps v[n + i] inside the held part of the note.
            std::vector<float> v = droneNote(st.tonic - 12, n + over, 0.7, seed, 0.002);
            std::vector<float> loop(v.begin(), v.begin() + long(n));
            for (size_t i = 0; i < over; ++i) {
                double t = (double(i) + 0.5) / double(over);
                // Frame 0 is nearly all v[n], the sample that follows v[n - 1] at the loop's end,
                // so the join is continuous. Squared sine and cosine add up to 1, which keeps the
                // power steady through the fade.
                loop[i] = float(v[i] * std::sin(0.5 * kPi * t) + v[n + i] * std::cos(0.5 * kPi * t));
            }
            cv.add(loop, 0, 0.0, 0.4, 0.0, true);
        } else {
            // One drone for four bars at most, each with a slow attack; a piece of 6 bars gets one
            // of 4 and one of 2.
            for (int bar = 0; bar < p.bars; bar += 4) {
                int len = std::min(4, p.bars - bar);
                cv.add(droneNote(st.tonic - 12, size_t(len) * spb - spb / 8, 0.7, seed + uint64_t(bar), 1.5),
                       size_t(bar) * spb, 0.0, 0.4, 0.0, true);
            }
        }
    }

    if (has(ARP)) {
        for (int bar = 0; bar < p.bars; ++bar) {
            int root = prog[size_t(bar) % prog.size()];
            // Digits 0 to 2 are the chord's root, third and fifth; 3 to 5 are the same an octave
            // higher. Any other character is a rest.
            const int tones[6] = {root, root + 2, root + 4, root + 7, root + 9, root + 11};
            for (int s = 0; s < 16; ++s) {
                char c = st.arp[size_t(s)];
                if (c < '0' || c > '5') continue;
                // ... and the arpeggio climbs an octave in every other bar of it
                bool up = p.bars >= 8 && bar >= p.bars / 2 && bar % 2 == 1 && !st.selfLoop;
                int midi = degToMidi(st, tones[c - '0']) + 12;
                // A 77 rises to 89, but an 80 stays, since 92 would pass the limit.
                if (up && midi + 12 <= 91) midi += 12;   // not into a whistle
                double vel = 0.5 + (s % 4 == 0 ? 0.2 : 0.0);
                // Notes last three quarters of a step and alternate between the sides, right on
                // odd steps.
                cv.add(arpNote(st, midi, stepLen * 3 / 4, vel, seed + uint64_t(bar * 16 + s)), stepAt(bar, s),
                       (s % 2 ? 0.35 : -0.35), 0.3, 0.25, true);
            }
        }
    }

    // the tune: a lead line, or the bell/piano when there is no lead
    if (has(LEAD) || has(BELL)) {
        auto mel = makeMelody(st, prog, p.bars, p.melody);
        // With both layers present the lead keeps the tune and the bells play chord notes further
        // down instead.
        bool bellTune = has(BELL) && !has(LEAD);
        for (const MelNote& m : mel) {
            int midi = degToMidi(st, m.deg);
            // Ends a quarter step early, so neighbouring notes do not run together.
            size_t gate = size_t(m.len) * stepLen - stepLen / 4;
            size_t pos = stepAt(m.bar, m.step);
            if (has(LEAD))
                cv.add(leadNote(st, midi, gate, 0.7, seed + uint64_t(m.bar * 16 + m.step)), pos, 0.1, 0.35,
                       st.leadDelay > 0 ? 0.5 : 0.0);
            if (bellTune)
                cv.add(bellNote(midi + 12, gate, 1.0, st.selfLoop ? 1.0 : 3.5), pos, -0.1, 0.5, 0.3);
        }
        if (has(BELL) && has(LEAD)) {
            // bells double the chord on the beats, an octave up
            for (int bar = 0; bar < p.bars; ++bar) {
                int root = prog[size_t(bar) % prog.size()];
                for (int beat = 0; beat < 4; ++beat) {
                    // Third and fifth take turns on the beats. For root 0 on tonic 50 in kMajor,
                    // beat 0 is degree 9, MIDI 66, and the 12 added below makes it 78.
                    int deg = root + (beat % 2 ? 4 : 2) + 7;
                    cv.add(bellNote(degToMidi(st, deg) + 12, stepLen * 3, 0.35, 3.5), stepAt(bar, beat * 4),
                           (beat % 2 ? 0.5 : -0.5), 0.5, 0.0);
                }
            }
        }
    }

    // effects: the reverb and the echo run over the piece twice so that their
    // tails at the end wrap round into the start, as they would when looping
    Stereo wet(n), ech(n);
    {
        Reverb rv(st.selfLoop ? 1.4 : 1.0, st.selfLoop ? 0.86 : 0.78, 5000.0);
        // rv is created before the loop, so the second pass begins with the tail of the first
        // still inside it.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) rv.process(cv.verb.l[i], cv.verb.r[i], wet.l[i], wet.r[i]);
    }
    if (st.leadDelay > 0) {
        // ping-pong echo at a dotted eighth: left repeats, right answers
        size_t d = spb * 3 / 16;
        // ech is overwritten rather than added to, so further passes do not make it louder. They
        // let repeats that cross the end feed the start, which the first pass still read as
        // silence.
        for (int pass = 0; pass < 3; ++pass)
            for (size_t i = 0; i < n; ++i) {
                // Adding n first keeps the unsigned subtraction from wrapping when i is smaller
                // than d.
                size_t j = (i + n - d) % n;
                double in = 0.5 * (cv.echo.l[j] + cv.echo.r[j]);
                // Sends are folded to mono first. With leadDelay 0.35, a note is heard on the left
                // after d and on the right after 2d at full send level, then on the left after 3d
                // at 0.35. A leadDelay of 1 or more would keep the repeats from dying out.
                ech.l[i] = float(in + st.leadDelay * ech.r[j]);
                ech.r[i] = ech.l[j];
            }
    }
    // the sustained parts make room for each kick (a smooth dip, no step),
    // in the driving styles only
    std::vector<float> pump(n, 1.f);
    if (st.bpm >= 100) {
        // The gain falls to 0.65 within 4 ms and climbs back with a time constant of 100 ms,
        // reaching about 0.87 at 104 ms. The loop stops after 0.6 s, when less than 0.001 of the
        // dip is left.
        const double depth = 0.35, dip = 0.004 * kRate, tau = 0.1 * kRate;
        for (size_t k : kicks)
            for (size_t i = 0; i < size_t(6 * tau); ++i) {
                double t = double(i);
                double g = 1.0 - depth * (t < dip ? t / dip : std::exp(-(t - dip) / tau));
                size_t j = k + i;
                if (j >= n) {
                    // In a self-looping track a late kick also dips the start, as it will when the
                    // loop comes round; otherwise the next piece begins undipped.
                    if (!st.selfLoop) break;
                    j %= n;
                }
                // Overlapping dips take the lower gain instead of multiplying, so fast kicks never
                // push the level under 0.65.
                pump[j] = std::min(pump[j], float(g));
            }
    }
    Stereo out(n);
    // pieces that join other pieces dip their effect tails to nothing within a
    // few milliseconds of each end, so whatever piece follows starts cleanly
    const double duck = 0.015 * kRate;
    for (size_t i = 0; i < n; ++i) {
        double w = 1.0;
        if (!st.selfLoop) {
            double edge = std::min(double(i), double(n - 1 - i));
            // A smoothstep curve: 0 at the very edge, 0.5 at 7.5 ms and 1 at 15 ms, flat at both
            // ends so the dip itself makes no click.
            if (edge < duck) { double u = edge / duck; w = u * u * (3.0 - 2.0 * u); }
        }
        double fx = st.reverb * w;
        // w scales the effect returns alone. Direct notes need no dip here, because Canvas::add
        // has already faded those that would cross the end.
        out.l[i] = float(cv.dry.l[i] + pump[i] * cv.held.l[i] + fx * wet.l[i] + 0.35 * w * ech.l[i]);
        out.r[i] = float(cv.dry.r[i] + pump[i] * cv.held.r[i] + fx * wet.r[i] + 0.35 * w * ech.r[i]);
    }
    return out;
}

}  // namespace sfx
