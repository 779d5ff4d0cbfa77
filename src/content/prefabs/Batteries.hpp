#pragma once
// The flashlight's behaviour on the player's lamp, its buttons and counter, and the spare batteries
// lying on the map under one parent.
#include <span>

#include "content/prefabs/Player.hpp"
#include "engine/ui/Button.hpp"

namespace game {
class Flashlight;
}

namespace content {

struct FlashlightParts {
    game::Flashlight* flashlight = nullptr;
    engine::Button* lightOn = nullptr;
    engine::Button* lightOff = nullptr;
    engine::Button* reload = nullptr;
    engine::Button* pickup = nullptr;
    engine::SceneObject* counter = nullptr;
    engine::SceneObject* pickups = nullptr;  ///< parent of every battery on the map
};

/// Level of a fresh battery: the lamp's intensity, falling to 3 as it drains.
inline constexpr float kFreshBattery = 10.0f;

/// Adds the flashlight to the player's lamp and a battery at each spot (on the ground there).
FlashlightParts addFlashlight(engine::Scene& scene, PlayerRig& rig, std::span<const engine::Vec3> batterySpots);

}  // namespace content
