/*
 * Scales the turn by frame time, so its speed is independent of frame rate.
 */
#include "world/Mill01Vent.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void Mill01Vent::update() { transform().rotate({0, 0, 1}, speedRot * engine::deltaTime(), engine::Space::Self); }

}  // namespace game
