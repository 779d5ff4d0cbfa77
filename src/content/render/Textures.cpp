/*
 * Paints the game's surface pictures from code: value noise on a wrapping lattice, summed in
 * octaves, drives a colour formula for each material. A painter hands its formula to the pixel
 * loop, which asks for a colour at every pixel centre and shares the rows out over a few threads.
 * For that reason a formula must depend only on its position and on values it captured, never on
 * state it changes. A small cache for each engine sits on top and hands out a picture again while
 * somebody still holds it.
 */
#include "content/render/Textures.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

namespace content {
namespace {

// Mixes cell and seed by unsigned multiplication, where wrapping at 32 bits is well defined. The
// shifts fold high bits into the low ones, which matters because callers keep only the low 24 or 8
// bits.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// C++'s % keeps the sign of its left side, so a second round is needed: for -1 in 4 cells, -1 + 4
// = 3. `cells` must be above zero.
int wrap(int i, int cells) { return ((i % cells) + cells) % cells; }

// Keeps 24 bits because a float holds every such integer exactly; the result runs from 0 to 1,
// both ends included.
float lattice(int x, int y, std::uint32_t seed) {
    return static_cast<float>(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) & 0xffffff) /
           static_cast<float>(0xffffff);
}

// The slope is zero at 0 and 1, so neighbouring cells join without a visible crease along the
// lattice lines.
float smooth(float t) { return t * t * (3 - 2 * t); }

float valueNoise(float u, float v, int cells, std::uint32_t seed) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    // Floor, not a plain cast: a cast rounds -0.5 to 0 and would leave a negative fraction to
    // blend with.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
    // Wrapping the lattice makes the texture tile: a corner wrapped once, its neighbour the next cell round.
    const int xa = wrap(x0, cells), ya = wrap(y0, cells);
    // With 4 cells, u = 0.9 gives x = 3.6: the left corner is column 3 and the right one column 0,
    // the same column that u = 0 starts from.
    const int xb = xa + 1 == cells ? 0 : xa + 1, yb = ya + 1 == cells ? 0 : ya + 1;
    float a = lattice(xa, ya, seed), b = lattice(xb, ya, seed);
    float c = lattice(xa, yb, seed), d = lattice(xb, yb, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

using Shader = std::function<engine::Vec3(float u, float v)>;

engine::BitmapPtr paint(int size, const Shader& f) {
    auto bmp = std::make_shared<engine::Bitmap>(size, size);
    inBands(size, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < size; ++x) {
                // The clamp keeps the byte casts below in range: 1.0 becomes 255.5 and truncates
                // to 255, while an unclamped highlight would not fit a byte.
                engine::Vec3 c = glm::clamp(f((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                              (static_cast<float>(y) + 0.5f) / static_cast<float>(size)),
                                            engine::Vec3(0), engine::Vec3(1));
                std::uint8_t* p = bmp->pixel(x, y);
                p[0] = static_cast<std::uint8_t>(c.r * 255.0f + 0.5f);
                p[1] = static_cast<std::uint8_t>(c.g * 255.0f + 0.5f);
                p[2] = static_cast<std::uint8_t>(c.b * 255.0f + 0.5f);
                p[3] = 255;
            }
    });
    bmp->deviceOnly = true;
    return bmp;
}

// Clamps `t`, so painters can pass a steep ramp that runs outside 0..1 and get flat colour at both
// ends.
engine::Vec3 mix(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void inBands(int rows, const std::function<void(int from, int to)>& run, int align) {
#ifdef __EMSCRIPTEN__
    (void)align;
    run(0, rows);
#else
    // Bands of rows on a few threads: every pixel depends on its own position alone, so the picture is
    // the same, and the menu's first frame and a map's load wait a third as long for their pictures.
    constexpr int kBands = 4;
    const int step = std::max(align, 1);
    // A quarter of the rows rounded up, then rounded up again to a multiple of `step`. 100 rows
    // aligned to 8 give 25, then 32: bands 0-32, 32-64, 64-96 and 96-100.
    const int band = ((rows + kBands - 1) / kBands + step - 1) / step * step;
    std::vector<std::thread> helpers;
    // Under 64 rows no thread is started. Large alignments can make fewer than four bands, so the
    // loop also stops once a band would begin past the end.
    if (rows >= 64)
        for (int b = 1; b < kBands && b * band < rows; ++b) helpers.emplace_back(run, b * band, std::min(rows, (b + 1) * band));
    // The calling thread paints the first band itself, or everything if no helper was started.
    run(0, helpers.empty() ? rows : band);
    // Must finish before returning, since `run` may refer to the caller's locals, as it does in
    // `paint`.
    for (std::thread& t : helpers) t.join();
#endif
}

float tileNoise(float x, float y, int period, int cells, std::uint32_t seed, int octaves) {
    float u = x / static_cast<float>(period), v = y / static_cast<float>(period);
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cells, still a whole number across the period, so it wraps too.
        // The seed moves along because equal seeds would repeat the same lattice values in every
        // octave.
        sum += amp * valueNoise(u, v, cells << o, seed + static_cast<std::uint32_t>(o) * 101u);
        norm += amp;
        amp *= 0.5f;
    }
    // Four octaves weigh 0.9375 together; dividing by that restores the 0..1 range. `octaves` must
    // be at least 1, or this is 0 / 0.
    return sum / norm;
}

namespace {
float fbm(float u, float v, int cells, std::uint32_t seed, int octaves = 4) {
    return tileNoise(u, v, 1, cells, seed, octaves);
}
}  // namespace

engine::BitmapPtr makeNoiseTexture(int size, std::uint32_t seed) {
    return paint(size, [=](float u, float v) { return engine::Vec3(fbm(u, v, 4, seed, 5)); });
}

engine::BitmapPtr makeBarkTexture(int size, std::uint32_t seed) {
    return paint(size, [=](float u, float v) {
        // Long vertical furrows: noise stretched along v.
        float furrow = fbm(u, v * 0.125f, 8, seed, 4);
        // The absolute sine repeats with every whole step, giving ten ridges across, pushed
        // sideways by the furrow noise. The power below 1 lifts low values (0.25 becomes about
        // 0.44), which keeps the dark grooves narrow.
        float ridges = std::pow(std::abs(std::sin((u * 10 + furrow * 3) * engine::kPi)), 0.6f);
        float grain = fbm(u, v, 16, seed + 7, 3);
        float t = ridges * 0.7f + grain * 0.3f;
        return mix({0.13f, 0.09f, 0.06f}, {0.42f, 0.33f, 0.24f}, t);
    });
}

engine::BitmapPtr makeGrassTexture(int size, std::uint32_t seed) {
    return paint(size, [=](float u, float v) {
        float patches = fbm(u, v, 4, seed, 4);
        float blades = fbm(u, v, 32, seed + 3, 2);
        // Dry patches start at noise 0.55 and are full at 0.8; the 0.6 below lets some green show
        // through even there.
        float dry = std::clamp((patches - 0.55f) * 4.0f, 0.0f, 1.0f);
        engine::Vec3 green = mix({0.10f, 0.20f, 0.07f}, {0.22f, 0.36f, 0.12f}, blades);
        return mix(green, {0.34f, 0.30f, 0.16f}, dry * 0.6f) * (0.8f + 0.4f * blades);
    });
}

engine::BitmapPtr makePlanksTexture(int size, std::uint32_t seed) {
    constexpr int boards = 4;
    return paint(size, [=](float u, float v) {
        float board = std::floor(v * boards);
        float inBoard = v * boards - board;
        auto b = static_cast<std::uint32_t>(board);
        // Each board has its own shade and grain offset; dark seams between boards.
        float shade = 0.8f + 0.4f * static_cast<float>(hash(b, 1, seed) & 255) / 255.0f;
        float grain = fbm(u, inBoard * 0.5f, 8, seed + b, 4);
        float lines = 0.5f + 0.5f * std::sin((inBoard * 8 + grain * 6) * engine::kPi);
        // At 256 pixels a board is 64 rows high, so 0.04 darkens three rows on each side of a
        // joint, six in all.
        float seam = std::min(inBoard, 1 - inBoard) < 0.04f ? 0.35f : 1.0f;
        engine::Vec3 c = mix({0.26f, 0.17f, 0.10f}, {0.48f, 0.34f, 0.21f}, lines * 0.5f + grain * 0.5f);
        return c * shade * seam;
    });
}

engine::BitmapPtr makeSandTexture(int size, std::uint32_t seed) {
    return paint(size, [=](float u, float v) {
        // Twelve half-waves make six whole ones down the picture, so the ripples meet at top and
        // bottom. Keep the factor even.
        float ripple = 0.5f + 0.5f * std::sin((v * 12 + fbm(u, v, 4, seed, 3) * 4) * engine::kPi);
        float speck = fbm(u, v, 64, seed + 1, 1);
        return mix({0.62f, 0.53f, 0.38f}, {0.80f, 0.70f, 0.52f}, ripple * 0.5f + speck * 0.5f);
    });
}

engine::BitmapPtr makeStoneTexture(int size, std::uint32_t seed) {
    return paint(size, [=](float u, float v) {
        float n = fbm(u, v, 6, seed, 5);
        // Darkens only where the noise lies between 0.48 and 0.52, a thin line along its middle
        // contour, which reads as a crack.
        float cracks = std::abs(fbm(u, v, 5, seed + 9, 3) - 0.5f) < 0.02f ? 0.5f : 1.0f;
        return mix({0.24f, 0.24f, 0.25f}, {0.55f, 0.54f, 0.52f}, n) * cracks;
    });
}

engine::BitmapPtr makeDirtTexture(int size, std::uint32_t seed) {
    return paint(size, [=](float u, float v) {
        float n = fbm(u, v, 8, seed, 5);
        float pebbles = fbm(u, v, 48, seed + 5, 1) > 0.72f ? 1.25f : 1.0f;
        return mix({0.17f, 0.12f, 0.08f}, {0.36f, 0.27f, 0.18f}, n) * pebbles;
    });
}

engine::BitmapPtr makeNeedlesTexture(int size, std::uint32_t seed) {
    return paint(size, [=](float u, float v) {
        float n = fbm(u, v, 16, seed, 3);
        // Both factors are even, so the slanting streaks complete whole waves each way: 20 across
        // and 6 down.
        float streak = 0.5f + 0.5f * std::sin((u * 40 + v * 12 + n * 5) * engine::kPi);
        return mix({0.03f, 0.09f, 0.05f}, {0.10f, 0.22f, 0.12f}, streak * 0.6f + n * 0.4f);
    });
}

engine::BitmapPtr makeHayTexture(int size, std::uint32_t seed) {
    return paint(size, [=](float u, float v) {
        // Straw laid mostly one way: long thin streaks of pale and dark stalks.
        float n = fbm(u, v, 6, seed, 3);
        // The inner sine sways each stalk three times across the picture, by at most one
        // seventieth of its height.
        float straw = 0.5f + 0.5f * std::sin((v * 70 + n * 9 + std::sin(u * 6 * engine::kPi)) * engine::kPi);
        return mix({0.32f, 0.25f, 0.12f}, {0.66f, 0.55f, 0.30f}, straw * 0.6f + n * 0.4f);
    });
}

engine::BitmapPtr makeCornTexture(int size, std::uint32_t seed) {
    return paint(size, [=](float u, float v) {
        // Long leaves running up the stalk, dry at their edges.
        float n = fbm(u, v, 8, seed, 3);
        float veins = 0.5f + 0.5f * std::sin((u * 24 + n * 3) * engine::kPi);
        engine::Vec3 leaf = mix({0.16f, 0.19f, 0.08f}, {0.40f, 0.42f, 0.20f}, veins * 0.5f + n * 0.5f);
        float dry = fbm(u, v, 4, seed + 3, 2);
        // Negative amounts are clamped to none by `mix`: noise 0.45 stays green, 0.7 is half dry.
        return mix(leaf, {0.46f, 0.40f, 0.24f}, (dry - 0.45f) * 2.0f);
    });
}

engine::BitmapPtr makeRustTexture(int size, std::uint32_t seed) {
    return paint(size, [=](float u, float v) {
        // Old paint eaten through by rust in blotches.
        float n = fbm(u, v, 6, seed, 5);
        float blot = fbm(u, v, 3, seed + 7, 3);
        engine::Vec3 paintColor = mix({0.22f, 0.26f, 0.28f}, {0.36f, 0.40f, 0.42f}, n);
        engine::Vec3 rust = mix({0.25f, 0.11f, 0.05f}, {0.50f, 0.26f, 0.10f}, n);
        // Bare paint up to 0.4, solid rust from 0.65; the narrow ramp between gives blotches a
        // fairly firm edge.
        return mix(paintColor, rust, (blot - 0.4f) * 4.0f);
    });
}

}  // namespace content

namespace content {
namespace {
// Pictures of this engine by painter, size and seed; an entry outlives its picture harmlessly.
struct SharedTextures {
    // Weak pointers, so the table never keeps a picture alive. The painter is in the key because
    // different painters may share a size and seed.
    std::map<std::tuple<TexturePainter, int, std::uint32_t>, std::weak_ptr<const engine::Bitmap>> painted;
};
}  // namespace

engine::BitmapPtr sharedTexture(TexturePainter paint, int size, std::uint32_t seed) {
    if (!engine::Engine::hasCurrent()) return paint(size, seed);
    // A new key gets an empty slot, which locks to null just like an expired one, so both lead to
    // painting. The map has no lock of its own: calls for one engine must not overlap.
    auto& slot = engine::Engine::current().local<SharedTextures>().painted[{paint, size, seed}];
    if (engine::BitmapPtr held = slot.lock()) return held;
    engine::BitmapPtr made = paint(size, seed);
    // Only the returned pointer owns the picture; if the caller drops it, the next request paints
    // afresh.
    slot = made;
    return made;
}

}  // namespace content
