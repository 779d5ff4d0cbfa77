/*
 * Checks that distance culling turns a box's mesh on or off by its distance from the character,
 * and that the list behind it keeps up with scene changes. The fixture's scene builder makes one
 * box per entry of distances and records each MeshRenderer in the same order, so renderers[i]
 * belongs to distances[i]. Each test changes the draw distance, the positions or the scene, runs
 * at least one frame, and only then reads the renderers or the live count.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "harness/GameHarness.hpp"
#include "harness/GameStateAccess.hpp"
#include "world/DistanceOptimization.hpp"

using namespace engine;

namespace {

// A player's stand-in at the origin and a row of culled boxes along x, each with a collider.
struct CullingTest : ::testing::Test {
    CullingTest()
        : h(SceneTable{{3, "", [this](Scene& s) {
                            auto& player = s.createObject("Player");
                            character = &player.transform();
                            for (float x : distances) {
                                auto& box = s.createObject("Rock");
                                box.transform().setPosition({x, 0, 0});
                                auto& r = box.addComponent<MeshRenderer>(Mesh::box(Vec3(1)), makeMaterial({1, 1, 1, 1}));
                                // Every run of the builder appends, so the indices match distances
                                // only for the first load; after a second load the front entries
                                // still belong to the earlier scene.
                                renderers.push_back(&r);
                                box.addComponent<BoxCollider>();
                                box.addComponent<game::DistanceOptimization>().character = character;
                            }
                            s.createObject("Culling").addComponent<game::DistanceCulling>(vtest::match());
                        }}}) {}
    void SetUp() override { h.load(3); }

    std::vector<float> distances{0.0f, 11.9f, 12.0f, 31.9f, 32.0f, 60.0f};
    std::vector<MeshRenderer*> renderers;
    Transform* character = nullptr;
    // Declared last, so it is destroyed first, while the vectors captured by its scene builder
    // still exist.
    vtest::GameHarness h;
};

// The limit is the menu value plus 12, and a box exactly on it is off: 20 gives 32, so 31.9 is
// drawn and 32 is not. With -12 the limit is 0 and even the box at distance 0 goes dark.
TEST_F(CullingTest, DrawnStrictlyNearerThanTheDrawDistancePlusTwelve) {
    struct Case {
        int drawDistance;
        bool paused;
        std::vector<bool> drawn;  // at 0, 11.9, 12, 31.9, 32, 60
    };
    const Case cases[] = {
        {20, false, {true, true, true, true, false, false}},
        {20, true, {true, true, true, true, false, false}},
        {0, false, {true, true, false, false, false, false}},
        {48, false, {true, true, true, true, true, false}},
        {-12, false, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        vtest::match().GameMenu.drawDistanceValue = c.drawDistance;
        vtest::match().GameMenu.isPaused = c.paused;
        h.step();
        for (std::size_t i = 0; i < distances.size(); ++i)
            EXPECT_EQ(renderers[i]->enabled(), c.drawn[i]) << c.drawDistance << " at " << distances[i];
    }
}

TEST_F(CullingTest, OnlyTheMeshIsSwitchedAndItFollowsThePlayer) {
    vtest::match().GameMenu.drawDistanceValue = 20;
    h.step();
    ASSERT_FALSE(renderers.back()->enabled());
    EXPECT_TRUE(renderers.back()->object().activeSelf());
    EXPECT_TRUE(renderers.back()->object().getComponent<BoxCollider>()->enabled());

    // A hidden object is not tested: its mesh keeps its state until it is shown again.
    auto& far = renderers.back()->object();
    far.setActive(false);
    // From 45 the box at 60 is 15 away, well inside the limit of 32, so only its being inactive
    // keeps the mesh off. The box at 0 is now 45 away and drops out.
    character->setPosition({45, 0, 0});
    h.step();
    EXPECT_FALSE(renderers.back()->enabled());
    far.setActive(true);
    h.step();
    EXPECT_TRUE(renderers.back()->enabled());
    EXPECT_FALSE(renderers.front()->enabled());
    // An object that moves is measured where it now stands.
    renderers.front()->transform().setPosition({50, 0, 0});
    h.step();
    EXPECT_TRUE(renderers.front()->enabled());
}

TEST_F(CullingTest, ObjectsLeaveTheListWithTheirScene) {
    const std::size_t live = game::DistanceOptimization::liveCount();
    EXPECT_GE(live, distances.size());
    renderers.front()->object().destroy();
    h.step();
    EXPECT_EQ(game::DistanceOptimization::liveCount(), live - 1);
    // Loading the scene again must replace the old entries: the count returns to the first figure
    // instead of adding a second set to it.
    h.load(3);
    EXPECT_EQ(game::DistanceOptimization::liveCount(), live);
}

}  // namespace
