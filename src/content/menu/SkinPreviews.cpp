#include "content/menu/SkinPreviews.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"

namespace content::menu {

namespace {

// The shapes below are placed in pixels of this canvas, so a new size would crop or pad the
// figure, not scale it.
constexpr int kW = 200, kH = 320;
using engine::Vec2;
using engine::Vec3;

float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// Exact along the short axis, but distances shrink along the long one. With radii 15 and 29, a
// point 1 pixel past the long tip gives (30/29 - 1) * 15, about 0.52, so that edge is softer.
float ellipse(Vec2 p, Vec2 c, Vec2 r) { return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y); }
// t is the nearest place along the segment, held to its ends to round them off. The ends must
// differ, or the division is by zero.
float capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * t) - r;
}
// Turns a distance into a soft edge one pixel wide: -0.5 or less gives 1, 0 gives 0.5, and 0.5 or
// more gives 0.
float coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// The figure every skin shares: very tall, thin, arms to the knees. Rows run top to bottom.
float body(Vec2 p) {
    float d = capsule(p, {100, 96}, {100, 200}, 17);                 // torso
    d = std::min(d, capsule(p, {100, 80}, {100, 96}, 7));            // neck
    d = std::min(d, capsule(p, {84, 104}, {66, 236}, 6));            // arms
    d = std::min(d, capsule(p, {116, 104}, {134, 236}, 6));
    d = std::min(d, capsule(p, {92, 196}, {86, 306}, 8));            // legs
    d = std::min(d, capsule(p, {108, 196}, {114, 306}, 8));
    return d;
}

struct Layer {
    float d;
    Vec3 color;
};

engine::BitmapPtr paint(int skin) {
    auto bmp = std::make_shared<engine::Bitmap>(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Behind the figure: a soft moonlit glow, so the dark silhouette reads on a dark card.
            float glow = std::exp(-glm::length((p - Vec2(100, 150)) / Vec2(90, 150)) * 1.6f);
            Vec3 col = Vec3(0.1f, 0.12f, 0.18f) * glow * 1.6f;
            float alpha = std::clamp(glow * 1.4f, 0.0f, 0.85f);
            std::array<Layer, 4> layers{};
            std::size_t n = 0;
            switch (skin) {
                case 0:  // gaunt and charcoal-skinned, a long bone-pale skull with two deep black sockets
                    layers[n++] = {body(p), Vec3(0.09f, 0.085f, 0.09f)};
                    layers[n++] = {std::min(ellipse(p, {100, 50}, {15, 29}), ellipse(p, {100, 74}, {9, 10})),
                                   Vec3(0.78f, 0.75f, 0.68f)};
                    layers[n++] = {std::min(ellipse(p, {93, 48}, {4.5f, 7.5f}), ellipse(p, {107, 48}, {4.5f, 7.5f})),
                                   Vec3(0.0f, 0.0f, 0.0f)};
                    break;
                case 1: {  // a carved pumpkin for a head, the eyes and grin lit from inside
                    layers[n++] = {body(p), Vec3(0.06f, 0.05f, 0.04f)};
                    float pumpkin = std::min({ellipse(p, {100, 56}, {30, 25}), ellipse(p, {84, 57}, {18, 23}),
                                              ellipse(p, {116, 57}, {18, 23})});
                    layers[n++] = {pumpkin, Vec3(0.85f, 0.42f, 0.08f)};
                    layers[n++] = {capsule(p, {100, 28}, {104, 34}, 4), Vec3(0.2f, 0.3f, 0.1f)};  // stalk
                    float carved = std::min({circle(p, {89, 50}, 5.5f), circle(p, {111, 50}, 5.5f),
                                             ellipse(p, {100, 66}, {15, 4.5f})});
                    layers[n++] = {carved, Vec3(1.0f, 0.85f, 0.3f)};
                    break;
                }
                default: {  // the wraith: ash-grey, a ragged shroud, two hollow white eyes
                    float ragged = 5.0f * std::sin(p.x * 0.45f) * std::clamp((p.y - 220.0f) / 80.0f, 0.0f, 1.0f);
                    float shroud = std::max(ellipse(p, {100, 190}, {44, 140}) + ragged, -(p.y - 42.0f));
                    layers[n++] = {std::min(body(p), shroud), Vec3(0.36f, 0.35f, 0.34f)};
                    layers[n++] = {ellipse(p, {100, 56}, {19, 25}), Vec3(0.46f, 0.45f, 0.44f)};
                    layers[n++] = {std::min(ellipse(p, {92, 54}, {4.5f, 7}), ellipse(p, {108, 54}, {4.5f, 7})),
                                   Vec3(0.95f, 0.97f, 1.0f)};
                    break;
                }
            }
            for (std::size_t i = 0; i < n; ++i) {
                float a = coverage(layers[i].d);
                col = col * (1 - a) + layers[i].color * a;
                alpha = std::max(alpha, a);
            }
            std::uint8_t* px = bmp->pixel(x, y);
            px[0] = static_cast<std::uint8_t>(std::clamp(col.r, 0.0f, 1.0f) * 255.0f);
            px[1] = static_cast<std::uint8_t>(std::clamp(col.g, 0.0f, 1.0f) * 255.0f);
            px[2] = static_cast<std::uint8_t>(std::clamp(col.b, 0.0f, 1.0f) * 255.0f);
            px[3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    bmp->deviceOnly = true;
    return bmp;
}

}  // namespace

// Shared while the menu shows them; a match has no use for their megabyte (and its copy on the device),
// so they go with the menu and are painted again when it comes back.
struct SkinPreviewCache {
    std::array<std::weak_ptr<const engine::Bitmap>, 3> previews;
};

engine::BitmapPtr skinPreview(int skin) {
    if (skin < 0 || skin > 2) return nullptr;
    if (!engine::Engine::hasCurrent()) return paint(skin);
    auto& slot = engine::Engine::current().local<SkinPreviewCache>().previews[static_cast<std::size_t>(skin)];
    engine::BitmapPtr held = slot.lock();
    if (!held) {
        held = paint(skin);
        slot = held;
    }
    return held;
}

}  // namespace content::menu
