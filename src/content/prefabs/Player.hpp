#pragma once
// The player: body with character controller, camera with flashlight, ground probe and footstep
// source; and the behaviours of movement, look, stamina, intro, body animation and aim, which the
// match composer adds at their turn (content/match/MatchComposer.cpp).
#include "content/prefabs/MatchHud.hpp"
#include "content/prefabs/PauseMenu.hpp"
#include "engine/audio/AudioSource.hpp"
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
using vocab::kBatteryLayer;
using vocab::kDefaultLayer;
using vocab::kGroundLayer;
using vocab::kIgnoreRaycastLayer;
using vocab::kPlayerLayer;
using vocab::kPagesLayer;
using vocab::kUsableLayer;
using vocab::Layer;

struct PlayerRig {
    engine::SceneObject* body = nullptr;
    engine::CharacterController* controller = nullptr;
    engine::Transform* cameraTransform = nullptr;
    engine::Camera* camera = nullptr;
    engine::Light* flashlight = nullptr;
    engine::Transform* flashlightTransform = nullptr;  ///< the lamp in the hand, swung by the stride
    engine::AudioSource* footsteps = nullptr;
    engine::SceneObject* rayTarget = nullptr;  ///< the collider tagged "Player" the monster's ray looks for
    engine::SceneObject* groundProbe = nullptr;
    engine::Animator* animator = nullptr;
    game::CharacterMovement* movement = nullptr;
    game::CharacterCamera* look = nullptr;
    game::CanRun* stamina = nullptr;
    game::CharacterStartAnimation* intro = nullptr;
    game::Crosshair* crosshair = nullptr;
    MatchHud hud;     ///< the match's HUD, which the controls drive
    PauseMenu pause;  ///< the match's pause menu
};

struct PlayerOptions {
    engine::Vec3 position{0};
    float yaw = 0;  ///< degrees
    bool intro = true;
};

/// Builds the player's body and camera, with no behaviour yet.
PlayerRig makePlayer(engine::Scene& scene, const PlayerOptions& options);

// The player's behaviours, each added at its own row of the match's build order.
/// Stamina, movement, ground probe, look and the run button's pointer handling; needs `rig.hud`.
void addPlayerControls(PlayerRig& rig);
/// The walk-in (or, without it, the start panel hidden).
void addIntro(PlayerRig& rig, bool intro);
/// The body's stride and breath, played from the parameters movement and intro set.
void addBodyAnimator(PlayerRig& rig);
/// The crosshair and the switch that hides the touch controls in gamepad mode.
void addAimAndPadMode(PlayerRig& rig);
/// The options' hand and stick: once every control of the HUD, of `otherCanvases` (the pages' counter
/// and pick-up button) and the pause button is built.
void addControlsLayout(PlayerRig& rig, const std::vector<engine::SceneObject*>& otherCanvases);

}  // namespace content
