// The desert scene: its palette, sand, pieces, edge and a clear cold night with a low moon.
#include "content/Scenes.hpp"
#include "content/desert/DesertMap.hpp"
#include "content/match/MatchComposer.hpp"
#include "content/render/Textures.hpp"
#include "engine/core/Engine.hpp"

namespace content {

using engine::Vec3;

namespace {

std::vector<engine::MaterialPtr> desertPalette() {
    std::vector<engine::MaterialPtr> p(kDesertMaterials);
    p[kSandMat] = engine::makeMaterial({0.62f, 0.58f, 0.52f, 1}, makeSandTexture(256, 41), 6.0f);
    p[kMesaMat] = engine::makeMaterial({0.58f, 0.44f, 0.36f, 1}, makeStoneTexture(128, 43), 2.0f);
    // Rough sandstone: a cliff's broad flat face square to the beam would otherwise shine back nearly
    // as white as a page.
    p[kMesaMat]->specular = 0;
    p[kPlankMat] = engine::makeMaterial({0.55f, 0.45f, 0.35f, 1}, makePlanksTexture(256, 44), 1.0f);
    p[kDarkPlankMat] = engine::makeMaterial({0.42f, 0.36f, 0.3f, 1}, makePlanksTexture(256, 45), 1.0f);
    p[kRustMat] = engine::makeMaterial({0.6f, 0.52f, 0.46f, 1}, makeRustTexture(128, 49), 1.0f);
    p[kDeadWoodMat] = engine::makeMaterial({0.45f, 0.4f, 0.36f, 1}, makeBarkTexture(128, 48), 1.0f);
    // Shared where the eye cannot tell them apart at night: every material is a draw of its own.
    p[kTinMat] = p[kRustMat];
    p[kCactusMat] = engine::makeMaterial({0.3f, 0.38f, 0.28f, 1}, makeCornTexture(128, 47), 1.0f);

    p[kDirtMat] = engine::makeMaterial({0.52f, 0.44f, 0.36f, 1}, makeDirtTexture(256, 50), 1.0f);
    p[kPoleMat] = p[kDeadWoodMat];
    p[kWireMat] = p[kDeadWoodMat];
    p[kRockMat] = p[kMesaMat];
    return p;
}

// Made at the first load, a loading frame each, and shared by every match after it.
const DesertLayout& desertLayoutOnce() {
    static const DesertLayout layout = makeDesertLayout();
    return layout;
}

// The materials and the match layout that builds with them are the engine's, kept for the loads after
// the first as the layout is: a device takes their textures' pixels at the first draw, so a new engine
// (a new test, a new device) paints its own.
struct DesertCache {
    std::vector<engine::MaterialPtr> palette;
    MapLayout map;
};

const std::vector<engine::MaterialPtr>& desertPaletteOnce() {
    DesertCache& c = engine::Engine::current().local<DesertCache>();
    if (c.palette.empty()) c.palette = desertPalette();
    return c.palette;
}

const MapLayout& desertMatchLayout() {
    DesertCache& c = engine::Engine::current().local<DesertCache>();
    if (!c.map.scenery) {
        const DesertLayout& layout = desertLayoutOnce();
        const std::vector<engine::MaterialPtr>& palette = desertPaletteOnce();
        c.map = desertMap(layout);
        c.map.scenery = [&layout, &palette](engine::Scene& s) {
            // Clear and cold: a deep blue sky thick with stars, thin fog so the mesas stand out far off,
            // and a low moon in the north-north-east throwing long pale light over the sand.
            kit::Night night;
            night.skyTop = Vec3(0.007f, 0.011f, 0.026f);
            night.skyHorizon = Vec3(0.11f, 0.12f, 0.155f);
            night.haze = Vec3(0.058f, 0.064f, 0.084f);
            night.ambient = Vec3(0.034f, 0.039f, 0.058f);
            night.fogDensity = 0.024f;
            night.stars = 3.0f;
            night.moonPitch = 11.0f;
            night.moonYaw = -160.0f;
            night.moonColor = Vec3(0.55f, 0.62f, 0.85f);
            night.moonIntensity = 0.16f;
            night.moonRadius = 3.2f;
            night.moonGlow = Vec3(2.6f, 2.6f, 2.3f);
            kit::buildNight(s, night);
            kit::buildGround(s, layout.halfSize, layout.cellSize, [&layout](float x, float z) { return layout.groundHeight(x, z); },
                             palette[kSandMat], vocab::Surface::Sand);
            kit::buildPieces(s, layout.pieces, palette);
            kit::buildBounds(s, layout.halfSize);
        };
    }
    return c.map;
}

}  // namespace

void buildDesert(engine::Scene& scene) { makeMatch(scene, desertMatchLayout()); }

std::vector<engine::BuildStep> desertSteps() {
    return matchSteps({{[](engine::Scene&) { desertLayoutOnce(); }}, {[](engine::Scene&) { desertPaletteOnce(); }}},
                      desertMatchLayout);
}

}  // namespace content
