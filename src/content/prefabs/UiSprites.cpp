#include "content/prefabs/UiSprites.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "content/render/Textures.hpp"
#include "engine/core/Engine.hpp"

namespace content::sprites {

namespace {

// The shapes below use fixed pixel coordinates for a 128 square centred on 64, so changing this
// size alone would shift or crop them.
constexpr int kSize = 128;

// Coverage of a shape given by a signed distance in pixels (negative inside), antialiased.
engine::BitmapPtr fromDistance(const std::function<float(float x, float y)>& sdf) {
    auto b = std::make_shared<engine::Bitmap>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float d = sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            auto* p = b->pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    b->deviceOnly = true;
    return b;
}

float circleDistance(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// hx and hy are half-sizes with the rounding included. The hypot term measures outside the box and
// the min term inside it. For centre (64, 70), halves 26 and 46 and round 6, the point (95, 70)
// gives qx = 11 and qy = -40, so 11 + 0 - 6 = 5, five pixels past the right side at x = 90.
float boxDistance(float x, float y, float cx, float cy, float hx, float hy, float round) {
    float qx = std::abs(x - cx) - hx + round, qy = std::abs(y - cy) - hy + round;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
}

// Distance to the nearest point of the segment, less the radius. The two ends must differ, as the
// squared length is the divisor.
float capsuleDistance(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// The pictures one engine has drawn, kept with it (a new engine draws its own).
struct SpriteCache {
    engine::BitmapPtr disc, roundedPanel, runIcon, flashlightOn, flashlightOff, batteryIcon, doorIcon, lockIcon, wornPanel, wornEdge,
        toggleBox, toggleMark, calibrationMark;
};

engine::BitmapPtr cachedPicture(engine::BitmapPtr SpriteCache::*slot, const std::function<engine::BitmapPtr()>& paint) {
    if (!engine::Engine::hasCurrent()) return paint();
    engine::BitmapPtr& b = engine::Engine::current().local<SpriteCache>().*slot;
    if (!b) b = paint();
    return b;
}

engine::BitmapPtr cached(engine::BitmapPtr SpriteCache::*slot, const std::function<float(float x, float y)>& sdf) {
    return cachedPicture(slot, [&] { return fromDistance(sdf); });
}

// The worn board's square and its rounded outline, in its own pixels (the slices keep the outer 32).
// Small and cheap to paint: every button of the first menu frame waits for it.
constexpr int kWorn = 128;
constexpr float kWornRadius = 9;
float wornOutline(float x, float y, float inset) {
    const float h = kWorn * 0.5f - inset;
    return boxDistance(x, y, kWorn * 0.5f, kWorn * 0.5f, h, h, kWornRadius);
}

// A pixel's own grain, from its position alone.
float grain(int x, int y) {
    auto n = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    n = (n ^ (n >> 13)) * 0x5bd1e995u;
    return static_cast<float>((n ^ (n >> 15)) & 0xffffu) / 65535.0f;
}

// A scratch: a thin bright line across the board, fading in and out along its length.
struct Scratch {
    float ax, ay, bx, by, strength;
};
constexpr Scratch kScratches[] = {
    {20, 35, 75, 48, 0.22f}, {60, 75, 115, 64, 0.16f}, {30, 95, 55, 111, 0.18f}, {85, 20, 107, 44, 0.14f},
};
}  // namespace

engine::BitmapPtr disc() {
    return cached(&SpriteCache::disc, [](float x, float y) { return circleDistance(x, y, 64, 64, 62); });
}

engine::BitmapPtr ring(float thickness) {
    // The band is centred on r - half so its outer edge stays at 62 whatever the thickness. At
    // 0.12, half is 3.72 and the ring runs from 54.56 to 62.
    const float r = 62, half = r * thickness * 0.5f;
    return fromDistance([=](float x, float y) { return std::abs(circleDistance(x, y, 64, 64, r - half)) - half; });
}

engine::BitmapPtr roundedPanel() {
    return cached(&SpriteCache::roundedPanel, [](float x, float y) {
        // The 50 is the straight part and the 12 the corner radius, so the panel reaches 62 from
        // the centre, like the disc.
        float qx = std::abs(x - 64) - 50, qy = std::abs(y - 64) - 50;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 12;
    });
}

engine::BitmapPtr runIcon() {
    // A stick figure mid-stride: head, leaning body, bent arms and legs (rows run top to bottom).
    return cached(&SpriteCache::runIcon, [](float x, float y) {
        // Neighbouring limb segments share an end point, so their round caps fuse into a joint.
        float d = circleDistance(x, y, 74, 26, 10);
        d = std::min(d, capsuleDistance(x, y, 70, 40, 60, 74, 6));   // body
        d = std::min(d, capsuleDistance(x, y, 68, 46, 88, 58, 5));   // front arm
        d = std::min(d, capsuleDistance(x, y, 88, 58, 96, 46, 5));
        d = std::min(d, capsuleDistance(x, y, 66, 46, 48, 52, 5));   // back arm
        d = std::min(d, capsuleDistance(x, y, 48, 52, 40, 66, 5));
        d = std::min(d, capsuleDistance(x, y, 60, 74, 78, 90, 6));   // front leg
        d = std::min(d, capsuleDistance(x, y, 78, 90, 74, 112, 6));
        d = std::min(d, capsuleDistance(x, y, 60, 74, 46, 94, 6));   // back leg
        d = std::min(d, capsuleDistance(x, y, 46, 94, 28, 100, 6));
        return d;
    });
}

engine::BitmapPtr flashlightIcon(bool crossed) {
    // Rows run top to bottom: the handle lower left, the head and its beam towards the upper right.
    auto shape = [crossed](float x, float y) {
        float d = capsuleDistance(x, y, 26, 100, 58, 68, 11);  // handle
        d = std::min(d, capsuleDistance(x, y, 56, 70, 70, 56, 17));  // head
        for (float a : {-0.5f, 0.0f, 0.5f}) {                  // rays
            // The rays fan out round 0.785 radians, about 45 degrees, negated because y runs
            // downwards. The middle one goes from about (89.7, 36.3) to (105.2, 20.8).
            float c = std::cos(a - 0.785f), s = std::sin(a - 0.785f);
            d = std::min(d, capsuleDistance(x, y, 84 + 8 * c, 42 + 8 * s, 84 + 30 * c, 42 + 30 * s, 4));
        }
        if (crossed) {
            // A wide band is cut out before the thinner bar is drawn in it, leaving a clear gap of
            // 5 pixels on either side. In the opposite order the cut would erase the bar.
            d = std::max(d, -capsuleDistance(x, y, 16, 16, 112, 112, 10));
            d = std::min(d, capsuleDistance(x, y, 16, 16, 112, 112, 5));
        }
        return d;
    };
    return cached(crossed ? &SpriteCache::flashlightOff : &SpriteCache::flashlightOn, shape);
}

engine::BitmapPtr batteryIcon() {
    return cached(&SpriteCache::batteryIcon, [](float x, float y) {
        // The outline reaches 5 pixels to both sides of the box edge, so its inner half-width is
        // 21; the charge is 15 wide from the centre and leaves 6 clear at each side.
        float body = std::abs(boxDistance(x, y, 64, 70, 26, 46, 6)) - 5;  // outline
        float charge = boxDistance(x, y, 64, 84, 15, 26, 3);             // the charge inside
        float cap = boxDistance(x, y, 64, 18, 11, 7, 3);
        return std::min(std::min(body, charge), cap);
    });
}

engine::BitmapPtr doorIcon() {
    return cached(&SpriteCache::doorIcon, [](float x, float y) {
        float frame = std::abs(boxDistance(x, y, 64, 66, 34, 52, 2)) - 4;
        frame = std::max(frame, -(118 - y));  // no sill
        // The leaf spans x 32 to 72 while the frame's opening spans 34 to 94, so it touches the
        // left post and leaves a gap on the right.
        float leaf = boxDistance(x, y, 52, 68, 20, 48, 2);
        float knob = circleDistance(x, y, 64, 70, 5);
        // The knob is a hole in the leaf, since a picture with a single colour could not show it
        // otherwise.
        return std::min(frame, std::max(leaf, -knob));
    });
}

engine::BitmapPtr lockIcon() {
    // A padlock: a rounded body with a keyhole cut through it, under an arched shackle.
    return cached(&SpriteCache::lockIcon, [](float x, float y) {
        float arch = std::abs(circleDistance(x, y, 64, 50, 24)) - 7;
        arch = std::max(arch, y - 50);  // the upper half only
        float legs = std::min(capsuleDistance(x, y, 40, 50, 40, 66, 7), capsuleDistance(x, y, 88, 50, 88, 66, 7));
        float body = boxDistance(x, y, 64, 86, 38, 30, 8);
        float keyhole = std::min(circleDistance(x, y, 64, 80, 8), capsuleDistance(x, y, 64, 80, 64, 98, 4));
        return std::min(std::min(arch, legs), std::max(body, -keyhole));
    });
}

engine::BitmapPtr wornPanel() {
    return cachedPicture(&SpriteCache::wornPanel, [] {
        auto b = std::make_shared<engine::Bitmap>(kWorn, kWorn);
        for (int y = 0; y < kWorn; ++y)
            for (int x = 0; x < kWorn; ++x) {
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                float d = wornOutline(fx, fy, 1);
                // Chipped: near the outline it wanders by a pixel where the board has lost a splinter.
                if (d > -3.0f) d += std::max((tileNoise(fx, fy, kWorn, 12, 31, 2) - 0.5f) * 3.0f, 0.0f);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                // Grime in broad patches (the middle slice is stretched, so they must stretch without
                // streaking) and a fine grain over them.
                float v = 0.78f + (tileNoise(fx, fy, kWorn, 3, 32, 2) - 0.5f) * 0.4f + (grain(x, y) - 0.5f) * 0.12f;
                for (const Scratch& sc : kScratches) {
                    if (fx < std::min(sc.ax, sc.bx) - 2 || fx > std::max(sc.ax, sc.bx) + 2 || fy < std::min(sc.ay, sc.by) - 2 ||
                        fy > std::max(sc.ay, sc.by) + 2)
                        continue;
                    const float dx = sc.bx - sc.ax, dy = sc.by - sc.ay;
                    const float t = std::clamp(((fx - sc.ax) * dx + (fy - sc.ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                    const float dist = capsuleDistance(fx, fy, sc.ax, sc.ay, sc.bx, sc.by, 0.4f);
                    v += sc.strength * std::clamp(1.0f - dist, 0.0f, 1.0f) * std::sin(t * 3.14159f);
                }
                // Shadowed towards the rim, as a board worn by hands is darker where it was held.
                const float rim = std::clamp(-d / 14.0f, 0.0f, 1.0f);
                v = std::clamp(v * (0.62f + 0.38f * std::sqrt(rim)), 0.0f, 1.0f);
                auto* p = b->pixel(x, y);
                p[0] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
                p[1] = static_cast<std::uint8_t>(v * 0.94f * 255.0f + 0.5f);
                p[2] = static_cast<std::uint8_t>(v * 0.92f * 255.0f + 0.5f);
                p[3] = static_cast<std::uint8_t>(cover * 255.0f + 0.5f);
            }
        b->deviceOnly = true;
        return b;
    });
}

engine::BitmapPtr wornEdge() {
    return cachedPicture(&SpriteCache::wornEdge, [] {
        auto b = std::make_shared<engine::Bitmap>(kWorn, kWorn);
        for (int y = 0; y < kWorn; ++y)
            for (int x = 0; x < kWorn; ++x) {
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                const float d = std::abs(wornOutline(fx, fy, 4)) - 1.1f;
                auto* p = b->pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = 0;
                if (d > 1.0f) continue;
                // Scuffed: the line thins to a trace in places.
                const float wear = 0.3f + 0.7f * std::clamp((tileNoise(fx, fy, kWorn, 8, 34, 2) - 0.3f) * 3.0f, 0.0f, 1.0f);
                p[3] = static_cast<std::uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * wear * 255.0f + 0.5f);
            }
        b->deviceOnly = true;
        return b;
    });
}

engine::BitmapPtr toggleBox() {
    return cached(&SpriteCache::toggleBox, [](float x, float y) { return std::abs(boxDistance(x, y, 64, 64, 50, 50, 10)) - 4; });
}

engine::BitmapPtr toggleMark() {
    return cachedPicture(&SpriteCache::toggleMark, [] {
        auto b = std::make_shared<engine::Bitmap>(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                // A check drawn like a slash of paint, over a faint fill of the inside of the box.
                const float check = std::min(capsuleDistance(fx, fy, 34, 66, 56, 88, 9), capsuleDistance(fx, fy, 56, 88, 96, 38, 9));
                const float fill = boxDistance(fx, fy, 64, 64, 42, 42, 6);
                const float a = std::max(std::clamp(0.5f - check, 0.0f, 1.0f), 0.3f * std::clamp(0.5f - fill, 0.0f, 1.0f));
                auto* p = b->pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
            }
        b->deviceOnly = true;
        return b;
    });
}

engine::BitmapPtr calibrationMark() {
    // A tall, thin figure standing with its arms hanging long: what the player will be looking for in the dark.
    return cached(&SpriteCache::calibrationMark, [](float x, float y) {
        float head = circleDistance(x, y, 64, 20, 11);
        float body = capsuleDistance(x, y, 64, 36, 64, 88, 9);
        float arms = std::min(capsuleDistance(x, y, 60, 40, 44, 90, 4.5f), capsuleDistance(x, y, 68, 40, 84, 90, 4.5f));
        float legs = std::min(capsuleDistance(x, y, 60, 88, 55, 122, 5), capsuleDistance(x, y, 68, 88, 73, 122, 5));
        return std::min(std::min(head, body), std::min(arms, legs));
    });
}

}  // namespace content::sprites
