#include "world/WorldRandom.hpp"

#include <random>

namespace game::world_random {

namespace {
std::mt19937& engine() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}
}  // namespace

void seed(std::uint32_t s) { engine().seed(s); }

std::int32_t range(std::int32_t from, std::int32_t to) {
    if (to <= from) return from;
    // Multiply-and-shift rather than a library distribution: the same seed must give the same draws
    // in the desktop and the browser builds, whose standard libraries spread numbers differently.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(to) - from);
    return static_cast<std::int32_t>(from + static_cast<std::int64_t>((engine()() * span) >> 32));
}

}  // namespace game::world_random
