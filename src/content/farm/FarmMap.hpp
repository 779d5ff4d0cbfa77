#pragma once
// The farm: a farmhouse and a barn round a dirt yard, a windmill, a corn field taller than a man,
// hay bales, two tractors, fences, a scarecrow, a pond and dirt tracks, ringed by trees.
#include <cstdint>
#include <vector>

#include "content/match/MapKit.hpp"
#include "content/match/MapLayout.hpp"

namespace content {

struct FarmLayout {
    float halfSize = 80.0f;
    float cellSize = 2.0f;
    kit::Pieces pieces;
    engine::Vec3 playerStart{0};
    float playerYaw = 0;
    /// The corn field, x and z from its low corner to its high one.
    engine::Vec2 cornLow{-64, -46}, cornHigh{-24, -8};
    /// Every stalk's foot (x, ground, z), its height and turn; drawn in blocks, with no collider.
    struct Stalk {
        engine::Vec3 foot;
        float height, yaw;
    };
    std::vector<Stalk> corn;
    engine::Vec2 pond{34, 46};
    float pondRadius = 9.0f;
    /// Where the windmill's vane turns: its hub and the way it faces.
    engine::Vec3 vaneHub{0};
    float vaneYaw = 0;
    struct Flat {
        engine::Vec2 center;
        engine::Vec2 half;  ///< a rectangle, levelled to 0
    };
    std::vector<Flat> flats;
    std::vector<std::vector<engine::Vec2>> tracks;
    /// A trodden row through the corn to the scarecrow: no track laid, the stalks simply gone.
    std::vector<engine::Vec2> cornTrail;
    std::vector<Landmark> landmarks;
    std::vector<WarmLight> lights;
    engine::Vec3 board{0};  ///< the trailhead board, beside the way in
    float boardYaw = 0;
    /// Faces the pages are pinned to.
    kit::Pin barnBack, mill, scarecrow, well, hayStack, jetty, silo;

    /// Gentle rolls of pasture, level in the yard and the field, and the pond's hollow.
    float groundHeight(float x, float z) const;
    bool isClear(float x, float z, float margin) const;
};

enum FarmMaterial : int { kGrassMat, kFarmDirtMat, kFarmStoneMat, kFarmPlankMat, kFarmDarkPlankMat, kBarnMat, kFarmRoofMat,
                          kHayMat, kCornMat, kTractorMat, kTyreMat, kBarkMat, kLeavesMat, kWaterMat, kClothMat,
                          kFarmMaterials };

FarmLayout makeFarmLayout(std::uint32_t seed = 0xFA23u);
MapLayout farmMap(const FarmLayout& farm);

}  // namespace content
