/*
 * Assembles the first-person player in stages around one PlayerRig, whose pointers are how the
 * stages find each other's work. makePlayer creates the bare objects and returns the rig; the
 * other functions attach behaviours to them and store new pointers for those that follow. Order
 * matters: rig.hud must be filled before the controls are added, and the body animator needs the
 * movement and looks for the intro, so it comes after both. Once running, the movement and the
 * intro share the animator, whose poses move the camera and lamp and whose step events call back
 * into the movement.
 */
#include "content/prefabs/Player.hpp"

#include <cmath>

#include "content/prefabs/PauseMenu.hpp"
#include "content/sounds/SoundBank.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "player/CanRun.hpp"
#include "player/CharacterCamera.hpp"
#include "player/CharacterMovement.hpp"
#include "player/CharacterStartAnimation.hpp"
#include "player/ControlsLayout.hpp"
#include "player/Crosshair.hpp"
#include "player/DisableUIGamepad.hpp"
#include "player/GroundDetection.hpp"
#include "player/RunButton.hpp"
#include "state/GameState.hpp"

namespace content {

using engine::Vec3;

namespace {

constexpr float kEyeHeight = 1.62f;
// Relative to the camera. Every pose starts from this constant and not from the lamp's last
// position, so the swing cannot accumulate into drift.
const Vec3 kFlashlightRest{0.26f, -0.27f, 0.46f};

// A first-person body: the camera bobs with each stride and the flashlight swings against it; a
// footfall at each half of the walk and run cycles.
void addBodyAnimation(engine::Animator& animator, engine::Transform& camera, engine::Transform& flashlight,
                      game::CharacterMovement& movement) {
    // bob and sway are the camera's amplitudes; lamp multiplies both for the flashlight. A running
    // bob of 0.07 with lamp 1.6 dips the lamp 0.112 within the view.
    struct Stride {
        float bob, sway, lamp;
    };
    // The returned function outlives this call, so the stride is captured by value. The two
    // transforms are captured by reference and must live as long as the animator's states.
    auto pose = [&camera, &flashlight](Stride s) {
        return [&camera, &flashlight, s](float t, float w) {
            // One cycle is two steps: the absolute cosine dips twice while the sine sways once to
            // each side. Running, t = 0.25 gives up 0 and side 0.04, t = 0.5 gives up -0.07 and
            // side 0, and t = 0.75 gives side -0.04.
            const float phase = t * 2.0f * engine::kPi;
            // Lowest at each footfall (t = 0.5 and 1.0), highest between them.
            const float up = -s.bob * std::abs(std::cos(phase));
            const float side = s.sway * std::sin(phase);
            Vec3 eye = Vec3(side, kEyeHeight + up, 0);
            // The mix starts from the current position, so a partial w eases in from whatever pose
            // came before, and w = 1 lands exactly on this one.
            camera.setLocalPosition(glm::mix(camera.localPosition(), eye, w));
            // The lamp is the camera's child, so this adds to the camera's own motion. At a
            // running t = 0.25 the camera moves 0.04 sideways and the lamp 0.064 back, a net 0.024
            // the other way.
            Vec3 lamp = kFlashlightRest + Vec3(-side * s.lamp, up * s.lamp, 0);
            flashlight.setLocalPosition(glm::mix(flashlight.localPosition(), lamp, w));
        };
    };
    // The step events sit at 0.5 and 1.0 because the pose is lowest there; moving one without the
    // other would part the sound from the dip.
    animator.addState("run", {0.68f, true, {{0.5f, "step"}, {1.0f, "step"}}, pose({0.07f, 0.04f, 1.6f})},
                      [](const engine::Animator& a) { return a.getBool("isRunning"); });
    animator.addState("walk", {1.0f, true, {{0.5f, "step"}, {1.0f, "step"}}, pose({0.035f, 0.02f, 1.4f})},
                      [](const engine::Animator& a) { return a.getBool("isWalking"); });
    // Standing: a slow breath.
    animator.addState("idle", {4.0f, true, {}, [&camera, &flashlight](float t, float w) {
                                   const float breath = 0.008f * std::sin(t * 2.0f * engine::kPi);
                                   camera.setLocalPosition(glm::mix(camera.localPosition(), Vec3(0, kEyeHeight + breath, 0), w));
                                   // Half the breath again on top of the camera's, so the lamp
                                   // rises slightly within the view instead of looking fixed to
                                   // it.
                                   flashlight.setLocalPosition(
                                       glm::mix(flashlight.localPosition(), kFlashlightRest + Vec3(0, breath * 0.5f, 0), w));
                               }},
                      nullptr);
    // The name must match the one in the run and walk states. The movement is held by reference
    // and must outlive this callback.
    animator.onEvent = [&movement](std::string_view e) {
        if (e == "step") movement.footstepsAudio();
    };
}

}  // namespace

// Leaves hud, pause and all the behaviour pointers at their defaults for the caller and the later
// stages to fill.
PlayerRig makePlayer(engine::Scene& scene, const PlayerOptions& options) {
    PlayerRig rig;
    auto& body = scene.createObject("Player");
    body.setLayer(kPlayerLayer);
    body.transform().setPosition(options.position);
    body.transform().setRotation(engine::angleAxis(options.yaw, {0, 1, 0}));
    rig.body = &body;

    // A centre at half the height puts the capsule's base at the body's origin, 0.9 - 0.9 = 0, so
    // options.position is where the feet stand. Change height and center together.
    rig.controller = &body.addComponent<engine::CharacterController>();
    rig.controller->radius = 0.35f;
    rig.controller->height = 1.8f;
    rig.controller->center = Vec3(0, 0.9f, 0);

    // Only a placed object for now; addPlayerControls gives it its ground detection.
    auto& probe = scene.createObject("Ground Probe", &body);
    probe.transform().setLocalPosition({0, 0.3f, 0});
    probe.setLayer(kPlayerLayer);
    rig.groundProbe = &probe;

    // What the monster's line of sight looks for.
    auto& target = scene.createObject("Player Ray Target", &body);
    target.setTag(vocab::tags::kPlayer);
    target.setLayer(kPlayerLayer);
    target.transform().setLocalPosition({0, 1.15f, 0});
    auto& targetShape = target.addComponent<engine::CapsuleCollider>();
    targetShape.radius = 0.3f;
    targetShape.height = 1.3f;
    rig.rayTarget = &target;

    auto& cameraObject = scene.createObject("Camera", &body);
    cameraObject.transform().setLocalPosition({0, kEyeHeight, 0});
    rig.cameraTransform = &cameraObject.transform();
    rig.camera = &cameraObject.addComponent<engine::Camera>();
    rig.camera->fieldOfView = 62;
    rig.camera->nearClip = 0.05f;
    rig.camera->farClip = 140;
    cameraObject.addComponent<engine::AudioListener>();

    // The flashlight in the right hand, its beam from just beside the eye.
    auto& lamp = scene.createObject("Flashlight", &cameraObject);
    lamp.transform().setLocalPosition(kFlashlightRest);
    // Held a little low and inward, so the beam falls on the ground a few steps ahead.
    lamp.transform().setLocalRotation(engine::fromEuler({6.0f, -4.0f, 0}));
    auto lampBody = std::make_shared<engine::Mesh>();
    // The matrices apply right to left: each cylinder is shifted along its own Y axis, then the
    // quarter turn about X carries +Y to +Z. The handle's -0.12 thus ends up behind the lamp's
    // origin and the head's 0.06 in front.
    lampBody->append(*engine::Mesh::cylinder(0.028f, 0.2f, 10),
                     glm::rotate(engine::Mat4(1), engine::kPi / 2, Vec3(1, 0, 0)) *
                         glm::translate(engine::Mat4(1), Vec3(0, -0.12f, 0)));
    lampBody->append(*engine::Mesh::cylinder(0.042f, 0.07f, 12),
                     glm::rotate(engine::Mat4(1), engine::kPi / 2, Vec3(1, 0, 0)) *
                         glm::translate(engine::Mat4(1), Vec3(0, 0.06f, 0)));
    auto lampMaterial = engine::makeMaterial({0.08f, 0.08f, 0.09f, 1});
    lampMaterial->specular = 0.5f;
    lampMaterial->castsShadow = false;
    lamp.addComponent<engine::MeshRenderer>(lampBody, lampMaterial);
    rig.flashlightTransform = &lamp.transform();
    auto& beam = scene.createObject("Beam", &lamp);
    // Beyond the lamp's head, which is centred at 0.06 along the same axis, so the light starts
    // outside the mesh.
    beam.transform().setLocalPosition({0, 0, 0.13f});
    rig.flashlight = &beam.addComponent<engine::Light>(engine::Light::Type::Spot);
    rig.flashlight->color = Vec3(1.0f, 0.93f, 0.78f);
    rig.flashlight->intensity = 12.0f;
    rig.flashlight->range = 30.0f;
    rig.flashlight->spotAngle = 52.0f;

    rig.footsteps = &body.addComponent<engine::AudioSource>();
    // The listener is on the camera, well above this source on the body; without spatial sound
    // that offset has no effect on the player's own steps.
    rig.footsteps->spatial = false;
    return rig;
}

// Expects a rig from makePlayer. The run button is dereferenced without a check, so the HUD must
// really contain one.
void addPlayerControls(PlayerRig& rig) {
    auto& body = *rig.body;
    auto& hud = rig.hud;
    auto& bank = SoundBank::shared();

    // Stamina runs before movement, so the movement's word on the run button's visibility (hidden
    // while the player has no control, as in the intro) is the last one each frame.
    auto& stamina = body.addComponent<game::CanRun>(game::currentState().match);
    stamina.runButton = hud.runButton;
    stamina.runSlider = hud.staminaSlider;
    stamina.runValue = 1.0f;
    rig.stamina = &stamina;

    auto& movement = body.addComponent<game::CharacterMovement>(game::currentState().match, game::currentState().menu);
    movement.audioSorurce = rig.footsteps;
    movement.grassSounds = bank.footsteps(Surface::Grass);
    movement.dirtSounds = bank.footsteps(Surface::Dirt);
    movement.stoneSounds = bank.footsteps(Surface::Stone);
    movement.woodSounds = bank.footsteps(Surface::Wood);
    movement.sandSounds = bank.footsteps(Surface::Sand);
    movement.characterController = rig.controller;
    movement.walkSpeed = 1.8f;
    // The player's own layer is left out of the mask, so the body, the probe and the ray target do
    // not count as ground.
    movement.layer = engine::layerBit(kGroundLayer) | engine::layerBit(kDefaultLayer);
    movement.joystick = hud.joystick;
    movement.runButton = hud.runButton;
    rig.movement = &movement;

    rig.groundProbe->addComponent<game::GroundDetection>(game::currentState().match);

    auto& look = body.addComponent<game::CharacterCamera>(game::currentState().match, game::currentState().menu);
    look.characterCamera = rig.cameraTransform;
    rig.look = &look;

    // This is the behaviour, distinct from the HUD's button of the same name. It sits on that
    // button's object, and the handlers below keep a reference to it, so it must not be removed
    // while the button can still be pressed.
    auto& runButton = hud.runButton->object().addComponent<game::RunButton>(game::currentState().match);
    hud.runButton->onPointerDown.push_back([&runButton] { runButton.onPointerDown(); });
    hud.runButton->onPointerUp.push_back([&runButton] { runButton.onPointerUp(); });
}

// Without an intro rig.intro stays null, which addBodyAnimator tests for.
void addIntro(PlayerRig& rig, bool intro) {
    auto& hud = rig.hud;
    if (intro) {
        auto& walkIn = rig.body->addComponent<game::CharacterStartAnimation>(game::currentState().match);
        walkIn.characterController = rig.controller;
        walkIn.UI = hud.introHidden;
        walkIn.startPanel = hud.startPanel;
        rig.intro = &walkIn;
    } else {
        hud.startPanel->setActive(false);
    }
}

void addBodyAnimator(PlayerRig& rig) {
    rig.animator = &rig.body->addComponent<engine::Animator>();
    // The states' conditions read isRunning and isWalking from this very animator, so movement and
    // intro must be given the same one.
    rig.movement->characterAnimator = rig.animator;
    if (rig.intro) rig.intro->characterAnimator = rig.animator;
    addBodyAnimation(*rig.animator, *rig.cameraTransform, *rig.flashlightTransform, *rig.movement);
}

void addAimAndPadMode(PlayerRig& rig) {
    auto& hud = rig.hud;
    auto& crosshair = hud.canvas->addComponent<game::Crosshair>();
    crosshair.crosshair = hud.crosshair;
    // Spare batteries keep a layer of their own for the flashlight's aim, but turn the crosshair red too.
    crosshair.layers = engine::layerBit(kUsableLayer) | engine::layerBit(kPagesLayer) | engine::layerBit(kBatteryLayer);
    rig.crosshair = &crosshair;

    auto& gamepadMode = hud.canvas->addComponent<game::DisableUIGamepad>(game::currentState().menu);
    gamepadMode.UI = hud.touchControls;
}

void addControlsLayout(PlayerRig& rig, const std::vector<engine::SceneObject*>& otherCanvases) {
    auto& hud = rig.hud;
    auto& layout = hud.canvas->addComponent<game::ControlsLayout>();
    // Everything placed on the HUD's canvas itself and on the other canvases of the match's screen (the
    // centred ones mirror onto themselves), and the pause button on its own canvas.
    std::vector<engine::SceneObject*> canvases{hud.canvas};
    // Entries may be null, for a canvas the match does not have; the loop skips them.
    canvases.insert(canvases.end(), otherCanvases.begin(), otherCanvases.end());
    for (engine::SceneObject* canvas : canvases)
        if (canvas)
            for (engine::Transform* child : canvas->transform().children())
                if (auto* rt = child->object().getComponent<engine::RectTransform>()) layout.controls.push_back(rt);
    // Only the button is taken from the pause menu, not its canvas's other children.
    if (rig.pause.pauseButton)
        if (auto* rt = rig.pause.pauseButton->getComponent<engine::RectTransform>()) layout.controls.push_back(rt);
    layout.joystick = hud.joystick;
}

}  // namespace content
