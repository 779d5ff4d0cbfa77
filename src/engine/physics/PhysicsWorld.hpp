#pragma once
// The physics subsystem: Bullet's collision world behind an opaque pointer.
#include <memory>

#include "engine/core/Subsystem.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {

namespace physics_detail {
struct World;
}

/// @brief Holds every collider; answers rays and sphere tests, moves character controllers and reports
/// trigger entries. Colliders register themselves with the engine's PhysicsWorld service when added.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// @brief Closest non-trigger collider on `mask` along the ray (direction need not be unit length).
    /// Colliders that contain the origin are not hit.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = kDefaultRaycastLayers);
    /// @brief True if any non-trigger collider on `mask` overlaps the sphere.
    bool checkSphere(Vec3 center, float radius, LayerMask mask = kDefaultRaycastLayers);

    /// @brief Step 6: follows moved transforms, then calls onTriggerEnter for new trigger overlaps.
    void afterLateUpdate() override;
    /// @brief Brings every collider to its transform now (queries do this themselves when needed).
    void syncTransforms();

    /// @brief Colliders registered (shown or not).
    std::size_t colliderCount() const;

    /// @brief Shortcuts the character controller takes because they end where the exact tests would; each
    /// can be switched off on one world to compare its walks with the exact ones.
    struct Shortcuts {
        /// Walkers over even heightfield ground take one face instead of its triangles.
        bool evenGroundContacts = true;
        /// A walk with gravity folded in over open even ground takes one slanted step, not a walk and a drop.
        bool slantedSteps = true;
        /// A walk blocked only by sides taller than a step keeps its result instead of trying the step.
        bool tallSidesShortcut = true;
    };
    Shortcuts& shortcuts();

private:
    friend class Collider;
    friend class CharacterController;
    void add(Collider& c);
    void remove(Collider& c);

    std::unique_ptr<physics_detail::World> world_;
};

}  // namespace engine
