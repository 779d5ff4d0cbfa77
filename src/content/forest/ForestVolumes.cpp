#include "content/forest/ForestVolumes.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "monster/ReteleportVolumes.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kHeightCell = 2.0f;  // grid of the height check
constexpr float kGroveCell = 6.0f;   // grid of the density check
constexpr int kDenseGrove = 7;       // trees in a grove cell too many to stand between
// The surface stands a little above the rolling ground where a path slab or patch lies on it.
constexpr float kSlabRise = 0.05f;

}  // namespace

bool touches(const NoGoVolume& v, float x, float z, float radius) {
    return game::ReteleportVolumes::touches({v.center, v.size, v.yaw}, x, z, radius);
}

std::vector<NoGoVolume> forestNoGoVolumes(const ForestLayout& L) {
    std::vector<NoGoVolume> out;
    const float margin = 0.15f;  // a hand's breadth of air between the body and anything solid

    // The cabin with its porch, walls and all: a thing standing inside it would be seen through
    // the walls from outside and would corner the player inside.
    {
        const auto& c = L.cabin;
        const float a = c.yaw * engine::kDegToRad;
        const Vec3 porchShift(-std::sin(a) * 0.9f, 0, -std::cos(a) * 0.9f);
        out.push_back({c.position + Vec3(0, 1.5f, 0) + porchShift, {c.width + 0.6f, 4.0f, c.depth + 2.4f}, c.yaw});
    }

    // Beyond the invisible walls, to well past the longest teleport from the edge.
    const float e = L.halfSize - 1.5f, far = 40.0f;
    out.push_back({{0, 1.5f, e + far * 0.5f}, {2 * (L.halfSize + far), 6, far}, 0});
    out.push_back({{0, 1.5f, -e - far * 0.5f}, {2 * (L.halfSize + far), 6, far}, 0});
    out.push_back({{e + far * 0.5f, 1.5f, 0}, {far, 6, 2 * e}, 0});
    out.push_back({{-e - far * 0.5f, 1.5f, 0}, {far, 6, 2 * e}, 0});

    // Dense groves, by cell; trees standing alone get a volume each.
    std::map<std::pair<int, int>, int> count;
    auto cellOf = [](float v) { return static_cast<int>(std::floor(v / kGroveCell)); };
    for (const auto& t : L.trees) ++count[{cellOf(t.position.x), cellOf(t.position.z)}];
    for (const auto& [cell, n] : count)
        if (n >= kDenseGrove)
            out.push_back({{(static_cast<float>(cell.first) + 0.5f) * kGroveCell, 1.5f, (static_cast<float>(cell.second) + 0.5f) * kGroveCell},
                           {kGroveCell, 4, kGroveCell}, 0});
    for (const auto& t : L.trees) {
        if (count[{cellOf(t.position.x), cellOf(t.position.z)}] >= kDenseGrove) continue;
        const float w = 2 * (t.trunkRadius + margin);
        out.push_back({t.position + Vec3(0, 1.5f, 0), {w, 4, w}, 0});
    }
    for (const auto& r : L.rocks)
        out.push_back({r.position + Vec3(0, 1.0f, 0), {r.size.x + 2 * margin, 3, r.size.z + 2 * margin}, r.yaw});
    // A log lies along its own x after its turn.
    for (const auto& lg : L.logs)
        out.push_back({lg.position + Vec3(0, 1.0f, 0), {lg.length + 2 * margin, 3, 2 * (lg.radius + margin)}, lg.yaw});
    for (const auto& f : L.fence) {
        const Vec2 d = f.to - f.from, mid = (f.from + f.to) * 0.5f;
        const float yaw = std::atan2(d.x, d.y) * engine::kRadToDeg;
        out.push_back({{mid.x, 1.0f, mid.y}, {0.15f + 2 * margin, 3, glm::length(d)}, yaw});
    }

    // Ground that rolls too far from 0: a cell is closed if any point the body could stand over
    // (its radius beyond the cell) lies too high or too low. Runs of closed cells make one box.
    const int n = static_cast<int>(2 * L.halfSize / kHeightCell);
    const float reach = kVantorRadius;
    auto closed = [&](int ix, int iz) {
        const float x0 = -L.halfSize + static_cast<float>(ix) * kHeightCell - reach;
        const float z0 = -L.halfSize + static_cast<float>(iz) * kHeightCell - reach;
        const float span = kHeightCell + 2 * reach;
        for (int a = 0; a <= 6; ++a)
            for (int b = 0; b <= 6; ++b) {
                const float h = L.groundHeight(x0 + span * static_cast<float>(a) / 6.0f, z0 + span * static_cast<float>(b) / 6.0f);
                if (std::abs(h) + kSlabRise > kVantorGroundTolerance) return true;
            }
        return false;
    };
    for (int iz = 0; iz < n; ++iz) {
        int ix = 0;
        while (ix < n) {
            if (!closed(ix, iz)) {
                ++ix;
                continue;
            }
            int end = ix;
            while (end + 1 < n && closed(end + 1, iz)) ++end;
            const float x0 = -L.halfSize + static_cast<float>(ix) * kHeightCell;
            const float x1 = -L.halfSize + static_cast<float>(end + 1) * kHeightCell;
            const float z = -L.halfSize + (static_cast<float>(iz) + 0.5f) * kHeightCell;
            out.push_back({{(x0 + x1) * 0.5f, 1.5f, z}, {x1 - x0, 4, kHeightCell}, 0});
            ix = end + 1;
        }
    }
    return out;
}

VantorOptions forestVantor(const ForestLayout& L) {
    VantorOptions o;
    // Dormant in the muddy clearing in the north-west, far from the walk-in, facing south.
    o.position = Vec3(-30.0f, 0.0f, 46.0f);
    o.yaw = 180.0f;
    o.volumes = forestNoGoVolumes(L);
    return o;
}

}  // namespace content
