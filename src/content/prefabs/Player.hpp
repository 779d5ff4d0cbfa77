#pragma once
// The player: body with character controller, camera with flashlight, ground probe, footsteps, the
// behaviours of movement, look, stamina, intro and the interface they drive.
#include "content/prefabs/MatchHud.hpp"
#include "content/prefabs/PauseMenu.hpp"
#include "engine/core/Animator.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "state/Vocabulary.hpp"

namespace game {
class CharacterMovement;
class CharacterCamera;
class CanRun;
class CharacterStartAnimation;
class Crosshair;
}  // namespace game

namespace content {

// The layers live with the rest of the game's words.
using vocab::kDefaultLayer;
using vocab::kGroundLayer;
using vocab::kIgnoreRaycastLayer;
using vocab::kPlayerLayer;
using vocab::kUsableLayer;
using vocab::Layer;

struct PlayerRig {
    engine::SceneObject* body = nullptr;
    engine::CharacterController* controller = nullptr;
    engine::Transform* cameraTransform = nullptr;
    engine::Camera* camera = nullptr;
    engine::Light* flashlight = nullptr;
    engine::SceneObject* rayTarget = nullptr;  ///< the collider tagged "Player" the monster's ray looks for
    engine::SceneObject* groundProbe = nullptr;
    engine::Animator* animator = nullptr;
    game::CharacterMovement* movement = nullptr;
    game::CharacterCamera* look = nullptr;
    game::CanRun* stamina = nullptr;
    game::CharacterStartAnimation* intro = nullptr;
    game::Crosshair* crosshair = nullptr;
    MatchHud hud;
    PauseMenu pause;
};

struct PlayerOptions {
    engine::Vec3 position{0};
    float yaw = 0;  ///< degrees
    bool intro = true;
};

/// Builds the player and its interface. The intro's creation comes after the look's, so look stays off.
PlayerRig makePlayer(engine::Scene& scene, const PlayerOptions& options);

}  // namespace content
