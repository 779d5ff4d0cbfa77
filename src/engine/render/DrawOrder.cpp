#include "engine/render/DrawOrder.hpp"

#include <algorithm>
#include <limits>
#include <numeric>

namespace engine {
namespace {

// Wider than any prop, tree or building: only the ground and such sheets are this big.
constexpr float kHugeRadius = 30.0f;
// The ground goes after the trees within this reach, which hide much of it, and before those past it,
// whose feet it hides.
constexpr float kGroundDepth = 12.0f;
// Band edges in world units: a batch is split where its instances cross one, so the ground (and other
// batches) can slot in between its near and far instances.
constexpr float kBands[] = {6.0f, kGroundDepth, 24.0f, 48.0f};

int bandOf(float depth) {
    int b = 0;
    for (float edge : kBands)
        if (depth >= edge) ++b;
    return b;
}

}  // namespace

float drawDepth(const Bounds& b, Vec3 eye) {
    if (glm::length(b.extents()) > kHugeRadius) return kGroundDepth;
    Vec3 nearest = glm::clamp(eye, b.min, b.max);
    return glm::length(nearest - eye);
}

std::shared_ptr<const TiledMesh> tileMesh(const Mesh& m) {
    // Only the ground is this wide and this fine; props and trees stay whole.
    constexpr std::size_t kMinTriangles = 1024;
    constexpr int kGrid = 8;
    const std::size_t triangles = m.indexCount() / 3;
    const Bounds& b = m.bounds();
    if (triangles < kMinTriangles || glm::length(b.extents()) <= kHugeRadius) return nullptr;
    const std::vector<Vec3>& positions = m.positions();
    const std::vector<std::uint32_t>& indices = m.indices();
    Vec3 size = glm::max(b.max - b.min, Vec3(1e-3f));
    auto cellOf = [&](std::size_t t) {
        Vec3 c = (positions[indices[t * 3]] + positions[indices[t * 3 + 1]] + positions[indices[t * 3 + 2]]) / 3.0f;
        int cx = std::clamp(static_cast<int>((c.x - b.min.x) / size.x * kGrid), 0, kGrid - 1);
        int cz = std::clamp(static_cast<int>((c.z - b.min.z) / size.z * kGrid), 0, kGrid - 1);
        return cz * kGrid + cx;
    };
    std::vector<std::uint32_t> counts(kGrid * kGrid + 1, 0);
    std::vector<int> cells(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        for (int k = 0; k < 3; ++k)
            if (indices[t * 3 + static_cast<std::size_t>(k)] >= positions.size()) return nullptr;
        cells[t] = cellOf(t);
        ++counts[static_cast<std::size_t>(cells[t]) + 1];
    }
    for (std::size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
    auto tiled = std::make_shared<TiledMesh>();
    auto copy = std::make_shared<Mesh>();
    copy->deviceOnly = true;  // the renderer's own: nothing but the device reads it
    copy->positions() = positions;
    copy->normals() = m.normals();
    copy->uvs() = m.uvs();
    std::vector<std::uint32_t>& tiledIndices = copy->indices();
    tiledIndices.resize(triangles * 3);
    std::vector<std::uint32_t> next(counts.begin(), counts.end() - 1);
    for (std::size_t t = 0; t < triangles; ++t) {
        std::uint32_t at = next[static_cast<std::size_t>(cells[t])]++;
        for (std::size_t k = 0; k < 3; ++k) tiledIndices[at * 3 + k] = indices[t * 3 + k];
    }
    copy->recalculateBounds();
    for (int c = 0; c < kGrid * kGrid; ++c) {
        std::uint32_t first = counts[static_cast<std::size_t>(c)],
                      end = counts[static_cast<std::size_t>(c) + 1];
        if (first == end) continue;
        Bounds tb{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
        for (std::uint32_t i = first * 3; i < end * 3; ++i) tb.encapsulate(positions[tiledIndices[i]]);
        tiled->tiles.push_back({first * 3, (end - first) * 3, tb});
    }
    tiled->mesh = std::move(copy);
    return tiled;
}

void orderFrontToBack(std::vector<DrawBatch>& batches) {
    std::vector<DrawBatch> pieces;
    pieces.reserve(batches.size() * 2);
    for (DrawBatch& b : batches) {
        if (b.depths.size() != b.models.size()) {
            b.depths.assign(b.models.size(), 0.0f);
        }
        std::vector<std::size_t> order(b.models.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t x, std::size_t y) { return b.depths[x] < b.depths[y]; });
        int band = -1;
        for (std::size_t i : order) {
            int bi = bandOf(b.depths[i]);
            if (bi != band) {
                pieces.push_back({b.mesh, b.meshRef, b.material, {}, {}, b.firstIndex, b.indexCount, b.outOfBeams, b.outOfPoints});
                band = bi;
            }
            pieces.back().models.push_back(b.models[i]);
            pieces.back().depths.push_back(b.depths[i]);
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const DrawBatch& x, const DrawBatch& y) {
        return x.depths.front() < y.depths.front();
    });
    batches = std::move(pieces);
}

}  // namespace engine
