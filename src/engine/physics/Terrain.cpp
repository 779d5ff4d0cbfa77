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

bool Terrain::groundWindow(float wx, float wz, float reach, GroundWindow& out) const {
    if (rotated || !valid() || step.y <= 0) return false;
    const float fx = (wx - origin.x) / step.x, fz = (wz - origin.z) / step.z, rx = reach / step.x, rz = reach / step.z;
    // Near the rim the ground ends: the triangle tests know where (also false for NaN).
    if (!(fx - rx >= 0 && fz - rz >= 0 && fx + rx <= static_cast<float>(width - 1) && fz + rz <= static_cast<float>(depth - 1)))
        return false;
    const int ix = std::min(static_cast<int>(fx), width - 2), iz = std::min(static_cast<int>(fz), depth - 2);
    out.face = 2 * (iz * width + ix) + (fx - static_cast<float>(ix) + fz - static_cast<float>(iz) > 1);
    out.ix = ix, out.iz = iz;
    out.xa = static_cast<int>(fx - rx), out.xb = std::min(static_cast<int>(fx + rx) + 1, width - 1);
    out.za = static_cast<int>(fz - rz), out.zb = std::min(static_cast<int>(fz + rz) + 1, depth - 1);
    return true;
}

bool Terrain::evenGround(const GroundWindow& win, float above, float below, float minUp, GroundPlane& out) const {
    const int ix = win.ix, iz = win.iz;
    const float* row = heights + iz * width + ix;
    const float h00 = row[0] * step.y, h10 = row[1] * step.y, h01 = row[width] * step.y, h11 = row[width + 1] * step.y;
    // The face under the point, as y = y0 + gx·(x - x0) + gz·(z - z0) in the grid's frame; cells split as
    // cellTriangles does.
    float gx, gz, y0;
    if (!(win.face & 1)) {
        gx = (h10 - h00) / step.x, gz = (h01 - h00) / step.z, y0 = h00;
    } else {
        gx = (h11 - h01) / step.x, gz = (h11 - h10) / step.z;
        y0 = h11 - gx * step.x - gz * step.z;
    }
    const float invLen = 1.0f / std::sqrt(gx * gx + 1 + gz * gz);
    if (invLen < minUp) return false;
    // Every sample near enough to matter must sit on that plane: a little above it at most (a hollow, where
    // the plane alone would let the ball sink into a neighbour face), or somewhat below (a crest, where the
    // neighbours are farther away than the face itself).
    float top = -std::numeric_limits<float>::infinity();
    for (int z = win.za; z <= win.zb; ++z) {
        const float* hz = heights + z * width;
        const float base = y0 + gz * static_cast<float>(z - iz) * step.z - gx * static_cast<float>(ix) * step.x;
        for (int x = win.xa; x <= win.xb; ++x) {
            const float h = hz[x] * step.y;
            const float off = h - (base + gx * static_cast<float>(x) * step.x);
            if (off > above || off < -below) return false;
            top = std::max(top, h);
        }
    }
    // y - gx·x - gz·z = y0 - gx·x0 - gz·z0 in the grid's frame, scaled to a unit normal and moved to the world.
    const Vec3 n = Vec3(-gx, 1, -gz) * invLen;
    const float x0 = static_cast<float>(ix) * step.x, z0 = static_cast<float>(iz) * step.z;
    out.n = n;
    out.offset = (y0 - gx * x0 - gz * z0) * invLen + glm::dot(n, origin);
    out.top = top + origin.y;
    out.face = win.face;
    return true;
}

int Terrain::faceAt(float x, float z) const {
    if (rotated || !valid()) return -1;
    const float fx = (x - origin.x) / step.x, fz = (z - origin.z) / step.z;
    if (!(fx >= 0 && fz >= 0 && fx <= static_cast<float>(width - 1) && fz <= static_cast<float>(depth - 1))) return -1;
    const int ix = std::min(static_cast<int>(fx), width - 2), iz = std::min(static_cast<int>(fz), depth - 2);
    return 2 * (iz * width + ix) + (fx - static_cast<float>(ix) + fz - static_cast<float>(iz) > 1);
}

bool Terrain::footOnFace(Vec3 p, float reach, float above, float below, float minUp, GroundPlane& plane) const {
    for (int tries = 0;; ++tries) {
        const float d = glm::dot(plane.n, p) - plane.offset;
        const float fx = p.x - plane.n.x * d, fz = p.z - plane.n.z * d;
        if (faceAt(fx, fz) == plane.face) return true;
        // The foot of a ball over a slope lies uphill of it: look again from there, as far round.
        if (tries > 0 || !evenGround(fx, fz, reach + std::hypot(fx - p.x, fz - p.z), above, below, minUp, plane))
            return false;
    }
}

}  // namespace engine::physics_detail
