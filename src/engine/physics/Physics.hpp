#pragma once
// Layers, ray hits and the query shorthands that behaviours use (through the engine's PhysicsWorld service).
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

class Collider;
class SceneObject;

/// @brief One bit per layer (0..31) that a query looks at.
using LayerMask = std::uint32_t;

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
/// @brief Every layer but "ignore raycast": what a query sees unless told otherwise.
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// @brief The mask with only `layer` set (0 for a layer outside 0..31).
constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0; }

/// @brief The closest collider a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    /// @brief The hit object's tag ("" when nothing was hit).
    const std::string& tag() const;
};

namespace physics {

/// @brief Closest non-trigger collider on `mask` along the ray, within maxDistance; false with no physics.
bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask mask = kDefaultRaycastLayers);
/// @brief True if any shown, enabled, non-trigger collider on `mask` overlaps the sphere.
bool checkSphere(Vec3 center, float radius, LayerMask mask = kDefaultRaycastLayers);

}  // namespace physics
}  // namespace engine
