#pragma once
// A seeded forest match played on an engine of its own (no window, no sound, fixed frames), to show
// that a seed gives the same game on every build: the desktop's tests and the browser's run the same.
#include <cstdint>
#include <string>

namespace content {

/// @brief Plays the forest with the dice of `seed`: the walk-in, then one page held (and the fear effects off)
/// until the Vantor has landed `landings` times. One line per page ("page 01 x z"), then one per landing: where it
/// stands from the player ("landing 1 teleport 1 dx dz", with the teleports counted so far), to the centimetre.
std::string seededForestTrace(std::uint32_t seed, int landings);

}  // namespace content
