// The wood's named places: an old truck by the start, a ring of stones round a dying fire, a rock
// outcrop, a fire lookout over the trees, a fallen giant, a footbridge over the dry creek and an old
// well by the northern path, each with a worn trail from the paths to it. A player who learns them
// learns the wood; every page is pinned to one of them or to the cabin.
#include <algorithm>
#include <cmath>

#include "content/forest/ForestLayout.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;
using kit::Piece;
using kit::Shape;
using kit::Solid;
using loc::TextId;

namespace {

constexpr int kWood = static_cast<int>(Surface::Wood), kStoneSurface = static_cast<int>(Surface::Stone);

struct Frame {
    Vec3 origin;
    float yaw;
    Vec3 at(Vec3 local) const { return origin + engine::angleAxis(yaw, {0, 1, 0}) * local; }
};

}  // namespace

void addForestLandmarks(ForestLayout& L) {
    ForestLandmarks& M = L.landmarks;
    kit::Pieces& P = M.pieces;
    auto ground = [&L](float x, float z) { return L.groundHeight(x, z); };
    auto onGround = [&L](Vec2 p) { return Vec3(p.x, L.groundHeight(p.x, p.y), p.y); };
    auto part = [&](const Frame& f, std::string_view name, Shape shape, Vec3 local, Vec3 size, int material,
                    Solid solid = Solid::Box, float yaw = 0, float tilt = 0, int surface = -1) -> Piece {
        return {name, shape, f.at(local), size, f.yaw + yaw, material, solid, surface, tilt};
    };

    // The paths the wood grew round, as lines of bends: a segment that starts where the last one ended
    // continues its line.
    for (const PathSegment& s : L.paths) {
        if (L.trails.empty() || glm::length(L.trails.back().back() - s.from) > 0.01f) L.trails.push_back({s.from});
        L.trails.back().push_back(s.to);
    }
    // Worn trails from the paths to each place, cut through the wood after it grew.
    auto trail = [&L](std::vector<Vec2> bends, float width) {
        for (std::size_t i = 0; i + 1 < bends.size(); ++i) L.paths.push_back({bends[i], bends[i + 1], width, Surface::Dirt});
        L.trails.push_back(std::move(bends));
    };
    trail({{0, -51}, {-6.5f, -49.8f}}, 1.8f);                        // to the old truck
    trail({{0, -52}, {12, -44}, {28, -41}, {35.5f, -40}}, 1.8f);     // east, past the ring of stones to the outcrop
    trail({{15.6f, -43.6f}, {15.4f, -39.8f}}, 1.4f);                    // into the ring of stones
    trail({{1, -9}, {10, -13.6f}}, 1.6f);                            // to the fallen giant
    trail({{-48, -14}, {-50.6f, -11.6f}}, 1.6f);                     // down to the footbridge
    trail({{30, 17}, {26, 24}, {29.5f, 28.4f}}, 1.6f);               // round the cabin to its yard
    trail({{-12.4f, 60.6f}, {-15.4f, 60.2f}}, 1.4f);                 // to the old well

    // --- the old truck, its tailgate to the trail, one tail light still dimly on ---
    {
        const Vec2 at(-11, -49);
        L.patches.push_back({at, 4.6f, Surface::Dirt});
        const Frame f{onGround(at), 280.0f};
        P.addSolid(part(f, "Truck", Shape::Box, {0, 0.62f, 0}, {2.0f, 0.5f, 5.2f}, kForestRustMat), 0.5f);
        P.addSolid(part(f, "Truck", Shape::Box, {0, 1.45f, 0.55f}, {1.9f, 1.15f, 1.6f}, kForestRustMat));
        P.addSolid(part(f, "Truck", Shape::Box, {0, 1.12f, 1.95f}, {1.9f, 0.5f, 1.3f}, kForestRustMat));
        for (float x : {-0.95f, 0.95f}) P.addSolid(part(f, "Truck", Shape::Box, {x, 1.2f, -1.45f}, {0.1f, 0.6f, 2.3f}, kForestRustMat));
        P.addSolid(part(f, "Truck", Shape::Box, {0, 1.2f, -2.55f}, {2.0f, 0.6f, 0.1f}, kForestRustMat));
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.6f, 1.7f})
                P.add(part(f, "Truck Wheel", Shape::Cylinder, {x * 0.85f, 0.42f, z}, {0.42f, 0.3f, 0.42f}, kForestAshMat,
                           Solid::None, x * 90.0f, 90.0f));
        M.truckDoor = kit::pin(f.origin, f.yaw, {0.95f, 1.35f, 0.55f}, {1, 0}, ground);
        // A tail light left on, dim, at the corner away from the cab door.
        M.lights.push_back({f.at({-0.85f, 1.0f, -2.62f}), {1.0f, 0.36f, 0.1f}, 0.0f, 0.0f, 0.1f});
        M.named.push_back({TextId::MarkTruck, f.origin, 3.0f, 2.1f, {"Truck", "Truck Wheel"}});
    }
    // --- a ring of nine standing stones round a dying campfire's embers ---
    {
        const Vec2 at(17, -34);
        L.patches.push_back({at, 5.6f, Surface::Dirt});
        const Vec3 c = onGround(at);
        for (int k = 0; k < 9; ++k) {
            // Gaps, not stones, face the trailhead, so its embers show from there.
            const float a = 200.0f + 40.0f * static_cast<float>(k);
            const Vec2 p = at + Vec2(kit::sine(a * engine::kDegToRad), kit::cosine(a * engine::kDegToRad)) * 4.0f;
            const float h = 1.5f + 0.3f * static_cast<float>(k % 3);
            const Frame f{onGround(p), a};
            P.addSolid(part(f, "Standing Stone", Shape::Box, {0, h * 0.5f - 0.1f, 0}, {0.8f, h, 0.5f}, kForestRockMat,
                            Solid::Box, 0, 0, kStoneSurface), 0.4f);
            if (k == 0) M.stoneRing = kit::pin(f.origin, f.yaw, {0, 1.0f, 0.25f}, {0, 1}, ground);
        }
        P.add({"Embers", Shape::Cylinder, c - Vec3(0, 0.02f, 0), {0.8f, 0.1f, 0.8f}, 0, kForestAshMat, Solid::None});
        for (float a : {20.0f, 80.0f, 140.0f})
            P.add({"Embers", Shape::Cylinder, c + Vec3(0, 0.12f, 0) - engine::angleAxis(a, {0, 1, 0}) * Vec3(0, 0, 0.55f),
                   {0.07f, 1.1f, 0.07f}, a, kForestAshMat, Solid::None, -1, 90.0f});
        // Their light warms the ground inside the ring and dies short of the stones, one of which may
        // carry a page.
        M.lights.push_back({c + Vec3(0, 0.25f, 0), {1.0f, 0.36f, 0.1f}, 1.5f, 3.8f, 0.22f});
        M.named.push_back({TextId::MarkStoneRing, c, 4.5f, 2.1f, {"Standing Stone", "Embers"}});
    }
    // --- the rock outcrop: great blocks of stone heaped on the rocky ground ---
    {
        const Vec2 at(40, -40);
        const float g = L.groundHeight(at.x, at.y);
        const Frame main{Vec3(40.5f, g, -40), 15.0f};
        P.addSolid(part(main, "Outcrop", Shape::Box, {0, 1.7f, 0}, {3.4f, 3.8f, 2.8f}, kForestRockMat, Solid::Box, 0, 0, kStoneSurface));
        P.addSolid({"Outcrop", Shape::Box, {39.4f, g + 1.0f, -36.4f}, {2.4f, 2.4f, 2.2f}, -25.0f, kForestRockMat, Solid::Box,
                    kStoneSurface});
        P.addSolid({"Outcrop", Shape::Box, {42.6f, g + 2.6f, -42.6f}, {1.8f, 5.6f, 1.6f}, 40.0f, kForestRockMat, Solid::Box,
                    kStoneSurface});
        P.addSolid({"Outcrop", Shape::Box, {43.2f, g + 0.8f, -38.4f}, {2.0f, 1.8f, 2.0f}, 10.0f, kForestRockMat, Solid::Box,
                    kStoneSurface, 8.0f});
        M.outcrop = kit::pin(main.origin, main.yaw, {-1.7f, 1.35f, -0.3f}, {-1, 0}, ground);
        M.named.push_back({TextId::MarkOutcrop, onGround(at), 4.5f, 5.6f, {"Outcrop"}});
    }
    // --- the fire lookout: a cabin on four tall legs above the crowns, its lantern still lit ---
    {
        const Vec2 at(-20, -31);
        L.patches.push_back({at, 3.6f, Surface::Dirt});
        const Frame f{onGround(at), 0.0f};
        for (float x : {-1.4f, 1.4f})
            for (float z : {-1.4f, 1.4f})
                P.addSolid(part(f, "Lookout Leg", Shape::Box, {x, 7.4f, z}, {0.22f, 15.0f, 0.22f}, kForestDarkPlankMat), 0.4f);
        for (float y : {4.0f, 9.0f})
            for (float z : {-1.4f, 1.4f}) P.add(part(f, "Lookout Brace", Shape::Box, {0, y, z}, {2.9f, 0.14f, 0.12f}, kForestDarkPlankMat, Solid::None));
        P.addSolid(part(f, "Lookout Ladder", Shape::Box, {0, 7.4f, 1.55f}, {0.6f, 15.0f, 0.08f}, kForestDarkPlankMat));
        P.add(part(f, "Lookout Room", Shape::Box, {0, 15.0f, 0}, {3.8f, 0.2f, 3.8f}, kForestDarkPlankMat, Solid::None));
        P.add(part(f, "Lookout Room", Shape::Box, {0, 16.1f, 0}, {3.2f, 2.1f, 3.2f}, kForestDarkPlankMat, Solid::None));
        P.add(part(f, "Lookout Room", Shape::Cone, {0, 17.15f, 0}, {2.7f, 1.3f, 2.7f}, kForestDarkPlankMat, Solid::None, 45.0f));
        M.lookout = kit::pin(f.origin, f.yaw, {0, 1.35f, 1.59f}, {0, 1}, ground);
        M.lights.push_back({f.at({1.75f, 15.7f, -1.75f}), {1.0f, 0.62f, 0.3f}, 0.0f, 0.0f, 0.2f});
        M.named.push_back({TextId::MarkLookout, f.origin, 2.5f, 17.8f, {"Lookout Leg", "Lookout Brace", "Lookout Ladder", "Lookout Room"}});
    }
    // --- the fallen giant: a huge trunk on the ground, its root plate standing on end ---
    {
        const Vec2 at(14, -16);
        const Frame f{onGround(at), 121.0f};
        L.patches.push_back({at + Vec2(-0.9f, 0.5f) * 2.0f, 2.6f, Surface::Dirt});
        P.addSolid(part(f, "Root Plate", Shape::Box, {0, 1.5f, -0.35f}, {4.0f, 3.4f, 0.7f}, kForestRootMat), 0.4f);
        P.add(part(f, "Giant Trunk", Shape::Cylinder, {0, 0.85f, 0}, {0.9f, 16.0f, 0.9f}, kForestBarkMat, Solid::Cylinder, 0, 90.0f));
        for (float z : {6.0f, 11.0f})
            P.add(part(f, "Giant Branch", Shape::Cylinder, {0.4f, 1.4f, z}, {0.16f, 2.6f, 0.16f}, kForestBarkMat, Solid::None, 30.0f, -35.0f));
        // Its keep-out runs along the trunk, not round its foot.
        P.keepOut.push_back({f.at({0, 1.5f, 7.5f}), {2.8f, 3.0f, 17.0f}, f.yaw});
        M.giantRoot = kit::pin(f.origin, f.yaw, {0.7f, 1.35f, -0.7f}, {0, -1}, ground);
        M.named.push_back({TextId::MarkFallenTree, f.at({0, 0, 5}), 8.0f, 3.4f, {"Root Plate", "Giant Trunk", "Giant Branch"}});
    }
    // --- the footbridge over the dry creek, with its sign at the south end ---
    {
        const Vec2 at(-52, -7);
        const Frame f{onGround(at), 20.0f};
        P.add(part(f, "Bridge Deck", Shape::Box, {0, 0.16f, 0}, {1.5f, 0.12f, 7.5f}, kForestPlankMat, Solid::Box, 0, 0, kWood));
        for (float x : {-0.62f, 0.62f}) P.add(part(f, "Bridge Beam", Shape::Box, {x, 0.02f, 0}, {0.26f, 0.26f, 7.7f}, kForestBarkMat, Solid::None));
        for (float x : {-0.8f, 0.8f}) {
            for (float z : {-3.6f, -1.2f, 1.2f, 3.6f})
                P.addSolid(part(f, "Bridge Post", Shape::Box, {x, 0.6f, z}, {0.12f, 1.0f, 0.12f}, kForestPlankMat));
            P.add(part(f, "Bridge Rail", Shape::Box, {x, 1.05f, 0}, {0.08f, 0.1f, 7.4f}, kForestPlankMat, Solid::None));
        }
        P.addSolid(part(f, "Bridge Sign", Shape::Box, {1.4f, 0.75f, -3.82f}, {0.1f, 1.5f, 0.1f}, kForestPlankMat));
        P.addSolid(part(f, "Bridge Sign", Shape::Box, {1.4f, 1.25f, -3.9f}, {0.6f, 0.5f, 0.06f}, kForestPlankMat));
        M.footbridge = kit::pin(f.origin, f.yaw, {1.4f, 1.22f, -3.93f}, {0, -1}, ground);
        P.keepOut.push_back({f.at({0, 1.2f, 0}), {2.4f, 2.4f, 8.2f}, f.yaw});
        M.named.push_back({TextId::MarkFootbridge, f.origin, 4.0f, 1.3f, {"Bridge Deck", "Bridge Beam", "Bridge Post", "Bridge Rail", "Bridge Sign"}});
    }
    // --- the old well by the northern path, its little roof on two posts ---
    {
        const Vec2 at(-17.5f, 60);
        L.patches.push_back({at, 2.6f, Surface::Stone});
        const Frame f{onGround(at), 0.0f};
        P.addSolid(part(f, "Well", Shape::Box, {0, 0.42f, 0}, {1.6f, 0.95f, 1.6f}, kForestRockMat, Solid::Box, 0, 0, kStoneSurface), 0.4f);
        for (float z : {-0.7f, 0.7f}) P.add(part(f, "Well Post", Shape::Box, {0, 1.3f, z}, {0.12f, 1.7f, 0.12f}, kForestDarkPlankMat, Solid::None));
        P.add(part(f, "Well Post", Shape::Box, {0, 2.1f, 0}, {0.1f, 0.1f, 1.6f}, kForestDarkPlankMat, Solid::None));
        P.add(part(f, "Well Roof", Shape::Cone, {0, 2.05f, 0}, {1.4f, 0.8f, 1.4f}, kForestDarkPlankMat, Solid::None, 45.0f));
        M.well = kit::pin(f.origin, f.yaw, {0.8f, 0.6f, 0.1f}, {1, 0}, ground);
        M.named.push_back({TextId::MarkWell, f.origin, 1.6f, 2.5f, {"Well", "Well Post", "Well Roof"}});
    }
    // The cabin and its yard, with a lantern hung off the front wall's far corner: the light the wood's
    // walker heads for, and beyond its reach of the page on the other end of that wall.
    const auto& c = L.cabin;
    const Vec3 lantern = Frame{c.position, c.yaw}.at({c.width * 0.5f + 0.3f, 2.2f, -c.depth * 0.5f - 0.25f});
    M.lights.push_back({lantern, {1.0f, 0.62f, 0.3f}, 1.2f, 5.0f, 0.12f});
    M.named.insert(M.named.begin(), Landmark{TextId::MarkCabin, c.position, 6.0f, 4.6f, {"Cabin"}});

    // The trailhead board just beyond where the walk-in ends, its face turned to the player there.
    const kit::BoardPlace board = kit::trailheadBoardPlace({L.playerStart.x, L.playerStart.z}, {L.playerStart.x, L.playerStart.z + 10.5f});
    M.board = onGround(board.xz);
    M.boardYaw = board.yaw;
    kit::addBoardFrame(P, M.board, M.boardYaw, kForestDarkPlankMat);

    // Nothing of the wood stands on the new trails, in the new clearings or in a landmark.
    auto blocked = [&](Vec2 p, float margin) {
        if (L.isClearing(p.x, p.y, margin)) return true;
        for (const MapVolume& v : P.keepOut)
            if (kit::inside(MapVolume{v.center, v.size + Vec3(2 * margin, 0, 2 * margin), v.yaw}, Vec3(p.x, v.center.y, p.y)))
                return true;
        return false;
    };
    // From where the walk-in ends the wood is thinned towards the truck, the ring of stones and the
    // lookout, so a player turning round there sees their lights through the trunks; and from the main
    // path below the fork to the cabin's lantern, some forty metres, so a player coming up the path sees
    // where the stone path leads before they reach it.
    const Vec2 trailhead(L.playerStart.x, L.playerStart.z + 10.5f);
    const std::pair<Vec2, Vec2> sightlines[] = {{trailhead, {-11, -49}},
                                                {trailhead, {17, -34}},
                                                {trailhead, {-20, -31}},
                                                {{2, -11}, {lantern.x, lantern.z}}};
    auto inSightline = [&](Vec2 p) {
        for (const auto& [from, to] : sightlines)
            if (kit::distanceToSegment(p, from, to) < 2.2f) return true;
        return false;
    };
    std::erase_if(L.trees, [&](const TreeSpot& t) {
        return blocked({t.position.x, t.position.z}, 1.2f) || inSightline({t.position.x, t.position.z});
    });
    std::erase_if(L.rocks, [&](const RockSpot& r) { return blocked({r.position.x, r.position.z}, 0.5f); });
    std::erase_if(L.logs, [&](const LogSpot& g) { return blocked({g.position.x, g.position.z}, 1.5f); });
}

}  // namespace content
