#include "content/desert/DesertMap.hpp"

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
constexpr float kRoadWidth = 4.0f;
// Where pages and batteries lie out in the open: no rock or cactus grows on them.
const Vec2 kDesertKeptClear[] = {{13, -20}, {-44, 15.7f}, {36, 33}, {-10, -36.5f}, {38, 3}, {-34, 62}, {-42, -30},
                                 {-2, -48}, {-24, 16}, {10, 40}, {50, -28}, {-50, 28}};
constexpr int kStone = static_cast<int>(Surface::Stone),
              kDirt = static_cast<int>(Surface::Dirt);
// Flat-topped towers of stone that wall the view.
const struct Mesa {
    Vec2 at;
    float radius, height;
} kMesas[] = {{{-48, -44}, 9, 11}, {{52, -50}, 11, 9}, {{-54, 52}, 12, 13}, {{46, 14}, 7, 10},
              {{-22, 62}, 6, 8}, {{24, 66}, 9, 12}, {{-58, -6}, 6, 7}, {{28, -58}, 5, 6}};
const Vec2 kStation(20, -16), kShackWest(-34, 4), kShackEast(40, 48);

// The layout's dice. Each draw is its own statement: compilers order a call's arguments differently.
struct Dice {
    engine::Random rng;
    float operator()(float a, float b) { return rng.uniform(a, b); }
};
}  // namespace

float DesertLayout::riverZ(float x) { return 24.0f + 9.0f * sine(x * 0.045f); }

float DesertLayout::groundHeight(float x, float z) const {
    // Long low dunes: enough to read as sand in moonlight, never more than a few tenths from level.
    float dunes = 0.26f * sine(x * 0.06f + 0.7f) * cosine(z * 0.05f - 0.3f) + 0.12f * sine((x - z) * 0.11f);
    for (const Flat& f : flats) dunes *= smooth(f.radius, f.radius + 6.0f, glm::length(Vec2(x, z) - f.center));
    // The riverbed: a flat-bottomed channel a metre deep, with banks a few units wide.
    float bed = 1.1f * (1.0f - smooth(2.5f, 6.0f, std::abs(z - riverZ(x))));
    return dunes - bed;
}

bool DesertLayout::isClear(float x, float z, float margin) const {
    Vec2 p(x, z);
    for (std::size_t i = 0; i + 1 < road.size(); ++i)
        if (distanceToSegment(p, road[i], road[i + 1]) < kRoadWidth * 0.5f + margin) return true;
    for (const Flat& f : flats)
        if (glm::length(p - f.center) < f.radius + margin) return true;
    return glm::length(p - Vec2(playerStart.x, playerStart.z)) < 5.0f + margin;
}

namespace {

// The sand road comes in from the south, passes the gas station, crosses the riverbed and runs out north
// between the mesas; the yards around the buildings and the start are levelled.
void planRoadAndYards(DesertLayout& L) {
    L.playerStart = Vec3(0.0f, 0.0f, -70.0f);
    L.playerYaw = 0.0f;
    L.road = {{0, -80}, {0, -44}, {6, -22}, {8, -2}, {2, 22}, {-8, 46}, {-6, 80}};
    L.flats = {{kStation, 10.0f}, {kShackWest, 5.5f}, {kShackEast, 5.5f}, {{0, -70}, 4.0f}};
    L.playerStart.y = L.groundHeight(0, -70);
}

// The road: slabs of packed dirt laid on the ground, each leaning with it.
void addRoad(DesertLayout& L) {
    kit::Pieces& P = L.pieces;
    for (std::size_t i = 0; i + 1 < L.road.size(); ++i) {
        Vec2 a0 = L.road[i], b0 = L.road[i + 1], d = b0 - a0;
        float length = glm::length(d);
        int pieces = std::max(1, static_cast<int>(std::ceil(length / 2.5f)));
        float yaw = std::atan2(d.x, d.y) * engine::kRadToDeg;
        for (int k = 0; k < pieces; ++k) {
            Vec2 a = a0 + d * (static_cast<float>(k) / static_cast<float>(pieces));
            Vec2 b = a0 + d * (static_cast<float>(k + 1) / static_cast<float>(pieces));
            Vec2 mid = (a + b) * 0.5f;
            float ha = L.groundHeight(a.x, a.y), hb = L.groundHeight(b.x, b.y);
            float tilt = -std::atan2(hb - ha, length / static_cast<float>(pieces)) * engine::kRadToDeg;
            P.add({"Road", Shape::Box, {mid.x, (ha + hb) * 0.5f - 0.12f, mid.y},
                   {kRoadWidth, 0.3f, length / static_cast<float>(pieces) + 0.4f}, yaw, kDirtMat, Solid::Box, kDirt, tilt});
        }
    }
}

// A fence along the road's east side, broken in places.
void addRoadFence(DesertLayout& L) {
    kit::Pieces& P = L.pieces;
    auto ground = [&L](float x, float z) { return L.groundHeight(x, z); };
    for (std::size_t i = 0; i + 1 < L.road.size(); ++i) {
        Vec2 a = L.road[i], b = L.road[i + 1], d = glm::normalize(b - a);
        Vec2 side(d.y, -d.x);  // east of a road running north
        float length = glm::length(b - a);
        for (float s = 4.0f; s + 10.0f < length; s += 18.0f) {
            if (i == 0 && s < 20.0f) continue;  // the start stays open for the walk-in
            Vec2 f0 = a + d * s + side * 4.2f, f1 = a + d * (s + 10.0f) + side * 4.2f;
            if (std::abs(f0.y - DesertLayout::riverZ(f0.x)) < 8 || std::abs(f1.y - DesertLayout::riverZ(f1.x)) < 8) continue;
            kit::addFence(P, f0, f1, ground, kDeadWoodMat, 3.4f);
        }
    }
}

// Telegraph poles along the road's west side, their wires sagging between neighbours.
void addTelegraphLine(DesertLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    std::vector<Vec3> poleTops;
    for (std::size_t i = 0; i + 1 < L.road.size(); ++i) {
        Vec2 a = L.road[i], b = L.road[i + 1], d = glm::normalize(b - a);
        Vec2 side(-d.y, d.x);
        float length = glm::length(b - a);
        for (float s = 0.0f; s < length; s += 14.0f) {
            Vec2 p = a + d * s + side * 4.0f;
            if (std::abs(p.x) > L.halfSize - 3 || std::abs(p.y) > L.halfSize - 3) continue;
            float h = L.groundHeight(p.x, p.y);
            float yaw = std::atan2(d.x, d.y) * engine::kRadToDeg;
            float lean = uni(-4.0f, 4.0f);
            P.addSolid({"Pole", Shape::Cylinder, {p.x, h - 0.3f, p.y}, {0.13f, 7.3f, 0.13f}, yaw, kPoleMat, Solid::Cylinder, -1, lean}, 0.4f);
            P.add({"Crossbar", Shape::Box, {p.x, h + 6.3f, p.y}, {1.6f, 0.12f, 0.12f}, yaw, kPoleMat, Solid::None});
            poleTops.emplace_back(p.x, h + 6.25f, p.y);
        }
    }
    // Wires sag between neighbouring poles: a thin dark line against the stars.
    for (std::size_t i = 0; i + 1 < poleTops.size(); ++i) {
        Vec3 a = poleTops[i], b = poleTops[i + 1];
        Vec3 d = b - a;
        float flat = glm::length(Vec2(d.x, d.z));
        if (flat > 20.0f) continue;
        float yaw = std::atan2(d.x, d.z) * engine::kRadToDeg;
        float tilt = -std::atan2(d.y, flat) * engine::kRadToDeg;
        for (float off : {-0.6f, 0.6f}) {
            Vec3 side = Vec3(d.z, 0, -d.x) / flat * off;
            P.add({"Wire", Shape::Box, (a + b) * 0.5f + side - Vec3(0, 0.25f, 0), {0.03f, 0.03f, glm::length(d)}, yaw,
                   kWireMat, Solid::None, -1, tilt});
        }
    }
}

// The gas station: a shop with its door to the road, a canopy over two dead pumps.
void addGasStation(DesertLayout& L) {
    kit::Pieces& P = L.pieces;
    const Vec2 station = kStation;
    kit::Building shop;
    shop.position = Vec3(station.x + 3.0f, L.groundHeight(station.x + 3, station.y), station.y);
    shop.yaw = 90.0f;  // the front (-z) faces west, to the road
    shop.width = 9;
    shop.depth = 7;
    shop.wallHeight = 3.0f;
    shop.wallMaterial = kDarkPlankMat;
    shop.floorMaterial = kPlankMat;
    shop.roofMaterial = kTinMat;
    shop.pitched = false;
    auto in = kit::addBuilding(P, shop);
    // The counter and a fallen shelf inside.
    P.add({"Counter", Shape::Box, in({2.2f, 0.23f + 0.5f, 1.2f}), {2.6f, 1.0f, 0.7f}, 90.0f, kPlankMat});
    P.add({"Shelf", Shape::Box, in({-3.0f, 0.23f + 0.9f, 2.8f}), {2.2f, 1.8f, 0.5f}, 90.0f, kDarkPlankMat});
    // Canopy on four posts between the shop and the road.
    const Vec2 c(station.x - 7.0f, station.y);
    const float gh = L.groundHeight(c.x, c.y);
    for (float dx : {-3.0f, 3.0f})
        for (float dz : {-4.0f, 4.0f})
            P.addSolid({"Canopy Post", Shape::Box, {c.x + dx, gh + 2.0f, c.y + dz}, {0.25f, 4.0f, 0.25f}, 0, kRustMat}, 0.4f);
    P.add({"Canopy", Shape::Box, {c.x, gh + 4.1f, c.y}, {7.6f, 0.3f, 9.6f}, 0, kTinMat, Solid::None});
    P.add({"Slab", Shape::Box, {c.x, gh - 0.1f, c.y}, {8.0f, 0.3f, 10.0f}, 0, kRockMat, Solid::Box, kStone});
    for (float dz : {-2.0f, 2.0f})
        P.addSolid({"Pump", Shape::Box, {c.x, gh + 0.85f, c.y + dz}, {0.7f, 1.5f, 0.5f}, 0, kRustMat}, 0.4f);
    // A tall sign by the road, long dead.
    P.addSolid({"Sign Post", Shape::Cylinder, {c.x - 6.0f, gh, c.y - 7.0f}, {0.15f, 5.5f, 0.15f}, 0, kRustMat, Solid::Cylinder}, 0.4f);
    P.add({"Sign", Shape::Box, {c.x - 6.0f, gh + 5.4f, c.y - 7.0f}, {0.2f, 1.6f, 2.6f}, 0, kRustMat, Solid::None});
}

// Two shacks, one west of the road and one to the north-east.
void addShacks(DesertLayout& L) {
    kit::Pieces& P = L.pieces;
    for (auto [spot, yaw] : {std::pair{kShackWest, 200.0f}, std::pair{kShackEast, 150.0f}}) {
        kit::Building shack;
        shack.position = Vec3(spot.x, L.groundHeight(spot.x, spot.y), spot.y);
        shack.yaw = yaw;
        shack.width = 5.5f;
        shack.depth = 4.5f;
        shack.wallHeight = 2.5f;
        shack.doorX = -0.8f;
        shack.wallMaterial = kDarkPlankMat;
        shack.floorMaterial = kPlankMat;
        shack.roofMaterial = kTinMat;
        auto in = kit::addBuilding(P, shack);
        P.add({"Cot", Shape::Box, in({1.5f, 0.23f + 0.25f, 1.2f}), {1.0f, 0.5f, 1.9f}, yaw, kDarkPlankMat});
        P.add({"Porch", Shape::Box, in({0, 0.06f, -3.2f}), {3.0f, 0.2f, 1.7f}, yaw, kPlankMat, Solid::Box,
               static_cast<int>(Surface::Wood)});
    }
}

// The wrecked car, nose in the sand off the road.
void addWreckedCar(DesertLayout& L) {
    kit::Pieces& P = L.pieces;
    const Vec2 c(-9.0f, -32.0f);
    const float gh = L.groundHeight(c.x, c.y);
    P.addSolid({"Car Body", Shape::Box, {c.x, gh + 0.6f, c.y}, {1.9f, 0.8f, 4.4f}, 35.0f, kRustMat, Solid::Box, -1, 4.0f}, 0.5f);
    P.add({"Car Cabin", Shape::Box, {c.x + 0.25f, gh + 1.25f, c.y + 0.35f}, {1.7f, 0.6f, 2.0f}, 35.0f, kRustMat, Solid::None, -1, 4.0f});
    const engine::Quat r = engine::angleAxis(35.0f, {0, 1, 0});
    for (float sx : {-0.95f, 0.95f})
        for (float sz : {-1.4f, 1.4f}) {
            Vec3 w = Vec3(c.x, gh + 0.05f, c.y) + r * Vec3(sx, 0, sz);
            P.add({"Wheel", Shape::Cylinder, w, {0.36f, 0.25f, 0.36f}, 35.0f + 90.0f, kWireMat, Solid::None, -1, 90.0f});
        }
}

// The mesas, with fallen blocks at each one's foot.
void addMesas(DesertLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    for (const Mesa& m : kMesas) {
        float yaw = uni(0.0f, 360.0f);
        P.addSolid({"Mesa", Shape::Cylinder, {m.at.x, -1.0f, m.at.y}, {m.radius, m.height, m.radius * 0.9f}, yaw, kMesaMat,
                    Solid::Cylinder, kStone}, 0.8f);
        P.add({"Mesa Cap", Shape::Cylinder, {m.at.x, m.height - 1.2f, m.at.y}, {m.radius * 1.08f, 0.8f, m.radius * 0.98f},
               yaw + 10.0f, kRockMat, Solid::None});
        // Fallen blocks at its foot.
        for (int k = 0; k < 4; ++k) {
            float a = uni(0.0f, 2 * engine::kPi);
            float s = uni(1.2f, 2.6f);
            Vec2 p = m.at + Vec2(cosine(a), sine(a)) * (m.radius + s * 0.4f);
            P.addSolid({"Boulder", Shape::Sphere, {p.x, L.groundHeight(p.x, p.y) + s * 0.3f, p.y}, {s * 1.3f, s, s * 1.1f},
                        uni(0.0f, 360.0f), kRockMat, Solid::Box, kStone}, 0.6f);
        }
    }
}

// A ring of cliffs closes the edge.
void addEdgeCliffs(DesertLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    for (float s = -L.halfSize; s <= L.halfSize; s += 9.0f)
        for (int side = 0; side < 4; ++side) {
            const float along = s + uni(-2.0f, 2.0f);
            const float inset = uni(2.0f, 4.0f);
            const float e = L.halfSize - inset;
            Vec2 p = side == 0 ? Vec2(along, -e) : side == 1 ? Vec2(along, e) : side == 2 ? Vec2(-e, along) : Vec2(e, along);
            const float h = uni(3.0f, 9.0f);
            const float w = uni(4.0f, 7.0f);
            P.addSolid({"Cliff", Shape::Box, {p.x, h * 0.5f - 0.5f, p.y}, {w, h, uni(4.0f, 6.0f)}, uni(0.0f, 360.0f), kMesaMat,
                        Solid::Box, kStone}, 0.5f);
        }
}

// Worn trails off the road to each landmark, the trailhead board, the warm lights, the landmarks
// the board names and the faces the pages are pinned to: the water tower, the old camp, the billboard
// and the river bridge are built here, the station, the shacks and the car above.
void addLandmarksAndTrails(DesertLayout& L) {
    kit::Pieces& P = L.pieces;
    auto ground = [&L](float x, float z) { return L.groundHeight(x, z); };
    // --- worn trails off the road to the station's door, the water tower, the shacks, the old camp and
    // the billboard: packed dirt a little narrower than the road ---
    L.trails = {L.road,
                {{7, -13}, {18.6f, -16}},
                {{7.7f, -5}, {20, -1}, {27.6f, 1.6f}},
                {{7.5f, 4}, {-12, 8}, {-31, 8.8f}},
                {{0, -41}, {-8, -37}, {-24, -32}, {-36.6f, -32}},
                {{-3, 34}, {18, 44}, {36.2f, 51.2f}},
                {{-7.3f, 60}, {-12.2f, 59.2f}}};
    for (std::size_t t = 1; t < L.trails.size(); ++t)
        for (std::size_t i = 0; i + 1 < L.trails[t].size(); ++i) {
            const Vec2 a = L.trails[t][i], b = L.trails[t][i + 1], d = b - a;
            const int pieces = std::max(1, static_cast<int>(std::ceil(glm::length(d) / 2.5f)));
            const float yaw = std::atan2(d.x, d.y) * engine::kRadToDeg, step = glm::length(d) / static_cast<float>(pieces);
            for (int k = 0; k < pieces; ++k) {
                const Vec2 p0 = a + d * (static_cast<float>(k) / static_cast<float>(pieces));
                const Vec2 p1 = a + d * (static_cast<float>(k + 1) / static_cast<float>(pieces));
                const Vec2 mid = (p0 + p1) * 0.5f;
                const float h0 = L.groundHeight(p0.x, p0.y), h1 = L.groundHeight(p1.x, p1.y);
                P.add({"Trail", Shape::Box, {mid.x, (h0 + h1) * 0.5f - 0.13f, mid.y}, {2.2f, 0.3f, step + 0.4f}, yaw, kDirtMat,
                       Solid::Box, kDirt, -std::atan2(h1 - h0, step) * engine::kRadToDeg});
            }
        }
    // The trailhead board just beyond where the walk-in ends, its face turned to the player there.
    const kit::BoardPlace board = kit::trailheadBoardPlace({L.playerStart.x, L.playerStart.z}, {L.playerStart.x, L.playerStart.z + 10.5f});
    L.board = Vec3(board.xz.x, L.groundHeight(board.xz.x, board.xz.y), board.xz.y);
    L.boardYaw = board.yaw;
    kit::addBoardFrame(P, L.board, L.boardYaw, kDarkPlankMat);
    // A lamp still burning over the station's door.
    L.lights.push_back({{19.2f, L.groundHeight(19.2f, -17.4f) + 2.9f, -17.4f}, {1.0f, 0.62f, 0.3f}, 1.2f, 4.0f, 0.12f});
    L.pump = kit::pin({kStation.x - 7.0f, L.groundHeight(kStation.x - 7, kStation.y), kStation.y - 2.0f}, 0, {-0.35f, 1.1f, 0}, {-1, 0}, ground);
    L.landmarks.push_back({loc::TextId::MarkGasStation, {kStation.x, L.groundHeight(kStation.x, kStation.y), kStation.y}, 9.0f, 5.0f,
                           {"Wall", "Roof", "Canopy", "Canopy Post", "Pump", "Sign", "Sign Post", "Counter", "Shelf"}});
    L.landmarks.push_back({loc::TextId::MarkWreckedCar, {-9, L.groundHeight(-9, -32), -32}, 3.0f, 1.6f, {"Car Body", "Car Cabin", "Wheel"}});
    L.landmarks.push_back({loc::TextId::MarkWestShack, {kShackWest.x, L.groundHeight(kShackWest.x, kShackWest.y), kShackWest.y}, 4.5f, 3.5f,
                           {"Wall", "Roof", "Porch", "Cot"}});
    L.landmarks.push_back({loc::TextId::MarkEastShack, {kShackEast.x, L.groundHeight(kShackEast.x, kShackEast.y), kShackEast.y}, 4.5f, 3.5f,
                           {"Wall", "Roof", "Porch", "Cot"}});
    // The shacks' fronts: the west one's porch lantern, the east one's wall beside the door.
    {
        const engine::Quat west = engine::angleAxis(200.0f, {0, 1, 0});
        const Vec3 w(kShackWest.x, L.groundHeight(kShackWest.x, kShackWest.y), kShackWest.y);
        L.lights.push_back({w + west * Vec3(1.5f, 2.3f, -3.4f), {1.0f, 0.62f, 0.3f}, 1.0f, 2.2f, 0.1f});
        L.eastPorch = kit::pin({kShackEast.x, L.groundHeight(kShackEast.x, kShackEast.y), kShackEast.y}, 150.0f,
                               {1.2f, 0.23f + 1.35f, -2.25f - 0.08f}, {0, -1}, ground);
    }
    // --- the water tower east of the road: a tank on four tall legs, its ladder to the road ---
    {
        const Vec2 at(30, 2);
        const float g = L.groundHeight(at.x, at.y);
        for (float dx : {-1.8f, 1.8f})
            for (float dz : {-1.8f, 1.8f})
                P.addSolid({"Tower Leg", Shape::Box, {at.x + dx, g + 4.4f, at.y + dz}, {0.25f, 9.0f, 0.25f}, 0, kPoleMat}, 0.4f);
        for (float y : {3.0f, 6.0f})
            for (float dx : {-1.8f, 1.8f})
                P.add({"Tower Brace", Shape::Box, {at.x + dx, g + y, at.y}, {0.12f, 0.12f, 3.6f}, 0, kPoleMat, Solid::None});
        P.addSolid({"Tower Ladder", Shape::Box, {at.x - 1.95f, g + 4.5f, at.y}, {0.08f, 9.0f, 0.6f}, 0, kRustMat});
        P.add({"Tower Tank", Shape::Cylinder, {at.x, g + 8.8f, at.y}, {2.7f, 3.2f, 2.7f}, 0, kTinMat, Solid::None});
        P.add({"Tower Tank", Shape::Cone, {at.x, g + 12.0f, at.y}, {2.9f, 1.2f, 2.9f}, 0, kRustMat, Solid::None});
        L.tower = kit::pin({at.x, g, at.y}, 0, {-1.99f, 1.35f, 0}, {-1, 0}, ground);
        L.landmarks.push_back({loc::TextId::MarkWaterTower, {at.x, g, at.y}, 3.0f, 13.2f, {"Tower Leg", "Tower Brace", "Tower Ladder", "Tower Tank"}});
    }
    // --- the old camp under the south-western mesa: a lean-to, a sign and a fire's last embers ---
    {
        const Vec2 fire(-41, -27);
        const float g = L.groundHeight(fire.x, fire.y);
        P.add({"Embers", Shape::Cylinder, {fire.x, g - 0.02f, fire.y}, {0.8f, 0.1f, 0.8f}, 0, kWireMat, Solid::None});
        for (float a : {15.0f, 75.0f, 135.0f})
            P.add({"Embers", Shape::Box, {fire.x, g + 0.12f, fire.y}, {0.14f, 0.14f, 1.1f}, a, kDeadWoodMat, Solid::None});
        L.lights.push_back({{fire.x, g + 0.25f, fire.y}, {1.0f, 0.36f, 0.1f}, 1.3f, 3.5f, 0.22f});
        for (float dx : {-1.2f, 1.2f})
            P.addSolid({"Lean-to", Shape::Box, {fire.x - 1.0f + dx, g + 0.9f, fire.y + 2.6f}, {0.12f, 1.8f, 0.12f}, 0, kDeadWoodMat});
        P.add({"Lean-to", Shape::Box, {fire.x - 1.0f, g + 1.05f, fire.y + 3.3f}, {2.8f, 0.08f, 2.0f}, 0, kTinMat, Solid::None, -1, -35.0f});
        const Vec3 sign(-37.0f, L.groundHeight(-37, -31), -31.0f);
        P.addSolid({"Camp Sign", Shape::Box, sign + Vec3(0, 0.75f, 0.08f), {0.1f, 1.5f, 0.1f}, 0, kDeadWoodMat});
        P.addSolid({"Camp Sign", Shape::Box, sign + Vec3(0, 1.25f, 0), {0.6f, 0.5f, 0.06f}, 0, kPlankMat});
        L.camp = kit::pin(sign, 0, {0, 1.22f, -0.03f}, {0, -1}, ground);
        L.landmarks.push_back({loc::TextId::MarkCamp, {-39.5f, g, -28.5f}, 3.5f, 1.8f, {"Embers", "Lean-to", "Camp Sign"}});
    }
    // --- a billboard by the northern road, its face long peeled ---
    {
        const float g = L.groundHeight(-14, 61);
        for (float z : {59.0f, 63.0f})
            P.addSolid({"Billboard", Shape::Box, {-14, g + 2.5f, z}, {0.2f, 5.0f, 0.2f}, 0, kDeadWoodMat}, 0.4f);
        P.add({"Billboard", Shape::Box, {-14.1f, g + 4.2f, 61}, {0.15f, 2.4f, 5.6f}, 0, kRustMat, Solid::None});
        L.billboard = kit::pin({-14, g, 59}, 0, {0.1f, 1.35f, 0}, {1, 0}, ground);
        L.landmarks.push_back({loc::TextId::MarkBillboard, {-14, g, 61}, 3.0f, 5.4f, {"Billboard"}});
    }
    // --- a plank bridge where the road crosses the riverbed ---
    {
        const Vec3 o(0.92f, 0.0f, 24.6f);
        const float yaw = -22.6f;
        const engine::Quat r = engine::angleAxis(yaw, {0, 1, 0});
        P.add({"Bridge Deck", Shape::Box, o + r * Vec3(0, 0.05f, 0), {4.6f, 0.2f, 13.0f}, yaw, kPlankMat, Solid::Box,
               static_cast<int>(Surface::Wood)});
        for (float x : {-2.5f, 2.5f}) {
            for (float z : {-6.2f, 6.2f})
                P.addSolid({"Bridge Pier", Shape::Box, o + r * Vec3(x, 0, z), {0.5f, 2.0f, 0.5f}, yaw, kDarkPlankMat});
            for (float z : {-3.1f, 0.0f, 3.1f})
                P.add({"Bridge Post", Shape::Box, o + r * Vec3(x, 0.6f, z), {0.12f, 0.9f, 0.12f}, yaw, kDarkPlankMat, Solid::None});
            P.addSolid({"Bridge Rail", Shape::Box, o + r * Vec3(x, 1.0f, 0), {0.1f, 0.1f, 12.4f}, yaw, kDarkPlankMat});
        }
        L.bridge = kit::pin(o, yaw, {2.5f, 0.7f, -6.45f}, {0, -1}, ground);
        L.landmarks.push_back({loc::TextId::MarkBridge, o, 6.5f, 1.0f, {"Bridge Deck", "Bridge Pier", "Bridge Post", "Bridge Rail"}});
    }
}

// Rocks, cacti and dead trees stand only here: never on the road, in a yard, on a page or battery, or at a mesa.
bool freeSpot(const DesertLayout& L, Vec2 p, float radius) {
    if (std::abs(p.x) > L.halfSize - 8 || std::abs(p.y) > L.halfSize - 8) return false;
    for (Vec2 r : kDesertKeptClear)
        if (glm::length(p - r) < radius + 2.5f) return false;
    if (L.isClear(p.x, p.y, radius + 1.0f)) return false;
    if (kit::distanceToTrails(p, L.trails) < radius + 2.0f) return false;
    for (const Landmark& l : L.landmarks)
        if (glm::length(p - Vec2(l.position.x, l.position.z)) < l.radius + radius + 2.0f) return false;
    for (const Mesa& m : kMesas)
        if (glm::length(p - m.at) < m.radius + radius + 2.5f) return false;
    return true;
}

// Groups of boulders, some with a standing pillar.
void addRockGroups(DesertLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    for (int i = 0; i < 34; ++i) {
        const float z = uni(-70.0f, 70.0f);
        const float x = uni(-70.0f, 70.0f);
        if (!freeSpot(L, {x, z}, 4.0f)) continue;
        const int stones = 2 + static_cast<int>(uni(0.0f, 3.0f));
        for (int k = 0; k < stones; ++k) {
            const float s = uni(1.0f, 2.8f);
            const float dz = uni(-2.0f, 2.0f);
            const float dx = uni(-2.0f, 2.0f);
            const float stretch = uni(0.8f, 1.6f);
            P.addSolid({"Boulder", Shape::Sphere, {x + dx, L.groundHeight(x + dx, z + dz) + s * 0.25f, z + dz},
                        {s * stretch, s, s}, uni(0.0f, 360.0f), kRockMat, Solid::Box, kStone}, 0.6f);
        }
        if (uni(0.0f, 1.0f) < 0.4f) {
            // A standing pillar: what a walker hides behind.
            const float h = uni(3.0f, 6.0f);
            P.addSolid({"Pillar", Shape::Cone, {x, L.groundHeight(x, z) - 0.3f, z}, {1.6f, h, 1.4f}, uni(0.0f, 360.0f), kMesaMat,
                        Solid::Cylinder, kStone}, 0.6f);
        }
    }
}

// Cacti, some with arms.
void addCacti(DesertLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    for (int i = 0; i < 130; ++i) {
        const float z = uni(-72.0f, 72.0f);
        const float x = uni(-72.0f, 72.0f);
        if (!freeSpot(L, {x, z}, 1.0f)) continue;
        const float h = uni(1.8f, 4.2f);
        const float yaw = uni(0.0f, 360.0f);
        const float gh = L.groundHeight(x, z);
        P.addSolid({"Cactus", Shape::Cylinder, {x, gh - 0.2f, z}, {0.26f, h, 0.26f}, yaw, kCactusMat, Solid::Cylinder}, 0.4f);
        const int arms = static_cast<int>(uni(0.0f, 3.0f));
        const engine::Quat r = engine::angleAxis(yaw, {0, 1, 0});
        for (int a = 0; a < arms; ++a) {
            const float side = a == 0 ? 1.0f : -1.0f;
            const float at = uni(0.35f, 0.6f) * h;
            Vec3 elbow = Vec3(x, gh + at, z) + r * Vec3(side * 0.55f, 0, 0);
            P.add({"Cactus Arm", Shape::Box, Vec3(x, gh + at, z) + r * Vec3(side * 0.3f, 0, 0), {0.6f, 0.3f, 0.3f}, yaw, kCactusMat, Solid::None});
            P.add({"Cactus Arm", Shape::Cylinder, elbow - Vec3(0, 0.1f, 0), {0.18f, uni(0.7f, 1.3f), 0.18f}, yaw, kCactusMat, Solid::None});
        }
    }
}

// Dead trees, four bare branches each.
void addDeadTrees(DesertLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    for (int i = 0; i < 34; ++i) {
        const float z = uni(-72.0f, 72.0f);
        const float x = uni(-72.0f, 72.0f);
        if (!freeSpot(L, {x, z}, 1.0f)) continue;
        const float h = uni(3.0f, 5.5f);
        const float yaw = uni(0.0f, 360.0f);
        const float gh = L.groundHeight(x, z);
        P.addSolid({"Dead Tree", Shape::Cylinder, {x, gh - 0.2f, z}, {0.2f, h, 0.2f}, yaw, kDeadWoodMat, Solid::Cylinder}, 0.4f);
        for (int k = 0; k < 4; ++k) {
            const float a = yaw + 90.0f * static_cast<float>(k) + uni(-25.0f, 25.0f);
            const float up = uni(0.5f, 0.85f) * h;
            const float len = uni(1.2f, 2.2f);
            const engine::Quat r = engine::angleAxis(a, {0, 1, 0});
            P.add({"Branch", Shape::Cylinder, Vec3(x, gh + up, z) + r * Vec3(0, 0, 0.05f), {0.07f, len, 0.07f}, a, kDeadWoodMat,
                   Solid::None, -1, 50.0f});
        }
    }
}

// Flat stones along the riverbed: the only stone underfoot in the channel.
void addRiverStones(DesertLayout& L, Dice& uni) {
    kit::Pieces& P = L.pieces;
    for (float x = -66.0f; x < 66.0f; x += 11.0f) {
        const float dx = uni(-3.0f, 3.0f);
        const float off = uni(-1.5f, 1.5f);
        const float px = x + dx, pz = DesertLayout::riverZ(px) + off;
        if (L.isClear(px, pz, 2.0f) || kit::distanceToTrails({px, pz}, L.trails) < 3.0f) continue;
        P.add({"River Stone", Shape::Cylinder, {px, L.groundHeight(px, pz) - 0.1f, pz}, {1.4f, 0.22f, 1.0f}, uni(0.0f, 360.0f),
               kRockMat, Solid::Cylinder, kStone});
    }
}

}  // namespace

DesertLayout makeDesertLayout(std::uint32_t seed) {
    DesertLayout L;
    // The pieces in the order they draw their dice: a piece moved in this list moves every later one.
    Dice dice{engine::Random(seed)};
    planRoadAndYards(L);
    addRoad(L);
    addRoadFence(L);
    addTelegraphLine(L, dice);
    addGasStation(L);
    addShacks(L);
    addWreckedCar(L);
    addLandmarksAndTrails(L);
    addMesas(L, dice);
    addEdgeCliffs(L, dice);
    addRockGroups(L, dice);
    addCacti(L, dice);
    addDeadTrees(L, dice);
    addRiverStones(L, dice);
    return L;
}

MapLayout desertMap(const DesertLayout& desert) {
    MapLayout m;
    const DesertLayout* d = &desert;
    auto ground = [d](float x, float z) { return Vec3(x, d->groundHeight(x, z), z); };
    m.playerStart = desert.playerStart + Vec3(0, 0.05f, 0);
    m.playerYaw = desert.playerYaw;
    m.intro = true;
    m.walkInEnd = ground(desert.playerStart.x, desert.playerStart.z + 10.5f);

    // The gas station's shop, in its own frame (it faces west: local -z is world -x).
    const engine::Quat shopTurn = engine::angleAxis(90.0f, {0, 1, 0});
    const Vec3 shop = ground(23, -16);
    auto inShop = [&](Vec3 local) { return shop + shopTurn * local; };
    m.movablePages = {{
        {inShop({2.2f, 0.23f + 1.0f, 1.2f}), desert.pump.position, 0, desert.pump.yaw},  // 01: the shop's counter, a pump
        {desert.tower.position, desert.billboard.position, desert.tower.yaw, desert.billboard.yaw},  // 03: the water tower, the billboard
        {ground(-34, 4) + Vec3(0, 0.23f, 0), ground(-10, -36.5f)},                      // 04: the western shack, by the wrecked car
        {desert.bridge.position, desert.eastPorch.position, desert.bridge.yaw, desert.eastPorch.yaw},  // 06: the bridge, the east shack's front
    }};
    m.page02 = ground(40, 48) + Vec3(0, 0.23f, 0);  // inside the eastern shack
    m.page05 = desert.camp.position;                 // the old camp's sign, under the south-western mesa
    m.page05Yaw = desert.camp.yaw;

    m.batteries = {ground(-2, -48), ground(22, -14) + Vec3(0, 0.23f, 0), ground(-24, 16), ground(10, 40),
                   ground(50, -28), ground(-50, 28)};
    for (const DoorPlace& door : desert.pieces.doors) m.doors.push_back(door);

    // Never inside a building, a rock or a cactus; never in the riverbed, whose floor lies a metre
    // down; never beyond the edge; never on the player at the start.
    m.noMonsterVolumes = desert.pieces.keepOut;
    for (float x = -desert.halfSize; x <= desert.halfSize; x += 3.0f)
        m.noMonsterVolumes.push_back({Vec3(x, 0, DesertLayout::riverZ(x)), Vec3(3.6f, 6.0f, 15.0f), 0});
    const float h = desert.halfSize, far = 60.0f;
    for (Vec3 c : {Vec3(0, 0, h + far * 0.5f - 1.0f), Vec3(0, 0, -h - far * 0.5f + 1.0f), Vec3(h + far * 0.5f - 1.0f, 0, 0),
                   Vec3(-h - far * 0.5f + 1.0f, 0, 0)}) {
        const bool alongX = std::abs(c.z) > 1.0f;
        m.noMonsterVolumes.push_back({c, alongX ? Vec3(2 * (h + far), 8, far) : Vec3(far, 8, 2 * (h + far)), 0});
    }
    m.noMonsterVolumes.push_back({desert.playerStart + Vec3(0, 1.5f, 6), {10, 3, 16}, 0});

    m.landmarks = desert.landmarks;
    m.trails = desert.trails;
    m.warmLights = desert.lights;
    m.halfSize = desert.halfSize;
    m.boardPosition = desert.board;
    m.boardYaw = desert.boardYaw;

    // A dry, windy night: rain is rare out here but the coin still decides; wind, not crickets.
    m.weather.mayRain = true;
    m.weather.dryAmbience = "desertWind";
    m.weather.randomAmbience = false;
    // Props that stop being drawn beyond the draw distance, as the forest's trees do.
    m.culledByDistance = {"Cactus", "Cactus Arm", "Dead Tree", "Branch", "Boulder", "Pillar", "Pole", "Crossbar", "Wire",
                          "Rail", "Post", "Tyre", "Trail", "Embers", "Lean-to", "Camp Sign", "Bridge Post",
                          "Bridge Rail", "Bridge Pier", "Tower Brace", "Tower Ladder", "Board Frame"};
    m.groundHeight = [d](float x, float z) { return d->groundHeight(x, z); };
    return m;
}

}  // namespace content