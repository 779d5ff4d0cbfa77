/*
 * Paints two night-time graveyard pictures in code, a 640 by 360 card and a 512 by 64 banner. Both
 * painters lay down the sky first, then work from back to front, since each shape simply blends
 * over what is already there. Shapes are built from soft-edged discs and hard-edged rectangles,
 * and their pixels go through one bounds-checked write. Positions are mostly fractions of the
 * picture's size, while many heights and stroke widths are plain pixels, so a new size needs both
 * looked at. Nothing is random, so repeated calls paint the same picture.
 */
#include "content/prefabs/GravemoorAd.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace content::gravemoor {

using engine::Bitmap;
using engine::BitmapPtr;
namespace {

// Channels run from 0 to 255 but stay fractional, so rounding happens only when a pixel is
// written.
struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Integer hash: stars and grain fall in the same places every run, on every compiler.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the overflow here is intended and well defined.
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Uses the low 16 bits only and reaches both 0 and 1.
float unit(std::uint32_t h) { return static_cast<float>(h & 0xFFFFu) / 65535.0f; }

class Canvas {
public:
    Canvas(int w, int h) : bmp(std::make_shared<Bitmap>(w, h)) {}
    int w() const { return bmp->width; }
    int h() const { return bmp->height; }
    void set(int x, int y, Rgb c, float alpha = 1.0f) {
        // Shapes may hang over the edge: the part outside is dropped here, so callers need no
        // clipping of their own.
        if (x < 0 || y < 0 || x >= w() || y >= h() || alpha <= 0) return;
        std::uint8_t* p = bmp->pixel(x, y);
        float a = std::min(alpha, 1.0f);
        auto blend = [a](std::uint8_t old, float v) {
            float out = static_cast<float>(old) * (1 - a) + std::clamp(v, 0.0f, 255.0f) * a;
            return static_cast<std::uint8_t>(std::lround(out));
        };
        p[0] = blend(p[0], c.r);
        p[1] = blend(p[1], c.g);
        p[2] = blend(p[2], c.b);
        p[3] = 255;
    }
    /// Everything below the curve y(x) (rows grow downwards) in one colour.
    template <class F>
    void below(F curve, Rgb c) {
        for (int x = 0; x < w(); ++x) {
            float top = curve(static_cast<float>(x));
            for (int y = std::max(0, static_cast<int>(std::floor(top))); y < h(); ++y) {
                // The row the curve crosses is covered in part, which smooths the slope: with the
                // curve at 10.3, row 10 gets 0.7 and row 11 the full colour.
                float cover = std::clamp(static_cast<float>(y) + 1.0f - top, 0.0f, 1.0f);
                set(x, y, c, cover);
            }
        }
    }
    void disc(float cx, float cy, float r, Rgb c, float alpha = 1.0f) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                // Distance is taken from the pixel's centre, and the edge fades over one pixel:
                // for radius 5, coverage is 1 at distance 4.5, a half at 5 and 0 at 5.5.
                float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                set(x, y, c, alpha * std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }
    void glow(float cx, float cy, float r, Rgb c, float strength) {
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                // Distance as a share of the radius; the squared falloff leaves a quarter of the
                // strength halfway out.
                float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) / r;
                if (d < 1) set(x, y, c, strength * (1 - d) * (1 - d));
            }
    }
    void rect(float x0, float y0, float x1, float y1, Rgb c) {
        // Partly touched pixels are filled whole: a span from 190.5 to 193.5 paints columns 190 to
        // 193.
        for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) set(x, y, c);
    }
    void line(float x0, float y0, float x1, float y1, float width, Rgb c) {
        float len = std::hypot(x1 - x0, y1 - y0);
        // Two discs per pixel of length leave no gaps, and at least one step keeps the division
        // below valid for a zero-length line. The stroke tapers to 60% of its width at the far
        // end.
        int steps = std::max(1, static_cast<int>(len * 2));
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width * 0.5f * (1.0f - 0.4f * t), c);
        }
    }
    /// A headstone standing on `baseY`: a slab with a round top.
    void headstone(float cx, float baseY, float width, float height, Rgb c) {
        // The round top counts towards the height: a stone 26 wide and 38 high has its slab start
        // 25 above the base, with a radius of 13 on top.
        float r = width * 0.5f;
        rect(cx - r, baseY - height + r, cx + r, baseY + 2, c);
        disc(cx, baseY - height + r, r, c);
    }
    void cross(float cx, float baseY, float height, Rgb c) {
        // At least two pixels thick, so small crosses stay visible.
        float t = std::max(2.0f, height * 0.14f);
        rect(cx - t * 0.5f, baseY - height, cx + t * 0.5f, baseY + 2, c);
        rect(cx - height * 0.32f, baseY - height * 0.74f, cx + height * 0.32f, baseY - height * 0.74f + t, c);
    }
    // Shared, because the painters return it while the canvas itself ends with their lambda.
    std::shared_ptr<Bitmap> bmp;
};

const Rgb kSkyTop{18, 12, 36};
const Rgb kSkyLow{92, 62, 104};
const Rgb kMoon{240, 234, 208};
const Rgb kFarHill{44, 36, 58};
const Rgb kNear{14, 12, 20};
const Rgb kFog{170, 160, 190};

void sky(Canvas& c, float horizon, std::uint32_t seed) {
    for (int y = 0; y < c.h(); ++y) {
        float t = std::clamp(static_cast<float>(y) / horizon, 0.0f, 1.0f);
        // Squaring keeps the upper sky dark: halfway to the horizon only a quarter of the low
        // colour is mixed in.
        Rgb row = mix(kSkyTop, kSkyLow, t * t);
        for (int x = 0; x < c.w(); ++x) c.set(x, y, row);
    }
    for (int y = 0; y < static_cast<int>(horizon * 0.8f); ++y)
        for (int x = 0; x < c.w(); ++x) {
            std::uint32_t h = hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
            // About one pixel in 1024 becomes a star. Its low ten bits are zero by this test, so
            // brightness comes from the bits above them.
            if ((h & 1023u) == 0) c.set(x, y, {255, 250, 235}, 0.4f + 0.6f * unit(h >> 10));
        }
}

}  // namespace

BitmapPtr paintCard() {
    return [] {
        Canvas c(640, 360);
        float W = static_cast<float>(c.w()), H = static_cast<float>(c.h());
        float horizon = H * 0.62f;
        sky(c, horizon, 7);
        float mx = W * 0.85f, my = H * 0.36f;
        c.glow(mx, my, H * 0.32f, {200, 180, 220}, 0.55f);
        c.disc(mx, my, H * 0.1f, kMoon);
        // Craters, faint.
        c.disc(mx - H * 0.02f, my - H * 0.02f, H * 0.022f, {214, 206, 184}, 0.7f);
        c.disc(mx + H * 0.03f, my + H * 0.035f, H * 0.016f, {214, 206, 184}, 0.7f);
        c.below([&](float x) { return horizon - 14 * std::sin(x * 0.011f + 0.8f) - 8 * std::sin(x * 0.031f); }, kFarHill);
        // Far stones against the hill, a little lighter than the near ones.
        for (int i = 0; i < 14; ++i) {
            float x = W * (0.05f + 0.068f * static_cast<float>(i));
            // Repeats the hill's curve, set ten rows below the crest; change both together or the
            // stones float or sink.
            float base = horizon - 14 * std::sin(x * 0.011f + 0.8f) - 8 * std::sin(x * 0.031f) + 10;
            if (i % 3 == 1)
                c.cross(x, base, 16, {30, 25, 40});
            else
                c.headstone(x, base, 9, 13, {30, 25, 40});
        }
        for (int y = static_cast<int>(horizon - 10); y < static_cast<int>(H * 0.86f); ++y) {
            float t = (static_cast<float>(y) - (horizon - 10)) / (H * 0.86f - (horizon - 10));
            // The sine fades the fog out at both its top and bottom rows. The ground, painted
            // later, hides the lowest part.
            float a = 0.34f * std::sin(t * 3.14159f);
            for (int x = 0; x < c.w(); ++x)
                c.set(x, y, kFog, a * (0.75f + 0.25f * std::sin(static_cast<float>(x) * 0.02f + t * 5)));
        }
        auto ground = [&](float x) { return H * 0.8f - 6 * std::sin(x * 0.017f) - 3 * std::sin(x * 0.05f); };
        c.below(ground, kNear);
        // The near row of graves, each leaning a little differently.
        const float xs[] = {0.40f, 0.47f, 0.55f, 0.63f, 0.88f, 0.95f};
        for (int i = 0; i < 6; ++i) {
            float x = W * xs[i];
            // Sunk six rows into ground of the same colour, so no seam shows at the foot.
            float base = ground(x) + 6;
            if (i == 2 || i == 4)
                c.cross(x, base, 52, kNear);
            else
                c.headstone(x, base, 26 + 4 * static_cast<float>(i % 2), 38 + 6 * static_cast<float>(i % 3), kNear);
        }
        // A dead tree on the left.
        float tx = W * 0.14f, ty = ground(W * 0.14f) + 4;
        c.line(tx, ty, tx + 6, ty - 150, 16, kNear);
        // Each branch starts on the limb that bears it, and the last two fork from the first two,
        // so moving a limb means moving its fork.
        c.line(tx + 4, ty - 95, tx - 52, ty - 150, 8, kNear);
        c.line(tx + 5, ty - 120, tx + 60, ty - 175, 7, kNear);
        c.line(tx - 30, ty - 128, tx - 44, ty - 172, 5, kNear);
        c.line(tx + 38, ty - 153, tx + 70, ty - 150, 4, kNear);
        // A lantern by the gate: the only warm light.
        float lx = W * 0.30f, ly = ground(W * 0.30f) - 40;
        c.rect(lx - 1.5f, ly, lx + 1.5f, ly + 44, kNear);
        // Painted after the post so the light tints its top, and before the flame so that stays
        // crisp.
        c.glow(lx, ly - 4, 60, {255, 170, 70}, 0.7f);
        c.disc(lx, ly - 4, 5, {255, 214, 140});
        return BitmapPtr(c.bmp);
    }();
}

BitmapPtr paintBanner() {
    return [] {
        Canvas c(512, 64);
        float W = static_cast<float>(c.w()), H = static_cast<float>(c.h());
        sky(c, H * 0.9f, 11);
        // The glow reaches past the top and left edges, where the pixel write cuts it off.
        c.glow(W * 0.08f, H * 0.42f, H * 0.7f, {200, 180, 220}, 0.5f);
        c.disc(W * 0.08f, H * 0.42f, H * 0.24f, kMoon);
        auto ground = [&](float x) { return H * 0.84f - 2 * std::sin(x * 0.04f); };
        c.below(ground, kNear);
        for (int i = 0; i < 5; ++i) {
            float x = W * (0.16f + 0.035f * static_cast<float>(i));
            if (i == 2)
                c.cross(x, ground(x) + 2, 16, kNear);
            else
                c.headstone(x, ground(x) + 2, 8, 12, kNear);
        }
        // A thin border so the strip reads as a banner over any scene.
        for (int x = 0; x < c.w(); ++x) {
            c.set(x, 0, {150, 120, 170});
            c.set(x, c.h() - 1, {150, 120, 170});
        }
        // Corners are painted twice, which changes nothing at full opacity.
        for (int y = 0; y < c.h(); ++y) {
            c.set(0, y, {150, 120, 170});
            c.set(c.w() - 1, y, {150, 120, 170});
        }
        return BitmapPtr(c.bmp);
    }();
}

}  // namespace content::gravemoor
