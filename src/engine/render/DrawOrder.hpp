#pragma once
// The order opaque batches are drawn in. Internal to engine/render.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

/// @brief One instanced draw: a mesh and a material at many places.
struct DrawBatch {
    const Mesh* mesh;
    MeshPtr meshRef;
    const Material* material;
    std::vector<Mat4> models;
    /// Per instance (parallel to models): how far it stands from the camera, the key it is sorted by.
    std::vector<float> depths;
    /// The part of the mesh's indices drawn: all of them unless the batch is one tile of a tiled mesh.
    std::uint32_t firstIndex = 0;
    std::int32_t indexCount = -1;
    /// No spot light's beam reaches any instance: drawn without the spots' lighting and shadow lookups,
    /// which would add nothing there.
    bool outOfBeams = false;
    /// No point light's reach takes in any instance: drawn without the point lights' loop.
    bool outOfPoints = false;
};

/// @brief A wide mesh (the ground) regrouped into tiles, so that tiles out of view are skipped and the
/// rest take their own places in the front-to-back order. Same vertices; indices grouped tile by tile.
struct TiledMesh {
    struct Tile {
        std::uint32_t firstIndex, indexCount;
        Bounds bounds;  ///< in the mesh's own space
    };
    MeshPtr mesh;  ///< the regrouped copy, drawn in place of the original
    std::vector<Tile> tiles;
};

/// @brief The tiles of `m`, or null when it is too small or too simple for tiles to pay.
std::shared_ptr<const TiledMesh> tileMesh(const Mesh& m);

/// @brief Where a drawable falls in the opaque order: the distance from `eye` to the nearest point of its
/// box, except that a huge one (the ground) is drawn after the near things that stand on it.
float drawDepth(const Bounds& worldBounds, Vec3 eye);

/// @brief Nearest first, so early depth testing skips what nearer things hide: sorts each batch's
/// instances, splits batches at distance bands, then orders the pieces by their nearest instance.
/// Batches without depths keep their place relative to each other (distance 0).
void orderFrontToBack(std::vector<DrawBatch>& batches);

}  // namespace engine
