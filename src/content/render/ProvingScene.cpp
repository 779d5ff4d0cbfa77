/*
 * Assembles a whole scene in one pass: rolling ground, pines, a cabin, props, lights, a player
 * with camera and flashlight, and rain. The ground mesh and the pines take their heights from the
 * same function, which is zero around the origin, so the cabin and the player can stand at height
 * 0. The pines come from one generator with a constant seed, read in a fixed order; an extra draw
 * would move the pines placed after it. Parts of the cabin and the player are children with local
 * positions, so they move with their parent.
 */
#include "content/render/ProvingScene.hpp"

#include <cmath>

#include "content/render/Textures.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "state/Vocabulary.hpp"

namespace content {
namespace {

using engine::Vec3;
using engine::Vec4;

constexpr int kGroundCells = 80;
constexpr float kCellSize = 2.5f;
constexpr std::uint32_t kSeed = 20240611u;

// Heights stay within 2.5 either side of zero. flat is 0 up to 14 units from the origin and 1 from
// 34 on, so at a distance of 24 the range is halved to 1.25.
float groundHeight(float x, float z) {
    // Gentle rolling ground, flat in the clearing so the cabin sits level.
    float n = tileNoise(x + 500, z + 500, 400, 6, kSeed, 3) - 0.5f;
    float flat = std::clamp((std::sqrt(x * x + z * z) - 14.0f) / 20.0f, 0.0f, 1.0f);
    return n * 5.0f * flat;
}

engine::SceneObject& meshObject(engine::Scene& s, const char* name, engine::MeshPtr mesh, engine::MaterialPtr mat,
                                Vec3 pos, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = s.createObject(name, parent);
    o.transform().setLocalPosition(pos);
    o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

// A page pinned to a tree: pale paper with scrawled lines.
engine::BitmapPtr makePageBitmap() {
    auto bmp = std::make_shared<engine::Bitmap>(128, 160);
    engine::Random rng(kSeed + 1);
    for (int y = 0; y < bmp->height; ++y)
        for (int x = 0; x < bmp->width; ++x) {
            std::uint8_t* p = bmp->pixel(x, y);
            bool edge = x < 3 || y < 3 || x >= bmp->width - 3 || y >= bmp->height - 3;
            // 205 to 224, so taking 18 off the blue for a warm tint cannot wrap below zero.
            auto paper = static_cast<std::uint8_t>(205 + (rng.next() % 20));
            p[0] = paper;
            p[1] = paper;
            p[2] = static_cast<std::uint8_t>(paper - 18);
            p[3] = edge ? 0 : 255;
        }
    // Scrawled strokes: a stick figure and lines of frantic writing.
    auto dot = [&](int cx, int cy) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int x = cx + dx, y = cy + dy;
                // Ink stops one pixel short of the transparent 3 pixel rim, and the test also
                // keeps pixel() within the bitmap.
                if (x < 4 || y < 4 || x >= bmp->width - 4 || y >= bmp->height - 4) continue;
                std::uint8_t* p = bmp->pixel(x, y);
                p[0] = 20;
                p[1] = 18;
                p[2] = 18;
            }
    };
    auto line = [&](float x0, float y0, float x1, float y1) {
        // 61 dots cover at most 60 pixels, the length of the body, so the 3 by 3 dots overlap and
        // leave no gaps.
        for (int i = 0; i <= 60; ++i) {
            float t = static_cast<float>(i) / 60.0f;
            dot(static_cast<int>(x0 + (x1 - x0) * t), static_cast<int>(y0 + (y1 - y0) * t));
        }
    };
    line(64, 30, 64, 90);    // body
    line(64, 45, 40, 80);    // long arms
    line(64, 45, 88, 80);
    line(64, 90, 50, 130);   // legs
    line(64, 90, 78, 130);
    for (int k = 0; k < 14; ++k) dot(64 + static_cast<int>(8 * std::cos(k * 0.45f)), 22 + static_cast<int>(8 * std::sin(k * 0.45f)));
    for (int row = 0; row < 3; ++row)
        for (int x = 14; x < 114; x += 4) dot(x, 140 + row * 6 + static_cast<int>(rng.next() % 3));
    return bmp;
}

}  // namespace

void buildProvingScene(engine::Scene& s) {
    auto& env = s.createObject("Environment").addComponent<engine::RenderSettings>();
    env.fogDensity = 0.05f;

    // Ground.
    std::vector<float> heights;
    heights.reserve((kGroundCells + 1) * (kGroundCells + 1));
    float half = 0.5f * kCellSize * kGroundCells;
    // One more sample than cells on each side, 81 by 81, row by row with x running fastest.
    // Coordinates go from -100 to 100, the same space in which the pines ask for their height.
    for (int z = 0; z <= kGroundCells; ++z)
        for (int x = 0; x <= kGroundCells; ++x)
            heights.push_back(groundHeight(static_cast<float>(x) * kCellSize - half, static_cast<float>(z) * kCellSize - half));
    auto groundMesh = engine::Mesh::heightmapGround(heights, kGroundCells + 1, kGroundCells + 1, kCellSize);
    auto grass = engine::makeMaterial(Vec4(0.62f, 0.6f, 0.5f, 1), makeGrassTexture(), 0.5f);
    grass->specular = 0.05f;
    meshObject(s, "Ground", groundMesh, grass, Vec3(0)).setTag(vocab::surfaceTag(vocab::Surface::Grass));

    // Pines: one trunk mesh and one crown mesh shared by every tree, so they draw as two batches.
    auto trunkMesh = engine::Mesh::cylinder(0.22f, 7.0f, 10);
    auto crownMesh = std::make_shared<engine::Mesh>();
    for (int k = 0; k < 4; ++k) {
        // Radii shrink from 2.2 to 1.0. Each tier is 3.2 high but stands only 1.7 above the last,
        // so neighbours overlap by 1.5 and the crown shows no gaps.
        auto tier = engine::Mesh::cone(2.2f - 0.4f * static_cast<float>(k), 3.2f, 12);
        crownMesh->append(*tier, glm::translate(engine::Mat4(1), Vec3(0, 2.0f + 1.7f * static_cast<float>(k), 0)));
    }
    auto bark = engine::makeMaterial(Vec4(1), makeBarkTexture(), 1);
    auto needles = engine::makeMaterial(Vec4(0.9f, 1, 0.9f, 1), makeNeedlesTexture(), 2);
    engine::Random rng(kSeed);
    auto coord = [](engine::Random& r) { return r.uniform(-75, 75); };
    auto unit = [](engine::Random& r) { return r.uniform(0, 1); };
    int placed = 0;
    // The attempt limit ends the loop even if too few points land outside the clearing.
    for (int attempt = 0; placed < 420 && attempt < 5000; ++attempt) {
        float x = coord(rng), z = coord(rng);
        // Keep the clearing open around the camera and the cabin.
        if (std::sqrt(x * x + (z - 4) * (z - 4)) < 11.0f) continue;
        float scale = 0.75f + 0.6f * unit(rng);
        // Sunk by 0.2 so that the foot of the trunk shows no gap on a slope.
        engine::SceneObject& tree = meshObject(s, "Pine", trunkMesh, bark, Vec3(x, groundHeight(x, z) - 0.2f, z));
        tree.setTag(vocab::surfaceTag(vocab::Surface::Wood));
        tree.transform().setLocalScale(Vec3(scale));
        tree.transform().setLocalEulerAngles(Vec3(0, 360 * unit(rng), 0));
        // As a child at zero the crown takes on the trunk's scale and turn; the wood tag is set on
        // the trunk alone.
        meshObject(s, "Crown", crownMesh, needles, Vec3(0), &tree);
        ++placed;
    }
    // Near the clearing's edge a few bare dead trunks catch the light.
    for (int k = 0; k < 6; ++k) {
        // Points on a circle of radius 12 round (0, 4), one unit beyond the area kept clear of
        // pines.
        float a = 0.9f + static_cast<float>(k) * 0.55f;
        float x = 12.0f * std::cos(a), z = 4 + 12.0f * std::sin(a);
        auto& dead = meshObject(s, "Dead Tree", trunkMesh, bark, Vec3(x, -0.1f, z));
        dead.transform().setLocalScale(Vec3(1.3f, 0.7f + 0.1f * static_cast<float>(k), 1.3f));
    }

    // The cabin: plank floor, walls with a doorway, a pitched roof.
    auto planks = engine::makeMaterial(Vec4(1), makePlanksTexture(), 0.5f);
    auto box = engine::Mesh::box();
    engine::SceneObject& cabin = s.createObject("Cabin");
    cabin.transform().setPosition(Vec3(0, 0, 9));
    cabin.transform().setLocalEulerAngles(Vec3(0, 18, 0));
    struct Part {
        const char* name;
        Vec3 pos, size;
    };
    // Positions are box centres in the cabin's own space, and sizes become scales. The front
    // panels end at x = -0.8 and 0.8 and the lintel's underside is at 2.2, which leaves a doorway
    // 1.6 wide.
    const Part parts[] = {
        {"Floor", {0, 0.1f, 0}, {6, 0.2f, 5}},
        {"Back Wall", {0, 1.5f, 2.4f}, {6, 3, 0.2f}},
        {"Left Wall", {-2.9f, 1.5f, 0}, {0.2f, 3, 5}},
        {"Right Wall", {2.9f, 1.5f, 0}, {0.2f, 3, 5}},
        {"Front Left", {-1.9f, 1.5f, -2.4f}, {2.2f, 3, 0.2f}},
        {"Front Right", {1.9f, 1.5f, -2.4f}, {2.2f, 3, 0.2f}},
        {"Lintel", {0, 2.6f, -2.4f}, {1.6f, 0.8f, 0.2f}},
    };
    for (const Part& p : parts) {
        auto& o = meshObject(s, p.name, box, planks, p.pos, &cabin);
        o.transform().setLocalScale(p.size);
        o.setTag(vocab::surfaceTag(vocab::Surface::Wood));
    }
    for (float side : {-1.0f, 1.0f}) {
        // Each slab is tilted 35 degrees and so spans 3.9 * cos 35, about 3.2, sideways. Centred
        // at 1.6 it reaches from the ridge at x = 0 to 3.2, just past the wall's outer face at
        // 3.0.
        auto& roof = meshObject(s, "Roof", box, planks, Vec3(side * 1.6f, 3.7f, 0), &cabin);
        roof.transform().setLocalEulerAngles(Vec3(0, 0, -side * 35.0f));
        roof.transform().setLocalScale(Vec3(3.9f, 0.15f, 5.6f));
    }
    // Dark doorway inside: a black box so the open door reads as a hole.
    auto darkness = engine::makeMaterial(Vec4(0.02f, 0.02f, 0.02f, 1));
    // The front of the box, at z = -1.9, stands 0.4 behind the inner face of the front wall, so
    // the doorway keeps some depth.
    meshObject(s, "Inside", box, darkness, Vec3(0, 1.3f, 0.2f), &cabin).transform().setLocalScale(Vec3(5.4f, 2.4f, 4.2f));

    // Rocks and a log.
    auto stone = engine::makeMaterial(Vec4(0.9f), makeStoneTexture(), 1);
    auto rock = engine::Mesh::sphere(1.0f, 10, 7);
    // x and z place each rock and w sizes it; y is ignored in favour of a fixed 0.1.
    const Vec4 rocks[] = {{-5, 0, 3, 0.8f}, {6, 0, 1, 0.6f}, {-3.5f, 0, 12, 1.0f}, {4.5f, 0, 14, 0.7f}};
    for (Vec4 r : rocks) {
        auto& o = meshObject(s, "Rock", rock, stone, Vec3(r.x, 0.1f, r.z));
        o.transform().setLocalScale(Vec3(r.w * 1.4f, r.w * 0.7f, r.w));
        o.setTag(vocab::surfaceTag(vocab::Surface::Stone));
    }
    auto& log = meshObject(s, "Log", trunkMesh, bark, Vec3(-2.5f, 0.25f, 4));
    // The 90 degree roll lays the trunk flat. The scale leaves half of its 7 units, and a radius
    // of 0.286 at height 0.25 presses it slightly into the grass.
    log.transform().setLocalEulerAngles(Vec3(0, 30, 90));
    log.transform().setLocalScale(Vec3(1.3f, 0.5f, 1.3f));

    // A page on the nearest dead tree, facing the clearing.
    {
        // Must match the angle formula of the dead trunks for k = 2, or the page hangs in the air.
        float a = 0.9f + 2 * 0.55f;
        Vec3 trunk(12.0f * std::cos(a), 1.6f, 4 + 12.0f * std::sin(a));
        Vec3 toCentre = glm::normalize(Vec3(0, 0, 4) - Vec3(trunk.x, 0, trunk.z));
        auto& page = s.createObject("Page");
        // The trunk's radius is 0.22 * 1.3 = 0.286, so 0.31 puts the page just clear of the bark.
        page.transform().setPosition(trunk + toCentre * 0.31f);
        // The sprite faces its -z: forward points into the trunk.
        page.transform().setRotation(engine::lookRotation(-toCentre));
        page.addComponent<engine::SpriteRenderer>(makePageBitmap(), engine::Vec2(0.42f, 0.53f));
    }

    // Moon: barely there, cold.
    auto& moon = s.createObject("Moon");
    moon.transform().setLocalEulerAngles(Vec3(50, -30, 0));
    auto& moonLight = moon.addComponent<engine::Light>(engine::Light::Type::Directional);
    moonLight.color = Vec3(0.55f, 0.62f, 0.85f);
    moonLight.intensity = 0.06f;

    // The player's eyes and the flashlight in the hand, a little right of and below the eyes.
    auto& player = s.createObject("Player");
    player.setTag(vocab::tags::kPlayer);
    player.transform().setPosition(Vec3(-1.5f, 0, -3.5f));
    player.transform().setLocalEulerAngles(Vec3(0, 10, 0));
    auto& eyes = s.createObject("Camera", &player);
    eyes.transform().setLocalPosition(Vec3(0, 1.7f, 0));
    eyes.transform().setLocalEulerAngles(Vec3(9, 0, 0));
    auto& cam = eyes.addComponent<engine::Camera>();
    cam.fieldOfView = 62;
    cam.farClip = 120;
    // Child of the eyes, not of the player directly, so the beam follows the view up and down as
    // well as round.
    auto& torch = s.createObject("Flashlight", &eyes);
    torch.transform().setLocalPosition(Vec3(0.25f, -0.3f, 0.2f));
    torch.transform().setLocalEulerAngles(Vec3(1, -2, 0));
    auto& beam = torch.addComponent<engine::Light>(engine::Light::Type::Spot);
    beam.color = Vec3(1.0f, 0.9f, 0.72f);
    beam.intensity = 10;
    beam.range = 30;
    beam.spotAngle = 52;

    // Rain around the player, and the thunder flash, off until a storm calls it.
    auto& rain = s.createObject("Rain");
    auto& ps = rain.addComponent<engine::ParticleSystem>();
    // Takes the address of the player's transform, which must stay in place for as long as the
    // rain follows it.
    ps.follow = &player.transform();
    auto& thunder = s.createObject("Thunder Light");
    thunder.transform().setPosition(Vec3(20, 40, 30));
    auto& flash = thunder.addComponent<engine::Light>(engine::Light::Type::Point);
    flash.color = Vec3(0.7f, 0.75f, 1.0f);
    flash.intensity = 0.8f;
    flash.range = 140;
    flash.setEnabled(false);
}

}  // namespace content
