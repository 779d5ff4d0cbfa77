#include <gtest/gtest.h>

#include "engine/core/Animator.hpp"
#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

struct AnimatorTest : ::testing::Test {
    Animator* anim = nullptr;
    int steps = 0;
    float lastPose = -1;
    vtest::EngineHarness h{{{0, "S", [this](Scene& s) {
                                 anim = &s.createObject("body").addComponent<Animator>();
                                 // A one-second walk cycle with a footfall at each half.
                                 anim->addState("walk", {1.0f, true, {{0.5f, "step"}, {1.0f, "step"}},
                                                         [this](float t, float) { lastPose = t; }},
                                                [](const Animator& a) { return a.getBool("isWalking"); });
                                 anim->addState("idle", {2.0f, true, {}, nullptr}, nullptr);
                                 anim->onEvent = [this](std::string_view e) { steps += e == "step"; };
                             }}}};
    void SetUp() override { h.load(0); }
};

TEST_F(AnimatorTest, StateFollowsTheBooleans) {
    EXPECT_EQ(anim->currentState(), "idle");
    anim->setBool("isWalking", true);
    h.step();
    EXPECT_EQ(anim->currentState(), "walk");
    anim->setBool("isWalking", false);
    h.step();
    EXPECT_EQ(anim->currentState(), "idle");
}

// Footfalls follow the playback speed: half speed, half the steps; speed 0 freezes the clip.
TEST_F(AnimatorTest, EventsFireAtTheRateOfThePlaybackSpeed) {
    struct Case {
        float speed;
        int stepsIn19Over6s;
    };
    for (Case c : {Case{1.0f, 6}, Case{0.5f, 3}, Case{1.18f, 7}, Case{0.0f, 0}}) {
        anim->setBool("isWalking", false);
        h.step();
        anim->setBool("isWalking", true);
        anim->speed = c.speed;
        steps = 0;
        h.step(190);  // 3.17 s: clear of the footfall boundaries
        EXPECT_EQ(steps, c.stepsIn19Over6s) << "speed " << c.speed;
    }
}

TEST_F(AnimatorTest, ALongFramePassesEveryFootfallOnce) {
    anim->setBool("isWalking", true);
    h.step(1, 0.5f);  // a stall: the clip crosses its seam within one frame
    h.step(1, 0.5f);
    h.step(1, 0.5f);
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(lastPose, 0.5f, 1e-4f);
}

}  // namespace
