// Music from code: every act (and the boss fight, the menu, each story
// scene) has a style — tempo, key, chords, drum and bass patterns, sounds —
// and every piece is a whole number of bars in that style, rendered so it ends
// in silence-free continuity: it joins itself and any other piece of its group
// on the downbeat without a click.
#pragma once

#include "dsp.hpp"

#include <string>
#include <vector>

namespace sfx {

// Instrument layers a piece can use.
enum LayerBit : unsigned {
    KICK = 1u << 0, SNARE = 1u << 1, HAT = 1u << 2, PERC = 1u << 3,
    BASS = 1u << 4, PAD = 1u << 5, ARP = 1u << 6, LEAD = 1u << 7,
    DRONE = 1u << 8, BELL = 1u << 9, FILL = 1u << 10, CRASH = 1u << 11,
    RISER = 1u << 12, OPENHAT = 1u << 13,
};

struct Style {
    std::string name;
    double bpm;
    int tonic;                      // MIDI note of the key's tonic (octave 3)
    std::vector<int> scale;         // semitone steps of the seven degrees
    std::vector<std::vector<int>> progs;   // chord roots (scale degrees) per bar
    // drum patterns by intensity 1..3, 16 steps per bar ('x' hit, 'a' accent)
    std::vector<std::string> kick, snare, hat;
    std::string perc;               // metal/tom pattern
    int percKind;                   // 0 metal clank, 1 tom, 2 clap
    std::string bass;               // r root, o octave, f fifth, t third, '-' hold, '.' rest
    std::string arp;                // 0..5 chord-tone index, '.' rest
    Wave bassWave, padWave, leadWave, arpWave;
    double bassCut, padCut, leadCut, arpCut;
    double swing;                   // delay of odd 16ths, fraction of a step
    double reverb;                  // wet level of the shared reverb
    double leadDelay;               // echo feedback for the lead (0 = none)
    double padAttack;               // seconds
    bool sevenths;                  // pads play 7th chords
    bool selfLoop;                  // a track that only ever follows itself:
                                    // note tails wrap round to its start
    uint64_t seed;
};

struct PieceRecipe {
    std::string file;               // name under the music folder, without type
    std::string group;              // pieces of one group share style and gain
    int bars;
    int prog;                       // which chord progression
    unsigned layers;
    int intensity;                  // drum pattern row 1..3
    int melody;                     // 0 main motif, 1 variation, 2 counter line
    int drumsFrom = 0;              // bar at which the drums come in
};

const Style& styleFor(const std::string& group);
const std::vector<PieceRecipe>& musicTable();

// One piece, unnormalised: exactly bars * samplesPerBar frames.
Stereo renderPiece(const PieceRecipe& p);
size_t samplesPerBar(const Style& s);

constexpr double kMusicLufs = -18.0;

}  // namespace sfx
