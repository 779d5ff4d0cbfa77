#pragma once
// The capsule mover that walks the player: slides along walls, climbs steps, stands on gentle slopes.
#include <cstdint>
#include <limits>

#include "engine/physics/Collider.hpp"

namespace engine {

/// @brief What a move touched; bits of CharacterController::move's result.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool any(CollisionFlags f) { return f != CollisionFlags::None; }

/// @brief An upright capsule moved by displacements. It stops at colliders (not triggers, not those of its
/// own object or its children), enters triggers, and is not seen by rays or sphere tests.
class CharacterController : public Collider {
public:
    float radius = 0.5f;
    /// Total height, caps included.
    float height = 2.0f;
    /// Highest ledge climbed without a jump.
    float stepOffset = 0.3f;
    /// Steepest ground, in degrees, that counts as floor; steeper is a wall.
    float slopeLimit = 45.0f;
    /// Distance within which a surface counts as touched.
    float skinWidth = 0.02f;

    /// @brief Moves the object by `displacement` (world units) as far as the colliders let it.
    CollisionFlags move(Vec3 displacement);
    /// @brief Touched walkable ground during the last move that went downward.
    bool isGrounded() const { return grounded_; }
    /// @brief Actual displacement of the last move divided by the frame time.
    Vec3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    Kind kind() const override { return Kind::Controller; }
    ShapeKey shapeKey() const override { return {radius, height, 0, 0}; }

private:
    friend struct physics_detail::World;
    bool grounded_ = false;
    Vec3 velocity_{0};
    CollisionFlags flags_ = CollisionFlags::None;
    // Cosines of slopeLimit (and of it less a margin), as of the slope limit they were taken for.
    float cosinesFor_ = std::numeric_limits<float>::quiet_NaN();
    float cosLimit_ = 0, cosEven_ = 0;
};

}  // namespace engine
