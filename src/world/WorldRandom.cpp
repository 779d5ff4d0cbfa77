#include "world/WorldRandom.hpp"

#include <algorithm>
#include <random>

namespace game::world_random {

namespace {
std::mt19937& engine() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

std::int32_t spread(std::uint32_t draw, std::int32_t from, std::int32_t to) {
    // Multiply-and-shift rather than a library distribution: the same seed must give the same draws
    // in the desktop and the browser builds, whose standard libraries spread numbers differently.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(to) - from);
    return static_cast<std::int32_t>(from + static_cast<std::int64_t>((draw * span) >> 32));
}
}  // namespace

void seed(std::uint32_t s) { engine().seed(s); }

std::int32_t range(std::int32_t from, std::int32_t to) {
    if (to <= from) return from;
    return spread(static_cast<std::uint32_t>(engine()()), from, to);
}

std::int32_t rangeAhead(std::int32_t draws, std::int32_t from, std::int32_t to) {
    if (to <= from) return from;
    std::mt19937 copy = engine();
    copy.discard(static_cast<unsigned long long>(std::max(draws, 0)));
    return spread(static_cast<std::uint32_t>(copy()), from, to);
}

}  // namespace game::world_random
