// The match flow's costs: a forest frame during the revive's grace (the revive step re-applied and
// two sequences started every frame, some nine hundred waiting at once), against one without it;
// and the time from asking for an end screen to its first frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/Scenes.hpp"
#include "harness/GameHarness.hpp"
#include "match/ReviveMenu.hpp"
#include "state/GameState.hpp"

namespace {

void BM_ForestFrame(benchmark::State& state, bool grace) {
    vtest::GameHarness h;
    h.load(content::kForest);
    h.stepSeconds(9.0);
    auto* revive = h.engine.scenes().findObjectOfType<game::ReviveMenu>();
    if (grace) {
        game::currentState().match.VantorAI.fear = 1.0f;
        h.stepSeconds(3.0);
        revive->onReviveButton();
        revive->onAdFinished("interstitial", engine::ShowResult::Finished);
        h.stepSeconds(8.0);  // a full grace: the most sequences waiting at once
    }
    for (auto _ : state) {
        // Keep the grace going for as long as the measurement runs.
        if (grace && !revive->rewardedCompleted) revive->rewardedCompleted = true;
        h.step();
    }
    state.counters["sequences"] = static_cast<double>(h.engine.sequences().waitingCount());
}
BENCHMARK_CAPTURE(BM_ForestFrame, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ForestFrame, inGrace, true)->Unit(benchmark::kMillisecond);

void BM_EndSceneLoadToFirstFrame(benchmark::State& state, bool death) {
    for (auto _ : state) {
        vtest::GameHarness h;
        h.load(content::kMainMenu);
        auto t0 = std::chrono::steady_clock::now();
        if (death)
            h.load(content::kDeathName);
        else
            h.load(content::kWinScreen);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK_CAPTURE(BM_EndSceneLoadToFirstFrame, win, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_EndSceneLoadToFirstFrame, death, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
