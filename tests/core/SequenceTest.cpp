/*
 * Exercises coroutine sequences owned by a behaviour: when they start, when waits resume, and what
 * ends them. Starting a sequence runs it up to its first co_await inside the call; later parts run
 * as the harness steps frames. Each part leaves a mark with the frame and time, and the tests
 * count or look up these marks by name. Sequences end by finishing, by a stop of all sequences on
 * their behaviour, or with their owner's destruction. After a destruction the tests read only the
 * engine's waiting count, because the behaviour holding the marks is gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

// A behaviour whose sequences note the frame and time at each step.
class Stepper : public Behaviour {
public:
    struct Mark {
        std::string what;
        std::uint64_t frame;
        double time;
    };
    std::vector<Mark> marks;

    void note(std::string what) {
        marks.push_back({std::move(what), Engine::current().time().frameCount, Engine::current().time().time});
    }
    // The tag is taken by value because the coroutine outlives the calling expression. A reference
    // to a temporary string would dangle after the first wait.
    Sequence WaitThenMark(double seconds, std::string tag) {
        note(tag + ":start");
        co_await wait(seconds);
        note(tag + ":done");
    }
    // Waits before it notes, so the starting call leaves no mark and the number of marks equals
    // the number of frames stepped since.
    Sequence Forever(std::string tag) {
        for (;;) {
            co_await nextFrame();
            note(tag);
        }
    }
    Sequence StopsItself() {
        note("self:start");
        co_await wait(0.1);
        stopAllSequences();
        note("self:after-stop");  // the running step finishes
        co_await nextFrame();
        note("self:never");
    }
};

struct SequenceTest : ::testing::Test {
    Stepper* s = nullptr;
    // The builder runs when SetUp loads scene 0, and only then does s point to a behaviour. The
    // scene owns it, so s is valid only while that object lives.
    vtest::EngineHarness h{{{0, "S", [this](Scene& sc) { s = &sc.createObject("x").addComponent<Stepper>(); }}}};
    void SetUp() override { h.load(0); }
    int count(const std::string& what) const {
        int n = 0;
        for (auto& m : s->marks) n += m.what == what;
        return n;
    }
    // Returns the first match, or null when there is none, so check count() before using the
    // result. The pointer leads into the vector and may dangle after the next note().
    const Stepper::Mark* find(const std::string& what) const {
        for (auto& m : s->marks)
            if (m.what == what) return &m;
        return nullptr;
    }
};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartingCall) {
    s->startSequence(s->WaitThenMark(1.0, "a"));
    ASSERT_EQ(s->marks.size(), 1u);
    EXPECT_EQ(s->marks[0].what, "a:start");
    EXPECT_EQ(s->runningSequences(), 1u);
}

// Summing 1/60 s steps must not push a wait a frame late: a 2.5 s wait started at frame F resumes at
// frame F + 150 exactly, and so on for other awkward lengths.
struct WaitCase {
    double seconds;
    // Length of each stepped frame in seconds.
    float dt;
    // Steps after the start at which the wait must end, neither earlier nor later.
    int frames;
};
class WaitFrames : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitFrames, ResumeOnTheFirstFrameAtOrPastTheWait) {
    const auto c = GetParam();
    s->startSequence(s->WaitThenMark(c.seconds, "w"));
    // No frame has passed since the start, so this is the frame in which the wait began.
    const auto start = h.engine.time().frameCount;
    // Steps to one frame short of the end. With frames equal to 1 the loop does not run, and the
    // single step below must resume the wait.
    for (int i = 0; i < c.frames - 1; ++i) {
        h.step(1, c.dt);
        ASSERT_EQ(count("w:done"), 0) << "resumed early at frame +" << i + 1;
    }
    h.step(1, c.dt);
    ASSERT_EQ(count("w:done"), 1) << "did not resume at frame +" << c.frames;
    EXPECT_EQ(find("w:done")->frame - start, static_cast<std::uint64_t>(c.frames));
}

// For the longer waits the count is seconds divided by dt: 42.6 s at 1/60 s is 2556, and 2.8 s at
// 0.4 s is 7. A wait of 0.05 s inside a 0.1 s frame takes one frame, and a wait of zero still
// takes one.
INSTANTIATE_TEST_SUITE_P(Waits, WaitFrames,
                         ::testing::Values(WaitCase{2.5, 1.0f / 60.0f, 150}, WaitCase{8.5, 1.0f / 60.0f, 510},
                                           WaitCase{0.1, 1.0f / 60.0f, 6}, WaitCase{1.0, 1.0f / 30.0f, 30},
                                           WaitCase{42.6, 1.0f / 60.0f, 2556}, WaitCase{0.05, 0.1f, 1},
                                           WaitCase{0.0, 1.0f / 60.0f, 1}, WaitCase{2.8, 0.4f, 7}));

TEST_F(SequenceTest, SeveralSequencesOfOneBehaviourRunSideBySide) {
    s->startSequence(s->WaitThenMark(0.5, "a"));
    s->startSequence(s->WaitThenMark(0.25, "b"));
    s->startSequence(s->Forever("tick"));
    h.stepSeconds(0.6);
    EXPECT_EQ(count("a:done"), 1);
    EXPECT_EQ(count("b:done"), 1);
    EXPECT_LT(find("b:done")->frame, find("a:done")->frame);
    // At 1/60 s a frame, 0.6 s is 36 frames; the bound leaves one frame of slack.
    EXPECT_GE(count("tick"), 35);
    EXPECT_EQ(s->runningSequences(), 1u);
}

TEST_F(SequenceTest, StopAllEndsEveryWaitingSequenceOfThatBehaviourOnly) {
    Stepper* other = nullptr;
    other = &h.engine.scenes().activeScene().createObject("y").addComponent<Stepper>();
    s->startSequence(s->WaitThenMark(0.5, "a"));
    s->startSequence(s->Forever("tick"));
    other->startSequence(other->WaitThenMark(0.5, "o"));
    h.step(3);
    int ticks = count("tick");
    s->stopAllSequences();
    // The count drops inside the stopping call, before any frame is stepped.
    EXPECT_EQ(s->runningSequences(), 0u);
    h.stepSeconds(1.0);
    EXPECT_EQ(count("tick"), ticks);
    EXPECT_EQ(count("a:done"), 0);
    // Two marks, start and done: the stop on s must not reach a behaviour on another object.
    ASSERT_EQ(other->marks.size(), 2u);
    EXPECT_EQ(other->marks[1].what, "o:done");
}

TEST_F(SequenceTest, StopAllFromInsideASequenceEndsItAtItsNextWait) {
    s->startSequence(s->StopsItself());
    h.stepSeconds(0.5);
    EXPECT_EQ(count("self:after-stop"), 1);
    EXPECT_EQ(count("self:never"), 0);
    // Stopping from inside must also leave nothing behind in the engine's waiting list, where the
    // sequence would otherwise stay suspended at its last co_await.
    EXPECT_EQ(h.engine.sequences().waitingCount(), 0u);
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsItsSequences) {
    s->startSequence(s->Forever("tick"));
    s->startSequence(s->WaitThenMark(0.2, "a"));
    s->object().destroy();
    h.step();  // destroyed at the end of this frame
    h.stepSeconds(0.5);
    // Counted on the engine, as s no longer points to a live behaviour.
    EXPECT_EQ(h.engine.sequences().waitingCount(), 0u);
}

TEST_F(SequenceTest, NextFrameResumesExactlyOnceAFrame) {
    s->startSequence(s->Forever("tick"));
    h.step(10);
    EXPECT_EQ(count("tick"), 10);
}

}  // namespace
