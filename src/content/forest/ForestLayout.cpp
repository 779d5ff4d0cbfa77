#include "content/forest/ForestLayout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {
// The C libraries' float sine and cosine differ in the last bit now and then (glibc's and the
// browser's musl), and one tree kept or dropped on that bit grows a different forest from there on.
// The double functions, rounded to float, agree everywhere but on a handful of inputs in billions.
float sine(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float cosine(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
}  // namespace

float ForestLayout::groundHeight(float x, float z) const {
    // Two slow waves: enough roll to read as land, never a slope the walker cannot take.
    return 0.35f * sine(x * 0.045f + 1.3f) * cosine(z * 0.038f - 0.4f) + 0.18f * sine((x + z) * 0.09f);
}

std::vector<float> ForestLayout::heightGrid() const {
    const int n = gridCount();
    std::vector<float> h(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix)
            h[static_cast<std::size_t>(iz) * static_cast<std::size_t>(n) + static_cast<std::size_t>(ix)] =
                groundHeight(-halfSize + static_cast<float>(ix) * cellSize, -halfSize + static_cast<float>(iz) * cellSize);
    return h;
}

namespace {
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f);
    t = std::clamp(t, 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}
}  // namespace

bool ForestLayout::isClearing(float x, float z, float margin) const {
    Vec2 p(x, z);
    for (const auto& s : paths)
        if (distanceToSegment(p, s.from, s.to) < s.width * 0.5f + margin) return true;
    for (const auto& g : patches)
        if (glm::length(p - g.center) < g.radius + margin) return true;
    Vec2 c(cabin.position.x, cabin.position.z);
    if (glm::length(p - c) < std::max(cabin.width, cabin.depth) * 0.8f + margin) return true;
    if (glm::length(p - Vec2(playerStart.x, playerStart.z)) < 4.0f + margin) return true;
    return false;
}

void addForestLandmarks(ForestLayout& L);

ForestLayout makeForestLayout(std::uint32_t seed) {
    ForestLayout L;
    engine::Random rng(seed);
    auto uni = [&](float a, float b) { return rng.uniform(a, b); };
    auto onGround = [&](float x, float z) { return Vec3(x, L.groundHeight(x, z), z); };

    // The player enters from the south edge and walks in along the main dirt path.
    L.playerStart = onGround(0.0f, -66.0f);
    L.playerYaw = 0.0f;

    // The main path winds north through the wood; a stone path branches off to the cabin.
    const Vec2 mainPath[] = {{0, -72}, {0, -52}, {-6, -36}, {-4, -18}, {6, 0}, {4, 18}, {-8, 34}, {-14, 52}, {-10, 70}};
    for (std::size_t i = 0; i + 1 < std::size(mainPath); ++i)
        L.paths.push_back({mainPath[i], mainPath[i + 1], 2.6f, Surface::Dirt});
    const Vec2 sidePath[] = {{6, 0}, {16, 6}, {26, 12}, {30, 17}};
    for (std::size_t i = 0; i + 1 < std::size(sidePath); ++i)
        L.paths.push_back({sidePath[i], sidePath[i + 1], 2.0f, Surface::Stone});
    // A western trail of dirt to a dry sandy creek bed.
    const Vec2 westPath[] = {{-4, -18}, {-20, -24}, {-36, -22}, {-48, -14}};
    for (std::size_t i = 0; i + 1 < std::size(westPath); ++i)
        L.paths.push_back({westPath[i], westPath[i + 1], 2.0f, Surface::Dirt});

    L.cabin = {onGround(34.0f, 22.0f), 30.0f, 7.0f, 6.0f};

    L.patches.push_back({{-52, -8}, 7.0f, Surface::Sand});
    L.patches.push_back({{-60, 2}, 5.0f, Surface::Sand});
    L.patches.push_back({{-44, 4}, 4.0f, Surface::Sand});
    L.patches.push_back({{40, -40}, 5.0f, Surface::Stone});  // a rocky outcrop
    L.patches.push_back({{-30, 46}, 6.0f, Surface::Dirt});   // a muddy clearing

    // Trees grow in groups with thinner wood between them, never on the paths or in the clearings.
    const float inner = L.halfSize - 4.0f;
    std::vector<Vec2> groves;
    // Every draw is its own statement: the order in which a call's arguments are worked out is the
    // compiler's choice (GCC goes right to left, Clang left to right), and each order grows another
    // forest. These keep the order the forest was first grown in.
    for (int i = 0; i < 70; ++i) {
        const float z = uni(-inner, inner);
        const float x = uni(-inner, inner);
        groves.emplace_back(x, z);
    }
    auto tryTree = [&](float x, float z, float scale) {
        if (std::abs(x) > L.halfSize - 1.0f || std::abs(z) > L.halfSize - 1.0f) return;
        if (L.isClearing(x, z, 1.2f)) return;
        for (const auto& t : L.trees) {
            float dx = t.position.x - x, dz = t.position.z - z;
            if (dx * dx + dz * dz < 1.6f * 1.6f) return;
        }
        float h = uni(7.0f, 13.0f) * scale;
        int kind = uni(0.0f, 1.0f) < 0.12f ? 1 : 0;
        L.trees.push_back({onGround(x, z), h, uni(0.18f, 0.32f) * scale, uni(0.0f, 360.0f), kind});
    };
    for (const Vec2& g : groves) {
        int count = static_cast<int>(uni(22.0f, 48.0f));
        float spread = uni(6.0f, 12.0f);
        for (int i = 0; i < count; ++i) {
            float a = uni(0.0f, 2 * engine::kPi), r = spread * std::sqrt(uni(0.0f, 1.0f));
            tryTree(g.x + cosine(a) * r, g.y + sine(a) * r, uni(0.85f, 1.15f));
        }
    }
    for (int i = 0; i < 900; ++i) {
        const float scale = uni(0.8f, 1.1f);
        const float z = uni(-inner, inner);
        const float x = uni(-inner, inner);
        tryTree(x, z, scale);
    }
    // A dense band of trees all round keeps the eye, and the player, inside.
    for (float s = -L.halfSize + 1.0f; s <= L.halfSize - 1.0f; s += 1.7f)
        for (float d : {1.2f, 3.0f, 4.8f}) {
            float jitter = uni(-0.5f, 0.5f);
            tryTree(s + jitter, -L.halfSize + d, 1.0f);
            tryTree(s + jitter, L.halfSize - d, 1.0f);
            tryTree(-L.halfSize + d, s + jitter, 1.0f);
            tryTree(L.halfSize - d, s + jitter, 1.0f);
        }

    for (int i = 0; i < 70; ++i) {
        float x = uni(-inner, inner), z = uni(-inner, inner);
        if (L.isClearing(x, z, 0.5f)) continue;
        const float sz = uni(0.6f, 2.0f);
        const float sy = uni(0.4f, 1.3f);
        const float sx = uni(0.6f, 2.2f);
        const Vec3 size(sx, sy, sz);
        L.rocks.push_back({onGround(x, z), size, uni(0.0f, 360.0f)});
    }
    for (int i = 0; i < 40; ++i) {
        float x = uni(-inner, inner), z = uni(-inner, inner);
        if (L.isClearing(x, z, 1.5f)) continue;
        L.logs.push_back({onGround(x, z), uni(3.0f, 6.0f), uni(0.2f, 0.35f), uni(0.0f, 360.0f)});
    }
    // An old fence along the southern edge and round the cabin's yard.
    for (float x = -60.0f; x < 60.0f; x += 6.0f) L.fence.push_back({{x, -74.0f}, {x + 6.0f, -74.0f}});
    L.fence.push_back({{26, 30}, {42, 30}});
    L.fence.push_back({{42, 30}, {44, 14}});
    addForestLandmarks(L);
    return L;
}

std::uint64_t layoutFingerprint(const ForestLayout& L) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](float v, float step) {
        auto q = static_cast<std::int64_t>(std::llround(static_cast<double>(v) / static_cast<double>(step)));
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint64_t>(q >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    auto at = [&mix](Vec3 p) {
        mix(p.x, 0.01f);
        mix(p.y, 0.01f);
        mix(p.z, 0.01f);
    };
    for (const auto& t : L.trees) {
        at(t.position);
        mix(t.height, 0.01f);
        mix(t.trunkRadius, 0.01f);
        mix(t.yaw, 0.1f);
        mix(static_cast<float>(t.kind), 1.0f);
    }
    for (const auto& r : L.rocks) {
        at(r.position);
        at(r.size);
        mix(r.yaw, 0.1f);
    }
    for (const auto& g : L.logs) {
        at(g.position);
        mix(g.length, 0.01f);
        mix(g.radius, 0.01f);
        mix(g.yaw, 0.1f);
    }
    at(L.cabin.position);
    at(L.playerStart);
    mix(static_cast<float>(kit::fingerprint(L.landmarks.pieces) % 1000003u), 1.0f);
    return h;
}

}  // namespace content
