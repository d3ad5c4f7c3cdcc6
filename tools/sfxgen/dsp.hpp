// Small, deterministic DSP kit used by the effect synthesiser and the composer.
// Everything works on float samples at one fixed rate; nothing here depends on
// the clock or global state, so the same inputs always give the same samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Deterministic generator (splitmix64 seeding + xorshift*); std::mt19937's
// distributions differ between library versions, this does not.
class Rng {
public:
    explicit Rng(uint64_t seed) {
        uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        state_ = (z ^ (z >> 31)) | 1ull;
    }
    uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }   // [0,1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return 2.0 * uniform() - 1.0; }
    int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t state_;
};

uint64_t hashName(const std::string& s);

// A stereo buffer (left, right); mono content writes both sides equally.
struct Stereo {
    std::vector<float> l, r;
    Stereo() = default;
    explicit Stereo(size_t n) : l(n, 0.f), r(n, 0.f) {}
    size_t size() const { return l.size(); }
    void resize(size_t n) { l.assign(n, 0.f); r.assign(n, 0.f); }
};

inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Band-limited-enough oscillators: polyBLEP corrects the hard edges of saw and
// pulse waves so high notes don't alias into a hiss.
inline double polyBlep(double t, double dt) {
    if (t < dt) { t /= dt; return t + t - t * t - 1.0; }
    if (t > 1.0 - dt) { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
    return 0.0;
}

enum class Wave { Sine, Triangle, Saw, Square, Noise };

struct Osc {
    double phase = 0.0;
    double lastNoise = 0.0;
    double noisePhase = 0.0;
    // freq in Hz; duty for the pulse wave (0..1).
    double tick(Wave w, double freq, Rng& rng, double duty = 0.5) {
        double dt = freq / kRate;
        if (dt > 0.45) dt = 0.45;
        if (dt < 0.0) dt = 0.0;
        double out = 0.0;
        switch (w) {
        case Wave::Sine: out = std::sin(kTwoPi * phase); break;
        case Wave::Triangle: out = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
        case Wave::Saw: out = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
        case Wave::Square: {
            out = phase < duty ? 1.0 : -1.0;
            out += polyBlep(phase, dt);
            double t2 = phase - duty;
            if (t2 < 0.0) t2 += 1.0;
            out -= polyBlep(t2, dt);
            break;
        }
        case Wave::Noise:
            // sample-and-hold noise whose rate follows the frequency (classic
            // effect-generator noise: low "frequency" = crunchy, high = hiss)
            noisePhase += dt * 8.0;
            if (noisePhase >= 1.0) { noisePhase -= std::floor(noisePhase); lastNoise = rng.bipolar(); }
            out = lastNoise;
            break;
        }
        phase += dt;
        if (phase >= 1.0) phase -= std::floor(phase);
        return out;
    }
};

// Chamberlin state-variable filter, stable for cutoffs well below rate/6; the
// cutoff is clamped so sweeps can't blow it up.
struct Svf {
    double low = 0.0, band = 0.0, high = 0.0;
    void run(double in, double cutoffHz, double q) {
        double c = cutoffHz;
        if (c < 10.0) c = 10.0;
        if (c > kRate * 0.16) c = kRate * 0.16;
        double f = 2.0 * std::sin(kPi * c / kRate);
        double damp = 1.0 / (q < 0.5 ? 0.5 : q);
        // two passes per sample: better behaviour near the top of the range
        for (int i = 0; i < 2; ++i) {
            low += 0.5 * f * band;
            high = in - low - damp * band;
            band += 0.5 * f * high;
        }
    }
    double lp(double in, double c, double q) { run(in, c, q); return low; }
    double bp(double in, double c, double q) { run(in, c, q); return band; }
    double hp(double in, double c, double q) { run(in, c, q); return high; }
};

struct OnePole {
    double z = 0.0;
    double lp(double in, double cutoffHz) {
        double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
        z += a * (in - z);
        return z;
    }
    double hp(double in, double cutoffHz) { return in - lp(in, cutoffHz); }
};

// Biquad (RBJ cookbook) used for the loudness weighting and fixed EQ.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

// Linear attack, exponential-ish decay to a sustain level, linear release that
// reaches exactly zero at gate + release.
struct Adsr {
    double a = 0.005, d = 0.1, s = 0.7, r = 0.05;
    double at(double t, double gate) const {
        auto held = [&](double u) {
            if (u < a) return u / a;
            double v = (u - a) / (d > 1e-6 ? d : 1e-6);
            return s + (1.0 - s) * std::exp(-4.0 * v);
        };
        if (t < 0.0) return 0.0;
        if (t < gate) return held(t);
        double u = t - gate;
        if (u >= r) return 0.0;
        return held(gate) * (1.0 - u / r);
    }
};

// Feedback-delay-network reverb, four lines; run circularly by the caller when
// a loop needs its tail wrapped back to the start.
class Reverb {
public:
    explicit Reverb(double size = 1.0, double decay = 0.8, double damp = 4000.0);
    void process(float inL, float inR, float& outL, float& outR);

private:
    std::vector<float> lines_[4];
    size_t pos_[4] = {0, 0, 0, 0};
    OnePole damp_[4];
    double decay_, dampHz_;
};

// Loudness in LUFS (K-weighted, 400 ms blocks with 75 % overlap, absolute gate
// at -70 LUFS and relative gate 10 LU below), after the broadcast measure.
double loudnessLufs(const Stereo& s);
double peakAbs(const Stereo& s);

// Scale to the target loudness; a gentle memoryless soft-clip above the
// ceiling keeps peaks in range without breaking any loop (it has no state).
void normalize(Stereo& s, double targetLufs, double ceilingDb);
void applyGain(Stereo& s, double gain);
void softClip(Stereo& s, double ceiling);

// Turn a rendering of length n + fade into an n-sample loop: the part past n
// is cross-faded (equal power) into the start, so sample n-1 runs on into 0.
Stereo foldLoop(const Stereo& longer, size_t n);

void writeWav(const std::string& path, const Stereo& s, int channels);

}  // namespace sfx
