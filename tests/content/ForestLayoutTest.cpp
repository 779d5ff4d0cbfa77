#include <gtest/gtest.h>

#include <set>

#include "content/forest/ForestLayout.hpp"

namespace {

using content::Surface;

TEST(ForestLayout, TheSameSeedGivesTheSameMap) {
    auto a = content::makeForestLayout();
    auto b = content::makeForestLayout();
    ASSERT_EQ(a.trees.size(), b.trees.size());
    for (std::size_t i = 0; i < a.trees.size(); i += 97) EXPECT_EQ(a.trees[i].position, b.trees[i].position);
}

TEST(ForestLayout, ALargeWoodWithEverySurfaceAndNoTreeOnAPath) {
    auto L = content::makeForestLayout();
    EXPECT_GE(2 * L.halfSize, 150.0f);
    EXPECT_GE(L.trees.size(), 2000u);
    std::set<Surface> surfaces{Surface::Grass, Surface::Wood};  // the ground and the cabin floor
    for (auto& p : L.paths) surfaces.insert(p.surface);
    for (auto& p : L.patches) surfaces.insert(p.surface);
    EXPECT_EQ(surfaces.size(), 5u);
    for (auto& t : L.trees) {
        ASSERT_FALSE(L.isClearing(t.position.x, t.position.z, 0.5f)) << t.position.x << ", " << t.position.z;
        EXPECT_NEAR(t.position.y, L.groundHeight(t.position.x, t.position.z), 1e-5f);
    }
    // The walk-in (10.5 units ahead of the start) stays on open ground.
    for (float d = 0; d <= 12.0f; d += 0.5f)
        EXPECT_TRUE(L.isClearing(L.playerStart.x, L.playerStart.z + d, 0.0f)) << d;
}

TEST(ForestLayout, TheGroundIsGentleEverywhere) {
    auto L = content::makeForestLayout();
    auto grid = L.heightGrid();
    const int n = L.gridCount();
    ASSERT_EQ(grid.size(), static_cast<std::size_t>(n * n));
    float worstSlope = 0;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            float dh = std::abs(grid[static_cast<std::size_t>(z * n + x + 1)] - grid[static_cast<std::size_t>(z * n + x)]);
            worstSlope = std::max(worstSlope, dh / L.cellSize);
            EXPECT_LT(std::abs(grid[static_cast<std::size_t>(z * n + x)]), 1.0f);
        }
    EXPECT_LT(worstSlope, 0.3f);  // well under a 45 degree slope limit
}

TEST(ForestLayout, EveryBuildGrowsThisOneForest) {
    // Pinned: a phone, a browser and a desktop grow the same wood from the same seed. If a change to
    // the generator is meant, walk the forest, then pin the new value.
    EXPECT_EQ(content::layoutFingerprint(content::makeForestLayout()), 0xddc26cb39611dacbull);
}

}  // namespace
