/*
 * Each frame a ray through the crosshair decides whether a door is in reach, which drives the
 * button's visibility and the gamepad path. Both inputs end in openDoor, which casts its own ray
 * instead of reusing the frame's result. A toggle flips DoorState first, the animator and sound
 * follow the new value, and a short sequence then holds canDoorInteract off.
 */
#include "world/DoorInteraction.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "state/GameState.hpp"
#include "world/DoorState.hpp"
#include "state/Vocabulary.hpp"

namespace game {

namespace {
constexpr int kPadUse = 2;

bool aimRay(const engine::RectTransform* crosshair, engine::RaycastHit& hit) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !crosshair) return false;
    const engine::Ray ray = camera->screenPointToRay(crosshair->screenCenter());
    return engine::physics::raycast(ray.origin, ray.direction, hit, DoorInteraction::reach);
}
}  // namespace

void DoorInteraction::create() {
    canDoorInteract = true;
    isAimingDoor = false;
}

void DoorInteraction::update() {
    engine::RaycastHit hit;
    // The ray comes first so that the tag is read only after a hit; during the lock this is false,
    // so the button hides too.
    const bool aiming = aimRay(crosshair, hit) && canDoorInteract && hit.tag() == vocab::tags::kDoor;
    if (openDoorButton) openDoorButton->setActive(aiming);
    isAimingDoor = aiming;

    const engine::Input& input = engine::Engine::current().service<engine::Input>();
    if (input.getButtonDown(kPadUse) && !match_.GameMenu.isPaused && isAimingDoor &&
        menu_.MainMenu.isUsingGamepad)
        openDoor();
}

void DoorInteraction::openDoor() {
    // The lock is honoured here as well as by hiding the button: two presses in one frame (a tap and
    // the pad, or a double call) would otherwise swing the door open and shut again at once.
    if (!canDoorInteract) return;
    engine::RaycastHit hit;
    // A miss, or a hit without DoorState, returns before the lock starts, so it costs no wait.
    if (!aimRay(crosshair, hit) || !hit.object) return;
    auto* door = hit.object->getComponent<DoorState>();
    if (!door) return;
    door->doorIsOpen = !door->doorIsOpen;
    if (auto* animator = hit.object->getComponent<engine::Animator>()) animator->setBool("isOpen", door->doorIsOpen);
    if (auto* audio = hit.object->getComponent<engine::AudioSource>()) {
        // Indexed by the state after the flip: with a single clip in the list, closing plays it
        // and opening starts no sound.
        const std::size_t clip = door->doorIsOpen ? 1 : 0;
        if (clip < doorClips.size()) {
            audio->clip = doorClips[clip];
            audio->play();
        }
    }
    startSequence(canDoorInteractTime());
}

engine::Sequence DoorInteraction::canDoorInteractTime() {
    canDoorInteract = false;
    co_await engine::wait(lockSeconds);
    canDoorInteract = true;
}

}  // namespace game
