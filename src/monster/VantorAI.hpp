#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/core/Random.hpp"
#include "state/GameState.hpp"

namespace game {

/// The Vantor: never walks; stands, faces the player and teleports around them on a timer, at
/// distances that shrink with each page, and fills the fear meter while its ray reaches the player.
/// Dormant until VantorAI.canTeleport is set by the first page.
class VantorAI : public engine::Behaviour {
public:
    VantorAI(MatchState& match, const MenuState& menu) : match_(match), menu_(menu) {}
    engine::Transform* character = nullptr;          // scene: the player's body
    engine::Transform* characterRayPoint = nullptr;  // scene: where on the player the ray is aimed
    float vantorDistance = 0.0f;
    float fearAmount = 0.042f;     // scene; replaced at creation for difficulties 0..2
    float recoverFear = 0.0025f;   // scene: taken off the meter each frame
    float fearDistance = 21.0f;
    bool canFear = true;
    bool teleported = false;
    engine::AudioSource* jumpscareAudio = nullptr;  // scene
    float minTeleportDistance = 18.0f;
    float maxTeleportDistance = 28.0f;
    float timeToTeleport = 8.0f;
    float amountTime = 0.0f;
    std::int32_t teleportCount = 0;
    engine::Drawable* vantorRenderer = nullptr;  // scene: the visible body
    engine::Transform* vantorRaycast = nullptr;  // scene: origin of the line of sight, carried by the Vantor

    /// The match's dice, shared with the page spots when a seed sets them (MatchDice); a match with
    /// none makes its own from the device at the first teleport.
    std::shared_ptr<engine::Random> dice;
    /// Uniform draws in [0, 1] for the teleports, in place of the dice; tests put their own draws here.
    std::function<float()> random;

    /// One row of the ladder: what a number of collected pages sets each frame.
    struct Rung {
        float minTeleportDistance, maxTeleportDistance, timeToTeleport, fearDistance;
    };
    /// Rows for 1 to 5 pages; no page keeps the creation values, a sixth keeps the fifth row.
    static constexpr std::array<Rung, 5> kLadder{{
        {18, 28, 22, 21},
        {16, 25, 24, 19},
        {12, 22, 18, 17},
        {8, 16, 16, 15},
        {6, 12, 20, 12},
    }};
    static constexpr std::array<float, 3> kFearAmountByDifficulty{0.035f, 0.042f, 0.05f};
    static constexpr float kHeldBackAbove = 0.2f;     ///< a meter above this holds the teleport back
    static constexpr float kSightFear = 0.005f;       ///< added each frame while on screen and in sight
    static constexpr float kJumpscareDistance = 15.2f;
    static constexpr float kTurnSpeed = 20.0f;        ///< radians per second of the forced turn
    /// The distance term divides by no less than this: standing on the Vantor must not add infinity.
    static constexpr float kMinFearDistance = 0.5f;

    void create() override;
    void update() override;

    /// Moves the Vantor now, without any condition, and starts a jumpscare check.
    void teleport();

private:
    void fear();
    void castVantorRay();
    void vantorLookAt();
    void characterLookAtVantor();
    engine::Sequence jumpscareTime();
    float draw();

private:
    MatchState& match_;
    const MenuState& menu_;
};

}  // namespace game
