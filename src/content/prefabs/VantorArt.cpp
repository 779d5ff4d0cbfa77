#include "content/prefabs/VantorArt.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "content/render/Portrait.hpp"
#include "content/render/Textures.hpp"
#include "engine/core/Engine.hpp"

namespace content::vantor {

using engine::Mat4;
using engine::Mesh;
using engine::MeshPtr;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = engine::kPi;

float smoothstep(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
Vec3 mixc(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float fbm(float u, float v, int cells, std::uint32_t seed, int octaves = 4) { return tileNoise(u, v, 1, cells, seed, octaves); }
// Thin dark lines where the noise crosses its middle: veins, cracks.
float veins(float u, float v, int cells, std::uint32_t seed, float sharpness) {
    return std::pow(1.0f - std::abs(2.0f * fbm(u, v, cells, seed, 3) - 1.0f), sharpness);
}
float hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

// ---------------------------------------------------------------------------------------------------
// Meshes: every part is a grid of points over (s, t) in 0..1, with normals found from the grid itself.

struct Patch {
    int cols = 16, rows = 16;
    std::function<Vec3(float s, float t)> at;
    std::function<Vec3(float t)> axis;  ///< a point inside, for telling outside from inside
    std::function<Vec2(float s, float t, Vec3 p)> uv;
    /// Keep only the cells where this holds at their centre (null: all).
    std::function<bool(float s, float t)> keep;
    float lift = 0.0f;  ///< pushes every point out along its normal
};

void addPatch(Mesh& m, const Patch& p, const Mat4& place = Mat4(1)) {
    const auto base = static_cast<std::uint32_t>(m.positions().size());
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(place)));
    for (int r = 0; r <= p.rows; ++r)
        for (int c = 0; c <= p.cols; ++c) {
            const float s = static_cast<float>(c) / static_cast<float>(p.cols);
            const float t = static_cast<float>(r) / static_cast<float>(p.rows);
            const Vec3 P = p.at(s, t);
            const float e = 1e-3f;
            Vec3 n = glm::cross(p.at(std::min(s + e, 1.0f), t) - p.at(std::max(s - e, 0.0f), t),
                                p.at(s, std::min(t + e, 1.0f)) - p.at(s, std::max(t - e, 0.0f)));
            Vec3 out = P - p.axis(t);
            if (glm::length(out) < 1e-6f) out = P - p.axis(0.5f);
            if (glm::length(n) < 1e-9f) n = out;
            n = glm::normalize(n);
            if (glm::dot(n, out) < 0) n = -n;
            const Vec3 lifted = P + n * p.lift;
            m.positions().push_back(Vec3(place * engine::Vec4(lifted, 1)));
            m.normals().push_back(glm::normalize(nm * n));
            m.uvs().push_back(p.uv(s, t, P));
        }
    const auto stride = static_cast<std::uint32_t>(p.cols + 1);
    for (int r = 0; r < p.rows; ++r)
        for (int c = 0; c < p.cols; ++c) {
            if (p.keep && !p.keep((static_cast<float>(c) + 0.5f) / static_cast<float>(p.cols),
                                  (static_cast<float>(r) + 0.5f) / static_cast<float>(p.rows)))
                continue;
            const std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            const std::uint32_t b = a + 1, d = a + stride, e = d + 1;
            const Vec3 outward = m.normals()[a] + m.normals()[e];
            auto tri = [&](std::uint32_t i, std::uint32_t j, std::uint32_t k) {
                Vec3 f = glm::cross(m.positions()[j] - m.positions()[i], m.positions()[k] - m.positions()[i]);
                if (glm::dot(f, outward) < 0) std::swap(j, k);
                m.indices().insert(m.indices().end(), {i, j, k});
            };
            tri(a, b, e);
            tri(a, e, d);
        }
    m.recalculateBounds();
}

// A limb, a spine, a finger: rings along a bent line, their radius changing point to point. The
// joints stay angular on purpose: a body of knuckles and knees.
void addTube(Mesh& m, std::vector<Vec3> points, std::vector<float> radii, int sides, Vec3 ref = Vec3(0, 0, 1),
             float squashB = 1.0f) {
    const int n = static_cast<int>(points.size());
    auto sample = [points, radii, n](float t, Vec3& p, float& r, Vec3& tangent) {
        float f = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n - 1);
        int i = std::min(static_cast<int>(f), n - 2);
        float k = f - static_cast<float>(i);
        p = glm::mix(points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(i + 1)], k);
        r = radii[static_cast<std::size_t>(i)] + (radii[static_cast<std::size_t>(i + 1)] - radii[static_cast<std::size_t>(i)]) * k;
        // Tangents blend across a joint so its ring is not pinched.
        Vec3 seg = points[static_cast<std::size_t>(i + 1)] - points[static_cast<std::size_t>(i)];
        Vec3 prev = i > 0 ? points[static_cast<std::size_t>(i)] - points[static_cast<std::size_t>(i - 1)] : seg;
        Vec3 next = i + 2 < n ? points[static_cast<std::size_t>(i + 2)] - points[static_cast<std::size_t>(i + 1)] : seg;
        Vec3 a = glm::normalize(glm::normalize(prev) + glm::normalize(seg));
        Vec3 b = glm::normalize(glm::normalize(seg) + glm::normalize(next));
        tangent = glm::normalize(glm::mix(a, b, k));
    };
    Patch p;
    p.cols = sides;
    p.rows = (n - 1) * 3;
    p.at = [sample, ref, squashB](float s, float t) {
        Vec3 c, tan;
        float r;
        sample(t, c, r, tan);
        Vec3 side = glm::cross(tan, ref);
        if (glm::length(side) < 1e-4f) side = glm::cross(tan, Vec3(1, 0, 0));
        side = glm::normalize(side);
        Vec3 other = glm::cross(tan, side);
        float a = 2 * kPi * s;
        return c + r * (std::cos(a) * side + squashB * std::sin(a) * other);
    };
    p.axis = [sample](float t) {
        Vec3 c, tan;
        float r;
        sample(t, c, r, tan);
        return c;
    };
    p.uv = [](float s, float t, Vec3) { return Vec2(0.5f * s, t); };
    addPatch(m, p);
}

// Head space: the face looks along +z; the atlas keeps the face (projected straight on) at the top
// right and the back of the head below it.
constexpr float kProjection = 0.2f;
Vec2 faceUv(Vec3 p, bool front) {
    float u = 0.5f + 0.5f * std::clamp(0.5f + p.x / (2 * kProjection), 0.0f, 1.0f);
    float v = 0.5f * std::clamp(0.5f - p.y / (2 * kProjection), 0.0f, 1.0f);
    return {u, front ? v : 0.5f + v};
}

// A round head from a shape function of the unit direction; the front and back halves are separate
// grids so each keeps its own part of the atlas.
void addHead(Mesh& m, const std::function<Vec3(Vec3 dir)>& shape, const Mat4& place, int cols, int rows) {
    for (int half = 0; half < 2; ++half) {
        Patch p;
        p.cols = cols;
        p.rows = rows;
        const float from = half == 0 ? 0.0f : kPi;
        p.at = [shape, from](float s, float t) {
            float th = from + s * kPi, ph = t * kPi;
            return shape(Vec3(std::sin(ph) * std::cos(th), -std::cos(ph), std::sin(ph) * std::sin(th)));
        };
        p.axis = [](float) { return Vec3(0); };
        const bool front = half == 0;
        p.uv = [front](float, float, Vec3 q) { return faceUv(q, front); };
        addPatch(m, p, place);
    }
}

float gauss2(float dx, float dy, float sx, float sy) { return std::exp(-(dx * dx) / (sx * sx) - (dy * dy) / (sy * sy)); }

// The long face: a narrow skull, a jaw drawn down, deep sockets set a little too close, and a mouth
// that runs up and down instead of across.
constexpr Vec2 kSocket{0.032f, 0.03f};
Vec3 longHead(Vec3 d) {
    Vec3 p(d.x * 0.086f, d.y * 0.175f, d.z * 0.104f);
    if (d.y < 0) {
        p.x *= 1.0f - 0.3f * -d.y;
        p.z *= 1.0f - 0.15f * -d.y;
    }
    if (d.z > 0) {
        float sockets = gauss2(std::abs(p.x) - kSocket.x, p.y - kSocket.y, 0.02f, 0.02f);
        float mouth = gauss2(p.x, 0, 0.008f, 1) * smoothstep(-0.02f, -0.05f, p.y) * smoothstep(-0.155f, -0.12f, p.y);
        float brow = gauss2(0, p.y - 0.06f, 1, 0.02f) * 0.2f;
        p *= 1.0f - 0.3f * sockets * d.z - 0.12f * mouth * d.z + brow * 0.1f * d.z;
    }
    return p;
}

// A pumpkin: eight ribs, squat, carved with two slanted eyes and a ragged grin.
constexpr float kPumpkinRadius = 0.16f;
bool carved(float x, float y) {
    for (float side : {-1.0f, 1.0f}) {
        // Triangles pointing down and in.
        float ex = side * x - 0.05f, ey = y - 0.035f;
        if (ey < 0.03f && ey > -0.025f + std::abs(ex) * 0.9f && std::abs(ex) < 0.035f) return true;
    }
    // The grin: a crescent with three teeth left standing.
    float curve = -0.045f - 0.25f * x * x / 0.1f;
    float top = curve + 0.012f + 0.18f * x * x / 0.1f, bottom = curve - 0.035f;
    if (std::abs(x) < 0.1f && y < top && y > bottom) {
        for (float tooth : {-0.05f, 0.0f, 0.05f})
            if (std::abs(x - tooth) < 0.008f && y > bottom + 0.018f) return false;
        return true;
    }
    return false;
}
float ribs(Vec3 d) {
    float th = std::atan2(d.z, d.x);
    return 0.93f + 0.07f * std::abs(std::cos(4.0f * th));
}
Vec3 pumpkinHead(Vec3 d) {
    Vec3 p = d * kPumpkinRadius * ribs(d);
    p.y *= 0.82f;
    // The poles sink in where the stem grows and the bottom sits.
    p.y -= 0.02f * std::pow(std::abs(d.y), 8.0f) * (d.y > 0 ? 1.0f : -1.0f);
    if (d.z > 0.2f && carved(p.x, p.y)) p *= 0.9f;
    return p;
}

struct Pose {
    Mat4 head;
};

// The figure without its head: shins and thighs like sticks, a waist too thin for a body, high
// hunched shoulders, a neck craning forward, and arms so long the fingers hang past the knees.
Pose addFigure(Mesh& m, bool pumpkin) {
    const int limbSides = 9;
    for (float side : {-1.0f, 1.0f}) {
        addTube(m, {{side * 0.1f, 1.3f, 0}, {side * 0.1f, 1.0f, 0.02f}, {side * 0.105f, 0.72f, -0.03f},
                    {side * 0.1f, 0.7f, -0.035f}, {side * 0.1f, 0.4f, 0.0f}, {side * 0.1f, 0.09f, -0.03f},
                    {side * 0.1f, 0.05f, 0.0f}, {side * 0.115f, 0.02f, 0.21f}},
                {0.07f, 0.058f, 0.05f, 0.05f, 0.038f, 0.03f, 0.034f, 0.012f}, limbSides);
        // One arm a hand's breadth longer than the other.
        const float reach = side < 0 ? 0.05f : 0.0f;
        addTube(m, {{side * 0.28f, 2.0f, 0.06f}, {side * 0.32f, 1.74f, 0.03f}, {side * 0.335f, 1.46f, 0.03f},
                    {side * 0.335f, 1.44f, 0.035f}, {side * 0.33f, 1.16f, 0.07f}, {side * 0.32f, 0.9f - reach, 0.09f},
                    {side * 0.322f, 0.8f - reach, 0.1f}},
                {0.045f, 0.038f, 0.036f, 0.036f, 0.03f, 0.022f, 0.03f}, limbSides);
        // Four fingers, each a third of an arm, bent in at the tips.
        for (int f = 0; f < 4; ++f) {
            const float spread = (static_cast<float>(f) - 1.5f) * 0.018f;
            const float len = f == 0 || f == 3 ? 0.24f : 0.3f;
            const Vec3 root(side * (0.322f + 0.012f * std::abs(spread) / 0.027f), 0.8f - reach, 0.1f + spread);
            addTube(m, {root, root + Vec3(side * 0.012f, -len * 0.45f, spread * 0.6f),
                        root + Vec3(side * 0.004f, -len * 0.85f, spread * 0.9f), root + Vec3(-side * 0.015f, -len, spread)},
                    {0.012f, 0.009f, 0.007f, 0.002f}, 5);
        }
    }
    // Pelvis, a waist no wider than an arm, the cage of the ribs, the shoulders' root.
    addTube(m, {{0, 1.2f, 0}, {0, 1.34f, 0}, {0, 1.55f, 0.0f}, {0, 1.78f, 0.03f}, {0, 1.98f, 0.06f}, {0, 2.12f, 0.09f}},
            {0.06f, 0.125f, 0.075f, 0.13f, 0.15f, 0.07f}, 12, Vec3(0, 0, 1), 0.62f);
    addTube(m, {{-0.3f, 1.99f, 0.06f}, {-0.14f, 2.12f, 0.09f}, {0, 2.11f, 0.1f}, {0.14f, 2.12f, 0.09f}, {0.3f, 1.99f, 0.06f}},
            {0.04f, 0.06f, 0.05f, 0.06f, 0.04f}, 9, Vec3(0, 1, 0));
    Pose pose;
    if (pumpkin) {
        addTube(m, {{0, 2.1f, 0.09f}, {0, 2.2f, 0.12f}, {0, 2.3f, 0.14f}}, {0.045f, 0.034f, 0.03f}, 8);
        pose.head = glm::translate(Mat4(1), Vec3(0.0f, 2.42f, 0.16f)) *
                    glm::rotate(Mat4(1), 10.0f * engine::kDegToRad, Vec3(0, 0, 1));
    } else {
        addTube(m, {{0, 2.1f, 0.09f}, {0, 2.2f, 0.15f}, {0, 2.3f, 0.21f}}, {0.045f, 0.032f, 0.03f}, 8);
        // The head hangs to one side and a little down, as a thing that has been looking a long time.
        pose.head = glm::translate(Mat4(1), Vec3(0.0f, 2.42f, 0.25f)) *
                    glm::rotate(Mat4(1), -14.0f * engine::kDegToRad, Vec3(0, 0, 1)) *
                    glm::rotate(Mat4(1), 8.0f * engine::kDegToRad, Vec3(1, 0, 0));
    }
    return pose;
}

MeshPtr longFigure(Mat4& head) {
    auto m = std::make_shared<Mesh>();
    head = addFigure(*m, false).head;
    addHead(*m, longHead, head * glm::scale(Mat4(1), Vec3(1.2f)), 20, 22);
    return m;
}

MeshPtr pumpkinFigure(Mat4& head) {
    auto m = std::make_shared<Mesh>();
    head = addFigure(*m, true).head;
    addHead(*m, pumpkinHead, head, 40, 36);
    // The stem, leaning.
    Mesh stem;
    addTube(stem, {{0, 0.11f, 0}, {0.01f, 0.15f, 0}, {0.03f, 0.18f, 0.01f}}, {0.018f, 0.014f, 0.01f}, 6);
    m->append(stem, head);
    return m;
}

// Glowing parts are small shapes of their own, on a material that gives off light.
MeshPtr socketEyes(const Mat4& head, Vec3 size, float tilt) {
    auto m = std::make_shared<Mesh>();
    auto eye = Mesh::sphere(1.0f, 10, 6);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 centre = longHead(glm::normalize(Vec3(side * kSocket.x / 0.086f, kSocket.y / 0.175f, 0.8f)));
        Mat4 place = head * glm::scale(Mat4(1), Vec3(1.2f)) * glm::translate(Mat4(1), centre + Vec3(0, 0, 0.004f)) *
                     glm::rotate(Mat4(1), side * tilt * engine::kDegToRad, Vec3(0, 0, 1)) * glm::scale(Mat4(1), size);
        m->append(*eye, place);
    }
    return m;
}

MeshPtr carvedGlow(const Mat4& head, int detail = 1) {
    auto m = std::make_shared<Mesh>();
    Patch p;
    p.cols = 72 * detail;
    p.rows = 64 * detail;
    // The front third of the pumpkin only, where the face is.
    auto dirOf = [](float s, float t) {
        float th = kPi * (0.2f + 0.6f * s), ph = kPi * (0.25f + 0.5f * t);
        return Vec3(std::sin(ph) * std::cos(th), -std::cos(ph), std::sin(ph) * std::sin(th));
    };
    p.at = [dirOf](float s, float t) { return pumpkinHead(dirOf(s, t)); };
    p.axis = [](float) { return Vec3(0); };
    p.uv = [](float, float, Vec3) { return Vec2(0); };
    p.keep = [dirOf](float s, float t) {
        Vec3 q = pumpkinHead(dirOf(s, t));
        return carved(q.x, q.y);
    };
    p.lift = 0.003f;
    addPatch(*m, p, head);
    return m;
}

// ---------------------------------------------------------------------------------------------------
// Textures

using Painter = std::function<Vec3(float u, float v)>;
engine::BitmapPtr paint(int w, int h, const Painter& f, const std::function<float(float u, float v)>& alpha = {}) {
    auto bmp = std::make_shared<engine::Bitmap>(w, h);
    inBands(h, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < w; ++x) {
                Vec3 c = glm::clamp(f((static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h)),
                                    Vec3(0), Vec3(1));
                std::uint8_t* px = bmp->pixel(x, y);
                px[0] = static_cast<std::uint8_t>(c.r * 255.0f + 0.5f);
                px[1] = static_cast<std::uint8_t>(c.g * 255.0f + 0.5f);
                px[2] = static_cast<std::uint8_t>(c.b * 255.0f + 0.5f);
                px[3] = alpha ? static_cast<std::uint8_t>(std::clamp(alpha((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                                                           (static_cast<float>(y) + 0.5f) / static_cast<float>(h)),
                                                                     0.0f, 1.0f) * 255.0f + 0.5f)
                              : 255;
            }
    });
    bmp->deviceOnly = true;  // drawn, never read back
    return bmp;
}

// Head-space point of an atlas texel on the face or the back of the head.
Vec2 headPoint(float u, float v) {
    float lu = (u - 0.5f) * 2.0f, lv = std::fmod(v, 0.5f) * 2.0f;
    return {(lu - 0.5f) * 2 * kProjection, (0.5f - lv) * 2 * kProjection};
}

constexpr int kAtlas = 512;

// Ash-grey skin stretched thin: mottled, veined, darker in the folds.
Vec3 ashSkin(float u, float v, std::uint32_t seed) {
    Vec3 c = mixc(Vec3(0.36f, 0.36f, 0.33f), Vec3(0.55f, 0.54f, 0.49f), fbm(u, v, 6, seed));
    c = mixc(c, Vec3(0.22f, 0.16f, 0.2f), 0.8f * veins(u, v, 5, seed + 7, 10.0f));
    // Bruise-dark blotches where it has stood too long in the wet.
    c = mixc(c, Vec3(0.18f, 0.19f, 0.16f), 0.7f * smoothstep(0.55f, 0.75f, fbm(u, v, 3, seed + 11)));
    c *= 0.78f + 0.22f * fbm(u, v, 24, seed + 3);
    return c;
}

engine::BitmapPtr defaultTexture() {
    return paint(kAtlas, kAtlas, [](float u, float v) {
        if (u < 0.5f) {
            Vec3 c = ashSkin(u * 2, v, 31);
            // The skin over the knuckles and knees rubbed darker.
            return c * (0.85f + 0.15f * std::sin(v * 40.0f) * fbm(u * 2, v, 3, 33));
        }
        Vec2 p = headPoint(u, v);
        Vec3 c = ashSkin(u, v, 41);
        if (v >= 0.5f) return c * 0.92f;
        // Sockets: shadow deepening to black.
        float socket = std::min(glm::length(Vec2((std::abs(p.x) - kSocket.x) / 1.0f, (p.y - kSocket.y) / 1.2f)), 1.0f);
        c *= smoothstep(0.006f, 0.03f, socket);
        // A dark run from each socket down the cheek, like something that dried there.
        for (float side : {-1.0f, 1.0f}) {
            float x = p.x - side * (kSocket.x + 0.004f) - 0.004f * std::sin(p.y * 90.0f);
            float run = gauss2(x, 0, 0.0035f, 1) * smoothstep(kSocket.y, kSocket.y - 0.02f, p.y) * smoothstep(-0.12f, -0.04f, p.y);
            c = mixc(c, Vec3(0.12f, 0.07f, 0.08f), run);
        }
        // The mouth from the nose to the chin, lips raw at its edge.
        float mouthSpan = smoothstep(-0.02f, -0.04f, p.y) * smoothstep(-0.16f, -0.13f, p.y);
        float lip = gauss2(p.x, 0, 0.011f, 1) * mouthSpan;
        c = mixc(c, Vec3(0.36f, 0.15f, 0.15f), lip);
        c = mixc(c, Vec3(0.02f, 0.0f, 0.0f), smoothstep(0.55f, 0.8f, gauss2(p.x, 0, 0.005f, 1) * mouthSpan));
        return c;
    });
}

engine::BitmapPtr pumpkinTexture() {
    return paint(kAtlas, kAtlas, [](float u, float v) {
        if (u < 0.5f) {
            // Sackcloth, tied on: a coarse weave, stains and a seam.
            float uu = u * 2;
            float weave = 0.5f + 0.25f * std::sin(uu * 2 * kPi * 48) + 0.25f * std::sin(v * 2 * kPi * 96);
            Vec3 c = mixc(Vec3(0.13f, 0.1f, 0.07f), Vec3(0.3f, 0.24f, 0.16f), 0.6f * fbm(uu, v, 6, 51) + 0.25f * weave);
            c = mixc(c, Vec3(0.06f, 0.04f, 0.03f), smoothstep(0.55f, 0.75f, fbm(uu, v, 4, 52)));
            float seam = gauss2(uu - 0.5f, 0, 0.006f, 1) * (0.6f + 0.4f * std::sin(v * 2 * kPi * 60));
            return mixc(c, Vec3(0.05f, 0.04f, 0.03f), seam);
        }
        Vec2 p = headPoint(u, v);
        // Ribs as bands across the face, darker in each groove; old skin blotched green-brown.
        float groove = std::pow(std::abs(std::cos(p.x / kPumpkinRadius * 2.2f)), 0.6f);
        Vec3 c = mixc(Vec3(0.5f, 0.22f, 0.04f), Vec3(0.85f, 0.45f, 0.1f), groove);
        c = mixc(c, Vec3(0.3f, 0.25f, 0.08f), 0.5f * smoothstep(0.55f, 0.8f, fbm(u, v, 8, 53)));
        c *= 0.85f + 0.15f * fbm(u, v, 30, 54);
        if (v < 0.5f && carved(p.x, p.y)) c = Vec3(0.1f, 0.03f, 0.0f);
        return c;
    });
}

engine::BitmapPtr darkTexture() {
    return paint(kAtlas, kAtlas, [](float u, float v) {
        float uu = u < 0.5f ? u * 2 : u;
        // Skin like wet coal with a violet sheen in its cracks.
        Vec3 c = mixc(Vec3(0.03f, 0.028f, 0.04f), Vec3(0.08f, 0.07f, 0.1f), fbm(uu, v, 8, 61));
        c = mixc(c, Vec3(0.2f, 0.1f, 0.3f), 0.8f * veins(uu, v, 4, 62, 22.0f));
        if (u >= 0.5f && v < 0.5f) {
            Vec2 p = headPoint(u, v);
            c *= smoothstep(0.005f, 0.03f, glm::length(Vec2(std::abs(p.x) - kSocket.x, p.y - kSocket.y)));
        }
        return c;
    });
}

// ---------------------------------------------------------------------------------------------------
// The faces at death, 640 by 360: the skin's own head and hands, drawn close on the processor from the
// same shapes and atlas as its figure, lit from below by the flashlight the player dropped.

constexpr int kFaceW = 640, kFaceH = 360;

// A hand coming up from below for the one who fell: the forearm, a narrow palm, four fingers a third
// of an arm long fanned up beside the face and bent toward the eye at every knuckle.
void addReachingHand(Mesh& m, float side) {
    const Vec3 wrist(side * 0.21f, -0.27f, 0.07f);
    addTube(m, {{side * 0.36f, -0.85f, -0.2f}, {side * 0.3f, -0.55f, -0.06f}, wrist}, {0.045f, 0.036f, 0.026f}, 10);
    const Vec3 knuckles = wrist + Vec3(side * 0.012f, 0.075f, 0.035f);
    addTube(m, {wrist, wrist + Vec3(side * 0.004f, 0.04f, 0.02f), knuckles}, {0.026f, 0.033f, 0.03f}, 10, Vec3(0, 0, 1), 0.45f);
    for (int f = 0; f < 4; ++f) {
        const float spread = static_cast<float>(f) - 1.5f;
        const float len = f == 0 || f == 3 ? 0.2f : 0.25f;
        // The fan opens away from the face; every joint folds the finger further toward the eye.
        const float out = side * (0.05f + 0.1f * (spread * side + 1.5f) / 3.0f);
        const Vec3 root = knuckles + Vec3(side * 0.01f * spread * side, 0.0f, 0.008f * spread * side);
        const Vec3 a = root + Vec3(out, 1.0f, 0.25f) * (len * 0.4f);
        const Vec3 b = a + Vec3(out * 0.6f, 0.75f, 0.7f) * (len * 0.33f);
        const Vec3 tip = b + Vec3(-side * 0.05f, 0.2f, 1.0f) * (len * 0.25f);
        addTube(m, {root, a, b, tip}, {0.011f, 0.0095f, 0.0075f, 0.0025f}, 7);
    }
}

struct Jumpscare {
    engine::MeshPtr head, hands, glow;
    engine::BitmapPtr headGlow;  ///< light the head gives off itself, over its atlas (null: none)
    Vec3 glowColor{0};
    float skinShine = 0.2f;
    float distance = 0.5f;  ///< of the eye from the face: each head fills the picture's height
    Mat4 handsPlace{1};     ///< the hands brought in front of a wider head
};

// Light, grain and a dark edge over the drawn face, as if seen on a failing screen.
engine::BitmapPtr finishFace(const std::vector<Vec3>& drawn, std::uint32_t seed) {
    // The border melts into the night, so the face rushing in is never a card with edges.
    auto melt = [](float u, float v) {
        const float aspect = static_cast<float>(kFaceH) / static_cast<float>(kFaceW);
        return smoothstep(0.0f, 0.07f, std::min({u, 1.0f - u, v * aspect, (1.0f - v) * aspect}));
    };
    return paint(kFaceW, kFaceH, [&drawn, seed](float u, float v) {
        const int px = std::min(static_cast<int>(u * kFaceW), kFaceW - 1), py = std::min(static_cast<int>(v * kFaceH), kFaceH - 1);
        Vec3 c = drawn[static_cast<std::size_t>(py * kFaceW + px)];
        const float x = (u - 0.5f) * static_cast<float>(kFaceW) / (0.5f * kFaceH), y = (0.5f - v) * 2.0f;
        const float grain = hash01(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py), seed);
        c *= 0.88f + 0.24f * grain;
        c *= 1.0f - 0.45f * smoothstep(0.7f, 1.9f, std::sqrt(x * x * 0.5f + y * y));
        c *= 0.93f + 0.07f * std::sin(v * kFaceH * kPi * 0.5f);
        return glm::clamp(c, Vec3(0), Vec3(1));
    }, melt);
}

engine::BitmapPtr drawJumpscare(const Jumpscare& j, const engine::Bitmap& atlas, std::uint32_t seed) {
    PortraitView view;
    view.width = kFaceW;
    view.height = kFaceH;
    // An arm's length away and a little below, looking up into the face.
    view.eye = Vec3(0.0f, -0.06f, j.distance);
    view.target = Vec3(0.0f, -0.02f, 0.0f);
    view.fovY = 52.0f * engine::kDegToRad;
    view.ambient = Vec3(0.03f, 0.035f, 0.05f);
    view.backgroundTop = Vec3(0.004f, 0.004f, 0.006f);
    view.backgroundBottom = Vec3(0.035f, 0.03f, 0.025f);
    // The fallen flashlight, on the ground between the player and the thing, its beam thrown up; and the
    // moon's cold rim from behind and above.
    PortraitLight torch;
    torch.position = Vec3(0.05f, -0.85f, 0.42f);
    torch.aim = Vec3(-0.05f, 0.85f, -0.42f);
    torch.color = Vec3(1.0f, 0.9f, 0.74f) * 3.0f;
    torch.innerCos = 0.93f;
    torch.outerCos = 0.7f;
    torch.reach = 0.9f;
    PortraitLight moon;
    moon.position = Vec3(-0.6f, 1.2f, -0.8f);
    moon.aim = -moon.position;
    moon.color = Vec3(0.16f, 0.2f, 0.3f);
    moon.innerCos = 0.0f;
    moon.outerCos = -1.0f;
    moon.reach = 10.0f;
    std::vector<PortraitSurface> surfaces;
    surfaces.push_back({j.head.get(), Mat4(1), &atlas, Vec3(1), j.headGlow ? Vec3(1.5f) : Vec3(0), j.headGlow.get(), j.skinShine});
    surfaces.push_back({j.hands.get(), j.handsPlace, &atlas, Vec3(1), Vec3(0), nullptr, j.skinShine});
    if (j.glow) surfaces.push_back({j.glow.get(), Mat4(1), nullptr, Vec3(0), j.glowColor, nullptr, 0.0f});
    return finishFace(renderPortrait(view, surfaces, {torch, moon}), seed);
}

// The long head of the default and the dark skin, with its neck and hands.
Jumpscare longJumpscare(Vec3 eyeSize, float eyeTilt, Vec3 eyeGlow) {
    Jumpscare j;
    j.head = std::make_shared<Mesh>();
    addHead(*j.head, longHead, glm::scale(Mat4(1), Vec3(1.2f)), 48, 52);
    addTube(*j.head, {{0, -0.15f, -0.04f}, {0, -0.3f, -0.08f}, {0, -0.55f, -0.14f}}, {0.04f, 0.036f, 0.05f}, 10);
    j.hands = std::make_shared<Mesh>();
    for (float side : {-1.0f, 1.0f}) addReachingHand(*j.hands, side);
    j.glow = socketEyes(Mat4(1), eyeSize, eyeTilt);
    j.glowColor = eyeGlow;
    return j;
}

Jumpscare pumpkinJumpscare() {
    Jumpscare j;
    j.head = std::make_shared<Mesh>();
    addHead(*j.head, pumpkinHead, Mat4(1), 160, 128);
    Mesh stem;
    addTube(stem, {{0, 0.11f, 0}, {0.01f, 0.15f, 0}, {0.03f, 0.18f, 0.01f}}, {0.018f, 0.014f, 0.01f}, 6);
    j.head->append(stem);
    addTube(*j.head, {{0, -0.1f, -0.02f}, {0, -0.3f, -0.06f}, {0, -0.55f, -0.12f}}, {0.045f, 0.036f, 0.05f}, 10);
    j.hands = std::make_shared<Mesh>();
    for (float side : {-1.0f, 1.0f}) addReachingHand(*j.hands, side);
    // The carving's light painted over the face's part of the atlas, so its edge is as fine as the
    // atlas: the cut walls dark red, the candle white-hot only deep inside each hole.
    j.headGlow = paint(kAtlas, kAtlas, [](float u, float v) {
        if (u < 0.5f || v >= 0.5f) return Vec3(0);
        const Vec2 p = headPoint(u, v);
        if (!carved(p.x, p.y)) return Vec3(0);
        int inside = 0;
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * kPi / 4.0f;
            inside += carved(p.x + 0.009f * std::cos(a), p.y + 0.009f * std::sin(a)) ? 1 : 0;
        }
        float depth = static_cast<float>(inside) / 8.0f;
        depth *= depth * depth;
        Vec3 c = mixc(Vec3(0.45f, 0.08f, 0.0f), Vec3(1.5f, 0.8f, 0.15f) / 1.5f, depth * 1.4f);
        return mixc(c, Vec3(1.0f, 0.95f, 0.7f), std::max(0.0f, depth - 0.7f) * 3.0f);
    });
    j.skinShine = 0.35f;
    j.distance = 0.4f;
    j.handsPlace = glm::translate(Mat4(1), Vec3(0.0f, 0.05f, 0.1f)) * glm::scale(Mat4(1), Vec3(0.62f));
    return j;
}

// Nothing reads a figure's vertices once it is drawn: the device holds them alone.
MeshPtr drawnOnly(MeshPtr m) {
    m->deviceOnly = true;
    return m;
}

// The long figure is the default's and the dark one's, made once per engine as its pictures are: a
// device takes its vertices at the first draw, so a new engine (a new device) makes its own.
struct LongFigure {
    Mat4 headPlace{1};
    MeshPtr body;
};
LongFigure longFigureArt() {
    auto make = [] {
        LongFigure f;
        f.body = drawnOnly(longFigure(f.headPlace));
        return f;
    };
    if (!engine::Engine::hasCurrent()) return make();
    LongFigure& kept = engine::Engine::current().local<LongFigure>();
    if (!kept.body) kept = make();
    return kept;
}

SkinArt makeSkin(int index) {
    if (index == kPumpkinSkin) {
        Mat4 place;
        MeshPtr body = drawnOnly(pumpkinFigure(place));
        engine::BitmapPtr atlas = pumpkinTexture();
        return {body, atlas, drawnOnly(carvedGlow(place)), Vec3(1.6f, 0.75f, 0.15f), Vec3(0.018f, 0.014f, 0.01f),
                drawJumpscare(pumpkinJumpscare(), *atlas, 82)};
    }
    const LongFigure f = longFigureArt();
    // The face at death is drawn while the atlas is still in memory, before any device takes it.
    if (index == kDarkSkin) {
        engine::BitmapPtr atlas = darkTexture();
        const Vec3 slits(0.026f, 0.008f, 0.005f);
        return {f.body, atlas, drawnOnly(socketEyes(f.headPlace, slits, 16.0f)), Vec3(2.2f, 1.3f, 3.2f), Vec3(0),
                drawJumpscare(longJumpscare(slits, 16.0f, Vec3(2.2f, 1.3f, 3.2f)), *atlas, 92)};
    }
    engine::BitmapPtr atlas = defaultTexture();
    return {f.body, atlas, drawnOnly(socketEyes(f.headPlace, Vec3(0.0065f), 0)), Vec3(0.5f, 0.48f, 0.42f),
            Vec3(0.03f, 0.03f, 0.034f), drawJumpscare(longJumpscare(Vec3(0.0065f), 0, Vec3(1.4f, 1.35f, 1.2f)), *atlas, 72)};
}

// The pictures of the Vantor one engine has painted, kept with it for every match after the first; a
// device takes their pixels at the first draw, so a new engine (a new test, a new device) paints its own.
struct VantorPictures {
    std::array<std::unique_ptr<const SkinArt>, kSkinCount> skins;
    engine::BitmapPtr snow, deathSnow;
};

template <class Make>
engine::BitmapPtr kept(engine::BitmapPtr VantorPictures::*slot, Make make) {
    if (!engine::Engine::hasCurrent()) return make();
    engine::BitmapPtr& b = engine::Engine::current().local<VantorPictures>().*slot;
    if (!b) b = make();
    return b;
}

}  // namespace

SkinArt skin(int index) {
    // Each skin is 2 MB of pixels and a match wears one: the others are made only if they are asked for.
    const int i = index >= 0 && index < kSkinCount ? index : kDefaultSkin;
    if (!engine::Engine::hasCurrent()) return makeSkin(i);
    auto& art = engine::Engine::current().local<VantorPictures>().skins[static_cast<std::size_t>(i)];
    if (!art) art = std::make_unique<const SkinArt>(makeSkin(i));
    return *art;
}


// Both pictures of static are grey bitmaps (a byte a pixel, here and on the device): their colour is
// the tint staticNoiseTint() / deathStaticTint() their images multiply them by.
engine::BitmapPtr staticNoise() {
    return kept(&VantorPictures::snow, [] {
        auto b = std::make_shared<engine::Bitmap>(512, 512, 1);
        for (int y = 0; y < 512; ++y) {
            // Rows brighter and darker in runs, as a signal that keeps nearly catching.
            float row = 0.75f + 0.25f * hash01(0, static_cast<std::uint32_t>(y / 3), 5);
            for (int x = 0; x < 512; ++x) {
                float n = std::pow(hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 11), 1.7f) * row;
                *b->pixel(x, y) = static_cast<std::uint8_t>(n * 250.0f);
            }
        }
        b->deviceOnly = true;
        return engine::BitmapPtr(b);
    });
}

Vec3 staticNoiseTint() { return Vec3(235.0f, 238.0f, 250.0f) / 250.0f; }

engine::BitmapPtr deathStatic() {
    return kept(&VantorPictures::deathSnow, [] {
        auto b = std::make_shared<engine::Bitmap>(512, 512, 1);
        for (int y = 0; y < 512; ++y) {
            // Torn bands: whole runs of rows pushed bright or dropped dark.
            float band = hash01(1, static_cast<std::uint32_t>(y / 9), 21);
            float gain = band > 0.85f ? 1.5f : band < 0.2f ? 0.35f : 1.0f;
            for (int x = 0; x < 512; ++x) {
                float n = std::pow(hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 23), 1.6f) * gain;
                n = std::min(n, 1.0f);
                *b->pixel(x, y) = static_cast<std::uint8_t>(n * 255.0f);
            }
        }
        b->deviceOnly = true;
        return engine::BitmapPtr(b);
    });
}

Vec3 deathStaticTint() { return Vec3(1.0f, 150.0f / 255.0f, 150.0f / 255.0f); }

}  // namespace content::vantor
