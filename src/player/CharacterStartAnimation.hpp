#pragma once
#include <vector>

#include "engine/core/Animator.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/physics/CharacterController.hpp"
#include "state/GameState.hpp"

namespace game {

/// The walk-in at the start of a match: one second standing, 7.5 seconds walking straight ahead,
/// then movement, look and the controls are handed to the player.
class CharacterStartAnimation : public engine::Behaviour {
public:
    explicit CharacterStartAnimation(MatchState& match) : match_(match) {}
    engine::CharacterController* characterController = nullptr;  // scene
    engine::Animator* characterAnimator = nullptr;                // scene
    std::vector<engine::SceneObject*> UI;                         // scene: controls hidden meanwhile
    engine::SceneObject* startPanel = nullptr;                    // scene

    bool _canWalk = false;

    static constexpr float standingTime = 1.0f;
    static constexpr float walkTime = 7.5f;
    static constexpr float walkSpeed = 1.4f;

    void create() override;
    void update() override;

    engine::Sequence canWalkTime();

private:
    MatchState& match_;
};

}  // namespace game
