#pragma once
#include <random>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Animator.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Joystick.hpp"
#include "state/GameState.hpp"

namespace game {

/// Walks the player relative to its facing, runs it straight ahead, applies gravity, drives the
/// body animator and plays footsteps chosen by the ground surface.
class CharacterMovement : public engine::Behaviour {
public:
    CharacterMovement(MatchState& match, const MenuState& menu) : match_(match), menu_(menu) {}
    // Scene references and values.
    engine::AudioSource* audioSorurce = nullptr;  // the footstep source
    std::vector<engine::AudioClipPtr> dirtSounds;
    std::vector<engine::AudioClipPtr> grassSounds;
    std::vector<engine::AudioClipPtr> stoneSounds;
    std::vector<engine::AudioClipPtr> woodSounds;
    std::vector<engine::AudioClipPtr> sandSounds;
    engine::CharacterController* characterController = nullptr;
    engine::Animator* characterAnimator = nullptr;
    float walkSpeed = 1.8f;
    engine::LayerMask layer = 0;  // what counts as ground for the grounded test
    engine::Joystick* joystick = nullptr;
    engine::Button* runButton = nullptr;

    static constexpr float gravity = -9.81f;
    static constexpr float runSpeed = 5.5f;
    static constexpr float runAnimatorSpeed = 1.18f;
    static constexpr float groundedRadius = 0.5f;

    // State set by the code.
    bool isGrounded = false;
    engine::Vec3 runButtonScale{1, 1, 1};
    engine::Vec3 notRunButtonScale{0.94f, 0.94f, 1};
    engine::Vec3 velocity{0, 0, 0};
    float moveX = 0;
    float moveZ = 0;

    void create() override;
    void update() override;

    /// Plays one footstep for the surface underfoot; the walk and run clips call it at each footfall.
    void footstepsAudio();

private:
    void walking();
    void running();
    void applyGravity();
    const std::vector<engine::AudioClipPtr>* surfaceSounds(int groundNumber) const;
    bool wantsToRunByTouch() const;

    std::mt19937 random_{0x5eed};
    bool touchRunsThisFrame_ = false;

private:
    MatchState& match_;
    const MenuState& menu_;
};

}  // namespace game
