#pragma once
// Doors: a hinged leaf that swings when its animator's "isOpen" changes, and the one interaction that
// opens and closes whichever door is in the crosshair.
#include "content/match/MapLayout.hpp"
#include "content/prefabs/Player.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Button.hpp"

namespace game {
class DoorInteraction;
class DoorState;
}  // namespace game

namespace content {

struct DoorOptions {
    engine::Vec3 hinge{0};  ///< local to the parent, at the foot of the hinge side
    float yaw = 0;          ///< degrees; the closed leaf runs along the parent's +x from the hinge
    float width = 1.16f, height = 2.16f, thickness = 0.06f;
    float openAngle = -100.0f;  ///< degrees about the hinge when open
    bool startsOpen = false;
    engine::MaterialPtr material;
};

/// A door: collider tagged "Door", DoorState, animator driven by "isOpen", audio source.
engine::SceneObject& makeDoor(engine::Scene& scene, engine::SceneObject* parent, const DoorOptions& options);

/// The door that fills a map's doorway.
DoorOptions doorAt(const DoorPlace& place);

struct DoorParts {
    game::DoorInteraction* interaction = nullptr;
    engine::Button* openDoor = nullptr;
};

/// The open-door button and the interaction behind it.
DoorParts addDoorInteraction(engine::Scene& scene, PlayerRig& rig);

}  // namespace content
