#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Component.hpp"
#include "state/GameState.hpp"

namespace engine {
class Transform;
class MeshRenderer;
}  // namespace engine

namespace game {

/// On a map object: its own mesh is drawn only while it stands nearer to `character` than the pause
/// menu's draw distance plus 12 units. Colliders and behaviours stay on, paused or not.
///
/// Forests carry thousands of these, so none has a per-frame step of its own: each joins one packed
/// list, and the scene's DistanceCulling runs the test for all of them once a frame.
class DistanceOptimization : public engine::Component {
public:
    engine::Transform* character = nullptr;  // scene: the player

    static constexpr std::int32_t margin = 12;

    /// The draw limit for a draw distance: the integer sum, compared as a real number.
    static float limitFor(std::int32_t drawDistance) { return static_cast<float>(drawDistance + margin); }
    /// Runs the test for every live culled object at the pause menu's draw distance.
    static void cullAll(std::int32_t drawDistance);
    /// Culled objects alive now.
    static std::size_t liveCount();

protected:
    void onAttach() override;
    void onDetach() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::size_t slot_ = 0;
};

/// The per-frame step of every DistanceOptimization: one per scene that has any.
class DistanceCulling : public engine::Behaviour {
public:
    explicit DistanceCulling(const MatchState& match) : match_(match) {}
    void update() override { DistanceOptimization::cullAll(match_.GameMenu.drawDistanceValue); }

private:
    const MatchState& match_;
};

}  // namespace game
