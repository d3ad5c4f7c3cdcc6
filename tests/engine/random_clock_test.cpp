/*
 * Checks that random numbers repeat for a given seed and stay in range, and that the virtual and
 * real clocks never report zero. Separate streams are compared with each other, while the global
 * game stream is driven by seeds, forced values and a fixed seed. Stream and clock mode are
 * global, so tests leave them in a known state at the end.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Clock.h"
#include "engine/Random.h"

using namespace eng;

TEST(Random, SeedReproducesAndMapsIntoRange) {
    rng::Stream a(42), b(42), c(43);
    std::vector<uint32_t> da, db, dc;
    for (int i = 0; i < 8; ++i) {
        da.push_back(a.next32());
        db.push_back(b.next32());
        dc.push_back(c.next32());
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);

    // Fixed values: the mapping must not depend on the standard library.
    rng::Stream s(12345);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(s.random(1, 100));
    rng::Stream s2(12345);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s2.random(1, 100), draws[i]);
    rng::Stream golden(7);
    EXPECT_EQ(golden.next32(), 0xb57e557eu) << std::hex << "golden draw changed";

    rng::Stream r(99);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
        double u = r.random();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        int k = r.random(6);
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 6);
        seen[k]++;
        int m = r.random(-3, 3);
        ASSERT_GE(m, -3);
        ASSERT_LE(m, 3);
        // Keys 97 to 103 keep these counts apart from 1 to 6 in the same map.
        seen[100 + m]++;
    }
    // An even spread gives about 3333 for each of six values and 2857 for each of seven; the
    // limits leave room for chance.
    for (int k = 1; k <= 6; ++k) EXPECT_GT(seen[k], 2800) << k;
    for (int m = -3; m <= 3; ++m) EXPECT_GT(seen[100 + m], 2400) << m;
    EXPECT_EQ(r.random(0), 1);
    EXPECT_EQ(r.random(5, 5), 5);
    int sw = r.random(9, 7);
    EXPECT_TRUE(sw >= 7 && sw <= 9);
}

TEST(Random, ForceNextDrivesTheGameStream) {
    rng::seed(5);
    // Each value is used up by one draw: 0.79 over ten gives 7.9, cut to 7, plus 1 is 8.
    rng::forceNext({0.0, 0.79, 0.8, 0.95, 0.999999, 1.5});
    EXPECT_EQ(rng::random(10), 1);
    EXPECT_EQ(rng::random(10), 8);
    EXPECT_EQ(rng::random(10), 9);
    EXPECT_EQ(rng::random(1, 20), 20);
    EXPECT_EQ(rng::random(0, 1), 1);
    EXPECT_LT(rng::random(), 1.0);  // clamped
    // Then back to the seeded sequence, and the effects stream is apart.
    rng::seed(5);
    double first = rng::random();
    rng::seed(5);
    rng::effects().random();
    EXPECT_EQ(rng::random(), first);
}

TEST(Clock, VirtualNeverZero) {
    clock::useVirtual();
    EXPECT_DOUBLE_EQ(clock::nowMs(), 1000.0);
    clock::advance(1000.0 / 60.0);
    EXPECT_DOUBLE_EQ(clock::nowMs(), 1000.0 + 1000.0 / 60.0);
    clock::useVirtual(0);  // never 0
    EXPECT_GT(clock::nowMs(), 0.0);
    clock::useReal();
    EXPECT_FALSE(clock::isVirtual());
    double t0 = clock::nowMs();
    EXPECT_GE(t0, 1.0);
    EXPECT_GE(clock::nowMs(), t0);
    clock::useVirtual();
}

TEST(Random, SeedFromTimeHonoursAFixedSeed) {
    rng::fixSeed(77);
    rng::seedFromTime();
    rng::Stream expect(77);
    EXPECT_EQ(rng::random(1000000), expect.random(1000000));
    rng::fixSeed(std::nullopt);
    rng::seedFromTime();  // the clock: just must not crash
    // Removes the clock's influence again for later tests.
    rng::fixSeed(1);
}
