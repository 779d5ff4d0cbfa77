#pragma once
// Collider components: the shapes that rays, sphere tests, triggers and character controllers meet.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class PhysicsWorld;
class CharacterController;
namespace physics_detail {
struct Body;
struct World;
}

/// @brief Base of every collider. It follows its object's transform (scaled by the world scale) and
/// uses the object's layer and tag; hidden, disabled or destroyed colliders take part in nothing.
class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Cylinder, Heightfield, Mesh, Controller };
    /// Shape numbers compared at each sync so that edits made after adding the component are seen.
    using ShapeKey = std::array<float, 4>;

    /// @brief A trigger volume: never hit by rays or sphere tests; reports colliders entering it.
    bool isTrigger = false;
    /// @brief Offset of the shape from the object's origin, in the object's local space.
    Vec3 center{0};

    const std::string& tag() const;
    int layer() const;
    /// @brief Shown, enabled and not destroyed: only such colliders take part in queries and triggers.
    bool participates() const;

    virtual Kind kind() const = 0;
    virtual ShapeKey shapeKey() const = 0;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class PhysicsWorld;
    friend class CharacterController;
    friend struct physics_detail::Body;
    friend struct physics_detail::World;
    PhysicsWorld* world_ = nullptr;
    physics_detail::Body* body_ = nullptr;
};

/// @brief A box of `size` (full edge lengths) about `center`.
class BoxCollider : public Collider {
public:
    Vec3 size{1};
    Kind kind() const override { return Kind::Box; }
    ShapeKey shapeKey() const override { return {size.x, size.y, size.z, 0}; }
};

/// @brief A sphere; non-uniform scale uses the largest axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Kind kind() const override { return Kind::Sphere; }
    ShapeKey shapeKey() const override { return {radius, 0, 0, 0}; }
};

/// @brief A capsule of total `height` (caps included) along local Y, or local Z when not vertical.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    bool vertical = true;
    Kind kind() const override { return Kind::Capsule; }
    ShapeKey shapeKey() const override { return {radius, height, vertical ? 1.0f : 0.0f, 0}; }
};

/// @brief An upright cylinder (along local Y) of `height`, the shape of a tree trunk.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Kind kind() const override { return Kind::Cylinder; }
    ShapeKey shapeKey() const override { return {radius, height, 0, 0}; }
};

/// @brief Static ground: a grid of heights; sample (x, z) stands at local (x·cellSize, h, z·cellSize) + center.
class HeightfieldCollider : public Collider {
public:
    /// @brief Sets the grid (row-major, heights[z·width + x]); needs width, depth >= 2 and width·depth heights.
    void setHeights(int width, int depth, std::vector<float> heights, float cellSize);
    int width() const { return width_; }
    int depth() const { return depth_; }
    float cellSize() const { return cellSize_; }
    const std::vector<float>& heights() const { return heights_; }
    /// @brief Height of the grid at local (x, z), bilinear between samples; 0 outside or without data.
    float heightAt(float x, float z) const;

    Kind kind() const override { return Kind::Heightfield; }
    ShapeKey shapeKey() const override { return {static_cast<float>(revision_), cellSize_, 0, 0}; }

private:
    int width_ = 0;
    int depth_ = 0;
    float cellSize_ = 1.0f;
    std::vector<float> heights_;
    unsigned revision_ = 0;
};

/// @brief A static triangle mesh (floors, walls, buildings): vertices in local space, three indices a triangle.
class MeshCollider : public Collider {
public:
    void setMesh(std::vector<Vec3> vertices, std::vector<unsigned> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<unsigned>& indices() const { return indices_; }

    Kind kind() const override { return Kind::Mesh; }
    ShapeKey shapeKey() const override { return {static_cast<float>(revision_), 0, 0, 0}; }

private:
    std::vector<Vec3> vertices_;
    std::vector<unsigned> indices_;
    unsigned revision_ = 0;
};

}  // namespace engine
