// The harness's player actions: tapping a widget by name, stepping until something holds, and
// replaying what a player did.
#include <gtest/gtest.h>

#include "player/PlayerFixture.hpp"
#include "harness/GameStateAccess.hpp"

namespace vtest {
namespace {

class HarnessActions : public PlayerTest {};

TEST_F(HarnessActions, TapsPressWidgetsByNameAndMissNothingElse) {
    giveControl();
    auto paused = [] { return vtest::match().GameMenu.isPaused; };
    ASSERT_TRUE(h.tap("Pause Button"));
    ASSERT_TRUE(h.stepUntil(paused, 1.0));
    EXPECT_TRUE(world.rig.pause.panel->activeSelf());
    ASSERT_TRUE(h.tap("Continue Button"));
    ASSERT_TRUE(h.stepUntil([&] { return !paused(); }, 1.0));
    h.stepSeconds(0.5);
    // Hidden now, and unknown: no touch at all.
    EXPECT_FALSE(h.tap("Continue Button"));
    EXPECT_FALSE(h.tap("No Such Widget"));
    EXPECT_FALSE(vtest::match().GameMenu.isPaused);
}

TEST_F(HarnessActions, StepUntilStopsWhenTheConditionHoldsOrTheGameTimeLimitPasses) {
    const double start = h.engine.time().time;
    EXPECT_TRUE(h.stepUntil([&] { return h.engine.time().time >= start + 0.5; }, 2.0));
    EXPECT_NEAR(h.engine.time().time, start + 0.5, GameHarness::kFrame);
    const double before = h.engine.time().time;
    EXPECT_FALSE(h.stepUntil([] { return false; }, 1.0));
    EXPECT_NEAR(h.engine.time().time, before + 1.0, GameHarness::kFrame);
    // Already true: no frame is stepped.
    const long frames = h.framesStepped;
    EXPECT_TRUE(h.stepUntil([] { return true; }, 1.0));
    EXPECT_EQ(h.framesStepped, frames);
}

TEST_F(HarnessActions, AReplayedWalkEndsWhereTheRecordedOneDid) {
    giveControl();
    const engine::Vec3 start = position();
    h.startRecording();
    holdJoystick({0.3f, 1.0f});
    h.stepSeconds(1.5);
    releaseJoystick();
    h.step(10);
    const InputRecording walk = h.stopRecording();
    const engine::Vec3 end = position();
    ASSERT_GT(glm::length(end - start), 1.5f);

    // A fresh match of the same ground, the same walk played back.
    PlayerWorld again;
    GameHarness other(engine::SceneTable{{3, "", [&](engine::Scene& s) { buildPlayerWorld(s, again, options); }}});
    vtest::match().GameMenu.sensitivityValue = 12;
    other.load(3);
    giveControl();
    other.replay(walk);
    const engine::Vec3 replayed = again.rig.body->transform().position();
    EXPECT_NEAR(replayed.x, end.x, 1e-4f);
    EXPECT_NEAR(replayed.z, end.z, 1e-4f);
}

}  // namespace
}  // namespace vtest
