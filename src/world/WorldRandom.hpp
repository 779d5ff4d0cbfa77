#pragma once
// The dice of the world's chance events (the weather, the ambience): a fresh draw every run, or a
// fixed one when seeded.
#include <cstdint>

namespace game::world_random {

/// Restarts the dice from `seed`: the same seed gives the same weather and ambience.
void seed(std::uint32_t seed);
/// A uniform integer in [from, to) (from when the range is empty).
std::int32_t range(std::int32_t from, std::int32_t to);
/// What range(from, to) will give after `draws` more draws, if nothing else draws first; draws nothing
/// itself. For making ready ahead what a coming throw will ask for.
std::int32_t rangeAhead(std::int32_t draws, std::int32_t from, std::int32_t to);

}  // namespace game::world_random
