// Sound effects: a small layered synthesiser in the manner of the classic
// game-effect generators (oscillator + pitch slide + envelope + filters +
// retrigger), driven by a table with one entry per sound key.
#pragma once

#include "dsp.hpp"

#include <string>
#include <vector>

namespace sfx {

// One inharmonic or harmonic partial for struck sounds (bells, metal).
struct Partial {
    double ratio = 1.0;
    double amp = 1.0;
    double decay = 0.5;   // seconds to fall by 60 dB
};

// One synthesised layer. Times are seconds from the effect's start; a layer
// with `rep` restarts its envelope and slide every rep seconds.
struct Layer {
    double at = 0.0;
    double len = 0.0;        // how long the layer runs (0 = a + h + d)
    Wave wave = Wave::Sine;
    double f0 = 440.0;
    double f1 = 0.0;         // slide target (0 = none), exponential over `slide`
    double slide = 0.1;
    double a = 0.002, h = 0.05, d = 0.2;
    double curve = 1.5;      // decay shape: 1 linear, higher falls faster
    double punch = 0.0;      // extra level at the start of the hold
    double vib = 0.0;        // vibrato depth in semitones
    double vibHz = 6.0;
    double duty = 0.5, dutyEnd = -1.0;
    double lp = 0.0, lpEnd = -1.0, lpQ = 0.7;   // low-pass (0 = off)
    double hp = 0.0;                             // one-pole high-pass (0 = off)
    double bp = 0.0, bpEnd = -1.0, bpQ = 2.0;   // band-pass (0 = off)
    double arpAt = 0.0, arpMul = 1.0;            // pitch jump at arpAt
    double rep = 0.0;
    double jitter = 0.0;     // random semitones per retrigger (repeats every loop)
    double lag = 0.0;        // random delay of each retrigger, seconds
    double accent = 0.0;     // random level of each retrigger, dB below full
    double tremHz = 0.0, trem = 0.0;             // amplitude wobble
    double gain = 0.0;       // dB
    std::vector<Partial> partials;               // when given, replaces the wave
};

enum class Custom { None, Shout };

struct Effect {
    std::string key;
    std::string path;        // relative to the resource folder
    double seconds;          // one-shot length, or the loop length
    bool loop;
    std::vector<Layer> layers;
    double reverb = 0.0;     // wet amount
    double trimDb = 0.0;     // deliberate offset from the common loudness
    Custom custom = Custom::None;
};

const std::vector<Effect>& effectTable();

// Renders one effect, normalised to the effect loudness target and, for a
// looped key, folded into a seamless loop.
Stereo renderEffect(const Effect& e);

constexpr double kEffectLufs = -16.0;
constexpr double kCeilingDb = -1.0;

}  // namespace sfx
