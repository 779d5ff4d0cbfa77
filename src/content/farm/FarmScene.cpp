// The farm scene: its palette, pasture, pieces, the corn drawn in blocks, the windmill's turning
// wheel, the edge and an overcast autumn night.
#include <cmath>
#include <map>

#include "content/Scenes.hpp"
#include "content/farm/FarmMap.hpp"
#include "content/match/MatchComposer.hpp"
#include "content/render/Textures.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "world/Mill01Vent.hpp"

namespace content {

using engine::Mat4;
using engine::Vec3;

namespace {

std::vector<engine::MaterialPtr> farmPalette() {
    std::vector<engine::MaterialPtr> p(kFarmMaterials);
    p[kGrassMat] = engine::makeMaterial({0.3f, 0.36f, 0.24f, 1}, makeGrassTexture(256, 61), 4.0f);
    p[kFarmDirtMat] = engine::makeMaterial({0.46f, 0.38f, 0.3f, 1}, makeDirtTexture(256, 62), 1.0f);
    p[kFarmStoneMat] = engine::makeMaterial({0.5f, 0.5f, 0.48f, 1}, makeStoneTexture(128, 63), 1.0f);
    p[kFarmPlankMat] = engine::makeMaterial({0.56f, 0.46f, 0.36f, 1}, makePlanksTexture(256, 64), 1.0f);
    p[kFarmDarkPlankMat] = engine::makeMaterial({0.38f, 0.3f, 0.24f, 1}, makePlanksTexture(256, 65), 1.0f);
    p[kBarnMat] = engine::makeMaterial({0.62f, 0.26f, 0.2f, 1}, makePlanksTexture(256, 66), 1.0f);
    p[kHayMat] = engine::makeMaterial({0.85f, 0.76f, 0.55f, 1}, makeHayTexture(128, 68), 1.0f);
    p[kCornMat] = engine::makeMaterial({0.7f, 0.72f, 0.5f, 1}, makeCornTexture(128, 69), 1.0f);
    p[kCornMat]->doubleSided = true;
    p[kTractorMat] = engine::makeMaterial({0.62f, 0.2f, 0.14f, 1}, makeRustTexture(128, 70), 1.0f);
    p[kTyreMat] = engine::makeMaterial({0.07f, 0.07f, 0.07f, 1});
    p[kBarkMat] = engine::makeMaterial({0.4f, 0.33f, 0.27f, 1}, makeBarkTexture(128, 71), 1.0f);
    p[kLeavesMat] = engine::makeMaterial({0.14f, 0.2f, 0.12f, 1}, makeNoiseTexture(128, 72), 2.0f);
    // Shared where the eye cannot tell them apart at night: every material is a draw of its own.
    p[kFarmRoofMat] = p[kFarmDarkPlankMat];
    p[kWaterMat] = p[kTyreMat];
    p[kClothMat] = p[kTyreMat];
    return p;
}

// Stalks are drawn in quarters of the field, each one mesh, so the whole field costs four draws.
struct CornBlock {
    Vec3 centre;
    std::shared_ptr<engine::Mesh> mesh;
};

std::vector<CornBlock> makeCornBlocks(const FarmLayout& L) {
    // Each quarter is small enough for the culling to drop it when it is far.
    const engine::Vec2 kBlock = (L.cornHigh - L.cornLow) * 0.5f + engine::Vec2(0.01f);
    // A stalk is flat cards, drawn from both sides: a cross of two for the stem, four narrow leaves
    // arching out all round it and a tassel on top. Fourteen triangles, since a field is some fifteen
    // hundred stalks, all in view from its edge.
    engine::Mesh stalk;
    const auto card = engine::Mesh::quad(engine::Vec2(1));
    for (float a : {0.0f, 90.0f})
        stalk.append(*card, glm::rotate(Mat4(1), glm::radians(a), Vec3(0, 1, 0)) * glm::translate(Mat4(1), Vec3(0, 0.5f, 0)) *
                                glm::scale(Mat4(1), Vec3(0.06f, 1, 1)));
    for (int k = 0; k < 4; ++k) {
        const float up = 0.28f + 0.15f * static_cast<float>(k);
        Mat4 m = glm::translate(Mat4(1), Vec3(0, up, 0)) *
                 glm::rotate(Mat4(1), glm::radians(100.0f * static_cast<float>(k)), Vec3(0, 1, 0)) *
                 glm::rotate(Mat4(1), glm::radians(50.0f), Vec3(1, 0, 0)) * glm::translate(Mat4(1), Vec3(0, 0.15f, 0)) *
                 glm::scale(Mat4(1), Vec3(0.1f, 0.3f, 1));
        stalk.append(*card, m);
    }
    stalk.append(*card, glm::translate(Mat4(1), Vec3(0, 1.04f, 0)) * glm::scale(Mat4(1), Vec3(0.16f, 0.09f, 1)));
    std::map<std::pair<int, int>, std::shared_ptr<engine::Mesh>> blocks;
    std::map<std::pair<int, int>, Vec3> centres;
    for (const auto& c : L.corn) {
        std::pair<int, int> key{static_cast<int>(std::floor((c.foot.x - L.cornLow.x) / kBlock.x)),
                                static_cast<int>(std::floor((c.foot.z - L.cornLow.y) / kBlock.y))};
        auto& mesh = blocks[key];
        if (!mesh) {
            mesh = std::make_shared<engine::Mesh>();
            centres[key] = Vec3(L.cornLow.x + (static_cast<float>(key.first) + 0.5f) * kBlock.x, 0,
                                L.cornLow.y + (static_cast<float>(key.second) + 0.5f) * kBlock.y);
        }
        const Vec3 local = c.foot - centres[key];
        mesh->append(stalk, glm::translate(Mat4(1), local) * glm::rotate(Mat4(1), glm::radians(c.yaw), Vec3(0, 1, 0)) *
                                glm::scale(Mat4(1), Vec3(1, c.height, 1)));
    }
    std::vector<CornBlock> out;
    for (auto& [key, mesh] : blocks) out.push_back({centres[key], mesh});
    return out;
}

void buildCorn(engine::Scene& s, const std::vector<CornBlock>& blocks, const engine::MaterialPtr& corn) {
    auto& field = s.createObject("Corn Field");
    for (const CornBlock& b : blocks) {
        auto& block = s.createObject("Corn", &field);
        block.transform().setPosition(b.centre);
        block.addComponent<engine::MeshRenderer>(b.mesh, corn);
    }
}

void buildWindmillWheel(engine::Scene& s, const FarmLayout& L, const std::vector<engine::MaterialPtr>& p) {
    auto& vane = s.createObject("Mill01Vent");
    vane.transform().setPosition(L.vaneHub);
    vane.transform().setRotation(engine::angleAxis(L.vaneYaw, {0, 1, 0}));
    vane.addComponent<game::Mill01Vent>().speedRot = 40.0f;
    // Eighteen narrow blades on a ring, each turned a little to catch the wind.
    engine::Mesh wheel;
    for (int k = 0; k < 18; ++k) {
        const float a = 20.0f * static_cast<float>(k);
        Mat4 m = glm::rotate(Mat4(1), glm::radians(a), Vec3(0, 0, 1)) * glm::translate(Mat4(1), Vec3(0, 1.55f, 0)) *
                 glm::rotate(Mat4(1), glm::radians(25.0f), Vec3(0, 1, 0)) * glm::scale(Mat4(1), Vec3(0.34f, 2.3f, 0.03f));
        wheel.append(*engine::Mesh::box(Vec3(1)), m);
    }
    wheel.append(*engine::Mesh::cylinder(0.22f, 0.3f, 10), glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0)));
    auto& blades = s.createObject("Mill Wheel", &vane);
    blades.addComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(wheel)), p[kTractorMat]);
}

// Made at the first load, a loading frame each, and shared by every match after it.
const FarmLayout& farmLayoutOnce() {
    static const FarmLayout layout = makeFarmLayout();
    return layout;
}

// The materials and the match layout that builds with them are the engine's, kept for the loads after
// the first: a device takes their textures' pixels at the first draw, so a new engine (a new test, a
// new device) paints its own.
struct FarmCache {
    std::vector<engine::MaterialPtr> palette;
    std::vector<CornBlock> corn;
    MapLayout map;
};

const std::vector<engine::MaterialPtr>& farmPaletteOnce() {
    FarmCache& c = engine::Engine::current().local<FarmCache>();
    if (c.palette.empty()) c.palette = farmPalette();
    return c.palette;
}

// Merging a field of stalks takes a while: done once per engine, the meshes shared by every match on
// it. Nothing reads a stalk's vertices once they are drawn, so the device holds them alone, and a new
// engine (a new device) merges its own.
const std::vector<CornBlock>& cornOnce() {
    FarmCache& c = engine::Engine::current().local<FarmCache>();
    if (c.corn.empty()) {
        c.corn = makeCornBlocks(farmLayoutOnce());
        for (const CornBlock& b : c.corn) b.mesh->deviceOnly = true;
    }
    return c.corn;
}

const MapLayout& farmMatchLayout() {
    FarmCache& c = engine::Engine::current().local<FarmCache>();
    if (!c.map.scenery) {
        const FarmLayout& layout = farmLayoutOnce();
        const std::vector<engine::MaterialPtr>& palette = farmPaletteOnce();
        const std::vector<CornBlock>& corn = cornOnce();
        c.map = farmMap(layout);
        c.map.scenery = [&layout, &palette, &corn](engine::Scene& s) {
            // A damp still night over pasture: a hazier sky than the desert's, few stars, a moon high
            // behind thin cloud lighting the roofs.
            kit::Night night;
            night.skyTop = Vec3(0.006f, 0.008f, 0.017f);
            night.skyHorizon = Vec3(0.095f, 0.104f, 0.125f);
            night.haze = Vec3(0.05f, 0.055f, 0.066f);
            night.ambient = Vec3(0.032f, 0.037f, 0.05f);
            night.fogDensity = 0.042f;
            night.stars = 0.8f;
            night.moonPitch = 40.0f;
            night.moonYaw = 150.0f;
            night.moonColor = Vec3(0.55f, 0.6f, 0.78f);
            night.moonIntensity = 0.14f;
            night.moonRadius = 2.4f;
            night.moonGlow = Vec3(1.6f, 1.6f, 1.5f);
            kit::buildNight(s, night);
            kit::buildGround(s, layout.halfSize, layout.cellSize, [&layout](float x, float z) { return layout.groundHeight(x, z); },
                             palette[kGrassMat], vocab::Surface::Grass);
            kit::buildPieces(s, layout.pieces, palette);
            buildCorn(s, corn, palette[kCornMat]);
            buildWindmillWheel(s, layout, palette);
            kit::buildBounds(s, layout.halfSize);
        };
    }
    return c.map;
}

}  // namespace

void buildFarming(engine::Scene& scene) { makeMatch(scene, farmMatchLayout()); }

std::vector<engine::BuildStep> farmingSteps() {
    return matchSteps({{[](engine::Scene&) { farmLayoutOnce(); }},
                       {[](engine::Scene&) { farmPaletteOnce(); }},
                       {[](engine::Scene&) { cornOnce(); }}},
                      farmMatchLayout);
}

}  // namespace content
