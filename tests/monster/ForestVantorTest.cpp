// The Vantor in the real forest: woken by a page, teleporting, filling the meter when seen; and
// wherever it ends up standing, on ground near height 0 and clear of everything solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <random>

#include "content/Scenes.hpp"
#include "content/forest/ForestVolumes.hpp"
#include "engine/physics/Physics.hpp"
#include "harness/GameHarness.hpp"
#include "monster/VantorAI.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

struct ForestVantor : ::testing::Test {
    vtest::GameHarness h;
    SceneObject* player = nullptr;
    SceneObject* vantor = nullptr;
    game::VantorAI* ai = nullptr;
    const content::ForestLayout layout = content::makeForestLayout();

    void SetUp() override {
        h.load(content::kForest);
        player = h.engine.scenes().activeScene().find("Player");
        vantor = h.engine.scenes().activeScene().find("Vantor");
        ASSERT_NE(player, nullptr);
        ASSERT_NE(vantor, nullptr);
        ai = vantor->getComponent<game::VantorAI>();
        ASSERT_NE(ai, nullptr);
        vtest::match().Dead.canStaticEffect = true;  // what the death sequence's creation sets
    }
    // The frame of a match with one page held, as the pages keep the Vantor awake.
    void stepWithPage(float dt = vtest::EngineHarness::kFrame) {
        vtest::match().PagesSystem.pagesCount = std::max(vtest::match().PagesSystem.pagesCount, 1);
        vtest::match().VantorAI.canTeleport = true;
        h.step(1, dt);
    }
};

TEST_F(ForestVantor, AfterOnePageItTeleportsAndASteadyLookFillsTheMeter) {
    EXPECT_EQ(vantor->tag(), "Vantor");
    h.stepSeconds(9.0, 1.0f / 20.0f);  // the walk-in, in long frames: nothing here counts frames
    EXPECT_EQ(vtest::match().VantorAI.fear, 0.0f);
    EXPECT_FALSE(vtest::match().VantorAI.canTeleport);

    for (int i = 0; i < 20 * 25 && ai->teleportCount == 0; ++i) stepWithPage(1.0f / 20.0f);
    ASSERT_GE(ai->teleportCount, 1);
    EXPECT_EQ(vantor->transform().position().y, 0.0f);

    // Then it stands on the path ahead, in the player's sight.
    Transform& body = player->transform();
    Vec3 ahead = body.position() + body.forward() * 9.0f;
    vantor->transform().setPosition({ahead.x, 0, ahead.z});
    float peak = 0;
    for (int i = 0; i < 60 * 10 && vtest::match().VantorAI.fear < 1.0f; ++i) {
        ai->amountTime = 0;  // no teleport away while we look
        stepWithPage();
        peak = std::max(peak, vtest::match().VantorAI.fear);
    }
    EXPECT_TRUE(ai->canFear);
    EXPECT_EQ(vtest::match().VantorAI.fear, 1.0f);
}

TEST_F(ForestVantor, WhereverItComesToStandTheGroundIsNearZeroAndNothingSolidIsInIt) {
    std::mt19937 rng(1234);
    ai->random = [&rng] { return std::uniform_real_distribution<float>(0, 1)(rng); };
    const Vec3 spots[] = {layout.playerStart, {0, 0, 0}, {30, 0, 14}, {-50, 0, -10}, {70, 0, 70}, {-74, 0, 20}};
    const auto volumes = content::forestNoGoVolumes(layout);
    int landings = 0;
    for (const Vec3& spot : spots) {
        player->transform().setPosition(spot + Vec3(0, layout.groundHeight(spot.x, spot.z) + 0.05f, 0));
        for (int pages = 1; pages <= 5; ++pages) {
            vtest::match().PagesSystem.pagesCount = pages;
            for (int n = 0; n < 8; ++n) {
                ai->teleport();
                // Settled: no teleport for four frames (re-teleports are checked every other frame).
                int quiet = 0, last = ai->teleportCount;
                for (int f = 0; f < 200 && quiet < 4; ++f) {
                    h.step();
                    quiet = ai->teleportCount == last ? quiet + 1 : 0;
                    last = ai->teleportCount;
                }
                ASSERT_EQ(quiet, 4) << "still re-teleporting near " << spot.x << "," << spot.z;
                const Vec3 p = vantor->transform().position();
                ASSERT_EQ(p.y, 0.0f);
                RaycastHit hit;
                ASSERT_TRUE(physics::raycast({p.x, 6, p.z}, {0, -1, 0}, hit, 12.0f, layerBit(content::kGroundLayer)));
                EXPECT_LE(std::abs(hit.point.y), content::kVantorGroundTolerance) << "at " << p.x << "," << p.z;
                auto* own = vantor->getComponent<CapsuleCollider>();
                own->setEnabled(false);  // its own body is not what we look for
                for (float y : {0.4f, 1.3f, 2.2f})
                    EXPECT_FALSE(physics::checkSphere({p.x, y, p.z}, content::kVantorRadius, ~layerBit(content::kPlayerLayer) &
                                                                                                 ~layerBit(content::kGroundLayer)))
                        << "something solid in the Vantor at " << p.x << "," << p.z;
                own->setEnabled(true);
                EXPECT_LT(std::abs(p.x), layout.halfSize - 1.0f);
                EXPECT_LT(std::abs(p.z), layout.halfSize - 1.0f);
                ++landings;
            }
        }
    }
    EXPECT_EQ(landings, 6 * 5 * 8);
}

TEST_F(ForestVantor, EveryOpenSpotOfTheMapHasItsGroundWithinTheTolerance) {
    const auto volumes = content::forestNoGoVolumes(layout);
    // The places by 4-unit cell of the ground they could reach, so each spot meets only its neighbours.
    constexpr float kCell = 4.0f;
    const int n = static_cast<int>(2 * layout.halfSize / kCell) + 1;
    auto cellOf = [&](float v) { return std::clamp(static_cast<int>((v + layout.halfSize) / kCell), 0, n - 1); };
    std::vector<std::vector<const content::NoGoVolume*>> cells(static_cast<std::size_t>(n * n));
    for (const auto& v : volumes) {
        const float reach = 0.5f * (v.size.x + v.size.z) + content::kVantorRadius;
        for (int cz = cellOf(v.center.z - reach); cz <= cellOf(v.center.z + reach); ++cz)
            for (int cx = cellOf(v.center.x - reach); cx <= cellOf(v.center.x + reach); ++cx)
                cells[static_cast<std::size_t>(cz * n + cx)].push_back(&v);
    }
    int open = 0, all = 0;
    for (float x = -layout.halfSize; x <= layout.halfSize; x += 0.5f)
        for (float z = -layout.halfSize; z <= layout.halfSize; z += 0.5f) {
            ++all;
            bool closed = false;
            for (const auto* v : cells[static_cast<std::size_t>(cellOf(z) * n + cellOf(x))])
                if (content::touches(*v, x, z, content::kVantorRadius)) {
                    closed = true;
                    break;
                }
            if (closed) continue;
            ++open;
            ASSERT_LE(std::abs(layout.groundHeight(x, z)) + 0.05f, content::kVantorGroundTolerance) << x << "," << z;
        }
    // Enough of the wood stays open for teleports to land in.
    EXPECT_GT(open, all / 5);
    // And where it waits before the first page is open too.
    const Vec3 dormant = content::forestVantor(layout).position;
    for (const auto& v : volumes) EXPECT_FALSE(content::touches(v, dormant.x, dormant.z, content::kVantorRadius));
}

}  // namespace
