// The opaque draw order (nearest first, the ground after the near trees), the ground's tiles and the
// choice of lit-shader variant per draw; all run without GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include "engine/render/DrawOrder.hpp"
#include "engine/render/GlDevice.hpp"

namespace {

using engine::Bounds;
using engine::DrawBatch;
using engine::Mat4;
using engine::Vec3;

// A batch whose instances stand at these distances; each model's x carries its distance so pairing is
// checked.
DrawBatch batchAt(const engine::Mesh* mesh, std::initializer_list<float> depths) {
    // The batch only borrows the mesh, so callers keep it alive on their own stack. Models and
    // depths are filled in step, one pair per distance, in the order given.
    DrawBatch b{mesh, nullptr, nullptr, {}, {}};
    for (float d : depths) {
        // A translation keeps its x in the matrix's fourth column, so models[i][3].x reads the
        // distance back later.
        b.models.push_back(glm::translate(Mat4(1), Vec3(d, 0, 0)));
        b.depths.push_back(d);
    }
    return b;
}

TEST(RenderDrawOrder, DepthIsTheNearestPointOfTheBoxAndTheGroundSitsAtItsBand) {
    const Vec3 eye(0, 1.7f, 0);
    // The eye's height of 1.7 lies within the box's 0 to 3, so no axis adds any distance.
    EXPECT_FLOAT_EQ(engine::drawDepth(Bounds{Vec3(-1, 0, -1), Vec3(1, 3, 1)}, eye), 0.0f)
        << "eye inside the box";
    // In x and y the eye is level with the box, so only the gap to its near face at z = 9 counts.
    EXPECT_FLOAT_EQ(engine::drawDepth(Bounds{Vec3(-1, 0, 9), Vec3(1, 3, 11)}, eye), 9.0f);
    // Huge sheets (the ground) do not get 0 just because the eye stands over them.
    float ground = engine::drawDepth(Bounds{Vec3(-80, -2, -80), Vec3(80, 3, 80)}, eye);
    // The open range 6 to 24 gives the same two limits that sort trees into near and far in the
    // next test.
    EXPECT_GT(ground, 6.0f);
    EXPECT_LT(ground, 24.0f);
}

// The depths are given out of order and overlap between meshes, so passing takes sorting inside a
// batch as well as between batches, and splitting the trunks around the ground.
TEST(RenderDrawOrder, InstancesComeNearestFirstAndTheGroundFallsBetweenNearAndFarTrees) {
    engine::Mesh trunk, crown, ground;
    std::vector<DrawBatch> batches;
    batches.push_back(batchAt(&trunk, {40, 3, 15, 1, 8}));
    // The ground's depth comes from drawDepth rather than a fixed number, so this test follows the
    // band if it moves.
    batches.push_back(batchAt(&ground, {engine::drawDepth(Bounds{Vec3(-80), Vec3(80)}, Vec3(0))}));
    batches.push_back(batchAt(&crown, {2, 30}));
    engine::orderFrontToBack(batches);

    std::vector<float> firstDepths;
    std::size_t instances = 0;
    const DrawBatch* previous = nullptr;
    for (const DrawBatch& b : batches) {
        // Later lines call front() and back(), which are undefined on an empty vector, so an empty
        // or uneven batch ends the test here.
        ASSERT_FALSE(b.models.empty());
        ASSERT_EQ(b.models.size(), b.depths.size());
        for (std::size_t i = 0; i < b.models.size(); ++i) {
            if (b.mesh != &ground) {
                EXPECT_FLOAT_EQ(b.models[i][3].x, b.depths[i]) << "model and depth parted";
            }
            if (i > 0) {
                EXPECT_LE(b.depths[i - 1], b.depths[i]);
            }
        }
        // Only the nearest instances of neighbouring batches are compared; a batch's farther
        // instances may lie beyond the next batch's first.
        if (previous) {
            EXPECT_LE(previous->depths.front(), b.depths.front());
        }
        previous = &b;
        firstDepths.push_back(b.depths.front());
        instances += b.models.size();
    }
    // Five trunks, one ground and two crowns make the 8.
    EXPECT_EQ(instances, 8u) << "splitting must neither lose nor repeat instances";
    auto groundAt =
        std::find_if(batches.begin(), batches.end(), [&](const DrawBatch& b) { return b.mesh == &ground; });
    ASSERT_NE(groundAt, batches.end());
    for (auto it = batches.begin(); it != batches.end(); ++it) {
        if (it == groundAt) continue;
        // A batch is near only if its farthest instance is under 6, and far only if its nearest is
        // at 24 or more. Trunks at 1 and 3 must precede the ground and the one at 40 must follow
        // it, while those at 8 and 15 are free to fall on either side. A near tree left in one
        // batch with a middle one would go unchecked here.
        bool near = it->depths.back() < 6.0f, far = it->depths.front() >= 24.0f;
        if (near) {
            EXPECT_LT(it, groundAt) << "a tree at " << it->depths.front()
                                    << " m should hide ground, not be hidden";
        }
        if (far) {
            EXPECT_GT(it, groundAt) << "a tree at " << it->depths.front() << " m should wait for the ground";
        }
    }
}

TEST(RenderDrawOrder, BatchesWithoutDepthsKeepTheirInstances) {
    engine::Mesh m;
    // Two models with no depths at all: the ordering may not assume one depth per model.
    DrawBatch b{&m, nullptr, nullptr, {Mat4(1), Mat4(2)}, {}};
    std::vector<DrawBatch> batches{b};
    engine::orderFrontToBack(batches);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].models.size(), 2u);
}

// Builds a gently waving square sheet. A side of n cells needs n + 1 samples, so 80 cells take 81
// x 81 heights, stored row by row with x running fastest.
std::shared_ptr<engine::Mesh> wideGround(int cells, float cellSize) {
    std::vector<float> heights;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            heights.push_back(std::sin(static_cast<float>(x) * 0.3f) *
                              std::cos(static_cast<float>(z) * 0.2f));
    return engine::Mesh::heightmapGround(heights, cells + 1, cells + 1, cellSize);
}

TEST(RenderTiles, AWideGroundIsRegroupedIntoCompactTilesKeepingEveryTriangleOnce) {
    // 80 cells of 2 units make a sheet 160 units wide, the figure the compactness limit below
    // starts from.
    auto ground = wideGround(80, 2.0f);
    auto tiled = engine::tileMesh(*ground);
    ASSERT_TRUE(tiled);
    ASSERT_GT(tiled->tiles.size(), 16u);
    const engine::Mesh& copy = *tiled->mesh;
    EXPECT_EQ(copy.positions().size(), ground->positions().size());
    // The same triangles, each once, in tile order.
    auto triangles = [](const engine::Mesh& m) {
        // A multiset ignores the order of triangles but counts repeats, so a lost or doubled one
        // shows. The corners are compared as stored, so vertex numbers and winding must survive
        // the regrouping too.
        std::multiset<std::array<std::uint32_t, 3>> out;
        for (std::size_t i = 0; i + 2 < m.indices().size(); i += 3)
            out.insert({m.indices()[i], m.indices()[i + 1], m.indices()[i + 2]});
        return out;
    };
    EXPECT_EQ(triangles(copy), triangles(*ground));
    // Holds the index where the next tile has to start; together with the final check against the
    // index count it proves full coverage.
    std::uint32_t next = 0;
    for (const auto& t : tiled->tiles) {
        EXPECT_EQ(t.firstIndex, next) << "tiles must cover the indices in order without gaps";
        next = t.firstIndex + t.indexCount;
        for (std::uint32_t i = t.firstIndex; i < t.firstIndex + t.indexCount; ++i) {
            Vec3 p = copy.positions()[copy.indices()[i]];
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, t.bounds.min)) &&
                        glm::all(glm::lessThanEqual(p, t.bounds.max)));
        }
        // Compact: about an eighth of the ground across, plus the cells straddling its edges.
        EXPECT_LE(t.bounds.max.x - t.bounds.min.x, 160.0f / 8 + 4.01f);
        // The limit is 160 / 8 = 20 units, plus two cells of 2 and 0.01 for rounding: 24.01.
        EXPECT_LE(t.bounds.max.z - t.bounds.min.z, 160.0f / 8 + 4.01f);
    }
    EXPECT_EQ(next, copy.indices().size());
}

TEST(RenderTiles, PropsAndCoarseSheetsStayWhole) {
    EXPECT_FALSE(engine::tileMesh(*engine::Mesh::box(Vec3(2))));
    EXPECT_FALSE(engine::tileMesh(*engine::Mesh::plane(engine::Vec2(200), 1)))
        << "two triangles gain nothing from tiles";
    EXPECT_FALSE(engine::tileMesh(*wideGround(40, 0.25f))) << "fine but only 10 units wide";
}

// One row of the table: a material, the frame's lights and the variant they should give. The two
// flags at the end default to false, so most rows leave them out.
struct VariantCase {
    const char* name;
    bool texture;
    float alphaCutoff, specular;
    // shadowSpot is the index of the spot that casts shadows, or -1 when none does.
    int spots, shadowSpot, points;
    bool shadowMap;
    engine::LitVariant expected;
    bool outOfBeams = false;  // no spot's beam reaches what is drawn
    bool outOfPoints = false;  // no point light's reach takes it in
};

// Neighbouring rows often differ in one input, to pin down what it decides. Shadows need both a
// shadow spot and a drawn map. Specular needs a spot that reaches the draw: in the flash outside
// both beams it is off although two point lights remain. Being out of the beams also drops the
// spot count to 0.
const VariantCase kVariants[] = {
    // name, texture, cutoff, specular, spots, shadowSpot, points, map -> alpha, spec, shadows,
    // points, spots; out of the beams
    {"plain colour in the dark", false, 0, 0.1f, 0, -1, 0, false, {false, false, false, false, 0}},
    {"textured bark in the beam", true, 0, 0.1f, 1, -1, 0, false, {false, true, false, false, 1}},
    {"matte ground", true, 0, 0, 1, -1, 0, false, {false, false, false, false, 1}},
    {"leaf cut-out", true, 0.5f, 0.1f, 1, -1, 0, false, {true, true, false, false, 1}},
    {"shadowed beam", true, 0, 0.1f, 1, 0, 0, true, {false, true, true, false, 1}},
    {"shadow spot but no map drawn", true, 0, 0.1f, 1, 0, 0, false, {false, true, false, false, 1}},
    {"thunder flash and two beams", false, 0, 0.1f, 2, 1, 2, true, {false, true, true, true, 2}},
    {"far trunk out of the shadowed beam", true, 0, 0.1f, 1, 0, 0, true, {false, false, false, false, 0}, true},
    {"out of both beams in a flash", false, 0, 0.1f, 2, 1, 2, true, {false, false, false, true, 0}, true},
    {"beyond the cabin lamp's reach", true, 0, 0.1f, 1, 0, 1, true, {false, true, true, false, 1}, false, true},
    {"out of every light but the moon", true, 0, 0.1f, 1, 0, 1, true, {false, false, false, false, 0}, true, true},
};

class LitVariantChoice : public ::testing::TestWithParam<VariantCase> {};

TEST_P(LitVariantChoice, TurnsOnOnlyWhatTheDrawUses) {
    const VariantCase& c = GetParam();
    engine::Material m;
    // Only the presence of a texture matters here, not its size or content.
    if (c.texture) m.texture = std::make_shared<engine::Bitmap>(4, 4);
    m.alphaCutoff = c.alphaCutoff;
    m.specular = c.specular;
    engine::FrameLights lights;
    lights.spotCount = c.spots;
    lights.shadowSpot = c.shadowSpot;
    lights.pointCount = c.points;
    engine::LitVariant v = engine::LitVariant::forDraw(m, lights, c.shadowMap, c.outOfBeams, c.outOfPoints);
    EXPECT_EQ(v.alphaTest, c.expected.alphaTest);
    EXPECT_EQ(v.specular, c.expected.specular);
    EXPECT_EQ(v.shadows, c.expected.shadows);
    EXPECT_EQ(v.pointLights, c.expected.pointLights);
    EXPECT_EQ(v.spotCount, c.expected.spotCount);
    // A plain colour's program takes no picture: on a software device the lookup of a white texel
    // costs every pixel of it.
    EXPECT_EQ(v.textured, c.texture);
}
INSTANTIATE_TEST_SUITE_P(Render, LitVariantChoice, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<VariantCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "leaf cut-out" becomes "leaf_cut_out". Row
                             // names must still differ after this.
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The moon's term only under a moon, whatever else the draw has.
TEST(RenderLitVariant, MoonOnlyWhereItCanShow) {
    // The last colour has blue alone, so a check of the red channel only would miss that moon.
    for (engine::Vec3 moon : {engine::Vec3(0), engine::Vec3(0.03f, 0.04f, 0.05f), engine::Vec3(0, 0, 0.01f)})
        for (int spots : {0, 2}) {
            engine::Material m;
            engine::FrameLights lights;
            lights.moonColor = moon;
            lights.spotCount = spots;
            engine::LitVariant v = engine::LitVariant::forDraw(m, lights, false);
            EXPECT_EQ(v.moon, moon != engine::Vec3(0)) << "spots " << spots;
            EXPECT_FALSE(v.linearFog) << "the fog is the frame's, not the draw's";
        }
}

// Seven switches and three spot counts give 128 x 3 = 384 variants.
TEST(RenderLitVariant, EveryCombinationHasItsOwnKeyAndDefines) {
    // Two feature sets sharing a key would draw one with the other's program.
    std::set<unsigned> keys;
    std::set<std::string> defines;
    int combos = 0;
    for (int bits = 0; bits < 128; ++bits)
        for (int spots = 0; spots <= 2; ++spots) {
            // The spot count is the fifth field, so bits 0 to 3 fill the switches before it and
            // bits 4 to 6 those after. A field added or moved in LitVariant has to be matched
            // here.
            engine::LitVariant v{(bits & 1) != 0,  (bits & 2) != 0,  (bits & 4) != 0,  (bits & 8) != 0,
                                 spots,            (bits & 16) != 0, (bits & 32) != 0, (bits & 64) != 0};
            keys.insert(v.key());
            defines.insert(v.defines());
            ++combos;
        }
    // A set drops duplicates, so its size equals the number of combinations only if no two share a
    // key.
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(combos));
    EXPECT_EQ(defines.size(), static_cast<std::size_t>(combos));
}

}  // namespace
