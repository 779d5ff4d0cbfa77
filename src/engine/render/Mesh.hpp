#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Serial.hpp"

namespace engine {

/// @brief An axis-aligned box; empty when min > max.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    /// @brief The box around this one after `m` (a transform matrix) is applied.
    Bounds transformed(const Mat4& m) const;
    void encapsulate(Vec3 p);
};

/// @brief Triangle mesh data on the CPU; the renderer uploads it to the GPU on first draw.
///
/// Positions, normals and uvs run in parallel; indices are triangles, counter-clockwise seen from outside
/// in a left-handed world (x right, y up, z forward).
///
/// A mesh whose vertices only the device needs (the ground, trees, the Vantor's body: nothing reads
/// them back for colliders or picking) is marked deviceOnly by whoever makes it: once a GL device has
/// uploaded it (or the renderer has cut its own tiled copy of it), the vertices and indices here go,
/// and the mesh keeps its bounds, index count and version. Reading them after that (on the processor,
/// or by a second device that never had them) stops the program with a line saying so.
class Mesh {
public:
    bool deviceOnly = false;  ///< the device lets go of the vertices here once it has its own copy

    std::vector<Vec3>& positions() { return held(positions_); }
    const std::vector<Vec3>& positions() const { return held(positions_); }
    std::vector<Vec3>& normals() { return held(normals_); }
    const std::vector<Vec3>& normals() const { return held(normals_); }
    std::vector<Vec2>& uvs() { return held(uvs_); }
    const std::vector<Vec2>& uvs() const { return held(uvs_); }
    std::vector<std::uint32_t>& indices() { return held(indices_); }
    const std::vector<std::uint32_t>& indices() const { return held(indices_); }
    /// @brief How many indices there are (three a triangle), also once the vertices are let go.
    std::size_t indexCount() const { return released_ ? releasedIndexCount_ : indices_.size(); }

    /// @brief True once a device has taken the vertices of a deviceOnly mesh and this copy is gone.
    bool released() const { return released_; }
    /// @brief For the device, once it holds its own copy of a deviceOnly mesh: the vertices and indices
    /// here go (their memory with them). The mesh itself is unchanged, only where it is kept, hence const.
    void releaseVertices() const;

    /// @brief Local bounds; call recalculateBounds() after editing positions by hand.
    const Bounds& bounds() const { return bounds_; }
    void recalculateBounds();
    /// @brief Bumped by recalculateBounds(): the GPU copy is refreshed when it changes.
    unsigned version() const { return version_; }
    /// @brief Taken when the mesh is made: batches are ordered by it, not by the mesh's address.
    std::uint64_t serial() const { return serial_.value(); }

    /// @brief Appends another mesh placed by `m` (trees made of trunk and crown, a cabin of boards).
    void append(const Mesh& other, const Mat4& m = Mat4(1));

    /// @brief A box of `size` centred on the origin, uv per face.
    static std::shared_ptr<Mesh> box(Vec3 size = Vec3(1));
    /// @brief An upright cylinder of `height` on the origin's plane (y from 0 to height), capped.
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 12);
    /// @brief An upright cone from radius `radius` at y = 0 to a point at y = height, with a base cap.
    static std::shared_ptr<Mesh> cone(float radius, float height, int segments = 12);
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 16, int rings = 10);
    /// @brief An upright capsule of total `height` centred on the origin.
    static std::shared_ptr<Mesh> capsule(float radius, float height, int segments = 16, int rings = 8);
    /// @brief A flat square of `size` in the xz plane facing up, uv 0..1 across it.
    static std::shared_ptr<Mesh> plane(Vec2 size = Vec2(10), int cells = 1);
    /// @brief A vertical quad of `size` in the xy plane facing -z (toward a viewer in front of it).
    static std::shared_ptr<Mesh> quad(Vec2 size = Vec2(1));
    /// @brief Ground from a grid of `cols` x `rows` heights (row-major, z rows), `cellSize` apart,
    /// centred on the origin; uv counts cells so a tiled texture repeats once per cell.
    static std::shared_ptr<Mesh> heightmapGround(const std::vector<float>& heights, int cols, int rows, float cellSize);

private:
    template <class V>
    V& held(V& v) const {
        if (released_) [[unlikely]] readAfterRelease();
        return v;
    }
    [[noreturn]] void readAfterRelease() const;

    mutable std::vector<Vec3> positions_;
    mutable std::vector<Vec3> normals_;
    mutable std::vector<Vec2> uvs_;
    mutable std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    unsigned version_ = 0;
    mutable bool released_ = false;
    mutable std::size_t releasedIndexCount_ = 0;
    Serial serial_;
};
using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
