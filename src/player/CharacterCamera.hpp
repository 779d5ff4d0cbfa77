#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Transform.hpp"
#include "state/GameState.hpp"

namespace game {

/// Turns the body left and right and tilts the camera, from one finger on the right part of the
/// screen (the left part for a left-handed player) or from the gamepad's right stick. Runs after
/// every per-frame step.
class CharacterCamera : public engine::Behaviour {
public:
    CharacterCamera(MatchState& match, const MenuState& menu) : match_(match), menu_(menu) {}
    engine::Transform* characterCamera = nullptr;  // scene: the camera, a child of the body

    float rotationY = 0;  // pitch in degrees, [-80, 80]; positive looks down
    int leftFingerId = -1;
    int rightFingerId = -1;
    float halfScreenWidth = 0;

    /// Read from the options at creation: the vertical look upside down, the gamepad's look speed in
    /// percent of the sensitivity, and the look finger's side (left for a left-handed player).
    bool invertLook = false;
    float padSensitivityPercent = 100.0f;
    bool leftHanded = false;

    static constexpr float pitchLimit = 80.0f;
    // The look side starts a little right of the middle, leaving the joystick a wider left part.
    static constexpr float splitDivisor = 1.85f;

    void create() override;
    void lateUpdate() override;

private:
    void touchScan(float sensitivity);
    /// The side a touch beginning at `x` belongs to: -1 the stick's, 1 the look's, 0 neither (the line).
    int sideOf(float x) const;
    /// Lets go of a held finger whose touch ended while nothing was scanned.
    void releaseLostFingers();
    bool scannedLastFrame_ = false;
    void applyPitch();

private:
    MatchState& match_;
    const MenuState& menu_;
};

}  // namespace game
