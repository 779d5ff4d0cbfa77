/*
 * Hands its object to the scene manager on creation, so it outlives scene loads.
 */
#include "ads/DetectButtonIsClicked.hpp"

#include "engine/core/Engine.hpp"

namespace game {

void DetectButtonIsClicked::create() { engine::Engine::current().scenes().keepAlive(object()); }

}  // namespace game
