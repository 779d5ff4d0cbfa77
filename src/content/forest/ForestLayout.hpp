#pragma once
// Where everything stands on the forest map: generated from a seed, so the same map every run.
#include <cstdint>
#include <vector>

#include "content/match/MapKit.hpp"
#include "content/match/MapLayout.hpp"
#include "engine/core/Math.hpp"
#include "state/Vocabulary.hpp"

namespace content {

using vocab::Surface;
using vocab::surfaceTag;

struct TreeSpot {
    engine::Vec3 position;  ///< foot of the trunk, on the ground
    float height;
    float trunkRadius;
    float yaw;  ///< degrees
    int kind;   ///< 0 pine, 1 bare dead tree
};
struct PathSegment {
    engine::Vec2 from, to;  ///< x, z
    float width;
    Surface surface;
};
struct GroundPatch {
    engine::Vec2 center;
    float radius;
    Surface surface;
};
struct RockSpot {
    engine::Vec3 position;
    engine::Vec3 size;
    float yaw;
};
struct LogSpot {
    engine::Vec3 position;
    float length;
    float radius;
    float yaw;
};
struct FenceSegment {
    engine::Vec2 from, to;
};
struct CabinSpot {
    engine::Vec3 position;  ///< centre of the floor, at floor level
    float yaw;              ///< degrees; the door faces the cabin's -z side
    float width, depth;
};

/// Material slots of the forest's landmark pieces.
enum ForestPieceMaterial : int { kForestRockMat, kForestBarkMat, kForestDarkPlankMat, kForestPlankMat, kForestRustMat,
                                 kForestAshMat, kForestRootMat, kForestPieceMaterials };

/// The wood's named places besides the cabin, made of the map kit's shapes, and the faces of them the
/// pages are pinned to.
struct ForestLandmarks {
    kit::Pieces pieces;
    std::vector<Landmark> named;  ///< the cabin's among them
    std::vector<WarmLight> lights;
    kit::Pin truckDoor, stoneRing, outcrop, lookout, giantRoot, footbridge, well;
    engine::Vec3 board{0};  ///< the trailhead board, beside the path the walk-in goes up
    float boardYaw = 0;
};

struct ForestLayout {
    float halfSize = 80.0f;  ///< the map spans -halfSize..halfSize on x and z
    float cellSize = 2.0f;   ///< ground grid spacing
    std::vector<TreeSpot> trees;
    std::vector<PathSegment> paths;
    std::vector<GroundPatch> patches;
    std::vector<RockSpot> rocks;
    std::vector<LogSpot> logs;
    std::vector<FenceSegment> fence;
    CabinSpot cabin{};
    ForestLandmarks landmarks;
    /// The paths as lines of bends: the main path first, every other one leaving a path before it.
    std::vector<std::vector<engine::Vec2>> trails;
    engine::Vec3 playerStart{0};
    float playerYaw = 0;  ///< degrees; 0 faces +z

    /// Ground height at (x, z): gentle rolls around 0.
    float groundHeight(float x, float z) const;
    /// Ground heights on the grid, row by row along z, (2 * halfSize / cellSize + 1)^2 values.
    std::vector<float> heightGrid() const;
    int gridCount() const { return static_cast<int>(2 * halfSize / cellSize) + 1; }
    /// True if (x, z) lies on a path, a patch, the cabin's yard or the start clearing.
    bool isClearing(float x, float z, float margin) const;
};

ForestLayout makeForestLayout(std::uint32_t seed = 0xF0E57u);

/// A fingerprint of where everything stands, to the centimetre (and the tenth of a degree): equal on
/// two platforms when they grew the same forest. Rounded, so a last-bit difference of a platform's
/// sine does not count as a different world.
std::uint64_t layoutFingerprint(const ForestLayout& layout);

}  // namespace content
