// A PCG-style generator (64-bit LCG state, xorshift + rotate output) with our
// own mapping to doubles and whole numbers, so that a seed draws the same
// numbers with every compiler and standard library.
#include "engine/Random.h"

#include <cmath>
#include <ctime>
#include <utility>

namespace eng::rng {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;

uint32_t rotr32(uint32_t v, unsigned r) { return (v >> r) | (v << ((32 - r) & 31)); }

// Whole number in 0..span-1 from u in [0,1); guards against rounding up to span.
int64_t scaled(double u, int64_t span) {
    auto k = static_cast<int64_t>(std::floor(u * static_cast<double>(span)));
    if (k >= span) k = span - 1;
    if (k < 0) k = 0;
    return k;
}
}  // namespace

Stream::Stream(uint64_t s) { seed(s); }

void Stream::seed(uint64_t s) {
    state_ = 0;
    inc_ = (0x5851f42d4c957f2dULL << 1) | 1u;
    forced_.clear();
    next32();
    state_ += s;
    next32();
}

uint32_t Stream::next32() {
    uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<unsigned>(old >> 59u);
    return rotr32(xorshifted, rot);
}

double Stream::random() {
    if (!forced_.empty()) {
        double v = forced_.front();
        forced_.pop_front();
        if (!(v >= 0)) v = 0;                       // NaN and negatives
        if (v >= 1) v = std::nextafter(1.0, 0.0);
        return v;
    }
    // 53 random bits: two draws, high word first.
    uint64_t hi = next32() >> 5;  // 27 bits
    uint64_t lo = next32() >> 6;  // 26 bits
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

int Stream::random(int n) {
    if (n < 1) n = 1;
    return 1 + static_cast<int>(scaled(random(), n));
}

int Stream::random(int m, int n) {
    if (m > n) std::swap(m, n);
    int64_t span = static_cast<int64_t>(n) - m + 1;
    return static_cast<int>(m + scaled(random(), span));
}

void Stream::force(const std::vector<double>& values) { forced_.insert(forced_.end(), values.begin(), values.end()); }

Stream& game() {
    static Stream s(1);
    return s;
}

Stream& effects() {
    static Stream s(2);
    return s;
}

Stream& content() {
    static Stream s(3);
    return s;
}

void seed(uint64_t s) {
    game().seed(s);
    // The effects stream follows the seed too, on a different sequence, so a
    // seeded run is reproducible as a whole.
    effects().seed(s ^ 0x9e3779b97f4a7c15ULL);
    content().seed(s ^ 0xc2b2ae3d27d4eb4fULL);
}

namespace {
std::optional<uint64_t> fixedSeed;
}

void fixSeed(std::optional<uint64_t> s) { fixedSeed = s; }

void seedFromTime() { seed(fixedSeed ? *fixedSeed : static_cast<uint64_t>(std::time(nullptr))); }

double random() { return game().random(); }
int random(int n) { return game().random(n); }
int random(int m, int n) { return game().random(m, n); }
void forceNext(const std::vector<double>& values) { game().force(values); }

}  // namespace eng::rng
