#include "content/prefabs/Wayfinding.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/match/MapKit.hpp"
#include "content/match/MatchComposer.hpp"
#include "content/prefabs/Lamps.hpp"
#include "content/prefabs/PageSprites.hpp"
#include "content/render/Textures.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "localization/TextTable.hpp"
#include "state/GameState.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kW = kBoardPictureWidth, kH = kBoardPictureHeight;
// The painted map's panel on the board, in pixels: a heading above it, a frame round it.
constexpr float kPanelLeft = 22, kPanelTop = 58, kPanelRight = kW - 22, kPanelBottom = kH - 20;

struct Paint {
    std::vector<Vec3> rgb = std::vector<Vec3>(static_cast<std::size_t>(kW * kH), Vec3(0));
    void blend(int x, int y, Vec3 c, float a) {
        if (x < 0 || y < 0 || x >= kW || y >= kH || a <= 0) return;
        Vec3& p = rgb[static_cast<std::size_t>(y * kW + x)];
        p = glm::mix(p, c, std::min(a, 1.0f));
    }
    void disc(Vec2 at, float r, Vec3 c) {
        for (int y = static_cast<int>(at.y - r - 1); y <= static_cast<int>(at.y + r + 1); ++y)
            for (int x = static_cast<int>(at.x - r - 1); x <= static_cast<int>(at.x + r + 1); ++x)
                blend(x, y, c, r + 0.5f - glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - at));
    }
    void line(Vec2 a, Vec2 b, float r, Vec3 c) {
        const Vec2 d = b - a;
        const float len2 = std::max(glm::dot(d, d), 1e-4f);
        for (int y = static_cast<int>(std::min(a.y, b.y) - r - 1); y <= static_cast<int>(std::max(a.y, b.y) + r + 1); ++y)
            for (int x = static_cast<int>(std::min(a.x, b.x) - r - 1); x <= static_cast<int>(std::max(a.x, b.x) + r + 1); ++x) {
                Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float t = std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f);
                blend(x, y, c, r + 0.5f - glm::length(p - (a + d * t)));
            }
    }
    // One line of text with its baseline starting at (x, y).
    void text(const engine::Font& font, std::string_view s, float x, float y, float size, Vec3 c) {
        int prev = 0;
        for (char32_t cp : engine::decodeUtf8(s)) {
            const int g = font.glyphIndex(cp);
            if (prev) x += font.kerning(prev, g, size);
            const auto img = font.rasterize(g, size);
            for (int gy = 0; gy < img.height; ++gy)
                for (int gx = 0; gx < img.width; ++gx)
                    blend(static_cast<int>(x) + img.xOffset + gx, static_cast<int>(y) + img.yOffset + gy, c,
                          static_cast<float>(img.pixels[static_cast<std::size_t>(gy * img.width + gx)]) / 255.0f);
            x += font.advance(g, size);
            prev = g;
        }
    }
};

// A cheap fixed hash for the paint's grain: the same board every run, on every platform.
float grain(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

Vec2 boardPixel(const MapLayout& m, Vec2 xz) {
    // The panel shows what the trails and landmarks span, with a margin, at one scale both ways. North
    // (+z, the way the player faces at the start) is up; east (+x, the player's right) is right.
    Vec2 lo(m.playerStart.x, m.playerStart.z), hi = lo;
    auto take = [&](Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    for (const auto& t : m.trails)
        for (Vec2 p : t) take(p);
    for (const Landmark& l : m.landmarks) take({l.position.x, l.position.z});
    lo = glm::max(lo - Vec2(10), Vec2(-m.halfSize));
    hi = glm::min(hi + Vec2(10), Vec2(m.halfSize));
    const float scale = std::min((kPanelRight - kPanelLeft) / (hi.x - lo.x), (kPanelBottom - kPanelTop) / (hi.y - lo.y));
    const Vec2 mid = (lo + hi) * 0.5f;
    return {(kPanelLeft + kPanelRight) * 0.5f + (xz.x - mid.x) * scale, (kPanelTop + kPanelBottom) * 0.5f - (xz.y - mid.y) * scale};
}

engine::BitmapPtr paintTrailheadBoard(const MapLayout& m, int language, const engine::Font* font) {
    Paint p;
    // Weathered boards behind, a pale painted panel in front, its edge a darker line.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float seam = (y % 64) < 2 ? 0.55f : 1.0f;
            const float wood = 0.8f + 0.2f * grain(x / 6, y, 3) * grain(x, y / 3, 5);
            Vec3 c = Vec3(0.30f, 0.22f, 0.15f) * wood * seam;
            const bool panel = x >= kPanelLeft && x < kPanelRight && y >= kPanelTop && y < kPanelBottom;
            if (panel) c = Vec3(0.78f, 0.72f, 0.56f) * (0.9f + 0.1f * grain(x / 3, y / 3, 7));
            p.rgb[static_cast<std::size_t>(y * kW + x)] = c;
        }
    const Vec3 ink(0.14f, 0.1f, 0.07f), trail(0.42f, 0.27f, 0.14f), mark(0.55f, 0.12f, 0.08f), chalk(0.86f, 0.8f, 0.64f);
    p.line({kPanelLeft, kPanelTop}, {kPanelRight, kPanelTop}, 1.5f, ink);
    p.line({kPanelLeft, kPanelBottom}, {kPanelRight, kPanelBottom}, 1.5f, ink);
    p.line({kPanelLeft, kPanelTop}, {kPanelLeft, kPanelBottom}, 1.5f, ink);
    p.line({kPanelRight, kPanelTop}, {kPanelRight, kPanelBottom}, 1.5f, ink);
    for (const auto& t : m.trails)
        for (std::size_t i = 0; i + 1 < t.size(); ++i) p.line(boardPixel(m, t[i]), boardPixel(m, t[i + 1]), 3.2f, trail);
    for (const Landmark& l : m.landmarks) {
        const Vec2 at = boardPixel(m, {l.position.x, l.position.z});
        p.disc(at, 7.5f, ink);
        p.disc(at, 5.5f, mark);
    }
    // The start: an arrow pointing the way the player faces.
    const Vec2 s = boardPixel(m, {m.playerStart.x, m.playerStart.z});
    p.line(s + Vec2(0, 10), s - Vec2(0, 10), 3.0f, mark);
    p.line(s - Vec2(0, 12), s + Vec2(-8, -2), 3.0f, mark);
    p.line(s - Vec2(0, 12), s + Vec2(8, -2), 3.0f, mark);
    if (font && loc::isLanguage(language)) {
        const std::string_view heading = loc::text(loc::TextId::BoardHeading, language);
        p.text(*font, heading, (static_cast<float>(kW) - font->measure(heading, 34)) * 0.5f, 44, 34, chalk);
        const float size = 17;
        // Each name beside its mark, on the first side where it keeps inside the panel and clear of the
        // names and marks already set.
        struct Box {
            Vec2 lo, hi;
            bool meets(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
        };
        std::vector<Box> taken;
        for (const Landmark& l : m.landmarks) {
            const Vec2 at = boardPixel(m, {l.position.x, l.position.z});
            taken.push_back({at - Vec2(8), at + Vec2(8)});
        }
        taken.push_back({s - Vec2(10, 14), s + Vec2(10, 12)});
        const float ascent = font->ascent(size);
        for (const Landmark& l : m.landmarks) {
            const std::string_view name = loc::text(l.name, language);
            const Vec2 at = boardPixel(m, {l.position.x, l.position.z});
            const float width = font->measure(name, size);
            const Vec2 tries[] = {{at.x + 11, at.y + 6}, {at.x - 11 - width, at.y + 6}, {at.x - width * 0.5f, at.y - 11},
                                  {at.x - width * 0.5f, at.y + 11 + ascent}, {at.x + 11, at.y - 8}, {at.x + 11, at.y + 20},
                                  {at.x - 11 - width, at.y - 8}, {at.x - 11 - width, at.y + 20}};
            Vec2 pen = tries[0];
            for (Vec2 t : tries) {
                const Box b{{t.x - 2, t.y - ascent - 1}, {t.x + width + 2, t.y + 4}};
                const bool inPanel = b.lo.x > kPanelLeft + 2 && b.hi.x < kPanelRight - 2 && b.lo.y > kPanelTop + 2 && b.hi.y < kPanelBottom - 2;
                if (inPanel && std::none_of(taken.begin(), taken.end(), [&](const Box& o) { return b.meets(o); })) {
                    pen = t;
                    break;
                }
            }
            pen.x = std::clamp(pen.x, kPanelLeft + 4, kPanelRight - 4 - width);
            taken.push_back({{pen.x - 2, pen.y - ascent - 1}, {pen.x + width + 2, pen.y + 4}});
            p.text(*font, name, pen.x, pen.y, size, ink);
        }
        const std::string_view here = loc::text(loc::TextId::BoardYouAreHere, language);
        const float w = font->measure(here, size);
        p.text(*font, here, std::clamp(s.x - w * 0.5f, kPanelLeft + 4, kPanelRight - 4 - w), std::min(s.y + 28, kPanelBottom - 4),
               size, mark);
    }
    auto out = std::make_shared<engine::Bitmap>(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Vec3 c = glm::clamp(p.rgb[static_cast<std::size_t>(y * kW + x)], Vec3(0), Vec3(1));
            std::uint8_t* px = out->pixel(x, y);
            px[0] = static_cast<std::uint8_t>(c.r * 255 + 0.5f);
            px[1] = static_cast<std::uint8_t>(c.g * 255 + 0.5f);
            px[2] = static_cast<std::uint8_t>(c.b * 255 + 0.5f);
            px[3] = 255;
        }
    out->deviceOnly = true;
    return out;
}

void addWayfinding(engine::Scene& scene, MatchRig& rig) {
    const MapLayout& m = *rig.layout;
    auto& root = scene.createObject("Wayfinding");
    // The warm lights: a point light for what stands round it, and a small bright flame or bulb that
    // the fog leaves visible from much further than the light itself reaches.
    // One mesh, and one material a colour, so the glows of a map are a draw or two, not one each.
    const auto glowMesh = engine::Mesh::sphere(1.0f, 8, 6);
    std::vector<std::pair<Vec3, engine::MaterialPtr>> glows;
    for (const WarmLight& w : m.warmLights) {
        auto& o = scene.createObject("Warm Light", &root);
        o.transform().setPosition(w.position);
        // A light of no reach is its glow alone: a tail light, a lantern high above the ground.
        if (w.range > 0) {
            auto& light = o.addComponent<engine::Light>(engine::Light::Type::Point);
            light.color = w.color;
            light.intensity = w.intensity;
            light.range = w.range;
        }
        auto same = std::find_if(glows.begin(), glows.end(), [&](const auto& g) { return g.first == w.color; });
        if (same == glows.end()) {
            auto glow = engine::makeMaterial({0.1f, 0.08f, 0.05f, 1});
            glow->emission = w.color * 6.0f;
            // Its own colour whatever lights it, and no shadow in the flashlight's map.
            glow->castsShadow = false;
            glow->specular = 0;
            same = glows.insert(glows.end(), {w.color, glow});
        }
        auto& bulb = scene.createObject("Warm Glow", &o);
        bulb.transform().setLocalScale(Vec3(w.glow));
        bulb.addComponent<engine::MeshRenderer>(glowMesh, same->second);
        // Far off it keeps a few pixels, as a lamp at night does, where its true size would vanish.
        bulb.addComponent<LampGlare>().radius = w.glow;
    }
    if (m.landmarks.empty()) return;
    // The trailhead board's painted map, in the frame the map's pieces stand at the same place (see
    // kit::addBoardFrame), waist to head high, so a player who walks up to it reads it in the beam.
    const int language = game::currentState().menu.LanguageManager.currentLanguage;
    auto& board = scene.createObject("Trailhead Board", &root);
    board.transform().setPosition(m.boardPosition);
    board.transform().setRotation(engine::angleAxis(m.boardYaw, {0, 1, 0}));
    constexpr float width = kit::kBoardWidth, height = width * kH / kW;
    // Painted wood, not paper: held up close in a fresh beam it does not burn out to white.
    auto picture = engine::makeMaterial({0.5f, 0.5f, 0.5f, 1}, paintTrailheadBoard(m, language, pageFont()), 1.0f);
    auto& face = scene.createObject("Board Map", &board);
    face.transform().setLocalPosition({0, kit::kBoardMiddle, 0.0f});
    face.addComponent<engine::MeshRenderer>(engine::Mesh::quad({width, height}), picture);
}

}  // namespace content
