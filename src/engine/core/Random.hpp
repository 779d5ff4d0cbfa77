#pragma once
// A seeded random source whose numbers are the same with every compiler and standard library, so a
// world generated from a seed is the same world on the desktop, the phone and in the browser.
//
// The generator is the 32-bit Mersenne Twister: the C++ standard fixes its output bit for bit. The
// standard's distributions are not fixed (libstdc++ and libc++ turn the same draws into different
// floats), so the draws are turned into numbers here. A float takes one draw, u / 2^32, the way the
// GNU library does it, so worlds first generated on the desktop keep every tree where it stood.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}

    /// The next raw 32-bit draw.
    std::uint32_t next() { return static_cast<std::uint32_t>(gen_()); }

    /// A float in [0, 1).
    float unit() {
        const float r = static_cast<float>(next()) * 0x1p-32f;
        // Draws within half a step of 2^32 round up to 1; the range stays half-open.
        return r < 1.0f ? r : 0x1.fffffep-1f;
    }

    /// A float in [lo, hi) (or [hi, lo) if they come swapped).
    float uniform(float lo, float hi) {
        // Kept apart so no compiler fuses the multiply and the add: a fused one rounds once, not twice,
        // and a phone's compiler would grow a different forest.
        volatile float scaled = unit() * (hi - lo);
        return scaled + lo;
    }

    /// An integer in [lo, hi], both ends included; lo when hi < lo.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1u;
        // Rejection keeps every value equally likely.
        const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
        std::uint64_t d;
        do d = next();
        while (d >= limit);
        return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(d % span));
    }

    /// True with probability p.
    bool chance(float p) { return unit() < p; }

private:
    std::mt19937 gen_;
};

}  // namespace engine
