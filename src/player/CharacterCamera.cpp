#include "player/CharacterCamera.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/GameState.hpp"
#include "state/SettingsKeys.hpp"
#include "state/Vocabulary.hpp"

namespace game {

void CharacterCamera::create() {
    match_.CharacterCamera.canMove = true;
    leftFingerId = -1;
    rightFingerId = -1;
    halfScreenWidth = static_cast<float>(engine::Engine::current().platform().screenWidth()) / splitDivisor;
    const auto& store = engine::Engine::current().settings();
    invertLook = keys::readFlag(store, keys::invertLook);
    padSensitivityPercent = static_cast<float>(keys::readOr(store, keys::padSensitivity));
    leftHanded = keys::readFlag(store, keys::leftHanded);
}

int CharacterCamera::sideOf(float x) const {
    // Mirrored for the left hand: the stick's part is the same width, on the right.
    const float split = leftHanded ? static_cast<float>(engine::Engine::current().platform().screenWidth()) - halfScreenWidth
                                   : halfScreenWidth;
    if (x < split) return leftHanded ? 1 : -1;
    if (x > split) return leftHanded ? -1 : 1;
    return 0;
}

// Rebuilds the tilt from the angle instead of adding to it, so the clamp on rotationY also limits
// the camera.
void CharacterCamera::applyPitch() {
    if (characterCamera) characterCamera->setLocalRotation(engine::angleAxis(rotationY, {1, 0, 0}));
}

void CharacterCamera::lateUpdate() {
    const bool scanned = scannedLastFrame_;
    scannedLastFrame_ = false;
    if (!match_.CharacterCamera.canMove || match_.GameMenu.isPaused) return;
    auto& input = engine::Engine::current().service<engine::Input>();
    const float sensitivity = static_cast<float>(match_.GameMenu.sensitivityValue);
    const float dt = engine::deltaTime();

    const float pitchSign = invertLook ? -1.0f : 1.0f;
    if (menu_.MainMenu.isUsingGamepad) {
        const float padSensitivity = sensitivity * padSensitivityPercent / 100.0f;
        rotationY = std::clamp(rotationY - pitchSign * dt * (input.getAxis(vocab::kLookYAxis) * padSensitivity),
                               -pitchLimit, pitchLimit);
        applyPitch();
        transform().rotate({0, 1, 0}, dt * (input.getAxis(vocab::kLookXAxis) * padSensitivity));
        return;
    }

    // A finger lifted while paused (a second finger on the pause button, Escape, the pad) ended
    // unseen: held on, its id would keep the side taken from every later finger.
    if (!scanned) releaseLostFingers();
    touchScan(sensitivity);
    scannedLastFrame_ = true;
    if (rightFingerId == -1) return;
    const engine::Vec2 look = match_.CharacterCamera.lookInput;
    rotationY = std::clamp(rotationY - pitchSign * look.y, -pitchLimit, pitchLimit);
    applyPitch();
    transform().rotate({0, 1, 0}, look.x);
}

void CharacterCamera::releaseLostFingers() {
    const auto& touches = engine::Engine::current().service<engine::Input>().touches();
    auto stillHeld = [&touches](int id) {
        for (const engine::Touch& t : touches)
            if (static_cast<int>(t.fingerId) == id)
                // A touch that begins now under the old id is another finger.
                return t.phase != engine::TouchPhase::Began && t.phase != engine::TouchPhase::Ended &&
                       t.phase != engine::TouchPhase::Canceled;
        return false;
    };
    if (leftFingerId != -1 && !stillHeld(leftFingerId)) leftFingerId = -1;
    if (rightFingerId != -1 && !stillHeld(rightFingerId)) rightFingerId = -1;
}

void CharacterCamera::touchScan(float sensitivity) {
    auto& input = engine::Engine::current().service<engine::Input>();
    const float dt = engine::deltaTime();
    for (const engine::Touch& t : input.touches()) {
        const int id = static_cast<int>(t.fingerId);
        switch (t.phase) {
            case engine::TouchPhase::Began:
                // A touch exactly on the split line belongs to neither side. The look finger keeps its
                // name, rightFingerId, in either hand.
                if (sideOf(t.position.x) < 0 && leftFingerId == -1)
                    leftFingerId = id;
                else if (sideOf(t.position.x) > 0 && rightFingerId == -1) {
                    rightFingerId = id;
                    // The last finger's final move is still in the look input; turning by it again
                    // here would jerk the view at every new touch (a tap on the page button included).
                    match_.CharacterCamera.lookInput = {0, 0};
                }
                break;
            case engine::TouchPhase::Moved:
                if (id == rightFingerId) match_.CharacterCamera.lookInput = t.deltaPosition * sensitivity * dt;
                break;
            case engine::TouchPhase::Stationary:
                if (id == rightFingerId) match_.CharacterCamera.lookInput = {0, 0};
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                if (id == leftFingerId)
                    leftFingerId = -1;
                else if (id == rightFingerId) {
                    rightFingerId = -1;
                    match_.CharacterCamera.lookInput = {0, 0};
                }
                break;
        }
    }
}

}  // namespace game
