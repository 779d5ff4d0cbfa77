#pragma once
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "monster/VantorAI.hpp"

namespace game {

/// Stands the map's re-teleport volumes where they are needed, when they are needed. The Vantor never
/// walks, so it can only come to stand in a no-go place by a teleport: after each one, a few trigger
/// volumes (each with its VantorDebug) are put on the no-go places its body touches, for one frame of
/// trigger tests, then hidden again. A map has thousands of such places (every trunk, rock and log,
/// every rise of the ground); as colliders of their own they would cost every physics query of every
/// frame. A check is followed by a frame asleep, so each check meets the volumes afresh and a
/// re-teleport that lands in the same place is caught again.
class ReteleportVolumes : public engine::Behaviour {
public:
    struct Place {
        engine::Vec3 center{0};
        engine::Vec3 size{1};
        float yaw = 0;  ///< degrees about the vertical
    };
    VantorAI* vantorAI = nullptr;                // scene
    std::vector<Place> places;                   // scene: where the Vantor must not stand
    std::vector<engine::SceneObject*> volumes;   // scene: trigger boxes with a VantorDebug, placed on demand

    /// Places the body comes within this of are covered (its radius and a little air).
    static constexpr float kReach = 0.3f;

    void create() override;
    void lateUpdate() override;

    /// True if a body of `radius` standing at (x, z) would touch the place.
    static bool touches(const Place& p, float x, float z, float radius);
    /// Volumes standing at present (for tests and the benchmark).
    std::size_t awakeCount() const { return awake_; }

private:
    std::size_t awake_ = 0;
    std::int32_t seen_ = -1;  ///< the teleport count at the last look
    bool pending_ = true;
};

}  // namespace game
