// The seeded random source: fixed numbers for a fixed seed, whatever the standard library.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/core/Random.hpp"

namespace {

TEST(Random, TheGeneratorIsTheStandardMersenneTwister) {
    // The standard names this draw: the 10000th of a default-seeded 32-bit Mersenne Twister.
    engine::Random r;
    std::uint32_t last = 0;
    for (int i = 0; i < 10000; ++i) last = r.next();
    EXPECT_EQ(last, 4123659995u);
}

TEST(Random, FloatsComeFromOneDrawEach) {
    // unit() is draw / 2^32 rounded to a float; uniform scales it, so a world's numbers follow from
    // the draws alone.
    engine::Random a(0xF0E57u), b(0xF0E57u);
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t d = b.next();
        const float expected = static_cast<float>(d) * 0x1p-32f;
        const float u = a.unit();
        if (expected < 1.0f)
            ASSERT_EQ(u, expected) << i;
        else
            ASSERT_LT(u, 1.0f) << i;
    }
}

TEST(Random, RangesHoldTheirEnds) {
    struct Row {
        float lo, hi;
    };
    const Row rows[] = {{0, 1}, {-75, 75}, {7, 13}, {0, 360}, {-0.5f, 0.5f}};
    for (const auto& row : rows) {
        engine::Random r(42);
        for (int i = 0; i < 20000; ++i) {
            float v = r.uniform(row.lo, row.hi);
            ASSERT_GE(v, row.lo);
            ASSERT_LE(v, row.hi);
        }
    }
    engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);  // both ends come up
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 1), 5);
}

}  // namespace
