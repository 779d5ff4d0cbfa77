#pragma once
// Our own reading of a heightfield's grid: rays walk its cells, shape tests visit only the cells nearby.
// The triangles are the ones Bullet's heightfield makes, so both agree on where the ground is.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine::physics_detail {

/// A face of the ground in world space: points p on it have dot(n, p) = offset; n points up. `top` is the
/// highest grid sample near it.
struct GroundPlane {
    Vec3 n{0, 1, 0};
    float offset = 0, top = 0;
    int face = -1;  // which triangle of the grid: 2 · (z · width + x), plus one for the cell's far half
};

/// The grid samples that decide whether the ground around a point is even: the face under the point and
/// the samples within reach of it. The same window always gives the same answer.
struct GroundWindow {
    int face = -1;   // as GroundPlane::face
    int ix = 0, iz = 0;  // its cell
    int xa = 0, xb = -1, za = 0, zb = -1;
    bool operator==(const GroundWindow&) const = default;
};

/// A heightfield in world space: sample (x, z) stands at rot · (x·step.x, h·step.y, z·step.z) + origin.
struct Terrain {
    int width = 0, depth = 0;
    const float* heights = nullptr;  // width · depth, heights[z · width + x]
    Vec3 step{1};                    // cell size along x and z, height scale along y
    glm::mat3 rot{1};
    Vec3 origin{0};
    bool rotated = false;
    float lowest = 0, highest = 0;  // scaled, in the grid's own frame
    std::uint64_t revision = 0;     // changes whenever the heights or the cell size do

    bool valid() const { return heights && width >= 2 && depth >= 2 && step.x > 0 && step.z > 0; }
    Vec3 localVertex(int x, int z) const {
        return {static_cast<float>(x) * step.x, heights[z * width + x] * step.y, static_cast<float>(z) * step.z};
    }
    Vec3 toWorld(Vec3 local) const { return rotated ? rot * local + origin : local + origin; }
    Vec3 toLocal(Vec3 world) const { return rotated ? glm::transpose(rot) * (world - origin) : world - origin; }

    /// Closest crossing of the ray (unit d) within maxT, from above or below; the normal faces the ray.
    bool raycast(Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) const;

    /// Calls f(a, b, c) with the world-space corners of each triangle whose cell meets the world box,
    /// row by row as Bullet hands them over.
    template <class F>
    void forTriangles(Vec3 lo, Vec3 hi, F&& f) const;
    /// The same for the triangles that may lie within `reach` of the upright segment bottom-top; false
    /// (and nothing called) when the grid is tilted and only the box search applies.
    template <class F>
    bool forTrianglesNear(Vec3 bottom, Vec3 top, float reach, F&& f) const;

    /// The face under world point (x, z) when the ground within `reach` of it is even: every grid sample
    /// there lies at most `above` over that face's plane and `below` under it, and the face is at least
    /// `minUp` upright. False on a tilted grid, near its edges, or over uneven or steep ground, where only
    /// the triangle tests are exact enough.
    bool evenGround(float x, float z, float reach, float above, float below, float minUp, GroundPlane& out) const {
        GroundWindow w;
        return groundWindow(x, z, reach, w) && evenGround(w, above, below, minUp, out);
    }
    /// The window evenGround looks at for that point; false where it would be false whatever the heights.
    bool groundWindow(float x, float z, float reach, GroundWindow& out) const;
    /// evenGround over a window from groundWindow.
    bool evenGround(const GroundWindow& w, float above, float below, float minUp, GroundPlane& out) const;
    /// Makes `plane` the face that holds the foot of the perpendicular from world point p (moving to the
    /// neighbouring face once, by evenGround with the same limits, if it must); false when that fails.
    bool footOnFace(Vec3 p, float reach, float above, float below, float minUp, GroundPlane& plane) const;
    /// The grid triangle under world point (x, z), numbered as GroundPlane::face; -1 off the grid.
    int faceAt(float x, float z) const;

private:
    template <class F>
    void cellTriangles(int x, int z, F& f) const {
        const Vec3 v00 = toWorld(localVertex(x, z)), v10 = toWorld(localVertex(x + 1, z));
        const Vec3 v01 = toWorld(localVertex(x, z + 1)), v11 = toWorld(localVertex(x + 1, z + 1));
        // Each cell is split along its (x + 1, z) - (x, z + 1) diagonal.
        f(v00, v01, v10);
        f(v10, v01, v11);
    }
    static float lowestOf(float a, float b, float c, float d) { return std::min(std::min(a, b), std::min(c, d)); }
    static float highestOf(float a, float b, float c, float d) { return std::max(std::max(a, b), std::max(c, d)); }
};

template <class F>
void Terrain::forTriangles(Vec3 lo, Vec3 hi, F&& f) const {
    if (!valid()) return;
    Vec3 llo = toLocal(lo), lhi = llo;
    if (rotated) {
        // The box's local bounds: centre and half extents through the absolute rotation.
        const Vec3 c = toLocal(0.5f * (lo + hi)), e = 0.5f * (hi - lo);
        const glm::mat3 rt = glm::transpose(rot);
        Vec3 le{0};
        for (int i = 0; i < 3; ++i) le += glm::abs(rt[i]) * e[i];
        llo = c - le;
        lhi = c + le;
    } else {
        lhi = toLocal(hi);
    }
    const float maxX = static_cast<float>(width - 1), maxZ = static_cast<float>(depth - 1);
    const float fx0 = llo.x / step.x, fx1 = lhi.x / step.x, fz0 = llo.z / step.z, fz1 = lhi.z / step.z;
    if (!(fx1 >= 0 && fz1 >= 0 && fx0 <= maxX && fz0 <= maxZ)) return;  // also false for NaN
    const int x0 = std::clamp(static_cast<int>(std::floor(fx0)), 0, width - 2);
    const int x1 = std::clamp(static_cast<int>(std::floor(fx1)), 0, width - 2);
    const int z0 = std::clamp(static_cast<int>(std::floor(fz0)), 0, depth - 2);
    const int z1 = std::clamp(static_cast<int>(std::floor(fz1)), 0, depth - 2);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const float* row = heights + z * width + x;
            // A cell wholly above or below the box holds nothing for it: most of the ground under a walker.
            if (highestOf(row[0], row[1], row[width], row[width + 1]) * step.y < llo.y ||
                lowestOf(row[0], row[1], row[width], row[width + 1]) * step.y > lhi.y)
                continue;
            cellTriangles(x, z, f);
        }
    }
}

template <class F>
bool Terrain::forTrianglesNear(Vec3 bottom, Vec3 top, float reach, F&& f) const {
    if (rotated) return false;
    if (!valid()) return true;
    const Vec3 b = toLocal(bottom);
    const float topY = top.y - origin.y;
    const float fx0 = (b.x - reach) / step.x, fx1 = (b.x + reach) / step.x;
    const float fz0 = (b.z - reach) / step.z, fz1 = (b.z + reach) / step.z;
    if (!(fx1 >= 0 && fz1 >= 0 && fx0 <= static_cast<float>(width - 1) && fz0 <= static_cast<float>(depth - 1))) return true;
    const int x0 = std::clamp(static_cast<int>(std::floor(fx0)), 0, width - 2);
    const int x1 = std::clamp(static_cast<int>(std::floor(fx1)), 0, width - 2);
    const int z0 = std::clamp(static_cast<int>(std::floor(fz0)), 0, depth - 2);
    const int z1 = std::clamp(static_cast<int>(std::floor(fz1)), 0, depth - 2);
    const float reach2 = reach * reach;
    for (int z = z0; z <= z1; ++z) {
        const float cz0 = static_cast<float>(z) * step.z;
        const float gz = std::max({0.0f, cz0 - b.z, b.z - (cz0 + step.z)});
        for (int x = x0; x <= x1; ++x) {
            const float cx0 = static_cast<float>(x) * step.x;
            const float gx = std::max({0.0f, cx0 - b.x, b.x - (cx0 + step.x)});
            const float* row = heights + z * width + x;
            const float cellLo = lowestOf(row[0], row[1], row[width], row[width + 1]) * step.y;
            const float cellHi = highestOf(row[0], row[1], row[width], row[width + 1]) * step.y;
            const float gy = std::max({0.0f, b.y - cellHi, cellLo - topY});
            // Every point of the cell is at least this far from every point of the segment.
            if (gx * gx + gy * gy + gz * gz >= reach2) continue;
            cellTriangles(x, z, f);
        }
    }
    return true;
}

}  // namespace engine::physics_detail
