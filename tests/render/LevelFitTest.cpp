// The level a device gets before its player chooses one, and the world's share of pixels fitted to slow frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/LevelFit.hpp"

namespace {

using engine::LevelFit;
using engine::ScaleBudget;

struct FitCase {
    const char* name;
    std::vector<float> timedMs;  // the timed frames, repeated to fill the count
    const char* gpu;
    int expected;
};

class LevelFitPicks : public ::testing::TestWithParam<FitCase> {};

TEST_P(LevelFitPicks, PicksFromTheMedianAndTheGpuOnlyLowersIt) {
    const FitCase& c = GetParam();
    LevelFit fit;
    fit.start(c.gpu);
    // The first frames compile programs and make the font: long, and not counted.
    for (int i = 0; i < LevelFit::kSettleFrames; ++i) EXPECT_FALSE(fit.onFrame(900.0f));
    bool picked = false;
    for (int i = 0; i < LevelFit::kTimedFrames; ++i) {
        EXPECT_FALSE(picked) << "picked before the timed frames were all in";
        picked = fit.onFrame(c.timedMs[static_cast<std::size_t>(i) % c.timedMs.size()]);
    }
    ASSERT_TRUE(picked);
    EXPECT_FALSE(fit.timing());
    EXPECT_EQ(fit.level(), c.expected);
    // Once picked, later frames change nothing.
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(fit.onFrame(500.0f));
    EXPECT_EQ(fit.level(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Render, LevelFitPicks,
    ::testing::Values(FitCase{"SixtyAFrameKeepsHigh", {16.7f}, "", 2},
                      FitCase{"AtTheHighBarStaysHigh", {LevelFit::kHighMs}, "", 2},
                      FitCase{"ThirtyAFrameIsMedium", {33.3f}, "", 1},
                      FitCase{"TwentyAFrameIsLow", {50.0f}, "", 0},
                      FitCase{"AFewSlowFramesDoNotDecide", {16.7f, 16.7f, 120.0f}, "", 2},
                      FitCase{"MostlySlowFramesDo", {16.7f, 120.0f, 120.0f}, "", 0},
                      FitCase{"AnOldGpuIsLowHoweverFast", {16.7f}, "Mali-400 MP", 0},
                      FitCase{"AMidGpuIsAtMostMedium", {16.7f}, "Adreno (TM) 506", 1},
                      FitCase{"AGpuNameNeverRaisesTheLevel", {50.0f}, "Adreno (TM) 740", 0},
                      FitCase{"AMaskedNameSaysNothing", {16.7f}, "WebKit WebGL", 2}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

TEST(LevelFit, CancelledOrSettlingAgainPicksNothingEarly) {
    LevelFit fit;
    fit.start("");
    for (int i = 0; i < LevelFit::kSettleFrames + LevelFit::kTimedFrames / 2; ++i) fit.onFrame(30.0f);
    // The page came back from the background: its first frame spans the time away.
    fit.settleAgain();
    for (int i = 0; i < LevelFit::kSettleFrames; ++i) EXPECT_FALSE(fit.onFrame(5000.0f));
    for (int i = 0; i < LevelFit::kTimedFrames / 2; ++i) fit.onFrame(16.0f);
    EXPECT_TRUE(fit.picked());
    EXPECT_EQ(fit.level(), 1) << "half the timed frames at 30 ms and half at 16 ms: the median is the slow half's";

    // The player chose a level: the timing stops and nothing is ever picked.
    LevelFit chosen;
    chosen.start("");
    chosen.onFrame(60.0f);
    chosen.cancel();
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(chosen.onFrame(60.0f));
    EXPECT_FALSE(chosen.picked());
}

struct ScaleCase {
    const char* name;
    float levelShare;
    std::vector<float> roundMs;  // one frame length per round of timed frames
    float expected;
};

class ScaleBudgetRounds : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleBudgetRounds, StepsDownWhileSlowAndStopsAtTheFloor) {
    const ScaleCase& c = GetParam();
    ScaleBudget b;
    b.reset(c.levelShare);
    for (float ms : c.roundMs)
        for (int i = 0; i < ScaleBudget::kSettleFrames + ScaleBudget::kTimedFrames; ++i) b.onFrame(ms);
    EXPECT_NEAR(b.share(), c.expected, 1e-4f);
    EXPECT_TRUE(b.settled());
    for (int i = 0; i < 400; ++i) b.onFrame(500.0f);
    EXPECT_NEAR(b.share(), c.expected, 1e-4f) << "settled: it never steps again";
}

constexpr float kStep = ScaleBudget::kStep;

INSTANTIATE_TEST_SUITE_P(
    Render, ScaleBudgetRounds,
    ::testing::Values(ScaleCase{"FastKeepsTheLevelsShare", 1.0f, {16}, 1.0f},
                      ScaleCase{"SlowOnceThenFine", 1.0f, {60, 30}, kStep},
                      ScaleCase{"SlowTwiceThenFine", 0.85f, {60, 60, 30}, 0.85f * kStep * kStep},
                      ScaleCase{"AlwaysSlowEndsAtTheFloor", 1.0f, {90, 90, 90, 90, 90, 90}, ScaleBudget::kFloor},
                      ScaleCase{"AtTheFloorAlready", ScaleBudget::kFloor, {}, ScaleBudget::kFloor}),
    [](const ::testing::TestParamInfo<ScaleCase>& p) { return std::string(p.param.name); });

}  // namespace
