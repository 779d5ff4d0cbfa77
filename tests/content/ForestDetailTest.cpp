// The forest's pines in the distance: the simpler cuts and the painted card stand where the full tree
// stood, and the card's outline is the crown's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Scenes.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "harness/GameHarness.hpp"

namespace {

using engine::Vec3;

// How far out from the axis the mesh reaches at height y: the widest point where its triangles' edges
// cross that height.
float reachAt(const engine::Mesh& m, float y) {
    float widest = 0;
    for (std::size_t i = 0; i + 2 < m.indices().size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const Vec3 a = m.positions()[m.indices()[i + e]], b = m.positions()[m.indices()[i + (e + 1) % 3]];
            if ((a.y - y) * (b.y - y) > 0 || a.y == b.y) continue;
            const Vec3 p = a + (b - a) * ((y - a.y) / (b.y - a.y));
            widest = std::max(widest, std::hypot(p.x, p.z));
        }
    return widest;
}

// Half the width the card's opaque texels cover on a row, in the card's (the crown's) units.
float cardHalfWidth(const engine::Bitmap& t, int row, float cardWidth) {
    int opaque = 0;
    for (int x = 0; x < t.width; ++x) opaque += t.pixel(x, row)[3] > 127 ? 1 : 0;
    return 0.5f * cardWidth * static_cast<float>(opaque) / static_cast<float>(t.width);
}

TEST(ForestDetail, AFarPineIsOneCardWhoseOutlineIsItsCrownUpright) {
    vtest::GameHarness h;
    h.load(content::kForest);
    engine::SceneObject* trees = h.engine.scenes().activeScene().find("Trees");
    ASSERT_NE(trees, nullptr);
    const engine::MeshRenderer *crown = nullptr, *trunk = nullptr;
    for (engine::Transform* t : trees->transform().children())
        if (t->object().name() == "Pine") {
            for (engine::Transform* part : t->children()) {
                auto* r = part->object().getComponent<engine::MeshRenderer>();
                (part->object().name() == "Crown" ? crown : trunk) = r;
            }
            break;
        }
    ASSERT_NE(crown, nullptr);
    ASSERT_NE(trunk, nullptr);
    ASSERT_FALSE(crown->details().empty());
    const engine::MeshRenderer::Detail& far = crown->details().back();
    ASSERT_TRUE(far.mesh && far.material && far.material->texture);
    EXPECT_GT(far.material->alphaCutoff, 0.0f);
    // Where the crown turns into the card, the trunk is in the card too: nothing of its own is drawn.
    const engine::MeshRenderer::Detail* trunkThere = trunk->detailAt(far.from);
    ASSERT_NE(trunkThere, nullptr);
    EXPECT_EQ(trunkThere->mesh, nullptr);
    EXPECT_NE(trunk->detailAt(far.from - 0.5f)->mesh, nullptr) << "the trunk stays until the card comes";

    // Row by row from the top, the card is as wide as the crown at that height (a trunk's width below it).
    const engine::Mesh& full = *crown->mesh();
    const engine::Bounds card = far.mesh->bounds();
    const float cardWidth = card.max.x - card.min.x, cardHeight = card.max.y - card.min.y;
    EXPECT_NEAR(card.max.y, full.bounds().max.y, 1e-4f) << "the card is as tall as the crown";
    const engine::Bitmap& tex = *far.material->texture;
    for (int row = 2; row < tex.height; row += 6) {
        const float y = card.max.y - (static_cast<float>(row) + 0.5f) / static_cast<float>(tex.height) * cardHeight;
        const float crownReach = reachAt(full, y), painted = cardHalfWidth(tex, row, cardWidth);
        if (crownReach > 0.02f)
            EXPECT_NEAR(painted, crownReach, 0.08f * crownReach + 2.0f * cardWidth / static_cast<float>(tex.width))
                << "row " << row << " at height " << y;
        else
            EXPECT_LT(painted, 0.1f * cardWidth) << "below the crown only the trunk, row " << row;
    }
}

}  // namespace
