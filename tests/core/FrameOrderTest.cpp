/*
 * Pins the order of enabling, creation, update, sequences, late update and removal: recorders in
 * small scenes write down the calls they get, and a test steps the engine and compares the lines.
 * The log is shared, so a test that reads it clears it before loading its scene. The later tests
 * watch what a frame does besides running behaviours: pending settings are saved on background and
 * quit, and the frame length stays bounded when the clock stalls, jumps or runs backwards. There
 * the tests move the platform clock by hand and call frame() directly, where the length has to be
 * measured.
 */
#include <gtest/gtest.h>

#include "core/Recorder.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "harness/EngineHarness.hpp"

using namespace engine;
using vtest::CallLog;
using vtest::Recorder;

namespace {

CallLog gLog;

class SequenceRecorder : public Recorder {
public:
    using Recorder::Recorder;
    // The base call comes first so that "b.create" is logged before the sequence starts.
    // startSequence runs Run() at once up to its first co_await, which puts "b.seq-first" inside
    // the creation phase.
    void create() override {
        Recorder::create();
        startSequence(Run());
    }
    // Never returns by itself. The line after co_await is reached once per later frame, so the
    // frame that starts the sequence logs ".seq-first" but no ".seq".
    Sequence Run() {
        log_->add(name_ + ".seq-first");
        for (;;) {
            co_await nextFrame();
            log_->add(name_ + ".seq");
        }
    }
};

void twoRecorders(Scene& s) {
    s.createObject("a").addComponent<Recorder>(gLog, "a");
    s.createObject("b").addComponent<SequenceRecorder>(gLog, "b");
}

TEST(FrameOrder, CreationRunsForAllBeforeAnyUpdateThenUpdatesSequencesLate) {
    gLog.clear();
    vtest::EngineHarness h({{0, "Two", twoRecorders}});
    h.load(0);
    // Both objects are enabled before either is created, and both are created before the first
    // update, so a create() may rely on its neighbours being enabled but not on their being
    // created.
    std::vector<std::string> first = {"a.enable", "b.enable", "a.create", "b.create", "b.seq-first",
                                      "a.update", "b.update", "a.late",   "b.late"};
    EXPECT_EQ(gLog.lines, first);
    gLog.clear();
    h.step();
    // From the second frame on, a waiting sequence resumes after all updates and before the first
    // late update: "b.seq" stands between "b.update" and "a.late".
    std::vector<std::string> second = {"a.update", "b.update", "b.seq", "a.late", "b.late"};
    EXPECT_EQ(gLog.lines, second);
}

// The builder decides which creation comes last: here the later-added behaviour overrides a flag.
bool gFlag = false;
struct SetsTrue : Behaviour {
    void create() override { gFlag = true; }
};
struct SetsFalse : Behaviour {
    void create() override { gFlag = false; }
};

TEST(FrameOrder, CreationFollowsTheBuildersOrder) {
    for (bool falseLast : {true, false}) {
        vtest::EngineHarness h({{0, "S", [falseLast](Scene& s) {
                                     auto& o = s.createObject("player");
                                     if (falseLast) {
                                         o.addComponent<SetsTrue>();
                                         o.addComponent<SetsFalse>();
                                     } else {
                                         o.addComponent<SetsFalse>();
                                         o.addComponent<SetsTrue>();
                                     }
                                 }}});
        h.load(0);
        // The component added last is created last and its write stays: with falseLast true,
        // SetsFalse runs after SetsTrue and the flag ends false.
        EXPECT_EQ(gFlag, !falseLast);
    }
}

TEST(FrameOrder, HiddenBehavioursWaitForTheirCreationUntilShown) {
    gLog.clear();
    SceneObject* panel = nullptr;
    vtest::EngineHarness h({{0, "S", [&](Scene& s) {
                                 panel = &s.createObject("panel");
                                 panel->addComponent<Recorder>(gLog, "p");
                                 // Hidden while the scene is still being built, after the recorder
                                 // was added. The empty log below shows that adding a component
                                 // does not enable it on the spot, and that an object hidden this
                                 // early gets no disable call either.
                                 panel->setActive(false);
                             }}});
    h.load(0);
    h.step(3);
    EXPECT_TRUE(gLog.lines.empty());
    panel->setActive(true);
    // Showing the object enables it inside setActive, before any frame runs; creation waits for
    // the next step, which then also gives it its first update and late update.
    EXPECT_EQ(gLog.lines, std::vector<std::string>{"p.enable"});
    h.step();
    std::vector<std::string> want = {"p.enable", "p.create", "p.update", "p.late"};
    EXPECT_EQ(gLog.lines, want);
    gLog.clear();
    panel->setActive(false);
    h.step();
    // A hidden behaviour gets its disable call and then no update or late update in the step that
    // follows.
    EXPECT_EQ(gLog.lines, std::vector<std::string>{"p.disable"});
}

TEST(FrameOrder, ChildHiddenByParentWakesWithIt) {
    gLog.clear();
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
    vtest::EngineHarness h({{0, "S", [&](Scene& s) {
                                 parent = &s.createObject("parent");
                                 child = &s.createObject("child", parent);
                                 child->addComponent<Recorder>(gLog, "c");
                             }}});
    h.load(0);
    gLog.clear();
    parent->setActive(false);
    // Hiding the parent leaves the child's own flag alone; only the combined state changes. That
    // is why showing the parent is enough to wake the child again.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    h.step();
    EXPECT_EQ(gLog.lines, std::vector<std::string>{"c.disable"});
    gLog.clear();
    parent->setActive(true);
    EXPECT_EQ(gLog.lines, std::vector<std::string>{"c.enable"});
}

TEST(FrameOrder, DestroyedObjectsLeaveAtTheEndOfTheFrame) {
    gLog.clear();
    SceneObject* victim = nullptr;
    struct Killer : Behaviour {
        // Points to the test's variable, not to the object, because the victim is built after the
        // killer. It is read at update time, when the builder has filled it in.
        SceneObject** target;
        explicit Killer(SceneObject** t) : target(t) {}
        void update() override {
            if (*target) (*target)->destroy();
        }
    };
    vtest::EngineHarness h({{0, "S", [&](Scene& s) {
                                 s.createObject("killer").addComponent<Killer>(&victim);
                                 victim = &s.createObject("victim");
                                 victim->addComponent<Recorder>(gLog, "v");
                                 s.createObject("child", victim);
                             }}});
    h.load(0);
    // The victim was marked in the killer's update but still ran its own update and late step.
    std::vector<std::string> first = {"v.enable", "v.create"};
    // The killer was added first, so its update marks the victim before the victim's turn comes.
    // The log therefore ends at creation, with no update, late update or disable line.
    EXPECT_EQ(gLog.lines, first);
    auto& scene = h.engine.scenes().activeScene();
    EXPECT_EQ(scene.find("victim"), nullptr);
    EXPECT_EQ(scene.find("child"), nullptr);
    // Only the killer is left: the child went with its parent although nobody destroyed it
    // directly.
    EXPECT_EQ(scene.objects().size(), 1u);
    // The object is gone by now, so the pointer must be cleared before the next step, or the
    // killer's update would call destroy() through a dangling pointer.
    victim = nullptr;
    h.step();
}

TEST(FrameOrder, DestroyedInUpdateStillGetsNoFurtherCallsButDiesAtFrameEnd) {
    gLog.clear();
    struct SelfDestruct : Recorder {
        using Recorder::Recorder;
        // Logs before destroying itself, so the list below has "x.update". destroy() only marks
        // the object, which stays alive until the running update has returned.
        void update() override {
            Recorder::update();
            object().destroy();
        }
    };
    vtest::EngineHarness h({{0, "S", [&](Scene& s) { s.createObject("x").addComponent<SelfDestruct>(gLog, "x"); }}});
    h.load(0);
    // Marked objects skip the late step; they are gone before the next frame.
    std::vector<std::string> want = {"x.enable", "x.create", "x.update"};
    EXPECT_EQ(gLog.lines, want);
    EXPECT_TRUE(h.engine.scenes().behaviours().empty());
}

TEST(FrameOrder, BackgroundSavesPendingSettingsAndRestartsTheClock) {
    vtest::EngineHarness h;
    h.engine.settings().setInt("desertUnlocked", 1);
    h.event({PlatformEvent::Type::Background});
    h.step();
    EXPECT_TRUE(h.engine.inBackground());
    // The save belongs to the background event itself: the test never asks the store to save.
    EXPECT_FALSE(h.engine.settings().hasPendingChanges());
    // A second store on the same file sees the unlock: it reached lasting storage.
    FileSettingsStorage probe(h.platform.settingsPath);
    std::string err;
    auto text = probe.read(err);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("desertUnlocked=1"), std::string::npos);

    // Minutes asleep must not arrive as one frame: the measured clock restarts on return.
    h.platform.clock += 600.0;
    h.event({PlatformEvent::Type::Foreground});
    // Called directly, not through step(), so that the frame length comes from the platform clock,
    // which has just moved by 600 s.
    h.engine.frame();
    EXPECT_FALSE(h.engine.inBackground());
    EXPECT_LT(h.engine.time().deltaTime, 0.1f);
    h.platform.clock += 0.02;
    h.engine.frame();
    EXPECT_NEAR(h.engine.time().deltaTime, 0.02f, 1e-4f);
}

TEST(FrameOrder, QuitSavesPendingSettings) {
    vtest::EngineHarness h;
    h.engine.settings().setInt("pumpkinSkin", 1);
    h.event({PlatformEvent::Type::Quit});
    h.step();
    EXPECT_TRUE(h.platform.quitRequested());
    EXPECT_FALSE(h.engine.settings().hasPendingChanges());
}

TEST(FrameOrder, ALongStallCountsAsAtMostTheMaximumFrame) {
    vtest::EngineHarness h;
    h.step(1, 5.0f);
    // Five seconds are asked for, and the game sees the engine's own upper limit.
    EXPECT_FLOAT_EQ(h.engine.time().deltaTime, h.engine.time().maximumDeltaTime);
}

}  // namespace

// The steady clock as a broken or hand-set one gives it: it steps between two frames or inside one.
// A step backwards or a jump of a day is one frame of the longest length, and the frame limiter never
// waits longer than one frame from now, so a quit (SIGTERM) is answered within a frame.
TEST(FrameOrder, AClockThatStepsBackOrJumpsIsOneLongestFrameAndNeverALongWait) {
    struct WaitingPlatform : HeadlessPlatform {
        using HeadlessPlatform::HeadlessPlatform;
        // Notes how long the engine wants to wait and returns without moving the clock, so time
        // passes only where the test or the stepper adds it.
        void waitUntil(double deadline) override { waits.push_back(deadline - clock); }
        std::vector<double> waits;
    };
    // Steps the clock inside the frame, after the engine has read it at the frame's start.
    struct ClockStepper : Behaviour {
        WaitingPlatform* platform = nullptr;
        double* step = nullptr;
        void update() override {
            // Cleared after use, so one case steps the clock in one frame only.
            platform->clock += *step;
            *step = 0;
        }
    };
    struct Case {
        const char* name;
        double before, during;  // seconds the clock steps before the frame, and inside it
        bool longestFrame;      // the stepped frame (or the next, for a step inside one) counts as the longest
    };
    const Case cases[] = {
        {"back 20 s between frames", -20.0, 0.0, true},
        {"back 20 s inside a frame", 0.0, -20.0, true},
        {"ahead a day", 86400.0, 0.0, true},
        {"back 2 h inside a frame", 0.0, -7200.0, true},
        {"ahead a day inside a frame", 0.0, 86400.0, true},
        {"a stall of 5 s", 5.0, 0.0, true},
        {"still", 0.0, 0.0, false},
    };
    // A fresh platform and engine for each case, so a clock thrown off by one cannot reach the
    // next. The platform is declared first and so outlives the engine that refers to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaitingPlatform platform;
        platform.clock = 1000.0;
        double during = 0;
        Engine engine(platform, SceneTable{{0, "S", [&](Scene& s) {
                                               auto& b = s.createObject("clock").addComponent<ClockStepper>();
                                               b.platform = &platform;
                                               b.step = &during;
                                           }}});
        engine.scenes().loadSceneAsync(0);
        const double period = 1.0 / engine.targetFrameRate;
        // Three ordinary frames get the scene loaded and give the engine a previous clock reading
        // to measure the step against.
        for (int i = 0; i < 3; ++i) {
            platform.clock += period;
            engine.frame();
        }
        platform.clock += period + c.before;
        during = c.during;
        engine.frame();
        float stepped = engine.time().deltaTime;
        // The engine reads the clock at the start of a frame, so a step inside one shows up only
        // at the next reading. With -20 s inside a frame, the next frame starts about 19.98 s
        // before the last one did, and that is the length to check.
        if (c.during != 0.0) {
            platform.clock += period;
            engine.frame();
            stepped = engine.time().deltaTime;
        }
        EXPECT_FLOAT_EQ(stepped, c.longestFrame ? engine.time().maximumDeltaTime : static_cast<float>(period));
        platform.clock += period;
        engine.frame();
        EXPECT_NEAR(engine.time().deltaTime, period, 1e-4) << "the frames after the step are their own length";
        // Without a recorded wait the loop below would pass having checked nothing.
        ASSERT_FALSE(platform.waits.empty());
        // A deadline kept from before a 20 s step back would ask for a wait of about 20 s. The
        // 1e-9 allows for rounding.
        for (double w : platform.waits) EXPECT_LE(w, period + 1e-9) << "a wait toward a far deadline";
    }
}
