#include "content/farm/FarmMap.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;
using kit::cosine;
using kit::distanceToSegment;
using kit::Piece;
using kit::Shape;
using kit::sine;
using kit::smooth;
using kit::Solid;
using vocab::Surface;

namespace {
constexpr float kTrackWidth = 3.0f;
constexpr int kDirt = static_cast<int>(Surface::Dirt), kStone = static_cast<int>(Surface::Stone),
              kWood = static_cast<int>(Surface::Wood);
// Pages and batteries out in the open: nothing grows or stands on them.
const Vec2 kFarmKeptClear[] = {{14, 24}, {40, -17}, {-31, 40}, {34, 34}, {50, 10}, {55, 64},
                               {-2, -40}, {-26, -1}, {20, 40}, {-50, 60}, {55, -45}};
const Vec2 kYard(0, 6), kHouse(-10, 12), kBarn(15, 13), kMill(-34, 44), kSilo(13, -34);

// The layout's dice. Each draw is its own statement: compilers order a call's arguments differently.
struct Dice {
    engine::Random rng;
    float operator()(float a, float b) { return rng.uniform(a, b); }
};
}  // namespace

float FarmLayout::groundHeight(float x, float z) const {
    float rolls = 0.28f * sine(x * 0.05f + 0.4f) * cosine(z * 0.043f - 1.0f) + 0.12f * sine((x + z) * 0.1f);
    for (const Flat& f : flats) {
        // Distance from the point to the rectangle, zero anywhere inside it, so the rolls vanish
        // there and return over 6 units. For the yard, centre (0, 6) and half size (17, 13), the
        // point (20, 6) gives d = (3, 0), halfway up that ramp.
        Vec2 d = glm::max(glm::abs(Vec2(x, z) - f.center) - f.half, Vec2(0));
        rolls *= smooth(0.0f, 6.0f, glm::length(d));
    }
    // The hollow is full depth out to 45% of the radius and gone at the rim. It is subtracted
    // after the levelling, so a flat would not cancel it.
    const float pondDip = 1.3f * (1.0f - smooth(pondRadius * 0.45f, pondRadius, glm::length(Vec2(x, z) - pond)));
    return rolls - pondDip;
}

bool FarmLayout::isClear(float x, float z, float margin) const {
    const Vec2 p(x, z);
    for (const auto& t : tracks)
        for (std::size_t i = 0; i + 1 < t.size(); ++i)
            if (distanceToSegment(p, t[i], t[i + 1]) < kTrackWidth * 0.5f + margin) return true;
    for (const Flat& f : flats)
        if (std::abs(x - f.center.x) < f.half.x + margin && std::abs(z - f.center.y) < f.half.y + margin) return true;
    if (glm::length(p - pond) < pondRadius + margin) return true;
    for (Vec2 r : kFarmKeptClear)
        if (glm::length(p - r) < 2.0f + margin) return true;
    return glm::length(p - Vec2(playerStart.x, playerStart.z)) < 5.0f + margin;
}
namespace {

// The level ground (the yard, the field, the mill's footing, the start) and the dirt tracks between them.
void planYardsAndTracks(FarmLayout& L) {
    L.playerStart = Vec3(0, 0, -70);
    L.playerYaw = 0;
    const Vec2 yard = kYard, mill = kMill;
    L.flats = {{yard, {17, 13}}, {{(L.cornLow.x + L.cornHigh.x) * 0.5f, (L.cornLow.y + L.cornHigh.y) * 0.5f},
                                  (L.cornHigh - L.cornLow) * 0.5f},
               {mill, {4, 4}}, {{0, -70}, {3, 3}}};
    L.tracks = {{{0, -80}, {0, -44}, {-3, -20}, {0, -7}},
                {{-6, 19}, {-16, 30}, {-31, 40}},
                {{8, 19}, {20, 30}, {28, 37}},
                {{-17, 0}, {-24, -6}},
                {{17, -2}, {38, -14}, {52, -20}},
                // Past the barn's front to the hay stack, and off the lane round its fence to the silo.
                {{17, 5}, {30, 8}, {40, 6}, {46.5f, 9.5f}},
                {{-2.25f, -26}, {8, -28.5f}, {11.5f, -29.8f}}};
    L.cornTrail = {{-24, -6}, {-32, -16}, {-43, -26.6f}};
    L.flats.push_back({kSilo, {3.6f, 3.6f}});
}

// Tracks of packed dirt.
void addTracks(FarmLayout& L) {
    kit::Pieces& P = L.pieces;
for (const auto& t : L.tracks)
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        Vec2 a0 = t[i], b0 = t[i + 1], d = b0 - a0;
        float length = glm::length(d);
        int pieces = std::max(1, static_cast<int>(std::ceil(length / 2.5f)));
        float yaw = std::atan2(d.x, d.y) * engine::kRadToDeg;
        for (int k = 0; k < pieces; ++k) {
            Vec2 a = a0 + d * (static_cast<float>(k) / static_cast<float>(pieces));
            Vec2 b = a0 + d * (static_cast<float>(k + 1) / static_cast<float>(pieces));
            Vec2 mid = (a + b) * 0.5f;
            float ha = L.groundHeight(a.x, a.y), hb = L.groundHeight(b.x, b.y);
            float tilt = -std::atan2(hb - ha, length / static_cast<float>(pieces)) * engine::kRadToDeg;
            P.add({"Track", Shape::Box, {mid.x, (ha + hb) * 0.5f - 0.12f, mid.y},
                   {kTrackWidth, 0.3f, length / static_cast<float>(pieces) + 0.4f}, yaw, kFarmDirtMat, Solid::Box, kDirt, tilt});
        }
    }
}

// The yard and the field are level: one slab each of trodden and tilled earth.
void addYardAndField(FarmLayout& L) {
    kit::Pieces& P = L.pieces;
    const Vec2 yard = kYard;
    P.add({"Yard", Shape::Box, {yard.x, -0.13f, yard.y}, {34, 0.3f, 26}, 0, kFarmDirtMat, Solid::Box, kDirt});
    const Vec2 cornMid = (L.cornLow + L.cornHigh) * 0.5f, cornSize = L.cornHigh - L.cornLow;
    P.add({"Field", Shape::Box, {cornMid.x, -0.13f, cornMid.y}, {cornSize.x, 0.3f, cornSize.y}, 0, kFarmDirtMat, Solid::Box, kDirt});
}

// The farmhouse, its porch and a stone path to the yard.
void addFarmhouse(FarmLayout& L) {
    kit::Pieces& P = L.pieces;
    const Vec2 house = kHouse;
    kit::Building b;
    b.position = Vec3(house.x, 0, house.y);
    b.width = 9;
    b.depth = 7;
    b.wallHeight = 2.8f;
    b.doorX = 1.5f;
    b.wallMaterial = kFarmPlankMat;
    b.floorMaterial = kFarmDarkPlankMat;
    b.roofMaterial = kFarmRoofMat;
    auto in = kit::addBuilding(P, b);
    P.add({"Table", Shape::Box, in({-1.5f, 0.23f + 0.75f, 1.0f}), {1.6f, 0.08f, 1.0f}, 0, kFarmDarkPlankMat});
    P.add({"Stove", Shape::Box, in({-3.6f, 0.23f + 0.5f, 2.8f}), {1.0f, 1.0f, 0.8f}, 0, kFarmStoneMat});
    P.add({"Bed", Shape::Box, in({3.2f, 0.23f + 0.25f, 2.2f}), {1.2f, 0.5f, 2.0f}, 0, kClothMat});
    P.add({"Porch", Shape::Box, in({1.5f, 0.06f, -4.4f}), {4.0f, 0.2f, 1.8f}, 0, kFarmPlankMat, Solid::Box, kWood});
    P.add({"Stone Path", Shape::Box, in({1.5f, -0.05f, -6.3f}), {1.6f, 0.2f, 2.2f}, 0, kFarmStoneMat, Solid::Box, kStone});
}

// The barn: tall, red, a loft of hay inside.
void addBarn(FarmLayout& L) {
    kit::Pieces& P = L.pieces;
    const Vec2 barn = kBarn;
    kit::Building b;
    b.position = Vec3(barn.x, 0, barn.y);
    b.width = 12;
    b.depth = 10;
    b.wallHeight = 4.6f;
    b.doorX = -1.5f;
    b.wallMaterial = kBarnMat;
    b.floorMaterial = kFarmPlankMat;
    b.roofMaterial = kFarmRoofMat;
    auto in = kit::addBuilding(P, b);
    for (Vec3 at : {Vec3(4.2f, 0.23f + 0.45f, 3.6f), Vec3(4.2f, 0.23f + 1.35f, 3.6f), Vec3(2.8f, 0.23f + 0.45f, 3.6f),
                    Vec3(-4.3f, 0.23f + 0.45f, 3.4f)})
        P.add({"Hay Bale", Shape::Box, in(at), {1.2f, 0.9f, 1.8f}, 0, kHayMat});
    P.add({"Stall", Shape::Box, in({-5.0f, 0.23f + 0.6f, -1.0f}), {0.12f, 1.2f, 3.0f}, 0, kFarmDarkPlankMat});
    P.add({"Stall", Shape::Box, in({-3.5f, 0.23f + 0.6f, -1.0f}), {0.12f, 1.2f, 3.0f}, 0, kFarmDarkPlankMat});
}

// A stone well in the yard and a low dry-stone wall along the yard's west side.
void addWellAndWall(FarmLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    P.addSolid({"Well", Shape::Cylinder, {-2, -0.1f, 0}, {0.9f, 0.9f, 0.9f}, 0, kFarmStoneMat, Solid::Cylinder, kStone}, 0.5f);
    P.add({"Well Roof", Shape::Cone, {-2, 1.9f, 0}, {1.2f, 0.7f, 1.2f}, 45, kFarmRoofMat, Solid::None});
    for (float dx : {-0.8f, 0.8f}) P.add({"Well Post", Shape::Box, {-2 + dx, 1.2f, 0}, {0.1f, 1.5f, 0.1f}, 0, kFarmPlankMat, Solid::None});
    for (float z = -6.0f; z < 18.0f; z += 4.0f)
        P.addSolid({"Stone Wall", Shape::Box, {-19.5f, 0.35f, z + 2.0f}, {0.7f, 0.9f, 3.9f}, uni(-3.0f, 3.0f), kFarmStoneMat,
                    Solid::Box, kStone}, 0.4f);
}

// The windmill: a tapering tower, a many-bladed wheel and a tail to the wind.
void addWindmill(FarmLayout& L) {
    kit::Pieces& P = L.pieces;
    const Vec2 mill = kMill;
    P.addSolid({"Mill Tower", Shape::Cone, {mill.x, -0.1f, mill.y}, {2.2f, 13.5f, 2.2f}, 45, kFarmDarkPlankMat,
                Solid::Cylinder}, 0.6f);
    for (float dx : {-1.6f, 1.6f})
        for (float dz : {-1.6f, 1.6f})
            P.addSolid({"Mill Leg", Shape::Box, {mill.x + dx, 4.0f, mill.y + dz}, {0.18f, 8.0f, 0.18f}, 0, kFarmPlankMat}, 0.6f);
    P.add({"Mill Head", Shape::Box, {mill.x, 10.2f, mill.y}, {0.7f, 0.7f, 1.6f}, 0, kTractorMat, Solid::None});
    P.add({"Mill Tail", Shape::Box, {mill.x, 10.3f, mill.y + 2.0f}, {0.06f, 1.1f, 2.4f}, 0, kTractorMat, Solid::None});
    L.vaneHub = Vec3(mill.x, 10.2f, mill.y - 0.95f);
    L.vaneYaw = 180.0f;  // the wheel faces south, over the yard
    P.addSolid({"Trough", Shape::Box, {mill.x + 3.5f, 0.3f, mill.y - 1.0f}, {0.9f, 0.6f, 2.6f}, 0, kFarmStoneMat});
}

// The pond: water in a hollow, reeds round its edge.
void addPond(FarmLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    P.add({"Pond", Shape::Cylinder, {L.pond.x, -0.55f, L.pond.y}, {L.pondRadius * 0.82f, 0.05f, L.pondRadius * 0.72f}, 0,
           kWaterMat, Solid::None});
    for (int i = 0; i < 40; ++i) {
        const float a = uni(0.0f, 2 * engine::kPi);
        const float r = uni(0.72f, 0.86f) * L.pondRadius;
        Vec2 p = L.pond + Vec2(cosine(a) * r, sine(a) * r * 0.9f);
        if (glm::length(p - Vec2(34, 34)) < 3.0f) continue;
        P.add({"Reed", Shape::Cylinder, {p.x, L.groundHeight(p.x, p.y) - 0.1f, p.y}, {0.03f, uni(0.8f, 1.6f), 0.03f}, 0,
               kCornMat, Solid::None, -1, uni(-12.0f, 12.0f)});
    }
}

// The corn: rows of stalks over the whole field, a scarecrow in its middle.
void addCornAndScarecrow(FarmLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    for (float x = L.cornLow.x + 0.6f; x < L.cornHigh.x - 0.4f; x += 1.1f)
        for (float z = L.cornLow.y + 0.5f; z < L.cornHigh.y - 0.4f; z += 0.85f) {
            const float jz = uni(-0.15f, 0.15f);
            const float jx = uni(-0.12f, 0.12f);
            const float h = uni(2.1f, 2.7f);
            const float yaw = uni(0.0f, 180.0f);
            if (glm::length(Vec2(x + jx, z + jz) - Vec2(-44, -24)) < 1.4f) continue;  // room round the scarecrow
            if (kit::distanceToTrails({x + jx, z + jz}, {L.cornTrail}) < 1.2f) continue;  // the trodden row to it
            L.corn.push_back({Vec3(x + jx, 0.02f, z + jz), h, yaw});
        }
    P.addSolid({"Scarecrow Pole", Shape::Cylinder, {-44, 0, -24}, {0.07f, 2.3f, 0.07f}, 0, kBarkMat, Solid::Cylinder}, 0.3f);
    P.add({"Scarecrow Arms", Shape::Box, {-44, 1.65f, -24}, {1.7f, 0.1f, 0.1f}, 20, kBarkMat, Solid::None});
    P.add({"Scarecrow Coat", Shape::Box, {-44, 1.35f, -24}, {0.7f, 0.8f, 0.28f}, 20, kClothMat, Solid::None});
    P.add({"Scarecrow Head", Shape::Sphere, {-44, 2.2f, -24}, {0.42f, 0.46f, 0.4f}, 20, kHayMat, Solid::None});
    P.add({"Scarecrow Hat", Shape::Cone, {-44, 2.38f, -24}, {0.42f, 0.45f, 0.42f}, 20, kClothMat, Solid::None});
}

// Tractors, one by the barn and one left in the east pasture.
void addTractors(FarmLayout& L) {
    kit::Pieces& P = L.pieces;
    for (auto [at, yaw] : {std::pair{Vec2(26, 3), 200.0f}, std::pair{Vec2(42, -20), 70.0f}}) {
        const engine::Quat r = engine::angleAxis(yaw, {0, 1, 0});
        const Vec3 base(at.x, L.groundHeight(at.x, at.y), at.y);
        P.addSolid({"Tractor", Shape::Box, base + r * Vec3(0, 1.0f, 0.4f), {1.2f, 1.0f, 3.2f}, yaw, kTractorMat}, 0.8f);
        P.add({"Tractor Cab", Shape::Box, base + r * Vec3(0, 2.0f, -0.6f), {1.3f, 1.2f, 1.2f}, yaw, kTractorMat, Solid::None});
        P.add({"Exhaust", Shape::Cylinder, base + r * Vec3(0.35f, 1.5f, 1.5f), {0.07f, 1.3f, 0.07f}, yaw, kTyreMat, Solid::None});
        for (float side : {-1.0f, 1.0f}) {
            P.add({"Tyre", Shape::Cylinder, base + r * Vec3(side * 0.62f, 0.85f, -0.6f), {0.85f, 0.45f, 0.85f}, yaw + 90.0f * side,
                   kTyreMat, Solid::None, -1, 90.0f});
            P.add({"Tyre", Shape::Cylinder, base + r * Vec3(side * 0.55f, 0.45f, 1.5f), {0.45f, 0.3f, 0.45f}, yaw + 90.0f * side,
                   kTyreMat, Solid::None, -1, 90.0f});
        }
    }
}

// Hay: a stack by the barn, round bales over the east pasture.
void addHay(FarmLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    for (int k = 0; k < 5; ++k)
        P.addSolid({"Hay Bale", Shape::Box, {48.0f + static_cast<float>(k % 3) * 1.9f, 0.45f + static_cast<float>(k / 3) * 0.9f + L.groundHeight(49, 13), 13.0f},
                    {1.8f, 0.9f, 1.2f}, 0, kHayMat}, 0.5f);
    // Round bales left in the meadows either side of the lane: the first thing a walker sees.
    for (Vec3 b : {Vec3(-9, -52, 30), Vec3(-11.5f, -48, 80), Vec3(-8.5f, -44, 10), Vec3(10, -46, 60), Vec3(12.5f, -41, 0)})
        P.addSolid({"Round Bale", Shape::Cylinder, {b.x, L.groundHeight(b.x, b.y) + 0.75f, b.y}, {0.75f, 1.3f, 0.75f}, b.z,
                    kHayMat, Solid::Box, -1, 90.0f}, 0.6f);
    for (int i = 0; i < 60; ++i) {
        const float z = uni(-60.0f, 0.0f);
        const float x = uni(24.0f, 66.0f);
        if (L.isClear(x, z, 1.5f)) continue;
        const float yaw = uni(0.0f, 360.0f);
        P.addSolid({"Round Bale", Shape::Cylinder, {x, L.groundHeight(x, z) + 0.75f, z}, {0.75f, 1.3f, 0.75f}, yaw, kHayMat, Solid::Box, -1, 90.0f}, 0.6f);
    }
}

// Fences: the pasture's, the lane's and the house garden's.
void addFences(FarmLayout& L) {
    kit::Pieces& P = L.pieces;
    auto ground = [&L](float x, float z) { return L.groundHeight(x, z); };
    const std::pair<Vec2, Vec2> fences[] = {
        {{22, -4}, {22, -58}}, {{22, -58}, {68, -58}}, {{68, -58}, {68, 0}}, {{68, 0}, {56, 0}}, {{46, 0}, {34, 0}},
        {{-4, -30}, {-4, -62}}, {{4, -30}, {4, -62}}, {{-20, 20}, {-20, 28}}, {{-20, 28}, {-2, 28}},
        {{-66, -4}, {-22, -4}}, {{-66, -50}, {-22, -50}},
    };
    for (const auto& [a, b] : fences) kit::addFence(P, a, b, ground, kFarmPlankMat, 3.5f);
}

// What the pages are pinned to, the trailhead board, the warm lights, the jetty and the silo, and the
// places a player names.
void addLandmarks(FarmLayout& L) {
    kit::Pieces& P = L.pieces;
    auto ground = [&L](float x, float z) { return L.groundHeight(x, z); };
    const Vec2 house = kHouse, barn = kBarn, mill = kMill, silo = kSilo;
    // The trailhead board just beyond where the walk-in ends, its face turned to the player there.
    const kit::BoardPlace board = kit::trailheadBoardPlace({L.playerStart.x, L.playerStart.z}, {L.playerStart.x, L.playerStart.z + 10.5f});
    L.board = Vec3(board.xz.x, L.groundHeight(board.xz.x, board.xz.y), board.xz.y);
    L.boardYaw = board.yaw;
    kit::addBoardFrame(P, L.board, L.boardYaw, kFarmDarkPlankMat);
    L.barnBack = kit::pin(Vec3(barn.x, 0, barn.y), 0, {1.0f, 1.5f, 5.08f}, {0, 1}, ground);
    L.lights.push_back({{barn.x - 1.5f, 3.4f, barn.y - 5.35f}, {1.0f, 0.62f, 0.3f}, 1.3f, 4.0f, 0.14f});  // the barn's lamp
    L.lights.push_back({{house.x + 3.0f, 2.4f, house.y - 3.8f}, {1.0f, 0.62f, 0.3f}, 1.0f, 3.5f, 0.1f});    // the porch lamp
    P.addSolid({"Mill Door", Shape::Box, {mill.x, 0.95f, mill.y - 2.1f}, {1.0f, 1.9f, 0.3f}, 0, kFarmPlankMat});
    L.mill = kit::pin(Vec3(mill.x, 0, mill.y - 2.1f), 0, {0, 1.35f, -0.15f}, {0, -1}, ground);
    L.scarecrow = kit::pin(Vec3(-44, 0, -24), 20.0f, {0, 1.3f, -0.14f}, {0, -1}, ground);
    L.well = kit::pin(Vec3(-2, 0, 0), 0, {-0.93f, 0.6f, 0}, {-1, 0}, ground);
    L.hayStack = kit::pin(Vec3(49.9f, L.groundHeight(49, 13), 13), 0, {0, 1.1f, -0.6f}, {0, -1}, ground);
    // A short jetty into the pond, its sign at the shore and a lantern at its end.
    {
        const Vec3 o(29.5f, L.groundHeight(29.5f, 39.5f), 39.5f);
        const float yaw = 33.7f;
        const engine::Quat r = engine::angleAxis(yaw, {0, 1, 0});
        P.add({"Jetty Deck", Shape::Box, o + r * Vec3(0, 0.12f, 3.0f), {1.4f, 0.12f, 6.2f}, yaw, kFarmPlankMat, Solid::Box, kWood});
        for (float x : {-0.6f, 0.6f})
            for (float z : {0.2f, 3.0f, 5.8f})
                P.add({"Jetty Post", Shape::Box, o + r * Vec3(x, -0.2f, z), {0.14f, 0.9f, 0.14f}, yaw, kFarmDarkPlankMat, Solid::None});
        P.add({"Jetty Post", Shape::Box, o + r * Vec3(0.6f, 0.9f, 5.8f), {0.12f, 1.8f, 0.12f}, yaw, kFarmDarkPlankMat, Solid::None});
        L.lights.push_back({o + r * Vec3(0.6f, 1.85f, 5.8f), {1.0f, 0.62f, 0.3f}, 1.1f, 4.0f, 0.1f});
        P.addSolid({"Jetty Sign", Shape::Box, o + r * Vec3(-1.1f, 0.75f, 0.18f), {0.1f, 1.5f, 0.1f}, yaw, kFarmDarkPlankMat});
        P.addSolid({"Jetty Sign", Shape::Box, o + r * Vec3(-1.1f, 1.25f, 0.1f), {0.6f, 0.5f, 0.06f}, yaw, kFarmPlankMat});
        L.jetty = kit::pin(o, yaw, {-1.1f, 1.22f, 0.07f}, {0, -1}, ground);
        L.landmarks.push_back({loc::TextId::MarkJetty, o + r * Vec3(0, 0, 3), 4.0f, 2.0f, {"Jetty Deck", "Jetty Post", "Jetty Sign"}});
    }
    // The silo in the meadow east of the lane: the tallest thing a walker sees from the gate, of pale
    // stone that takes what light there is.
    {
        P.addSolid({"Silo", Shape::Cylinder, {silo.x, -0.1f, silo.y}, {3.0f, 11.0f, 3.0f}, 0, kFarmStoneMat, Solid::Cylinder}, 0.5f);
        P.add({"Silo", Shape::Sphere, {silo.x, 10.9f, silo.y}, {6.1f, 3.2f, 6.1f}, 0, kFarmStoneMat, Solid::None});
        P.add({"Silo Door", Shape::Box, {silo.x, 1.0f, silo.y + 3.06f}, {1.2f, 2.0f, 0.12f}, 0, kFarmDarkPlankMat, Solid::None});
        L.silo = kit::pin(Vec3(silo.x, 0, silo.y + 3.06f), 0, {0, 1.35f, 0.06f}, {0, 1}, ground);
        L.landmarks.push_back({loc::TextId::MarkSilo, {silo.x, 0, silo.y}, 3.2f, 12.5f, {"Silo", "Silo Door"}});
    }
    // The pasture's tractor keeps one parking light on, on its far side from the page by it.
    L.lights.push_back({{43.6f, L.groundHeight(43.6f, -21.6f) + 1.3f, -21.6f}, {1.0f, 0.5f, 0.16f}, 0.8f, 2.2f, 0.1f});
    L.landmarks.insert(L.landmarks.begin(), {
        {loc::TextId::MarkFarmhouse, {house.x, 0, house.y}, 6.0f, 5.0f, {"Wall", "Roof", "Porch", "Stone Path", "Table", "Stove", "Bed"}},
        {loc::TextId::MarkBarn, {barn.x, 0, barn.y}, 7.0f, 7.5f, {"Wall", "Roof", "Hay Bale", "Stall"}},
        {loc::TextId::MarkWindmill, {mill.x, 0, mill.y}, 3.0f, 14.0f, {"Mill Tower", "Mill Leg", "Mill Head", "Mill Tail", "Mill Door", "Vane"}},
        {loc::TextId::MarkScarecrow, {-44, 0, -24}, 1.0f, 2.8f, {"Scarecrow Pole", "Scarecrow Arms", "Scarecrow Coat", "Scarecrow Head", "Scarecrow Hat"}},
        {loc::TextId::MarkHayStack, {49.9f, L.groundHeight(49, 13), 13}, 3.0f, 1.8f, {"Hay Bale"}},
        {loc::TextId::MarkTractor, {42, L.groundHeight(42, -20), -20}, 3.0f, 2.6f, {"Tractor", "Tractor Cab", "Exhaust", "Tyre"}},
        {loc::TextId::MarkWell, {-2, 0, 0}, 1.3f, 2.6f, {"Well", "Well Roof", "Well Post"}},
    });
}

// A broad tree, unless the spot is kept clear or in the corn.
void addTree(FarmLayout& L, Dice& uni, float x, float z, float scale) {
    kit::Pieces& P = L.pieces;
    if (L.isClear(x, z, 1.5f)) return;
    if (x > L.cornLow.x - 2 && x < L.cornHigh.x + 2 && z > L.cornLow.y - 2 && z < L.cornHigh.y + 2) return;
    const float h = uni(5.0f, 8.0f) * scale;
    const float yaw = uni(0.0f, 360.0f);
    const float gh = L.groundHeight(x, z);
    P.addSolid({"Tree Trunk", Shape::Cylinder, {x, gh - 0.2f, z}, {0.3f * scale, h * 0.6f, 0.3f * scale}, yaw, kBarkMat,
                Solid::Cylinder}, 0.4f);
    P.add({"Tree Crown", Shape::Sphere, {x, gh + h * 0.68f, z}, {h * 0.7f, h * 0.62f, h * 0.66f}, yaw, kLeavesMat, Solid::None});
}

// Trees: a ring of broad trees keeps the farm in, and a few stand round the buildings.
void addTrees(FarmLayout& L, Dice& uni) {
    for (float s = -L.halfSize + 2.0f; s <= L.halfSize - 2.0f; s += 5.5f)
        for (float d : {3.0f, 7.0f}) {
            const float j = uni(-1.2f, 1.2f);
            addTree(L, uni, s + j, -L.halfSize + d, 1.0f);
            addTree(L, uni, s + j, L.halfSize - d, 1.0f);
            addTree(L, uni, -L.halfSize + d, s + j, 1.0f);
            addTree(L, uni, L.halfSize - d, s + j, 1.0f);
        }
    for (int i = 0; i < 45; ++i) {
        const float z = uni(-66.0f, 66.0f);
        const float x = uni(-66.0f, 66.0f);
        const float s = uni(0.8f, 1.2f);
        if (x > 22 && z < 0) continue;  // the pasture stays open
        addTree(L, uni, x, z, s);
    }
}

}  // namespace

FarmLayout makeFarmLayout(std::uint32_t seed) {
    FarmLayout L;
    // The pieces in the order they draw their dice: a piece moved in this list moves every later one.
    Dice dice{engine::Random(seed)};
    planYardsAndTracks(L);
    addTracks(L);
    addYardAndField(L);
    addFarmhouse(L);
    addBarn(L);
    addWellAndWall(L, dice);
    addWindmill(L);
    addPond(L, dice);
    addCornAndScarecrow(L, dice);
    addTractors(L);
    addHay(L, dice);
    addFences(L);
    addLandmarks(L);
    addTrees(L, dice);
    return L;
}

MapLayout farmMap(const FarmLayout& farm) {
    MapLayout m;
    const FarmLayout* f = &farm;
    auto ground = [f](float x, float z) { return Vec3(x, f->groundHeight(x, z), z); };
    m.playerStart = farm.playerStart + Vec3(0, 0.05f, 0);
    m.playerYaw = farm.playerYaw;
    m.intro = true;
    m.walkInEnd = ground(farm.playerStart.x, farm.playerStart.z + 10.5f);
    const Vec3 floor(0, 0.23f, 0);
    m.movablePages = {{
        {ground(-11.5f, 13) + Vec3(0, 0.23f + 0.79f, 0), farm.barnBack.position, 0, farm.barnBack.yaw},  // 01: the farmhouse table, the barn's back wall
        {ground(15, 13) + floor, ground(40, -17)},                                           // 03: in the barn, by the pasture's tractor
        {farm.scarecrow.position, farm.well.position, farm.scarecrow.yaw, farm.well.yaw},    // 04: the scarecrow, the yard's well
        {farm.mill.position, farm.jetty.position, farm.mill.yaw, farm.jetty.yaw},            // 06: the windmill's door, the jetty's sign
    }};
    m.page02 = farm.hayStack.position;  // on the hay stack
    m.page02Yaw = farm.hayStack.yaw;
    m.page05 = farm.silo.position;  // on the silo's door
    m.page05Yaw = farm.silo.yaw;
    m.batteries = {ground(-2, -40), ground(-6, 10) + floor, ground(18, 15) + floor, ground(-26, -1), ground(20, 40),
                   ground(-50, 60), ground(55, -45)};
    m.doors = farm.pieces.doors;

    // Never in a building or a prop, never in the corn (a monster standing in it would be all but
    // unseen), never in the pond's hollow, never beyond the edge, never on the player at the start.
    m.noMonsterVolumes = farm.pieces.keepOut;
    const Vec2 cornMid = (farm.cornLow + farm.cornHigh) * 0.5f, cornSize = farm.cornHigh - farm.cornLow;
    m.noMonsterVolumes.push_back({Vec3(cornMid.x, 1.5f, cornMid.y), Vec3(cornSize.x + 1.5f, 4.0f, cornSize.y + 1.5f), 0});
    m.noMonsterVolumes.push_back({Vec3(farm.pond.x, 0, farm.pond.y), Vec3(2 * farm.pondRadius + 1, 6, 2 * farm.pondRadius + 1), 0});
    const float h = farm.halfSize, far = 60.0f;
    for (Vec3 c : {Vec3(0, 0, h + far * 0.5f - 1.0f), Vec3(0, 0, -h - far * 0.5f + 1.0f), Vec3(h + far * 0.5f - 1.0f, 0, 0),
                   Vec3(-h - far * 0.5f + 1.0f, 0, 0)}) {
        const bool alongX = std::abs(c.z) > 1.0f;
        m.noMonsterVolumes.push_back({c, alongX ? Vec3(2 * (h + far), 8, far) : Vec3(far, 8, 2 * (h + far)), 0});
    }
    m.noMonsterVolumes.push_back({farm.playerStart + Vec3(0, 1.5f, 6), {10, 3, 16}, 0});

    // The yard joins the lane to the tracks leaving it; the trodden row leaves the western track.
    m.trails = {{{0, -80}, {0, -44}, {-3, -20}, {0, -7}, {0, 6}}};
    for (std::size_t i = 1; i < farm.tracks.size(); ++i) {
        std::vector<Vec2> t = farm.tracks[i];
        if (glm::length(t.front() - Vec2(0, 6)) < 24.0f) t.insert(t.begin(), Vec2(0, 6));
        m.trails.push_back(std::move(t));
    }
    m.trails.push_back(farm.cornTrail);
    m.landmarks = farm.landmarks;
    m.warmLights = farm.lights;
    m.halfSize = farm.halfSize;
    m.boardPosition = farm.board;
    m.boardYaw = farm.boardYaw;

    m.weather.mayRain = true;
    m.weather.dryAmbience = "nightAmbience";
    m.weather.randomAmbience = true;
    m.weather.windmill = true;
    // Props that stop being drawn beyond the draw distance, as the forest's trees do.
    m.culledByDistance = {"Round Bale", "Hay Bale", "Tree Trunk", "Tree Crown", "Corn", "Reed", "Rail", "Post", "Tyre",
                          "Jetty Post", "Jetty Sign", "Mill Door", "Silo Door", "Board Frame"};
    m.groundHeight = [f](float x, float z) { return f->groundHeight(x, z); };
    return m;
}

}  // namespace content
