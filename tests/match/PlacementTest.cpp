// Page placement: every combination of spots, the pages that never move, a fair draw, and the forest's
// own spots: each one stood at, seen and reached on foot from the start.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>

#include "content/Scenes.hpp"
#include "content/forest/ForestLayout.hpp"
#include "content/forest/ForestPages.hpp"
#include "content/prefabs/Player.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "match/MatchFixture.hpp"
#include "match/StartPagePosition.hpp"

using namespace engine;

namespace {

using vtest::MatchTest;

// Bit k of the combination picks the second spot for the k-th movable page (01, 03, 04, 06).
class EveryCombination : public MatchTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        placementDraw = [this] { return (GetParam() >> drawn_++) & 1 ? 2 : 1; };
        MatchTest::SetUp();
    }
    int drawn_ = 0;
};

TEST_P(EveryCombination, MovablePagesStandAtTheirDrawnSpotsAndTheOthersNeverMove) {
    const auto spots = vtest::testPageSpots();
    const int movable[] = {0, 2, 3, 5};
    for (int k = 0; k < 4; ++k) {
        const int i = movable[k];
        const bool second = (GetParam() >> k) & 1;
        const auto& spot = spots[static_cast<std::size_t>(i)][second ? 1 : 0];
        const Transform& page = world.pages.pages[static_cast<std::size_t>(i)]->transform();
        EXPECT_NEAR(glm::length(page.position() - spot.position), 0.0f, 1e-5f) << "page 0" << i + 1;
        EXPECT_NEAR(std::abs(glm::dot(page.rotation(), angleAxis(spot.yaw, {0, 1, 0}))), 1.0f, 1e-5f) << "page 0" << i + 1;
    }
    for (int i : {1, 4})
        EXPECT_EQ(world.pages.pages[static_cast<std::size_t>(i)]->transform().position(),
                  spots[static_cast<std::size_t>(i)][0].position);
    EXPECT_EQ(world.pages.placement->page06Int, (GetParam() >> 3) & 1 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Spots, EveryCombination, ::testing::Range(0, 16));

TEST_F(MatchTest, TheCoinDrawsOneOrTwoAndReachesEveryCombination) {
    world.pages.placement->draw = nullptr;
    std::set<int> seen;
    // Sixteen outcomes of one in sixteen each: missing one in 600 draws is a one in 10^15 chance.
    for (int n = 0; n < 600; ++n) {
        world.pages.placement->create();
        const auto& p = *world.pages.placement;
        for (int v : {p.page01Int, p.page03Int, p.page04Int, p.page06Int}) ASSERT_TRUE(v == 1 || v == 2);
        seen.insert((p.page01Int - 1) | (p.page03Int - 1) << 1 | (p.page04Int - 1) << 2 | (p.page06Int - 1) << 3);
    }
    EXPECT_EQ(seen.size(), 16u);
}

// The forest: every spot has room to stand at, the page in reach and in plain sight from there, and
// that place joins the start by open ground.
struct ForestSpots : ::testing::Test {
    vtest::GameHarness h;
    content::ForestLayout layout = content::makeForestLayout();
    content::ForestPages pages = content::makeForestPages(layout);
    void SetUp() override { h.load(content::kForest); }

    static constexpr LayerMask kObstacles = layerBit(content::kDefaultLayer);
    bool roomAt(float x, float z) {
        return !physics::checkSphere({x, layout.groundHeight(x, z) + 0.9f, z}, 0.35f, kObstacles) &&
               !physics::checkSphere({x, layout.groundHeight(x, z) + 1.3f, z}, 0.35f, kObstacles);
    }
};

TEST_F(ForestSpots, EverySpotCanBeStoodAtSeenAndReachedOnFoot) {
    // Open ground by quarter-unit cells (fine enough for the cabin door), flooded from the start.
    constexpr float cell = 0.25f;
    const int n = static_cast<int>(2 * layout.halfSize / cell);
    auto index = [&](float x, float z) {
        int ix = static_cast<int>(std::floor((x + layout.halfSize) / cell));
        int iz = static_cast<int>(std::floor((z + layout.halfSize) / cell));
        return std::pair{std::clamp(ix, 0, n - 1), std::clamp(iz, 0, n - 1)};
    };
    auto centre = [&](int i) { return -layout.halfSize + (static_cast<float>(i) + 0.5f) * cell; };
    std::vector<char> open(static_cast<std::size_t>(n * n), -1);  // -1 unknown, 0 blocked, 1 reached
    auto at = [&](int ix, int iz) -> char& { return open[static_cast<std::size_t>(iz * n + ix)]; };
    std::deque<std::pair<int, int>> todo;
    auto start = index(layout.playerStart.x, layout.playerStart.z);
    at(start.first, start.second) = 1;
    todo.push_back(start);
    while (!todo.empty()) {
        auto [ix, iz] = todo.front();
        todo.pop_front();
        for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int jx = ix + dx, jz = iz + dz;
            if (jx < 0 || jz < 0 || jx >= n || jz >= n || at(jx, jz) != -1) continue;
            at(jx, jz) = roomAt(centre(jx), centre(jz)) ? 1 : 0;
            if (at(jx, jz) == 1) todo.emplace_back(jx, jz);
        }
    }

    auto* scene = &h.engine.scenes().activeScene();
    for (int i = 0; i < 6; ++i) {
        SceneObject* page = scene->find("Page 0" + std::to_string(i + 1));
        ASSERT_NE(page, nullptr);
        for (const auto& spot : pages.spots[static_cast<std::size_t>(i)]) {
            SCOPED_TRACE(std::string("page 0") + std::to_string(i + 1) + " at " + spot.place);
            page->transform().setPosition(spot.position);
            page->transform().setRotation(angleAxis(spot.yaw, {0, 1, 0}));
            EXPECT_TRUE(roomAt(spot.stand.x, spot.stand.z));
            auto [sx, sz] = index(spot.stand.x, spot.stand.z);
            EXPECT_EQ(at(sx, sz), 1) << "not reached from the start";
            // From the eye of a player standing there the page is the first thing the aim ray meets.
            const Vec3 eye = spot.stand + Vec3(0, 1.62f, 0);
            RaycastHit hit;
            ASSERT_TRUE(physics::raycast(eye, spot.position - eye, hit, 2.5f));
            EXPECT_EQ(hit.object, page);
            // Its picture faces the player.
            EXPECT_GT(glm::dot(page->transform().forward(), spot.position - eye), 0.0f);
        }
    }
}

}  // namespace
