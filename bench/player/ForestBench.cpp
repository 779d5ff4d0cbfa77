// The forest match headless: every behaviour, physics, visibility and audio bookkeeping, no drawing;
// and the time from asking for the load to the first frame of the match.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/Scenes.hpp"
#include "harness/GameHarness.hpp"
#include "state/GameState.hpp"

namespace {

void BM_ForestMatchFrame(benchmark::State& state) {
    vtest::GameHarness h;
    h.load(content::kForest);
    h.stepSeconds(9.0);  // past the intro: the player has control
    // Walk forward on the stick while the frames are measured, so movement and footsteps run too.
    h.padAxis(1, 1.0f);
    game::currentState().menu.MainMenu.isUsingGamepad = true;
    for (auto _ : state) h.step();
    state.counters["objects"] = static_cast<double>(h.engine.scenes().activeScene().objects().size());
}
BENCHMARK(BM_ForestMatchFrame)->Unit(benchmark::kMillisecond);

void BM_ForestLoadToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        vtest::GameHarness h;
        h.load(content::kMainMenu);
        auto t0 = std::chrono::steady_clock::now();
        h.load(content::kForest);  // requested, swapped in, created and run for its first frame
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(BM_ForestLoadToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
