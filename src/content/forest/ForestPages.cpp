#include "content/forest/ForestPages.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPageHeight = 1.35f;  // the middle of the page above the ground: where a flashlight falls
constexpr float kStandOff = 1.3f;     // from the trunk's centre to where the player stands
constexpr float kClearance = 0.85f;   // a standing player's room from any other trunk

float yawOf(Vec2 d) { return std::atan2(d.x, d.y) * engine::kRadToDeg; }

bool roomToStand(const ForestLayout& L, Vec2 p, const TreeSpot* except) {
    for (const auto& t : L.trees) {
        if (&t == except) continue;
        Vec2 q(t.position.x, t.position.z);
        if (glm::length(p - q) < kClearance + t.trunkRadius) return false;
    }
    for (const auto& r : L.rocks) {
        Vec2 q(r.position.x, r.position.z);
        if (glm::length(p - q) < 0.5f * std::max(r.size.x, r.size.z) + 0.5f) return false;
    }
    for (const auto& lg : L.logs) {
        Vec2 q(lg.position.x, lg.position.z);
        if (glm::length(p - q) < lg.length * 0.5f + 0.6f) return false;
    }
    return std::abs(p.x) < L.halfSize - 2 && std::abs(p.y) < L.halfSize - 2;
}

// Pins a page to the tree nearest `wanted`, on the side that faces `from` as nearly as the
// neighbouring trunks leave room to stand.
PageSpot onTree(const ForestLayout& L, Vec2 wanted, Vec2 from, const char* place) {
    const TreeSpot* tree = nullptr;
    Vec2 stand{0};
    float best = std::numeric_limits<float>::max();
    for (const auto& t : L.trees) {
        Vec2 q(t.position.x, t.position.z);
        const float away = glm::length(q - wanted);
        if (away > 8.0f) continue;
        for (int k = 0; k < 16; ++k) {
            const float a = static_cast<float>(k) * engine::kPi / 8.0f;
            Vec2 p = q + Vec2(std::sin(a), std::cos(a)) * kStandOff;
            if (!roomToStand(L, p, &t)) continue;
            // Mostly the tree nearest the wanted place, then the side facing the way in.
            const float score = away * 4.0f + glm::length(p - from) * 0.1f;
            if (score < best) {
                best = score;
                tree = &t;
                stand = p;
            }
        }
    }
    PageSpot s;
    s.place = place;
    if (!tree) {  // no tree near: the page stands at the wanted place itself
        s.position = Vec3(wanted.x, L.groundHeight(wanted.x, wanted.y) + kPageHeight, wanted.y);
        s.stand = Vec3(wanted.x, L.groundHeight(wanted.x, wanted.y), wanted.y - kStandOff);
        return s;
    }
    Vec2 q(tree->position.x, tree->position.z);
    Vec2 in = glm::normalize(q - stand);
    Vec2 face = q - in * (tree->trunkRadius + 0.02f);
    s.position = Vec3(face.x, L.groundHeight(q.x, q.y) + kPageHeight, face.y);
    s.yaw = yawOf(in);
    s.stand = Vec3(stand.x, L.groundHeight(stand.x, stand.y), stand.y);
    return s;
}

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
    const float wallFace = 0.08f + 0.01f;  // half the wall's thickness, and a hair off it
    // The yard fence runs (26,30)-(42,30) behind the cabin; the southern fence along z = -74.
    const FenceSegment& yardFence = L.fence[L.fence.size() - 2];
    const FenceSegment* southFence = &L.fence[4];  // x -36..-30

    pages.spots[0] = {onCabin(L, {-c.width * 0.5f + 0.8f, 1.5f, -c.depth * 0.5f - wallFace}, {0, -1}, "the cabin's front wall"),
                      onFence(L, yardFence, 0.35f, Vec2(34, 40), "the cabin's yard fence")};
    pages.spots[1] = {onCabin(L, {0, 1.55f, c.depth * 0.5f - wallFace}, {0, -1}, "inside the cabin")};
    pages.spots[2] = {onTree(L, {40, -40}, {40, -40}, "the rocky outcrop"),
                      onFence(L, *southFence, 0.5f, Vec2(-33, -60), "the southern fence line")};
    pages.spots[3] = {onTree(L, {-52, -8}, {-48, -14}, "the creek bed"),
                      onTree(L, {-30, 46}, {-30, 46}, "the muddy clearing")};
    pages.spots[4] = {onTree(L, {52, 48}, {40, 40}, "deep in the north-eastern grove")};
    pages.spots[5] = {onTree(L, {-14, 60}, {-12, 60}, "beside the northern path"),
                      onTree(L, {22, -20}, {6, 0}, "in the wood east of the path")};
    return pages;
}

}  // namespace content
