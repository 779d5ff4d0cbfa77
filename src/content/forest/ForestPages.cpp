#include "content/forest/ForestPages.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kStandOff = 1.3f;  // from the face a page is pinned to, to where the player stands

float yawOf(Vec2 d) { return std::atan2(d.x, d.y) * engine::kRadToDeg; }

// Pins a page to the face of a fence rail toward `side`.
PageSpot onFence(const ForestLayout& L, const FenceSegment& f, float along, Vec2 side, const char* place) {
    Vec2 p = glm::mix(f.from, f.to, along);
    Vec2 d = glm::normalize(f.to - f.from);
    Vec2 n(-d.y, d.x);
    if (glm::dot(n, side - p) < 0) n = -n;
    PageSpot s;
    s.place = place;
    Vec2 face = p + n * 0.06f;
    const float h = L.groundHeight(p.x, p.y);
    s.position = Vec3(face.x, h + 0.72f, face.y);
    s.yaw = yawOf(-n);
    Vec2 st = p + n * kStandOff;
    s.stand = Vec3(st.x, L.groundHeight(st.x, st.y), st.y);
    return s;
}

// Pins a page to a wall of the cabin, given in the cabin's own frame: `local` on the wall's face,
// `normal` pointing out of the wall into the room or the yard.
PageSpot onCabin(const ForestLayout& L, Vec3 local, Vec2 normal, const char* place) {
    const auto& c = L.cabin;
    const float a = c.yaw * engine::kDegToRad;
    auto turn = [a](Vec2 v) { return Vec2(v.x * std::cos(a) + v.y * std::sin(a), -v.x * std::sin(a) + v.y * std::cos(a)); };
    Vec2 p = Vec2(c.position.x, c.position.z) + turn(Vec2(local.x, local.z));
    Vec2 n = turn(normal);
    PageSpot s;
    s.place = place;
    s.position = Vec3(p.x, c.position.y + local.y, p.y);
    s.yaw = yawOf(-n);
    Vec2 st = p + n * kStandOff;
    s.stand = Vec3(st.x, c.position.y + 0.23f, st.y);
    return s;
}

}  // namespace

ForestPages makeForestPages(const ForestLayout& L) {
    ForestPages pages;
    const auto& c = L.cabin;
    const ForestLandmarks& M = L.landmarks;
    const float wallFace = 0.08f + 0.01f;  // half the wall's thickness, and a hair off it
    // The yard fence runs (26,30)-(42,30) behind the cabin; the trail round the cabin comes to its
    // yard side.
    const FenceSegment& yardFence = L.fence[L.fence.size() - 2];
    auto on = [](const kit::Pin& p, const char* place) { return PageSpot{p.position, p.yaw, p.stand, place}; };

    pages.spots[0] = {onCabin(L, {-c.width * 0.5f + 0.8f, 1.5f, -c.depth * 0.5f - wallFace}, {0, -1}, "the cabin's front wall"),
                      onFence(L, yardFence, 0.35f, Vec2(31, 26), "the cabin's yard fence")};
    pages.spots[1] = {onCabin(L, {0, 1.55f, c.depth * 0.5f - wallFace}, {0, -1}, "inside the cabin")};
    pages.spots[2] = {on(M.outcrop, "the rock outcrop"), on(M.giantRoot, "the fallen giant's roots")};
    pages.spots[3] = {on(M.footbridge, "the footbridge's sign"), on(M.stoneRing, "the ring of stones")};
    pages.spots[4] = {on(M.truckDoor, "the old truck's cab door")};
    pages.spots[5] = {on(M.lookout, "the fire lookout's ladder"), on(M.well, "the old well")};
    return pages;
}

}  // namespace content
