#pragma once
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace game {

/// Keeps the map's re-teleport volumes asleep while the Vantor stands still. The Vantor never walks,
/// so it can only come to stand in a volume by a teleport: after it moves, the volumes near its new
/// spot are shown for one frame of trigger tests, then hidden again (a hidden volume costs the
/// physics nothing, and a thousand awake ones would each test the trees inside them every frame).
/// A check is followed by a frame asleep, so each check meets the volumes afresh and a re-teleport
/// that lands in the same volume is caught again.
class ReteleportVolumes : public engine::Behaviour {
public:
    engine::Transform* vantor = nullptr;         // scene
    std::vector<engine::SceneObject*> volumes;   // scene: each with a trigger box and a VantorDebug

    /// Volumes whose box comes within this of the Vantor's spot are woken (its body's reach).
    static constexpr float kReach = 1.0f;

    void create() override;
    void lateUpdate() override;

    /// Volumes shown at present (for tests and the benchmark).
    std::size_t awakeCount() const { return awake_.size(); }

private:
    struct Box {
        engine::Vec3 min, max;
    };
    std::vector<Box> bounds_;
    std::vector<engine::SceneObject*> awake_;
    engine::Vec3 last_{0};
    bool known_ = false;
    bool pending_ = true;
};

}  // namespace game
