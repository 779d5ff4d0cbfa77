/*
 * Drives scene loading through a small hand-written scene table and checks which scene is active,
 * which builders ran and what became of the load operations. A request returns a shared operation
 * at once; a valid one is carried out when the harness steps a frame, while one that cannot be met
 * is already done and superseded. Builder runs are counted in a global array that the fixture
 * clears before each test, so a test can tell one load from two. References into a scene end with
 * its replacement, unless the object was kept alive.
 */
#include <gtest/gtest.h>

#include "core/Recorder.hpp"
#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

// Builder runs, indexed by build index. The "Death" scene has index -1, which cannot index an
// array, so it counts in slot 7.
int gBuilds[8];

struct Loader : Behaviour {
    int target;
    std::shared_ptr<LoadOperation> op;
    std::vector<bool> seen;
    explicit Loader(int t) : target(t) {}
    // The operation is stored before the first co_await. A test can therefore read op straight
    // after startSequence, because the first step runs inside that call.
    Sequence LoadTime() {
        op = Engine::current().scenes().loadSceneAsync(target);
        while (!op->isDone()) {
            seen.push_back(op->isDone());
            co_await nextFrame();
        }
        seen.push_back(true);
    }
};

struct Marker : Behaviour {};

// Scene 1 is listed with an empty builder and stands for an unused slot, while 2 and 3 have no
// name but can be built by index. "Death" has index -1 and is asked for by name.
SceneTable table() {
    return SceneTable{
        {0, "Main Menu", [](Scene& s) { ++gBuilds[0]; s.createObject("menu").addComponent<Marker>(); }},
        {1, "", {}},
        {2, "", [](Scene& s) { ++gBuilds[2]; s.createObject("win"); }},
        {3, "", [](Scene& s) { ++gBuilds[3]; s.createObject("forest").addComponent<Marker>(); }},
        {-1, "Death", [](Scene& s) { ++gBuilds[7]; s.createObject("death"); }},
    };
}

struct SceneLoad : ::testing::Test {
    vtest::EngineHarness h{table()};
    // The counts are global and outlive the fixture, so without this a test would inherit the runs
    // of the one before it.
    void SetUp() override { std::fill(std::begin(gBuilds), std::end(gBuilds), 0); }
};

TEST_F(SceneLoad, ByIndexAndByNameReplaceTheLoadedScene) {
    h.load(0);
    EXPECT_EQ(h.engine.scenes().activeScene().name(), "Main Menu");
    EXPECT_NE(h.engine.scenes().activeScene().find("menu"), nullptr);
    h.load("Death");
    EXPECT_EQ(h.engine.scenes().activeScene().find("menu"), nullptr);
    EXPECT_NE(h.engine.scenes().activeScene().find("death"), nullptr);
    h.load(3);
    EXPECT_EQ(h.engine.scenes().activeScene().buildIndex(), 3);
    // One build for each of the three loads: 1 + 1 + 1. A scene built twice would raise the sum to
    // 4.
    EXPECT_EQ(gBuilds[0] + gBuilds[3] + gBuilds[7], 3);
}

TEST_F(SceneLoad, UnusedOrUnknownScenesFinishAtOnceAndChangeNothing) {
    h.load(0);
    // All three operations are requested and checked without a frame in between, so they must be
    // finished by the request itself.
    for (auto op : {h.engine.scenes().loadSceneAsync(1), h.engine.scenes().loadSceneAsync(42),
                    h.engine.scenes().loadSceneAsync(std::string("Nowhere"))}) {
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->superseded());
    }
    // A frame passes here to show that none of the three left a load queued behind it.
    h.step();
    EXPECT_EQ(h.engine.scenes().activeScene().name(), "Main Menu");
}

TEST_F(SceneLoad, TheLoaderSeesDoneFrameByFrameAndIsEndedByTheSwap) {
    Loader* loader = nullptr;
    h.engine.scenes().loadSceneAsync(0);
    h.step();
    loader = &h.engine.scenes().activeScene().createObject("loader").addComponent<Loader>(3);
    loader->startSequence(loader->LoadTime());
    // Takes a share of the operation now, because the next step destroys the loader and the
    // pointer to it must not be used afterwards.
    auto op = loader->op;
    EXPECT_FALSE(op->isDone());
    h.step();
    // The load finished at the start of this frame: the menu and its loader are gone.
    EXPECT_TRUE(op->isDone());
    // Tells a load that really happened from one that was dropped, since both report isDone().
    EXPECT_FALSE(op->superseded());
    EXPECT_EQ(h.engine.scenes().activeScene().buildIndex(), 3);
    // The sequence was suspended in nextFrame() when its owner went. It must be removed, not left
    // waiting or resumed on a destroyed behaviour.
    EXPECT_EQ(h.engine.sequences().waitingCount(), 0u);
}

TEST_F(SceneLoad, PendingRequestsFromTheReplacedSceneDoNotLoadASecondTime) {
    h.load(0);
    auto first = h.engine.scenes().loadSceneAsync(3);
    auto second = h.engine.scenes().loadSceneAsync(3);
    auto third = h.engine.scenes().loadSceneAsync(2);
    // The first request wins the frame. The other two came from the scene being replaced, so they
    // finish as superseded, even the one that named a different scene.
    h.step();
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone() && second->superseded());
    EXPECT_TRUE(third->isDone() && third->superseded());
    // Extra frames give a leftover request time to show itself: scene 3 was asked for twice but
    // must be built once, and scene 2 not at all.
    h.step(5);
    EXPECT_EQ(gBuilds[3], 1);
    EXPECT_EQ(gBuilds[2], 0);
    EXPECT_EQ(h.engine.scenes().activeScene().buildIndex(), 3);
}

TEST_F(SceneLoad, KeptAliveObjectsSurviveLoadsWithTheirChildrenAndBehaviours) {
    h.load(0);
    auto& scene = h.engine.scenes().activeScene();
    auto& manager = scene.createObject("AdsManager");
    auto& child = scene.createObject("child", &manager);
    auto& marker = manager.addComponent<Marker>();
    h.engine.scenes().keepAlive(child);  // keeping any part keeps the whole root
    // Two swaps follow, and afterwards addresses are compared, so the objects must be the same
    // ones and not copies.
    h.load(3);
    h.load(0);
    EXPECT_EQ(h.engine.scenes().persistentScene().find("AdsManager"), &manager);
    EXPECT_EQ(h.engine.scenes().persistentScene().find("child"), &child);
    // The reloaded menu has a Marker of its own, so this also requires the kept object to be found
    // ahead of the active scene's.
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Marker>(), &marker);
}

TEST_F(SceneLoad, FindObjectOfTypeSkipsHiddenAndDestroyed) {
    h.load(3);
    auto* inScene = h.engine.scenes().findObjectOfType<Marker>();
    ASSERT_NE(inScene, nullptr);
    inScene->object().setActive(false);
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Marker>(), nullptr);
    // Passing true includes hidden objects, which proves the null above came from hiding and not
    // from a lost component.
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Marker>(true), inScene);
    // Shown again first, so that the next null can only be due to the destruction. No frame is
    // stepped, so a destroyed object must be skipped at once.
    inScene->object().setActive(true);
    inScene->object().destroy();
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Loader>(), nullptr);
}

// Unlike requests pending from the old scene, one made while the new scene is being created
// belongs to the new scene, so the swap must not supersede it.
TEST_F(SceneLoad, ALoadRequestedDuringCreationOfTheNewSceneIsKept) {
    struct LoadsOnCreate : Behaviour {
        void create() override { Engine::current().scenes().loadSceneAsync(std::string("Death")); }
    };
    SceneTable t{{0, "A", [](Scene& s) { s.createObject("a").addComponent<LoadsOnCreate>(); }},
                 {-1, "Death", [](Scene& s) { s.createObject("death"); }}};
    vtest::EngineHarness h2(t);
    h2.load(0);
    h2.step();
    EXPECT_EQ(h2.engine.scenes().activeScene().name(), "Death");
}

}  // namespace
