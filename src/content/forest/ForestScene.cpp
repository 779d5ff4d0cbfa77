// The forest map: a night wood of some two thousand trees in groves, with paths of dirt and stone, a
// sandy creek bed, a wooden cabin, rocks, fallen logs and an old fence, walled in by trees.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/Scenes.hpp"
#include "content/forest/ForestMap.hpp"
#include "content/match/MatchComposer.hpp"
#include "content/prefabs/Player.hpp"
#include "content/render/Textures.hpp"
#include "content/sounds/SoundBank.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSettings.hpp"

namespace content {

using engine::Mat4;
using engine::MaterialPtr;
using engine::MeshPtr;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

struct Palette {
    MaterialPtr grass, bark, needles, deadBark, dirt, stone, sand, planks, darkPlanks, roof, rock, fence, rust, ash, roots;
    /// The far pine's painted card, in the mean colours of the needles and the bark: painted with them,
    /// while their pixels are still in memory (the device takes them at the first draw).
    engine::BitmapPtr pineCard;
};

engine::BitmapPtr paintPineCard(const Palette& p);

Palette makePalette() {
    Palette p;
    p.grass = engine::makeMaterial({0.26f, 0.33f, 0.22f, 1}, makeGrassTexture(), 1.0f);
    p.bark = engine::makeMaterial({0.42f, 0.34f, 0.28f, 1}, makeBarkTexture(), 1.0f);
    p.needles = engine::makeMaterial({0.12f, 0.2f, 0.14f, 1}, makeNoiseTexture(128, 11), 2.0f);
    p.deadBark = engine::makeMaterial({0.36f, 0.33f, 0.3f, 1}, makeBarkTexture(128, 21), 1.0f);
    p.dirt = engine::makeMaterial({0.42f, 0.34f, 0.26f, 1}, makeDirtTexture(), 1.0f);
    p.stone = engine::makeMaterial({0.5f, 0.5f, 0.5f, 1}, makeStoneTexture(), 1.0f);
    p.sand = engine::makeMaterial({0.62f, 0.56f, 0.44f, 1}, makeSandTexture(), 1.0f);
    // The same picture as a door's planks: painted once for both.
    p.planks = engine::makeMaterial({0.55f, 0.42f, 0.3f, 1}, sharedTexture(makePlanksTexture, 256, 4), 1.0f);
    p.darkPlanks = engine::makeMaterial({0.34f, 0.26f, 0.2f, 1}, makePlanksTexture(256, 14), 1.0f);
    p.roof = engine::makeMaterial({0.22f, 0.2f, 0.19f, 1}, makePlanksTexture(256, 15), 2.0f);
    p.rock = engine::makeMaterial({0.4f, 0.4f, 0.42f, 1}, makeStoneTexture(128, 16), 1.0f);
    p.fence = engine::makeMaterial({0.4f, 0.33f, 0.27f, 1}, makeBarkTexture(128, 17), 1.0f);
    p.rust = engine::makeMaterial({0.42f, 0.24f, 0.15f, 1}, makeNoiseTexture(128, 18), 1.0f);
    p.ash = engine::makeMaterial({0.12f, 0.11f, 0.1f, 1}, makeNoiseTexture(128, 19), 1.0f);

    // Stone and the fallen giant's sun-bleached roots are rough: a broad flat face square to the beam
    // would otherwise shine back nearly as white as a page pinned to it. The roots are pale enough that
    // a page on them does not stand out under the moon alone.
    p.rock->specular = 0;
    p.darkPlanks->specular = 0;
    // Weathered boards and rusted steel are as dull: the footbridge's sign and the old truck's flat door
    // square to the beam would otherwise shine back round the page pinned on them.
    p.planks->specular = 0;
    p.rust->specular = 0;
    p.roots = engine::makeMaterial({0.55f, 0.52f, 0.47f, 1}, p.deadBark->texture, 1.0f);
    p.roots->specular = 0;
    p.pineCard = paintPineCard(p);
    return p;
}

// Draws only: callers that need an obstacle add their own collider to the object returned. Mesh
// and material come in by value and are moved on, so the caller keeps its own handle and can use
// it for the next object.
engine::SceneObject& meshObject(engine::Scene& s, const char* name, MeshPtr mesh, MaterialPtr material,
                                engine::SceneObject* parent = nullptr) {
    auto& o = s.createObject(name, parent);
    o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// The pine's crown: three cone tiers, in the crown's own space (scaled per tree by 0.55 h, h, 0.55 h).
constexpr int kCrownTiers = 3;
constexpr float kTierHeight = 0.4f;
float tierBase(int k) { return 0.3f + 0.22f * static_cast<float>(k); }
float tierRadius(int k) { return 0.36f - 0.1f * static_cast<float>(k); }
constexpr float kCrownTop = 0.3f + 0.22f * (kCrownTiers - 1) + kTierHeight;
constexpr float kCrownWidth = 2 * 0.36f;

// Distances from a tree at which it is drawn more simply. The fog has taken three quarters of its
// colour by the first and nine tenths by the second, and the flashlight's beam ends before the card.
constexpr float kSimplerFrom = 24.0f;
constexpr float kCardFrom = 40.0f;

// Trees share a handful of meshes so the renderer can draw a whole forest in a few batches; each comes
// in a simpler cut for the middle distance, and a pine as a painted card beyond it.
struct TreeMeshes {
    MeshPtr trunk, crown, deadTrunk, branch;
    MeshPtr trunkFar, crownFar, deadTrunkFar, branchFar, card;
    MaterialPtr cardMaterial;
};

MeshPtr pineCrown(int sides) {
    auto crown = std::make_shared<engine::Mesh>();
    for (int k = 0; k < kCrownTiers; ++k)
        crown->append(*engine::Mesh::cone(tierRadius(k), kTierHeight, sides), glm::translate(Mat4(1), Vec3(0, tierBase(k), 0)));
    return crown;
}

// An upright cylinder with only the caps that can be seen: a pine's trunk ends
// inside its top tier and a trunk's foot is sunk in the ground, so neither cap is ever in view (nor is a
// branch's foot, inside its trunk). Sides come first in Mesh::cylinder, then the top cap, then the foot's.
MeshPtr trunkCylinder(int sides, bool top, float radius = 1.0f, float height = 1.0f) {
    auto m = engine::Mesh::cylinder(radius, height, sides);
    const auto sideVertices = static_cast<std::size_t>(2 * (sides + 1));
    const auto capVertices = static_cast<std::size_t>(sides + 2);
    const std::size_t vertices = sideVertices + (top ? capVertices : 0);
    m->positions().resize(vertices);
    m->normals().resize(vertices);
    m->uvs().resize(vertices);
    m->indices().resize(static_cast<std::size_t>(3 * (2 * sides + (top ? sides : 0))));
    m->recalculateBounds();
    return m;
}

MeshPtr deadBranches(int sides) {
    auto branch = std::make_shared<engine::Mesh>();
    for (int k = 0; k < 4; ++k) {
        float a = 40.0f + 70.0f * static_cast<float>(k);
        Mat4 m = glm::translate(Mat4(1), Vec3(0, 0.45f + 0.12f * static_cast<float>(k), 0)) *
                 glm::rotate(Mat4(1), glm::radians(a), Vec3(0, 1, 0)) *
                 glm::rotate(Mat4(1), glm::radians(58.0f), Vec3(0, 0, 1));
        branch->append(*trunkCylinder(sides, true, 0.012f, 0.28f), m);
    }
    return branch;
}

// Two crossed upright cards in the crown's space, each face its own quad so each keeps a normal that
// leans up as the cones' sides do (the moon and the sky then light it as they light a crown).
MeshPtr pineCard() {
    auto card = std::make_shared<engine::Mesh>();
    auto face = engine::Mesh::quad(Vec2(kCrownWidth, kCrownTop));
    for (int k = 0; k < 4; ++k) {
        const auto first = card->positions().size();
        const float yaw = 90.0f * static_cast<float>(k);
        card->append(*face, glm::translate(Mat4(1), Vec3(0, kCrownTop * 0.5f, 0)) *
                                glm::rotate(Mat4(1), glm::radians(yaw), Vec3(0, 1, 0)));
        for (auto i = first; i < card->normals().size(); ++i)
            card->normals()[i] = glm::normalize(Vec3(card->normals()[i].x, 0.0f, card->normals()[i].z) * 0.9f + Vec3(0, 0.44f, 0));
    }
    card->recalculateBounds();
    return card;
}

// The mean colour of a texture under a tint, in the texture's own (display) space.
Vec3 meanColour(const engine::Material& m) {
    Vec3 sum(0);
    const engine::Bitmap& b = *m.texture;
    const std::vector<std::uint8_t>& texels = b.rgba();
    for (std::size_t i = 0; i + 3 < texels.size(); i += 4) sum += Vec3(texels[i], texels[i + 1], texels[i + 2]);
    return sum / (255.0f * static_cast<float>(texels.size() / 4)) * Vec3(m.color);
}

// A pine as seen from the side, painted: the three tiers' outlines in the needles' mean colour over
// the trunk's in the bark's; clear elsewhere (cut out by the material), the clear texels carrying the
// needles' colour so the mipmaps do not darken the outline.
engine::BitmapPtr paintPineCard(const Palette& p) {
    constexpr int kW = 128, kH = 256;
    const Vec3 needles = meanColour(*p.needles), bark = meanColour(*p.bark);
    // A typical trunk's half width in the crown's space: trunk radius over 0.55 of the height.
    constexpr float kTrunkHalf = 0.045f;
    auto bmp = std::make_shared<engine::Bitmap>(kW, kH);
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / kW * kCrownWidth - kCrownWidth * 0.5f;
            const float y = (1.0f - (static_cast<float>(py) + 0.5f) / kH) * kCrownTop;
            bool crown = false;
            for (int k = 0; k < kCrownTiers && !crown; ++k) {
                const float up = (y - tierBase(k)) / kTierHeight;
                // A seven-sided cone seen from anywhere is about this wide.
                crown = up >= 0.0f && up <= 1.0f && std::abs(x) <= 0.95f * tierRadius(k) * (1.0f - up);
            }
            const bool trunk = !crown && std::abs(x) <= kTrunkHalf && y <= 0.75f;
            const Vec3 c = trunk ? bark : needles;
            std::uint8_t* t = bmp->pixel(px, py);
            t[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.x, 0.0f, 1.0f) * 255.0f));
            t[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.y, 0.0f, 1.0f) * 255.0f));
            t[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.z, 0.0f, 1.0f) * 255.0f));
            t[3] = crown || trunk ? 255 : 0;
        }
    bmp->deviceOnly = true;
    return bmp;
}

TreeMeshes makeTreeMeshes(const Palette& p) {
    TreeMeshes t;
    // Few sides: two thousand trees are drawn every frame, and at night a pine is mostly outline.
    t.trunk = trunkCylinder(6, false);  // scaled per tree: radius x, height y
    t.crown = pineCrown(7);
    t.deadTrunk = trunkCylinder(6, true);
    t.branch = deadBranches(5);
    t.trunkFar = trunkCylinder(4, false);
    t.crownFar = pineCrown(5);
    t.deadTrunkFar = trunkCylinder(4, true);
    t.branchFar = deadBranches(3);
    t.card = pineCard();
    t.cardMaterial = engine::makeMaterial(Vec4(1), p.pineCard);
    t.cardMaterial->alphaCutoff = 0.5f;
    t.cardMaterial->specular = 0.0f;
    // Nothing reads a tree's vertices once they are drawn: the device holds them alone.
    for (const MeshPtr& m : {t.trunk, t.crown, t.deadTrunk, t.branch, t.trunkFar, t.crownFar, t.deadTrunkFar, t.branchFar, t.card})
        m->deviceOnly = true;
    return t;
}

void addGround(engine::Scene& s, const ForestLayout& L, const Palette& p) {
    const int n = L.gridCount();
    auto heights = L.heightGrid();
    auto groundMesh = engine::Mesh::heightmapGround(heights, n, n, L.cellSize);
    groundMesh->deviceOnly = true;  // the collider keeps its own heights
    auto& ground = meshObject(s, "Ground", groundMesh, p.grass);
    ground.setTag(surfaceTag(Surface::Grass));
    ground.setLayer(kGroundLayer);
    auto& field = ground.addComponent<engine::HeightfieldCollider>();
    field.setHeights(n, n, heights, L.cellSize);
    // The collider's grid starts at its corner; the drawn ground is centred on the origin.
    field.center = Vec3(-L.halfSize, 0, -L.halfSize);
}

// A path is a chain of thin slabs laid on the ground, each tagged with its surface.
void addPaths(engine::Scene& s, const ForestLayout& L, const Palette& p) {
    // A unit cube, so the scale set on each piece is its size in world units.
    auto slab = engine::Mesh::box(Vec3(1));
    for (const auto& seg : L.paths) {
        Vec2 d = seg.to - seg.from;
        float length = glm::length(d);
        // At most 3 units a piece, so the slabs can follow the rolling ground: a path of 10 gives
        // 4 pieces of 2.5. The floor of one keeps a path of no length from dividing by zero below.
        int pieces = std::max(1, static_cast<int>(std::ceil(length / 3.0f)));
        // Layout points are Vec2 with world z in y, and yaw 0 looks along +z, hence x comes first:
        // a path running toward +x gets 90.
        float yaw = std::atan2(d.x, d.y) * engine::kRadToDeg;
        for (int i = 0; i < pieces; ++i) {
            const float t0 = static_cast<float>(i) / static_cast<float>(pieces);
            const float t1 = static_cast<float>(i + 1) / static_cast<float>(pieces);
            Vec2 a = seg.from + d * t0, b = seg.from + d * t1, mid = (a + b) * 0.5f;
            // The extra 0.4 pushes each end out by 0.2, so pieces overlap where they lean
            // differently. A piece of 2.5 becomes 2.9.
            float pieceLength = length / static_cast<float>(pieces) + 0.4f;
            // Each slab leans with the ground between its ends, so neighbours meet without a step.
            float ha = L.groundHeight(a.x, a.y), hb = L.groundHeight(b.x, b.y);
            // Negative because a positive turn about x tips the far end down: a rise of 0.5 over
            // 2.5 gives about -11.3 degrees. The slope is taken over the true spacing, not the
            // lengthened slab.
            float pitch = -std::atan2(hb - ha, length / static_cast<float>(pieces)) * engine::kRadToDeg;
            auto& piece = meshObject(s, "Path", slab, seg.surface == Surface::Stone ? p.stone : p.dirt);
            piece.setTag(surfaceTag(seg.surface));
            piece.setLayer(kGroundLayer);
            // With a thickness of 0.3, a centre 0.12 down leaves the top 0.03 above the line
            // between the two ends and buries the rest.
            piece.transform().setPosition({mid.x, (ha + hb) * 0.5f - 0.12f, mid.y});
            // Pitch comes first, about the slab's own width, and then yaw. The other way round, a
            // path running along x would roll sideways instead of climbing.
            piece.transform().setRotation(engine::angleAxis(yaw, {0, 1, 0}) * engine::angleAxis(pitch, {1, 0, 0}));
            piece.transform().setLocalScale({seg.width, 0.3f, pieceLength});
            // The collider takes the transform's scale, so a size of 1 matches the drawn slab
            // exactly.
            piece.addComponent<engine::BoxCollider>().size = Vec3(1);
        }
    }
    auto disc = engine::Mesh::cylinder(1.0f, 1.0f, 20);
    for (const auto& g : L.patches) {
        MaterialPtr m = g.surface == Surface::Sand ? p.sand : g.surface == Surface::Stone ? p.stone : p.dirt;
        auto& patch = meshObject(s, "Patch", disc, m);
        patch.setTag(surfaceTag(g.surface));
        patch.setLayer(kGroundLayer);
        float h = L.groundHeight(g.center.x, g.center.y);
        // The base is 0.3 down and the disc 0.34 thick, so its top is 0.04 above the ground at the
        // centre, a hair over a level path slab's 0.03. Height is sampled at the centre alone: a
        // wide patch stays flat where the ground rolls.
        patch.transform().setPosition({g.center.x, h - 0.3f, g.center.y});
        patch.transform().setLocalScale({g.radius, 0.34f, g.radius});
        auto& c = patch.addComponent<engine::CylinderCollider>();
        c.radius = 1.0f;
        c.height = 1.0f;
        // The cylinder mesh rises from its base while the collider is centred, so it is lifted by
        // half its height.
        c.center = Vec3(0, 0.5f, 0);
    }
}

void addTrees(engine::Scene& s, const ForestLayout& L, const Palette& p) {
    TreeMeshes meshes = makeTreeMeshes(p);
    // Shared lists: every pine's parts change together at the same distances.
    using engine::MeshRenderer;
    const auto pineTrunk = MeshRenderer::detailList({{kSimplerFrom, meshes.trunkFar, p.bark}, {kCardFrom, nullptr, nullptr}});
    const auto pineCrown =
        MeshRenderer::detailList({{kSimplerFrom, meshes.crownFar, p.needles}, {kCardFrom, meshes.card, meshes.cardMaterial}});
    const auto deadTrunk = MeshRenderer::detailList({{kSimplerFrom, meshes.deadTrunkFar, p.deadBark}});
    const auto deadBranches = MeshRenderer::detailList({{kSimplerFrom, meshes.branchFar, p.deadBark}});
    auto& forest = s.createObject("Trees");
    for (const auto& t : L.trees) {
        auto& tree = s.createObject(t.kind == 0 ? "Pine" : "Dead Tree", &forest);
        tree.transform().setPosition(t.position - Vec3(0, 0.15f, 0));
        tree.transform().setRotation(engine::angleAxis(t.yaw, {0, 1, 0}));
        // Trunks are real obstacles; crowns are out of reach overhead.
        auto& trunkShape = tree.addComponent<engine::CylinderCollider>();
        trunkShape.radius = t.trunkRadius;
        trunkShape.height = 4.0f;
        trunkShape.center = Vec3(0, 2.0f, 0);
        auto& trunk = meshObject(s, "Trunk", t.kind == 0 ? meshes.trunk : meshes.deadTrunk,
                                 t.kind == 0 ? p.bark : p.deadBark, &tree);
        trunk.transform().setLocalScale({t.trunkRadius, t.height * (t.kind == 0 ? 0.75f : 0.9f), t.trunkRadius});
        trunk.getComponent<engine::MeshRenderer>()->setDetails(t.kind == 0 ? pineTrunk : deadTrunk);
        if (t.kind == 0) {
            auto& crown = meshObject(s, "Crown", meshes.crown, p.needles, &tree);
            crown.transform().setLocalScale({t.height * 0.55f, t.height, t.height * 0.55f});
            crown.getComponent<engine::MeshRenderer>()->setDetails(pineCrown);
        } else {
            auto& branches = meshObject(s, "Branches", meshes.branch, p.deadBark, &tree);
            branches.transform().setLocalScale(Vec3(t.height));
            branches.getComponent<engine::MeshRenderer>()->setDetails(deadBranches);
        }
    }
}

// Everything is placed in the cabin's own frame, with the door at -z. forestMap and
// makeForestPages repeat some of these numbers (floor top 0.23, half a wall 0.08, the doorway, the
// table top), so moving a part here means moving batteries, pages or the door there.
void addCabin(engine::Scene& s, const ForestLayout& L, const Palette& p) {
    const auto& c = L.cabin;
    auto& cabin = s.createObject("Cabin");
    cabin.transform().setPosition(c.position);
    cabin.transform().setRotation(engine::angleAxis(c.yaw, {0, 1, 0}));
    auto box = engine::Mesh::box(Vec3(1));
    auto part = [&](const char* name, Vec3 pos, Vec3 size, MaterialPtr m, const char* tag = nullptr) {
        auto& o = meshObject(s, name, box, std::move(m), &cabin);
        o.transform().setLocalPosition(pos);
        o.transform().setLocalScale(size);
        o.addComponent<engine::BoxCollider>().size = Vec3(1);
        // Only parts given a tag join the ground layer; walls and furniture stay off it.
        if (tag) {
            o.setTag(tag);
            o.setLayer(kGroundLayer);
        }
        return &o;
    };
    const float w = c.width, d = c.depth, wallH = 2.7f, t = 0.16f;
    // The floor stands a step above the ground: its top is what the footsteps hear as wood.
    part("Floor", {0, 0.08f, 0}, {w, 0.3f, d}, p.planks, surfaceTag(Surface::Wood));
    // Its top is at 0.11, which splits the climb to the floor at 0.23 into two small steps.
    part("Porch", {0, 0.02f, -d * 0.5f - 0.9f}, {2.6f, 0.18f, 1.8f}, p.planks, surfaceTag(Surface::Wood));
    part("Back Wall", {0, 0.23f + wallH * 0.5f, d * 0.5f}, {w, wallH, t}, p.darkPlanks);
    part("Left Wall", {-w * 0.5f, 0.23f + wallH * 0.5f, 0}, {t, wallH, d}, p.darkPlanks);
    part("Right Wall", {w * 0.5f, 0.23f + wallH * 0.5f, 0}, {t, wallH, d}, p.darkPlanks);
    // The front wall leaves a doorway 1.2 wide; a window hole on the right.
    const float door = 1.2f, side = (w - door) * 0.5f;
    // The door's half and the piece's half add up to its centre: in a cabin 6 wide, side is 2.4
    // and the centre 1.8, so the piece covers 0.6 to 3.0 from the middle.
    part("Front Wall Left", {-(door + side) * 0.5f, 0.23f + wallH * 0.5f, -d * 0.5f}, {side, wallH, t}, p.darkPlanks);
    part("Front Wall Right", {(door + side) * 0.5f, 0.23f + wallH * 0.5f, -d * 0.5f}, {side, wallH, t}, p.darkPlanks);
    // Fills the 0.5 left between the 2.2 doorway and the wall's top, from 2.43 to 2.93.
    part("Lintel", {0, 0.23f + 2.2f + (wallH - 2.2f) * 0.5f, -d * 0.5f}, {door, wallH - 2.2f, t}, p.darkPlanks);
    // Roof: two sloped halves.
    for (float sgn : {-1.0f, 1.0f}) {
        auto& roof = meshObject(s, "Roof", box, p.roof, &cabin);
        // Tilted by 28 degrees, a half 0.6 w wide covers about 0.53 w across. Centred at 0.26 w,
        // it just reaches the ridge in the middle and hangs a little past the side wall. Change
        // width, angle and offset together.
        roof.transform().setLocalPosition({sgn * w * 0.26f, 0.23f + wallH + 0.7f, 0});
        roof.transform().setLocalRotation(engine::angleAxis(-sgn * 28.0f, {0, 0, 1}));
        roof.transform().setLocalScale({w * 0.6f, 0.12f, d + 0.6f});
    }
    // The top surface is at 1.02, the height at which forestMap lays a battery.
    part("Table", {1.4f, 0.23f + 0.75f, 1.2f}, {1.4f, 0.08f, 0.8f}, p.planks);
    part("Bed", {-1.9f, 0.23f + 0.25f, 1.6f}, {1.0f, 0.5f, 2.0f}, p.darkPlanks);
    // A dim lamp left burning inside: the one warm light in the wood.
    auto& lamp = s.createObject("Cabin Lamp", &cabin);
    lamp.transform().setLocalPosition({1.4f, 1.35f, 1.2f});
    auto& light = lamp.addComponent<engine::Light>(engine::Light::Type::Point);
    light.color = Vec3(1.0f, 0.62f, 0.32f);
    light.intensity = 1.6f;
    light.range = 7.0f;
    auto glow = engine::makeMaterial({0.2f, 0.15f, 0.1f, 1});
    // Makes the glass itself look lit; the point light is set separately, so a change of colour
    // needs both.
    glow->emission = Vec3(1.2f, 0.7f, 0.35f);
    auto& bulb = meshObject(s, "Lamp Glass", engine::Mesh::sphere(0.09f, 10, 6), glow, &lamp);
    (void)bulb;
}

void addProps(engine::Scene& s, const ForestLayout& L, const Palette& p) {
    auto rockMesh = engine::Mesh::sphere(0.5f, 9, 6);
    const auto rockFar = engine::MeshRenderer::detailList({{kSimplerFrom, engine::Mesh::sphere(0.5f, 6, 4), p.rock}});
    for (const auto& r : L.rocks) {
        auto& rock = meshObject(s, "Rock", rockMesh, p.rock);
        rock.getComponent<engine::MeshRenderer>()->setDetails(rockFar);
        rock.setTag(surfaceTag(Surface::Stone));
        rock.transform().setPosition(r.position - Vec3(0, r.size.y * 0.25f, 0));
        rock.transform().setRotation(engine::angleAxis(r.yaw, {0, 1, 0}));
        rock.transform().setLocalScale(r.size);
        rock.addComponent<engine::SphereCollider>().radius = 0.5f;
    }
    auto logMesh = engine::Mesh::cylinder(1.0f, 1.0f, 9);
    const auto logFar = engine::MeshRenderer::detailList({{kSimplerFrom, engine::Mesh::cylinder(1.0f, 1.0f, 5), p.bark}});
    for (const auto& lg : L.logs) {
        auto& log = s.createObject("Fallen Log");
        log.transform().setPosition(lg.position + Vec3(0, lg.radius * 0.7f, 0));
        log.transform().setRotation(engine::angleAxis(lg.yaw, {0, 1, 0}) * engine::angleAxis(90, {0, 0, 1}));
        auto& shape = log.addComponent<engine::CylinderCollider>();
        shape.radius = lg.radius;
        shape.height = lg.length;
        auto& m = meshObject(s, "Log Mesh", logMesh, p.bark, &log);
        m.getComponent<engine::MeshRenderer>()->setDetails(logFar);
        m.transform().setLocalPosition({0, -lg.length * 0.5f, 0});
        m.transform().setLocalScale({lg.radius, lg.length, lg.radius});
    }
    auto post = engine::Mesh::box(Vec3(1));
    for (const auto& f : L.fence) {
        Vec2 d = f.to - f.from;
        float len = glm::length(d);
        float yaw = std::atan2(d.x, d.y) * engine::kRadToDeg;
        Vec2 mid = (f.from + f.to) * 0.5f;
        float h = L.groundHeight(mid.x, mid.y);
        auto& rail = s.createObject("Fence");
        rail.transform().setPosition({mid.x, h, mid.y});
        rail.transform().setRotation(engine::angleAxis(yaw, {0, 1, 0}));
        auto& wall = rail.addComponent<engine::BoxCollider>();
        wall.size = Vec3(0.15f, 1.3f, len);
        wall.center = Vec3(0, 0.65f, 0);
        for (float y : {0.45f, 0.95f}) {
            auto& bar = meshObject(s, "Rail", post, p.fence, &rail);
            bar.transform().setLocalPosition({0, y, 0});
            bar.transform().setLocalScale({0.06f, 0.1f, len});
        }
        for (float z = -len * 0.5f; z <= len * 0.5f + 0.01f; z += len / 2) {
            auto& p1 = meshObject(s, "Post", post, p.fence, &rail);
            p1.transform().setLocalPosition({0, 0.6f, z});
            p1.transform().setLocalScale({0.12f, 1.2f, 0.12f});
        }
    }
}

// Invisible walls just inside the ring of trees: nobody walks out of the map.
void addBounds(engine::Scene& s, const ForestLayout& L) {
    // The walls are 1 thick, so their inner faces are at halfSize - 1: with a half size of 100,
    // the centre is at 99.5 and the face at 99.
    const float e = L.halfSize - 0.5f;
    const struct {
        Vec3 pos, size;
    } walls[] = {{{0, 5, e}, {2 * e, 10, 1}}, {{0, 5, -e}, {2 * e, 10, 1}}, {{e, 5, 0}, {1, 10, 2 * e}}, {{-e, 5, 0}, {1, 10, 2 * e}}};
    for (const auto& w : walls) {
        auto& o = s.createObject("Map Edge");
        o.setLayer(kIgnoreRaycastLayer);
        o.transform().setPosition(w.pos);
        o.addComponent<engine::BoxCollider>().size = w.size;
    }
}

void addSky(engine::Scene& s) {
    auto& env = s.createObject("Night");
    auto& settings = env.addComponent<engine::RenderSettings>();
    // A glow low over the trees, and a darker haze the wood fades into: crowns and the cabin's roof
    // stand against the sky thirty metres off while the ground stays dark.
    settings.skyTop = Vec3(0.005f, 0.008f, 0.018f);
    settings.skyHorizon = Vec3(0.095f, 0.11f, 0.14f);
    settings.haze = Vec3(0.048f, 0.056f, 0.072f);
    settings.fogDensity = 0.055f;
    settings.ambientColor = Vec3(0.032f, 0.037f, 0.054f);
    auto& moon = s.createObject("Moonlight");
    moon.transform().setRotation(engine::fromEuler({38.0f, -30.0f, 0}));
    auto& light = moon.addComponent<engine::Light>(engine::Light::Type::Directional);
    light.color = Vec3(0.5f, 0.58f, 0.8f);
    light.intensity = 0.13f;
}

}  // namespace

namespace {
// The grown layout, its materials and the match layout, made at the first load and kept by the engine
// for the loads after it; a new engine (a new test) grows its own, so nothing one changes reaches the next.
struct ForestCache {
    // On the heap because the map's callbacks keep its address; it must stay put and outlive them.
    // Declared before the map, it is also destroyed after it.
    std::unique_ptr<const ForestLayout> layout;
    std::unique_ptr<const Palette> palette;
    MapLayout map;
};

// The layout and the materials are a loading frame each the first time.
const ForestLayout& forestLayoutOnce() {
    ForestCache& c = engine::Engine::current().local<ForestCache>();
    if (!c.layout) c.layout = std::make_unique<const ForestLayout>(makeForestLayout());
    return *c.layout;
}

const Palette& forestPaletteOnce() {
    ForestCache& c = engine::Engine::current().local<ForestCache>();
    if (!c.palette) c.palette = std::make_unique<const Palette>(makePalette());
    return *c.palette;
}

const MapLayout& forestMatchLayout() {
    ForestCache& c = engine::Engine::current().local<ForestCache>();
    if (!c.map.scenery) {
        const ForestLayout& layout = forestLayoutOnce();
        const Palette& palette = forestPaletteOnce();
        c.map = forestMap(layout);
        c.map.scenery = [&layout, &palette](engine::Scene& s) {
            addSky(s);
            addGround(s, layout, palette);
            addPaths(s, layout, palette);
            addTrees(s, layout, palette);
            addCabin(s, layout, palette);
            addProps(s, layout, palette);
            // The landmarks, as the map kit builds the desert's and the farm's props.
            kit::buildPieces(s, layout.landmarks.pieces,
                             {palette.rock, palette.bark, palette.darkPlanks, palette.planks, palette.rust, palette.ash, palette.roots},
                             layout.landmarks.named);
            addBounds(s, layout);
        };
    }
    return c.map;
}
}  // namespace

void buildForest(engine::Scene& scene) { makeMatch(scene, forestMatchLayout()); }

std::vector<engine::BuildStep> forestSteps() {
    return matchSteps({{[](engine::Scene&) { forestLayoutOnce(); }}, {[](engine::Scene&) { forestPaletteOnce(); }}},
                      forestMatchLayout);
}

}  // namespace content
