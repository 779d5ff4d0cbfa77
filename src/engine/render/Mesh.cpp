/*
 * Builds triangle meshes for simple shapes and height grids, and keeps their bounds. Each shape
 * pushes positions, normals and uvs in step, then adds indices to vertices already there; addTri
 * settles the winding from an outward direction, so most builders need not track corner order.
 * finish then computes the bounds, which do not follow later edits to the vertices by themselves.
 * Once releaseVertices has run, the arrays are gone and only the index count remains, for the
 * message readAfterRelease prints.
 */
#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

Bounds Bounds::transformed(const Mat4& m) const {
    // Arvo's method: the new extents are the absolute matrix times the old extents.
    Vec3 c = Vec3(m * Vec4(center(), 1));
    // Extents are half sizes. A box with extents (1, 1, 1) turned 45 degrees about y gets (1.41,
    // 1, 1.41): the result encloses the turned box, and is usually larger than it. The matrix is
    // indexed column first, so m[j][i] is what old axis j adds to new axis i.
    Vec3 e = extents();
    Vec3 ne(0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ne[i] += std::abs(m[j][i]) * e[j];
    return {c - ne, c + ne};
}

void Bounds::encapsulate(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

// Has to be called after positions change. The version goes up even for an empty mesh, whose
// bounds fall back to the default.
void Mesh::recalculateBounds() {
    ++version_;
    const std::vector<Vec3>& at = positions();
    if (at.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from the first vertex, not from a box at zero, which would draw the origin into the
    // bounds of a mesh that lies away from it.
    bounds_ = {at[0], at[0]};
    for (const Vec3& p : at) bounds_.encapsulate(p);
}

void Mesh::releaseVertices() const {
    // A second call must stop here, or it would overwrite the saved index count with 0.
    if (released_) return;
    releasedIndexCount_ = indices_.size();
    released_ = true;
    // Swapping with an empty temporary hands the storage over to be freed; clear() would keep the
    // capacity.
    std::vector<Vec3>().swap(positions_);
    std::vector<Vec3>().swap(normals_);
    std::vector<Vec2>().swap(uvs_);
    std::vector<std::uint32_t>().swap(indices_);
}

void Mesh::readAfterRelease() const {
    std::fprintf(stderr,
                 "engine: the vertices of a mesh of %zu triangles were read after the device took them (it is "
                 "marked deviceOnly: work out what is needed from them before its first draw)\n",
                 releasedIndexCount_ / 3);
    std::abort();
}

// Adds a copy of the other mesh, moved by m, after this one's own vertices. The other must be a
// different mesh, because the loop reads its size while this one grows, and it needs a normal and
// a uv for each position.
void Mesh::append(const Mesh& other, const Mat4& m) {
    auto base = static_cast<std::uint32_t>(positions().size());
    // The inverse transpose keeps normals square to the surface under uneven scaling: with x
    // doubled, a normal along (1, 1, 0) turns to (0.5, 1, 0) before it is normalized. The matrix
    // must therefore be invertible.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::size_t i = 0; i < other.positions().size(); ++i) {
        positions().push_back(Vec3(m * Vec4(other.positions()[i], 1)));
        normals().push_back(glm::normalize(nm * other.normals()[i]));
        uvs().push_back(other.uvs()[i]);
    }
    // The other mesh counts its vertices from 0, so its indices are shifted by the number that
    // were here before.
    for (std::uint32_t i : other.indices()) indices().push_back(base + i);
    recalculateBounds();
}

namespace {

// Adds a quad a-b-c-d (in order around it); its front is the side cross(b - a, d - a) points to.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec2 uvScale = Vec2(1)) {
    // The corners are new vertices, not shared with neighbouring quads, so edges between faces
    // stay hard.
    auto base = static_cast<std::uint32_t>(m.positions().size());
    m.positions().insert(m.positions().end(), {a, b, c, d});
    m.normals().insert(m.normals().end(), {n, n, n, n});
    m.uvs().insert(m.uvs().end(), {Vec2(0, 0), Vec2(uvScale.x, 0), Vec2(uvScale.x, uvScale.y), Vec2(0, uvScale.y)});
    m.indices().insert(m.indices().end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Triangle whose winding matches its outward normal, whatever order the caller found the corners in.
void addTri(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    Vec3 n = glm::cross(m.positions()[b] - m.positions()[a], m.positions()[c] - m.positions()[a]);
    // Swapping two corners reverses the winding. The vertices must already be in the mesh, since
    // their positions decide which way the triangle faces.
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    m.indices().insert(m.indices().end(), {a, b, c});
}

void addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions().push_back(p);
    m.normals().push_back(n);
    m.uvs().push_back(uv);
}

// A disc cap at height y facing `up` (+1) or down (-1).
void addCap(Mesh& m, float radius, float y, int segments, float dir) {
    // The cap has its own rim vertices, because its normals point along y while those of the side
    // point outwards. The rim's first point is repeated at the end, so the last triangle can use
    // centre + 2 + k without wrapping round.
    auto centre = static_cast<std::uint32_t>(m.positions().size());
    Vec3 n(0, dir, 0);
    addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        addVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
        auto k = static_cast<std::uint32_t>(i);
        addTri(m, centre, centre + 1 + k, centre + 2 + k, n);
    }
}

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m) {
    m->recalculateBounds();
    return m;
}

}  // namespace

// Centred on the origin, with four vertices of its own for each face.
std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    // Each face: normal, then two in-plane axes u and v with cross(u, v) = normal.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        // Puts the axes in the order addQuad needs for an outward front. For the +x face the table
        // gives u = z and v = y, whose cross product is -x, so they are swapped.
        if (glm::dot(glm::cross(u, v), n) < 0) std::swap(u, v);
        Vec3 c = n * h;
        Vec3 du = u * h, dv = v * h;
        // One texture repeat per unit of length: a box of size (2, 3, 1) has 3 by 1 repeats on its
        // +x face.
        Vec2 uvScale(glm::dot(glm::abs(u), size), glm::dot(glm::abs(v), size));
        addQuad(*m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n, uvScale);
    }
    return finish(m);
}

// Stands on y = 0 and rises to the height, unlike the box, which is centred. The radius must not
// be zero, as the uvs divide by it.
std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    // One column more than there are segments: the last lies on the first but has u = 2 instead of
    // 0, so the texture does not run backwards across the seam.
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float a = 2 * kPi * t;
        Vec3 n(std::cos(a), 0, std::sin(a));
        addVertex(*m, n * radius, n, {t * 2, 0});
        addVertex(*m, n * radius + Vec3(0, height, 0), n, {t * 2, height / (2 * kPi * radius)});
    }
    for (int i = 0; i < segments; ++i) {
        // Columns are stored bottom then top, so k and k + 1 are this column and k + 2 and k + 3
        // the next. This column's normal is a good enough outward guide: even with 3 segments it
        // is only 60 degrees off the face's.
        auto k = static_cast<std::uint32_t>(i * 2);
        Vec3 out = m->normals()[k];
        addTri(*m, k, k + 1, k + 2, out);
        addTri(*m, k + 1, k + 3, k + 2, out);
    }
    addCap(*m, radius, height, segments, 1);
    addCap(*m, radius, 0, segments, -1);
    return finish(m);
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    // The side's normal rises by radius / height for each unit outwards, which makes it square to
    // the slant. With radius 1 and height 2 the slant is (-1, 2) and the normal (1, 0.5), whose
    // dot product is 0. The height must not be zero.
    float slope = radius / height;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        float am = (a0 + a1) * 0.5f;
        auto side = [&](float a) { return glm::normalize(Vec3(std::cos(a), slope, std::sin(a))); };
        auto base = static_cast<std::uint32_t>(m->positions().size());
        addVertex(*m, {radius * std::cos(a0), 0, radius * std::sin(a0)}, side(a0), {a0 / kPi, 0});
        addVertex(*m, {radius * std::cos(a1), 0, radius * std::sin(a1)}, side(a1), {a1 / kPi, 0});
        // Each segment has its own tip vertex with the normal of its middle angle, since one
        // shared tip could hold only one direction.
        addVertex(*m, {0, height, 0}, side(am), {am / kPi, 1});
        addTri(*m, base, base + 1, base + 2, side(am));
    }
    addCap(*m, radius, 0, segments, -1);
    return finish(m);
}

namespace {
// Rings of a sphere whose middle is stretched by `stretch` (0 for a sphere, the cylinder part of a capsule).
std::shared_ptr<Mesh> roundBody(float radius, float stretch, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    if (rings % 2) ++rings;  // an even ring count puts a ring on the equator, where a capsule splits
    // Ring 0 is the bottom pole and the last ring the top one. The shift moves a ring along y
    // without touching its normal, which is how the two halves of a capsule are drawn apart.
    auto addRing = [&](int r, float shift) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float phi = kPi * v;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float th = 2 * kPi * u;
            Vec3 n(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
            addVertex(*m, n * radius + Vec3(0, shift, 0), n, {u, v});
        }
    };
    for (int r = 0; r <= rings; ++r) {
        if (r < rings / 2) addRing(r, -stretch * 0.5f);
        else if (r > rings / 2) addRing(r, stretch * 0.5f);
        else if (stretch > 0) {
            // The equator twice: once at each end of the straight middle.
            addRing(r, -stretch * 0.5f);
            addRing(r, stretch * 0.5f);
        } else addRing(r, 0);
    }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    // Counted from the vertices because a stretched body has one ring more: 8 rings give 9 rows
    // for a sphere and 10 for a capsule.
    auto ringCount = static_cast<std::uint32_t>(m->positions().size() / stride);
    for (std::uint32_t r = 0; r + 1 < ringCount; ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            std::uint32_t a = r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            Vec3 out = m->normals()[a] + m->normals()[d];
            if (glm::length(out) < 1e-4f) out = m->positions()[a] + m->positions()[d];
            // The bottom pole's ring is a single point, so a and b coincide there and this
            // triangle would have no area.
            if (m->positions()[a] != m->positions()[b]) addTri(*m, a, b, d, out);
            if (m->positions()[c] != m->positions()[d]) addTri(*m, a, d, c, out);
        }
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    return finish(roundBody(radius, 0, segments, rings));
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int rings) {
    // The height is the whole length, round ends included: radius 0.5 and height 2 leave a
    // straight middle of 1. A height under twice the radius gives a plain sphere.
    return finish(roundBody(radius, std::max(0.0f, height - 2 * radius), segments, rings));
}

// A flat height grid with cells of 1, stretched to size. With 4 cells and a width of 10, x runs
// from -2 to 2 and is scaled by 2.5 to reach -5 to 5. The uvs, counted in cells, are brought down
// to 0 to 1 over the whole plane.
std::shared_ptr<Mesh> Mesh::plane(Vec2 size, int cells) {
    cells = std::max(1, cells);
    std::vector<float> flat(static_cast<std::size_t>((cells + 1) * (cells + 1)), 0.0f);
    auto m = heightmapGround(flat, cells + 1, cells + 1, 1.0f);
    Vec2 scale = size / static_cast<float>(cells);
    for (auto& p : m->positions()) p = Vec3(p.x * scale.x, 0, p.z * scale.y);
    for (auto& uv : m->uvs()) uv /= static_cast<float>(cells);
    // The grid's bounds were taken before the stretch, so they are computed again.
    return finish(m);
}

// Stands upright in the xy plane, centred, facing -z. v is 0 along the upper edge and 1 along the
// lower.
std::shared_ptr<Mesh> Mesh::quad(Vec2 size) {
    auto m = std::make_shared<Mesh>();
    Vec2 h = size * 0.5f;
    auto base = 0u;
    Vec3 n(0, 0, -1);
    addVertex(*m, {-h.x, -h.y, 0}, n, {0, 1});
    addVertex(*m, {h.x, -h.y, 0}, n, {1, 1});
    addVertex(*m, {h.x, h.y, 0}, n, {1, 0});
    addVertex(*m, {-h.x, h.y, 0}, n, {0, 0});
    addTri(*m, base, base + 1, base + 2, n);
    addTri(*m, base, base + 2, base + 3, n);
    return finish(m);
}

// Heights are read row by row, x fastest. A grid under 2 by 2, or with too few heights, gives an
// empty mesh and not a null pointer.
std::shared_ptr<Mesh> Mesh::heightmapGround(const std::vector<float>& heights, int cols, int rows, float cellSize) {
    auto m = std::make_shared<Mesh>();
    if (cols < 2 || rows < 2 || heights.size() < static_cast<std::size_t>(cols * rows)) return finish(m);
    // Clamping lets the normals ask for neighbours beyond the border without reading outside the
    // heights.
    auto h = [&](int x, int z) {
        x = std::clamp(x, 0, cols - 1);
        z = std::clamp(z, 0, rows - 1);
        return heights[static_cast<std::size_t>(z * cols + x)];
    };
    // Centres the grid on the origin in x and z: 5 columns 2 apart run from -4 to 4. Heights are
    // kept as given.
    Vec3 origin(-0.5f * cellSize * static_cast<float>(cols - 1), 0, -0.5f * cellSize * static_cast<float>(rows - 1));
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < cols; ++x) {
            // Central differences give smooth normals across cells.
            Vec3 n = glm::normalize(Vec3(h(x - 1, z) - h(x + 1, z), 2 * cellSize, h(x, z - 1) - h(x, z + 1)));
            addVertex(*m, origin + Vec3(static_cast<float>(x) * cellSize, h(x, z), static_cast<float>(z) * cellSize), n,
                      {static_cast<float>(x), static_cast<float>(z)});
        }
    auto c = static_cast<std::uint32_t>(cols);
    for (std::uint32_t z = 0; z + 1 < static_cast<std::uint32_t>(rows); ++z)
        for (std::uint32_t x = 0; x + 1 < c; ++x) {
            // The cell's corners, split along the diagonal a-e. With 5 columns the first cell has
            // a = 0, b = 1, d = 5 and e = 6.
            std::uint32_t a = z * c + x, b = a + 1, d = a + c, e = d + 1;
            addTri(*m, a, b, e, Vec3(0, 1, 0));
            addTri(*m, a, e, d, Vec3(0, 1, 0));
        }
    return finish(m);
}

}  // namespace engine
