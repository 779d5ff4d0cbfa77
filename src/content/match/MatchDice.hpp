#pragma once
// Fixed dice for whole matches: what a seed must reach for a game, or a picture of it, to repeat.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Scene.hpp"

namespace content {

/// @brief Which seed a row's scene plays with; none leaves the row as it is.
using SeedOf = std::function<std::optional<std::uint32_t>(const engine::SceneEntry&)>;

/// @brief `table` with each seeded row's dice set once its scene stands and before any of it runs: the
/// weather's and the ambience's, the Vantor's and the page spots' (each of which draws from the system
/// unless given dice of its own). Works for one-call builds and staged loads alike: a real load runs the
/// steps, so the seeding goes in as their last.
engine::SceneTable withMatchDice(const engine::SceneTable& table, const SeedOf& seedOf);

}  // namespace content
