#pragma once
// The desert: a cold clear night over sand, a dry riverbed, mesas and rocks, a sand road with its
// fence and telegraph line, an abandoned gas station, two shacks and a wrecked car.
#include <cstdint>
#include <vector>

#include "content/match/MapKit.hpp"
#include "content/match/MapLayout.hpp"

namespace content {

struct DesertLayout {
    float halfSize = 80.0f;  ///< the map spans -halfSize..halfSize on x and z
    float cellSize = 2.0f;
    kit::Pieces pieces;
    engine::Vec3 playerStart{0};
    float playerYaw = 0;
    /// Where buildings stand the ground is levelled, so their floors sit on it.
    struct Flat {
        engine::Vec2 center;
        float radius;
    };
    std::vector<Flat> flats;
    std::vector<engine::Vec2> road;  ///< the road's bends, x and z
    /// The road first, then the worn trails off it to each landmark.
    std::vector<std::vector<engine::Vec2>> trails;
    std::vector<Landmark> landmarks;
    std::vector<WarmLight> lights;
    engine::Vec3 board{0};  ///< the trailhead board, beside the way in
    float boardYaw = 0;
    /// Faces the pages are pinned to.
    kit::Pin pump, tower, billboard, bridge, eastPorch, camp;

    /// Sand dunes a few tenths high, and the riverbed's dip.
    float groundHeight(float x, float z) const;
    /// Where the riverbed runs at x.
    static float riverZ(float x);
    /// True if (x, z) is on the road, a building's yard or the start, grown by `margin`.
    bool isClear(float x, float z, float margin) const;
};

/// Material slots of the desert's palette.
enum DesertMaterial : int { kSandMat, kRockMat, kMesaMat, kPlankMat, kDarkPlankMat, kTinMat, kCactusMat,
                            kDeadWoodMat, kRustMat, kDirtMat, kPoleMat, kWireMat, kDesertMaterials };

DesertLayout makeDesertLayout(std::uint32_t seed = 0xDE5E27u);
/// The desert's match layout (its scenery left for the scene builder to set).
MapLayout desertMap(const DesertLayout& desert);

}  // namespace content
