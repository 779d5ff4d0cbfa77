/*
 * Loads scenes through a small scene table and checks when the old scene goes, when the new one
 * appears and what becomes of the requests in between. A request returns a shared operation that
 * reports done, progress and whether it was superseded; the swap itself happens in a later frame,
 * so a test has to step the engine before it looks at the active scene. The first tests use scenes
 * built in one call, the later ones a scene built in weighted steps while the old one keeps
 * running. Build counters and call logs show what was built and run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/Recorder.hpp"
#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

// Counts builder runs by build index. The death scene has index -1 and counts in slot 7. The
// counters are global and outlive a test, so SetUp zeroes them.
int gBuilds[8];

struct Loader : Behaviour {
    int target;
    std::shared_ptr<LoadOperation> op;
    std::vector<bool> seen;
    explicit Loader(int t) : target(t) {}
    Sequence LoadTime() {
        // Stored before the first co_await, so the operation can be read as soon as startSequence
        // returns.
        op = Engine::current().scenes().loadSceneAsync(target);
        while (!op->isDone()) {
            seen.push_back(op->isDone());
            co_await nextFrame();
        }
        seen.push_back(true);
    }
};

// Carries nothing; it only gives findObjectOfType a type to look for.
struct Marker : Behaviour {};

// Slot 1 has neither name nor builder, an index that exists but cannot be loaded. Scenes 2 and 3
// have no name and are reached by index; "Death" is loaded by name.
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
    // Three loads, three builds: no builder ran twice.
    EXPECT_EQ(gBuilds[0] + gBuilds[3] + gBuilds[7], 3);
}

TEST_F(SceneLoad, UnusedOrUnknownScenesFinishAtOnceAndChangeNothing) {
    h.load(0);
    for (auto op : {h.engine.scenes().loadSceneAsync(1), h.engine.scenes().loadSceneAsync(42),
                    h.engine.scenes().loadSceneAsync(std::string("Nowhere"))}) {
        // A refused request comes back already finished, so a loop that waits for isDone() ends at
        // once; superseded() tells it apart from a load that took place.
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->superseded());
    }
    h.step();
    EXPECT_EQ(h.engine.scenes().activeScene().name(), "Main Menu");
}

TEST_F(SceneLoad, TheLoaderSeesDoneFrameByFrameAndIsEndedByTheSwap) {
    Loader* loader = nullptr;
    h.engine.scenes().loadSceneAsync(0);
    h.step();
    loader = &h.engine.scenes().activeScene().createObject("loader").addComponent<Loader>(3);
    loader->startSequence(loader->LoadTime());
    // Copies the shared pointer, since the loader that holds the other one dies with the menu in
    // the next step.
    auto op = loader->op;
    EXPECT_FALSE(op->isDone());
    h.step();
    // The load finished at the start of this frame: the menu and its loader are gone.
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->superseded());
    EXPECT_EQ(h.engine.scenes().activeScene().buildIndex(), 3);
    // The sequence was still waiting for its next frame when its owner went. It must not be left
    // in the queue, where it would resume on a destroyed loader.
    EXPECT_EQ(h.engine.sequences().waitingCount(), 0u);
}

TEST_F(SceneLoad, PendingRequestsFromTheReplacedSceneDoNotLoadASecondTime) {
    h.load(0);
    // Three requests in one frame: the first is carried out and the others are superseded, even
    // the second, which asks for the same scene.
    auto first = h.engine.scenes().loadSceneAsync(3);
    auto second = h.engine.scenes().loadSceneAsync(3);
    auto third = h.engine.scenes().loadSceneAsync(2);
    h.step();
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone() && second->superseded());
    EXPECT_TRUE(third->isDone() && third->superseded());
    // More frames, to show that the dropped requests do not come up later.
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
    h.load(3);
    h.load(0);
    // The same addresses as before: the objects were taken over whole, not copied, so references
    // to them stay good across loads.
    EXPECT_EQ(h.engine.scenes().persistentScene().find("AdsManager"), &manager);
    EXPECT_EQ(h.engine.scenes().persistentScene().find("child"), &child);
    // The reloaded menu has a Marker of its own, so getting the manager's shows that kept objects
    // are searched before the active scene.
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Marker>(), &marker);
}

TEST_F(SceneLoad, FindObjectOfTypeSkipsHiddenAndDestroyed) {
    h.load(3);
    auto* inScene = h.engine.scenes().findObjectOfType<Marker>();
    ASSERT_NE(inScene, nullptr);
    inScene->object().setActive(false);
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Marker>(), nullptr);
    // Passing true includes hidden objects in the search.
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Marker>(true), inScene);
    inScene->object().setActive(true);
    inScene->object().destroy();
    // No frame has run since destroy(), so a marked object is skipped at once, not only after its
    // removal.
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Loader>(), nullptr);
}

TEST_F(SceneLoad, ALoadRequestedDuringCreationOfTheNewSceneIsKept) {
    struct LoadsOnCreate : Behaviour {
        // Asked for within the very frame that swaps scene "A" in. Dropping requests left over
        // from the replaced scene must not take this one along. The fixture's own engine also
        // exists, so Engine::current() has to lead to h2's.
        void create() override { Engine::current().scenes().loadSceneAsync(std::string("Death")); }
    };
    SceneTable t{{0, "A", [](Scene& s) { s.createObject("a").addComponent<LoadsOnCreate>(); }},
                 {-1, "Death", [](Scene& s) { s.createObject("death"); }}};
    vtest::EngineHarness h2(t);
    h2.load(0);
    h2.step();
    EXPECT_EQ(h2.engine.scenes().activeScene().name(), "Death");
}

// A scene built in three steps (weights 1, 2, 1), each adding a marked object, beside a menu that
// records its own frames.
struct StagedLoad : ::testing::Test {
    // Declared before the harness and so destroyed after it, because the recorders in its scenes
    // write here.
    vtest::CallLog log;
    bool stepSawItsOwnScene = false;
    // Scene 3 has both a one-call builder and a list of steps; the steps are the ones used, which
    // the missing "one call" object proves later.
    vtest::EngineHarness h{SceneTable{
        {0, "Menu", [this](Scene& s) { s.createObject("menu").addComponent<vtest::Recorder>(log, "menu"); }},
        {3, "", [](Scene& s) { s.createObject("one call"); },
         [this] {
             auto step = [this](const char* name) {
                 return [this, name](Scene& s) {
                     s.createObject(name).addComponent<Marker>();
                     s.createObject(std::string(name) + " log").addComponent<vtest::Recorder>(log, name);
                     // The menu has no Marker, so finding one here means the search looks into the
                     // half-built scene while a step runs. Between steps the same search finds
                     // nothing.
                     stepSawItsOwnScene = Engine::current().scenes().findObjectOfType<Marker>(true) != nullptr;
                 };
             };
             // Progress is the weight done over the total of 4: 1/4 = 0.25 after s1, 3/4 = 0.75
             // after s2, then 1.
             return std::vector<BuildStep>{{step("s1"), 1.0f}, {step("s2"), 2.0f}, {step("s3"), 1.0f}};
         }},
    }};
    bool logged(const std::string& line) { return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end(); }
};

TEST_F(StagedLoad, RunsAStepAFrameWhileTheOldSceneRunsAndSwapsInAtTheLast) {
    h.load(0);
    auto op = h.engine.scenes().loadSceneAsync(3);
    const std::vector<float> progressAfterFrame{0.25f, 0.75f, 1.0f};
    for (std::size_t frame = 0; frame < progressAfterFrame.size(); ++frame) {
        // Emptied before each step, so the lines checked below belong to this frame alone.
        log.clear();
        h.step();
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        EXPECT_FLOAT_EQ(op->progress(), progressAfterFrame[frame]);
        EXPECT_TRUE(stepSawItsOwnScene);
        const bool last = frame + 1 == progressAfterFrame.size();
        EXPECT_EQ(op->isDone(), last);
        if (!last) {
            // The menu is still the scene: it runs, and nothing of the half-built one is seen or run.
            EXPECT_EQ(h.engine.scenes().activeScene().name(), "Menu");
            EXPECT_TRUE(logged("menu.update"));
            EXPECT_FALSE(logged("s1.create") || logged("s1.update"));
            EXPECT_EQ(h.engine.scenes().findObjectOfType<Marker>(true), nullptr);
        }
    }
    // Swapped in: the steps' objects in order, created this frame, the menu gone; the one-call form unused.
    Scene& scene = h.engine.scenes().activeScene();
    EXPECT_EQ(scene.buildIndex(), 3);
    for (const char* name : {"s1", "s2", "s3"}) {
        EXPECT_NE(scene.find(name), nullptr) << name;
        EXPECT_TRUE(logged(std::string(name) + ".create")) << name;
    }
    EXPECT_EQ(scene.find("one call"), nullptr);
    EXPECT_EQ(scene.find("menu"), nullptr);
    EXPECT_TRUE(scene.find("s1")->getComponent<Marker>()->isActiveAndEnabled());
}

TEST_F(StagedLoad, RequestsMadeWhileItBuildsAreDroppedAndALaterOneLoads) {
    h.load(0);
    auto op = h.engine.scenes().loadSceneAsync(3);
    h.step();
    // Made from the old scene after one of three steps. The running load goes on, and this request
    // ends as superseded when the swap comes.
    auto duringBuild = h.engine.scenes().loadSceneAsync(0);
    h.step(2);
    EXPECT_TRUE(op->isDone() && !op->superseded());
    EXPECT_TRUE(duringBuild->isDone() && duringBuild->superseded());
    h.step(3);
    EXPECT_EQ(h.engine.scenes().activeScene().buildIndex(), 3);
    // Out of the loaded scene, a load back to the menu is an ordinary one-frame load.
    auto back = h.engine.scenes().loadSceneAsync(0);
    h.step();
    EXPECT_TRUE(back->isDone());
    EXPECT_EQ(h.engine.scenes().activeScene().name(), "Menu");
}

// The game's clocked loop: a frame fills its period with the load's steps, so light steps share a
// frame and a heavy one has its own; the old scene still runs and draws at every frame in between.
struct TimedSteps {
    const char* name;
    int frameRate;
    std::vector<double> stepMs;       ///< each step's cost on the platform clock
    // The counts add up to the number of steps.
    std::vector<int> stepsEachFrame;  ///< how many steps each frame runs, the last one swapping in
    friend std::ostream& operator<<(std::ostream& o, const TimedSteps& t) { return o << t.name; }
};
class ClockedStagedLoad : public ::testing::TestWithParam<TimedSteps> {};

TEST_P(ClockedStagedLoad, FillsEachFramesPeriodWithSteps) {
    const TimedSteps& c = GetParam();
    vtest::CallLog log;
    int ran = 0;
    // The steps need the harness, which is still being constructed when the table is written. They
    // reach it through this pointer, set before anything is loaded.
    vtest::EngineHarness* hp = nullptr;
    vtest::EngineHarness h{SceneTable{
        {0, "Menu", [&](Scene& s) { s.createObject("menu").addComponent<vtest::Recorder>(log, "menu"); }},
        {3, "", {}, [&] {
             std::vector<BuildStep> steps;
             // Each step takes its own copy of ms, since the loop variable is gone by the time the
             // step runs.
             for (double ms : c.stepMs)
                 steps.push_back({[&, ms](Scene& s) {
                     s.createObject("step");
                     ++ran;
                     // Moving the platform clock stands for the work, so the outcome does not
                     // depend on the speed of the machine.
                     hp->platform.clock += ms / 1000.0;
                 }});
             return steps;
         }},
    }};
    hp = &h;
    h.load(0);
    h.engine.targetFrameRate = c.frameRate;
    auto op = h.engine.scenes().loadSceneAsync(3);
    std::vector<int> perFrame;
    // A frame runs at least one step, so there can be no more frames than steps; the bound keeps a
    // stuck load from looping forever.
    for (int before = 0; !op->isDone() && perFrame.size() < c.stepMs.size(); before = ran) {
        log.clear();
        h.engine.frame();
        perFrame.push_back(ran - before);
        if (!op->isDone()) {
            EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "menu.update"), 1);
        }
    }
    EXPECT_EQ(perFrame, c.stepsEachFrame);
    EXPECT_EQ(h.engine.scenes().activeScene().buildIndex(), 3);
}
// A further step starts while the time used is still below the period. At 60 frames a second that
// is 16.7 ms: 2 + 4 = 6 leaves room, so the 20 ms step still starts in the first frame, and the
// last two go into the second. At 30 it is 33.3 ms, and 2 + 4 + 20 + 3 = 29 lets the fifth in as
// well. A 17 ms step is already over and ends its frame.
INSTANTIATE_TEST_SUITE_P(
    Loads, ClockedStagedLoad,
    ::testing::Values(TimedSteps{"LightStepsShareAFrame", 60, {2, 4, 20, 3, 3}, {3, 2}},
                      TimedSteps{"AHeavyStepHasAFrameOfItsOwn", 60, {40, 1, 1, 30}, {1, 3}},
                      TimedSteps{"ALongerPeriodTakesMore", 30, {2, 4, 20, 3, 3}, {5}},
                      TimedSteps{"EveryStepOverThePeriod", 60, {17, 18, 20}, {1, 1, 1}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StagedLoad, ShuttingDownMidLoadDropsTheHalfBuiltScene) {
    h.load(0);
    h.engine.scenes().loadSceneAsync(3);
    h.step();
    // One of three steps has run. Stepping on afterwards must neither finish the build nor bring
    // its objects into view.
    h.engine.scenes().unloadAll();
    h.step(4);
    EXPECT_EQ(h.engine.scenes().activeScene().find("s1"), nullptr);
    EXPECT_EQ(h.engine.scenes().findObjectOfType<Marker>(true), nullptr);
}

}  // namespace
