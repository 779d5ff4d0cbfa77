#pragma once
// The advertising manager and the holder of the offer name: one of each for the whole run.
#include "engine/core/Scene.hpp"

namespace game {
class MonetizationManager;
}

namespace content {

/// Adds the manager and the offer-name holder to `scene` unless live ones exist already (they are kept
/// alive across loads, so only the first scene that asks makes them). Returns the live manager.
game::MonetizationManager& makeAdvertising(engine::Scene& scene);

}  // namespace content
