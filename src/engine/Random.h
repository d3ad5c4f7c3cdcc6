#pragma once
// The program's one random generator, with our own mapping from bits to
// numbers so that a seed gives the same draws with every standard library.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace eng::rng {

class Stream {
public:
    explicit Stream(uint64_t seed = 1);
    void seed(uint64_t s);
    uint32_t next32();
    double random();             // uniform in [0, 1)
    int random(int n);           // whole number in 1..n (n >= 1; n < 1 gives 1)
    int random(int m, int n);    // whole number in m..n, closed range (m > n: swapped)
    // Tests: the next random() calls answer these values (clamped into [0,1)).
    void force(const std::vector<double>& values);
private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
    std::deque<double> forced_;
};

// The game's generator.
void seed(uint64_t s);
// Start-up: seed with the current time in whole seconds, unless a seed is
// fixed for this run (--seed, tests); then that seed is used.
void seedFromTime();
void fixSeed(std::optional<uint64_t> s);
double random();
int random(int n);
int random(int m, int n);
Stream& game();

// A separate stream for effects (particles), so that their draws cannot
// shift the game's own sequence.
Stream& effects();

// A separate stream for what a level is built of (which part comes next), so
// that a seed fixes the parts whatever happens in play: the game's own draws
// (her jump animations, the objects' jitter, the music) cannot shift it.
Stream& content();

// Tests: the next calls of random() answer these values in order (in [0,1)),
// and random(n)/random(m,n) map them as usual.
void forceNext(const std::vector<double>& values);

}  // namespace eng::rng
