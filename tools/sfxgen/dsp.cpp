/*
 * Does the sample work behind the sound tools: a name hash for seeds, a reverb, a loudness meter,
 * gain and clipping, loop folding and WAV output. normalize ties several of these together, since
 * it measures with loudnessLufs, scales with applyGain and then bounds the peaks with softClip.
 * Only Reverb carries state from one call to the next; the other functions work on what they are
 * given, and the meter starts its filters afresh on each call.
 */
#include "dsp.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace sfx {

// The loop reads unsigned char so that bytes above 127 are not sign-extended, which would make the
// hash differ by platform. renderEffect seeds its noise from the result, so new constants here
// change the sound of existing effects.
uint64_t hashName(const std::string& s) {
    uint64_t h = 1469598103934665603ull;   // FNV-1a
    for (unsigned char c : s) { h ^= c; h *= 1099511628211ull; }
    return h;
}

// The extra sample keeps every line non-empty, as process reads index 0 at once. At size 0.6 the
// base 1557 gives 934 + 1 = 935 samples.
Reverb::Reverb(double size, double decay, double damp) : decay_(decay), dampHz_(damp) {
    static const int base[4] = {1557, 1617, 1491, 1422};
    for (int i = 0; i < 4; ++i) lines_[i].assign(size_t(base[i] * size) + 1, 0.f);
}

void Reverb::process(float inL, float inR, float& outL, float& outR) {
    double o[4];
    // All four outputs are read before any line is written, because each feedback value mixes all
    // of them.
    for (int i = 0; i < 4; ++i) o[i] = lines_[i][pos_[i]];
    // Householder mix keeps the network lossless before the decay factor.
    double sum = (o[0] + o[1] + o[2] + o[3]) * 0.5;
    double in[4] = {inL, inR, inL, inR};
    for (int i = 0; i < 4; ++i) {
        double fb = (o[i] - sum) * decay_;
        fb = damp_[i].lp(fb, dampHz_);
        lines_[i][pos_[i]] = float(in[i] * 0.5 + fb);
        if (++pos_[i] >= lines_[i].size()) pos_[i] = 0;
    }
    outL = float(o[0] + o[2]) * 0.5f;
    outR = float(o[1] + o[3]) * 0.5f;
}

namespace {

// K-weighting at 44.1 kHz: high shelf (+4 dB around 1.7 kHz) then high-pass at 38 Hz.
void kWeight(Biquad& shelf, Biquad& hp) {
    double fs = kRate;
    {
        double f0 = 1681.974450955533, G = 3.999843853973347, Q = 0.7071752369554196;
        double K = std::tan(kPi * f0 / fs);
        double Vh = std::pow(10.0, G / 20.0), Vb = std::pow(Vh, 0.4996667741545416);
        double a0 = 1.0 + K / Q + K * K;
        shelf.b0 = (Vh + Vb * K / Q + K * K) / a0;
        shelf.b1 = 2.0 * (K * K - Vh) / a0;
        shelf.b2 = (Vh - Vb * K / Q + K * K) / a0;
        shelf.a1 = 2.0 * (K * K - 1.0) / a0;
        shelf.a2 = (1.0 - K / Q + K * K) / a0;
    }
    {
        double f0 = 38.13547087602444, Q = 0.5003270373238773;
        double K = std::tan(kPi * f0 / fs);
        double a0 = 1.0 + K / Q + K * K;
        hp.b0 = 1.0; hp.b1 = -2.0; hp.b2 = 1.0;
        hp.a1 = 2.0 * (K * K - 1.0) / a0;
        hp.a2 = (1.0 - K / Q + K * K) / a0;
    }
}

}  // namespace

double loudnessLufs(const Stereo& s) {
    size_t n = s.size();
    if (n == 0) return -120.0;
    std::vector<double> wl(n), wr(n);
    Biquad sl, hl, sr, hr;
    kWeight(sl, hl);
    kWeight(sr, hr);
    for (size_t i = 0; i < n; ++i) {
        wl[i] = hl.run(sl.run(s.l[i]));
        wr[i] = hr.run(sr.run(s.r[i]));
    }
    size_t block = size_t(0.4 * kRate), step = block / 4;
    std::vector<double> blocks;
    if (n < block) {
        // short effects: one block over the whole sound
        double e = 0;
        for (size_t i = 0; i < n; ++i) e += wl[i] * wl[i] + wr[i] * wr[i];
        blocks.push_back(e / double(n));
    } else {
        // With 17640-sample blocks every 4410 samples, whatever lies past the last full block is
        // not measured.
        for (size_t st = 0; st + block <= n; st += step) {
            double e = 0;
            for (size_t i = st; i < st + block; ++i) e += wl[i] * wl[i] + wr[i] * wr[i];
            blocks.push_back(e / double(block));
        }
    }
    auto lufs = [](double e) { return -0.691 + 10.0 * std::log10(std::max(e, 1e-12)); };
    double sum = 0; int cnt = 0;
    for (double e : blocks) if (lufs(e) > -70.0) { sum += e; ++cnt; }
    if (cnt == 0) return -120.0;
    // Quiet stretches are dropped relative to the mean energy: equal numbers of blocks at -20 and
    // -40 average to about -23, the gate falls at about -33, and the result is -20.
    double rel = lufs(sum / cnt) - 10.0;
    sum = 0; cnt = 0;
    for (double e : blocks) if (lufs(e) > -70.0 && lufs(e) > rel) { sum += e; ++cnt; }
    return cnt ? lufs(sum / cnt) : -120.0;
}

double peakAbs(const Stereo& s) {
    double p = 0;
    for (size_t i = 0; i < s.size(); ++i) p = std::max({p, double(std::fabs(s.l[i])), double(std::fabs(s.r[i]))});
    return p;
}

void applyGain(Stereo& s, double g) {
    for (size_t i = 0; i < s.size(); ++i) { s.l[i] = float(s.l[i] * g); s.r[i] = float(s.r[i] * g); }
}

void softClip(Stereo& s, double ceiling) {
    // linear up to the knee, then a tanh curve that never exceeds the ceiling
    double knee = ceiling * 0.7;
    // At ceiling 1 the knee is 0.7, and an input of 1.0 gives 0.7 + 0.3 * tanh(1), about 0.93. The
    // slope is 1 on both sides of the knee, so the curve has no corner.
    auto f = [&](float x) {
        double a = std::fabs(x);
        if (a <= knee) return x;
        double over = (a - knee) / (ceiling - knee);
        double y = knee + (ceiling - knee) * std::tanh(over);
        return float(x < 0 ? -y : y);
    };
    for (size_t i = 0; i < s.size(); ++i) { s.l[i] = f(s.l[i]); s.r[i] = f(s.r[i]); }
}

void normalize(Stereo& s, double targetLufs, double ceilingDb) {
    double now = loudnessLufs(s);
    // Silence reads as -120 and would otherwise be raised by a huge gain.
    if (now < -100.0) return;
    applyGain(s, dbToGain(targetLufs - now));
    softClip(s, dbToGain(ceilingDb));
}

Stereo foldLoop(const Stereo& longer, size_t n) {
    if (longer.size() <= n) throw std::runtime_error("foldLoop: rendering shorter than the loop");
    size_t fade = longer.size() - n;
    // A tail longer than the loop is cut to n samples, so that i stays inside the output.
    if (fade > n) fade = n;
    Stereo out(n);
    for (size_t i = 0; i < n; ++i) { out.l[i] = longer.l[i]; out.r[i] = longer.r[i]; }
    for (size_t i = 0; i < fade; ++i) {
        double t = (double(i) + 0.5) / double(fade);
        double gIn = std::sin(0.5 * kPi * t), gOut = std::cos(0.5 * kPi * t);
        out.l[i] = float(longer.l[i] * gIn + longer.l[n + i] * gOut);
        out.r[i] = float(longer.r[i] * gIn + longer.r[n + i] * gOut);
    }
    return out;
}

void writeWav(const std::string& path, const Stereo& s, int channels) {
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path);
    auto u32 = [&](uint32_t v) { f.put(char(v)); f.put(char(v >> 8)); f.put(char(v >> 16)); f.put(char(v >> 24)); };
    auto u16 = [&](uint16_t v) { f.put(char(v)); f.put(char(v >> 8)); };
    uint32_t frames = uint32_t(s.size());
    // channels must be 1 or 2, since any value but 1 writes two samples per frame below.
    uint32_t bytes = frames * uint32_t(channels) * 2u;
    f.write("RIFF", 4); u32(36 + bytes); f.write("WAVE", 4);
    f.write("fmt ", 4); u32(16); u16(1); u16(uint16_t(channels)); u32(kRate);
    u32(kRate * uint32_t(channels) * 2u); u16(uint16_t(channels * 2)); u16(16);
    f.write("data", 4); u32(bytes);
    auto q = [](float x) {
        double v = std::clamp(double(x), -1.0, 1.0) * 32767.0;
        return int16_t(std::lround(v));
    };
    for (uint32_t i = 0; i < frames; ++i) {
        if (channels == 1) u16(uint16_t(q(0.5f * (s.l[i] + s.r[i]))));
        else { u16(uint16_t(q(s.l[i]))); u16(uint16_t(q(s.r[i]))); }
    }
}

}  // namespace sfx
