#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "monster/VantorAI.hpp"
#include "monster/VantorReteleport.hpp"

namespace game {

/// Keeps the Vantor out of the map's no-go places (every trunk, rock and log, every rise of the
/// ground). The Vantor never walks, so it can only come to stand in one by a teleport: at the end of
/// the frame of each teleport, the places its body comes near are looked at, and for each that its
/// body stands in, it is sent away again. A frame that looked at any place is followed by one that
/// looks at none, so a re-teleport is looked at in the frame after next, and one that lands in the same
/// place is caught again.
class ReteleportVolumes : public engine::Behaviour {
public:
    struct Place {
        engine::Vec3 center{0};
        engine::Vec3 size{1};
        float yaw = 0;  ///< degrees about the vertical
    };
    VantorAI* vantorAI = nullptr;             // scene
    VantorReteleport* reteleport = nullptr;   // scene: what sends the Vantor away
    std::vector<Place> places;                // scene: where the Vantor must not stand
    float bodyRadius = 0.25f;                 // scene: the Vantor's upright capsule, standing on its feet
    float bodyHeight = 2.0f;                  // scene

    /// Places the body comes within this of are looked at (its radius and a little air).
    static constexpr float kReach = 0.3f;
    /// At most this many places near one landing are looked at, the first ones of the list.
    static constexpr std::size_t kMostPlaces = 8;

    void lateUpdate() override;

    /// True if a body of `radius` standing at (x, z) would touch the place, seen from above.
    static bool touches(const Place& p, float x, float z, float radius);
    /// True if an upright capsule of `radius` and `height` standing at `feet` reaches into the place.
    static bool standsIn(const Place& p, engine::Vec3 feet, float radius, float height);
    /// Places looked at this frame (for tests and the benchmark).
    std::size_t awakeCount() const { return awake_; }

private:
    std::size_t awake_ = 0;
    std::int32_t seen_ = -1;  ///< the teleport count at the last look
    bool pending_ = true;
};

}  // namespace game
