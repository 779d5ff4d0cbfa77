#include "content/prefabs/UiSprites.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Engine.hpp"

namespace content::sprites {

namespace {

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

float boxDistance(float x, float y, float cx, float cy, float hx, float hy, float round) {
    float qx = std::abs(x - cx) - hx + round, qy = std::abs(y - cy) - hy + round;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
}

float capsuleDistance(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// The pictures one engine has drawn, kept with it (a new engine draws its own).
struct SpriteCache {
    engine::BitmapPtr disc, roundedPanel, runIcon, flashlightOn, flashlightOff, batteryIcon, doorIcon, lockIcon,
        calibrationMark;
};

engine::BitmapPtr cached(engine::BitmapPtr SpriteCache::*slot, const std::function<float(float x, float y)>& sdf) {
    if (!engine::Engine::hasCurrent()) return fromDistance(sdf);
    engine::BitmapPtr& b = engine::Engine::current().local<SpriteCache>().*slot;
    if (!b) b = fromDistance(sdf);
    return b;
}

}  // namespace

engine::BitmapPtr disc() {
    return cached(&SpriteCache::disc, [](float x, float y) { return circleDistance(x, y, 64, 64, 62); });
}

engine::BitmapPtr ring(float thickness) {
    const float r = 62, half = r * thickness * 0.5f;
    return fromDistance([=](float x, float y) { return std::abs(circleDistance(x, y, 64, 64, r - half)) - half; });
}

engine::BitmapPtr roundedPanel() {
    return cached(&SpriteCache::roundedPanel, [](float x, float y) {
        float qx = std::abs(x - 64) - 50, qy = std::abs(y - 64) - 50;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 12;
    });
}

engine::BitmapPtr runIcon() {
    // A stick figure mid-stride: head, leaning body, bent arms and legs (rows run top to bottom).
    return cached(&SpriteCache::runIcon, [](float x, float y) {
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
            float c = std::cos(a - 0.785f), s = std::sin(a - 0.785f);
            d = std::min(d, capsuleDistance(x, y, 84 + 8 * c, 42 + 8 * s, 84 + 30 * c, 42 + 30 * s, 4));
        }
        if (crossed) {
            d = std::max(d, -capsuleDistance(x, y, 16, 16, 112, 112, 10));
            d = std::min(d, capsuleDistance(x, y, 16, 16, 112, 112, 5));
        }
        return d;
    };
    return cached(crossed ? &SpriteCache::flashlightOff : &SpriteCache::flashlightOn, shape);
}

engine::BitmapPtr batteryIcon() {
    return cached(&SpriteCache::batteryIcon, [](float x, float y) {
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
        float leaf = boxDistance(x, y, 52, 68, 20, 48, 2);
        float knob = circleDistance(x, y, 64, 70, 5);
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
