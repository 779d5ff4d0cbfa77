#include "engine/physics/Terrain.hpp"

#include <limits>

#include "engine/physics/Geometry.hpp"

namespace engine::physics_detail {

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

// Clips o + d·t, t in [t0, t1], to the box; false when the ray misses it.
bool clipToBox(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float& t0, float& t1) {
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (!(t0 <= t1)) return false;
    }
    return true;
}

}  // namespace

bool Terrain::raycast(Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) const {
    if (!valid()) return false;
    const Vec3 lo = toLocal(o);
    const Vec3 ld = rotated ? glm::transpose(rot) * d : d;
    const float maxX = static_cast<float>(width - 1) * step.x, maxZ = static_cast<float>(depth - 1) * step.z;
    constexpr float kPad = 1e-3f;
    float t0 = 0, t1 = maxT;
    if (!clipToBox(lo, ld, Vec3(-kPad, lowest - kPad, -kPad), Vec3(maxX + kPad, highest + kPad, maxZ + kPad), t0, t1))
        return false;

    // Walk the cells the ray crosses in x and z, nearest first (a 2D DDA).
    const Vec3 entry = lo + ld * t0;
    int ix = std::clamp(static_cast<int>(std::floor(entry.x / step.x)), 0, width - 2);
    int iz = std::clamp(static_cast<int>(std::floor(entry.z / step.z)), 0, depth - 2);
    const int sx = ld.x > 0 ? 1 : -1, sz = ld.z > 0 ? 1 : -1;
    const float dx = ld.x != 0 ? step.x / std::abs(ld.x) : kNever;
    const float dz = ld.z != 0 ? step.z / std::abs(ld.z) : kNever;
    float nextX = ld.x != 0 ? (static_cast<float>(ix + (sx > 0)) * step.x - lo.x) / ld.x : kNever;
    float nextZ = ld.z != 0 ? (static_cast<float>(iz + (sz > 0)) * step.z - lo.z) / ld.z : kNever;

    float best = t1;
    Vec3 bestN{0};
    bool hit = false;
    float cellEnter = t0;
    for (;;) {
        const float cellExit = std::min({nextX, nextZ, t1});
        const float yA = lo.y + ld.y * cellEnter, yB = lo.y + ld.y * cellExit;
        const float h00 = heights[iz * width + ix], h10 = heights[iz * width + ix + 1];
        const float h01 = heights[(iz + 1) * width + ix], h11 = heights[(iz + 1) * width + ix + 1];
        const float cellLo = std::min({h00, h10, h01, h11}) * step.y, cellHi = std::max({h00, h10, h01, h11}) * step.y;
        // Most cells are skipped here: the ray passes wholly above (or below) their four corners.
        if (std::max(yA, yB) >= cellLo - kPad && std::min(yA, yB) <= cellHi + kPad) {
            const Vec3 v00 = localVertex(ix, iz), v10 = localVertex(ix + 1, iz);
            const Vec3 v01 = localVertex(ix, iz + 1), v11 = localVertex(ix + 1, iz + 1);
            float tt;
            Vec3 nn;
            if (rayTriangle(lo, ld, v00, v01, v10, best, tt, nn)) best = tt, bestN = nn, hit = true;
            if (rayTriangle(lo, ld, v10, v01, v11, best, tt, nn)) best = tt, bestN = nn, hit = true;
        }
        // Later cells only hold farther crossings.
        if ((hit && best <= cellExit + kPad) || cellExit >= t1) break;
        if (nextX < nextZ) {
            ix += sx;
            cellEnter = nextX;
            nextX += dx;
            if (ix < 0 || ix > width - 2) break;
        } else {
            iz += sz;
            cellEnter = nextZ;
            nextZ += dz;
            if (iz < 0 || iz > depth - 2) break;
        }
    }
    if (!hit) return false;
    t = best;
    n = rotated ? rot * bestN : bestN;
    return true;
}

}  // namespace engine::physics_detail
