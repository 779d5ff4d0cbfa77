// The level's anti-aliasing fitted to the device, and the fog's reach the renderer draws to.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/RenderSettings.hpp"
#include "engine/render/SampleBudget.hpp"

namespace {

using engine::SampleBudget;

// Feeds `frames` frames of `ms` each.
void feed(SampleBudget& b, float ms, int frames) {
    for (int i = 0; i < frames; ++i) b.onFrame(ms);
}

constexpr int kRound = SampleBudget::kSettleFrames + SampleBudget::kTimedFrames;

struct BudgetCase {
    const char* name;
    int asked;
    bool software;
    std::vector<float> roundMs;  // one frame length per round of timed frames
    int expected;
};

class SampleBudgetRounds : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(SampleBudgetRounds, SettleOnTheHighestCountWithinBudget) {
    const BudgetCase& c = GetParam();
    SampleBudget b;
    b.reset(c.asked, c.software);
    for (float ms : c.roundMs) feed(b, ms, kRound);
    EXPECT_EQ(b.samples(), c.expected);
    EXPECT_FALSE(b.probing()) << "the choice must be final after these rounds";
    // Settled: even very slow frames later change nothing (no flicker between counts).
    feed(b, 500.0f, kRound * 4);
    EXPECT_EQ(b.samples(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Render, SampleBudgetRounds,
    ::testing::Values(BudgetCase{"FastDeviceKeepsAll", 8, false, {16}, 8},
                      BudgetCase{"SlowAtEightFineAtFour", 8, false, {60, 30}, 4},
                      BudgetCase{"SlowAtEveryCountEndsWithNone", 8, false, {90, 80, 70}, 0},
                      BudgetCase{"RightAtTheBudgetStays", 4, false, {SampleBudget::kBudgetMs}, 4},
                      BudgetCase{"SoftwareStartsWithNone", 8, true, {}, 0},
                      BudgetCase{"NoneAskedNoneGiven", 0, false, {}, 0}),
    [](const ::testing::TestParamInfo<BudgetCase>& p) { return std::string(p.param.name); });

TEST(SampleBudget, SettlingFramesAndOneSlowFrameDoNotStepDown) {
    SampleBudget b;
    b.reset(4, false);
    // Start-up frames (buffers, shader compiles) are long and are not counted.
    feed(b, 800.0f, SampleBudget::kSettleFrames);
    // Under half the timed frames slow: the median is still within budget.
    for (int i = 0; i < SampleBudget::kTimedFrames; ++i) b.onFrame(i % 3 == 0 ? 200.0f : 20.0f);
    EXPECT_EQ(b.samples(), 4);
    EXPECT_FALSE(b.probing());
    // Choosing the level again starts over.
    b.reset(4, false);
    EXPECT_TRUE(b.probing());
}

TEST(SampleBudget, KnowsSoftwareRenderersByTheirNames) {
    struct Row {
        const char* name;
        bool software;
    };
    const Row rows[] = {{"llvmpipe (LLVM 15.0.7, 256 bits)", true},
                        {"Google SwiftShader", true},
                        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
                        {"Software Rasterizer", true},
                        {"softpipe", true},
                        {"Mali-G78", false},
                        {"Adreno (TM) 650", false},
                        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                        {"", false}};
    for (const Row& r : rows) EXPECT_EQ(SampleBudget::isSoftwareRenderer(r.name), r.software) << r.name;
}

// Part-way flushes pay only where the driver shades on threads of its own; llvmpipe has none when held to
// one processor (taskset) or told LP_NUM_THREADS=0, and then each part costs another pass over its tiles.
TEST(SampleBudget, KnowsWhenASoftwareRendererShadesOnThreadsOfItsOwn) {
    struct Row {
        const char* what;
        const char* renderer;
        const char* lpNumThreads;
        int processors;
        bool threads;
    };
    const char* llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const Row rows[] = {
        {"every core", llvmpipe, nullptr, 15, true},
        {"held to one processor", llvmpipe, nullptr, 1, false},
        {"told none", llvmpipe, "0", 15, false},
        {"told one on one processor", llvmpipe, "1", 1, true},
        {"told four", llvmpipe, "4", 1, true},
        {"an empty setting is the driver's own count", llvmpipe, "", 1, false},
        {"a setting that is not a number is the driver's own count", llvmpipe, "many", 8, true},
        {"SwiftShader keeps its pool", "Google SwiftShader", nullptr, 1, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SampleBudget::shadesOnItsOwnThreads(r.renderer, r.lpNumThreads, r.processors), r.threads) << r.what;
    EXPECT_GE(SampleBudget::processorsForThisProcess(), 1);
}

TEST(FogReach, LeavesTheCullShareOfColourAndIsUnboundedWithoutFog) {
    for (float density : {0.01f, 0.045f, 0.3f}) {
        const float reach = engine::RenderSettings::fogReach(density);
        EXPECT_NEAR(std::exp(-density * reach), engine::RenderSettings::kFogCullShare, 1e-4f) << density;
    }
    for (float density : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(engine::RenderSettings::fogReach(density), std::numeric_limits<float>::max()) << density;
}

}  // namespace
