// The desert and the farm headless, as the forest's bench measures it: a walking match frame with
// every behaviour, physics, visibility and audio bookkeeping, and the time from asking for the load
// to the match's first frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/Scenes.hpp"
#include "harness/GameHarness.hpp"
#include "state/GameState.hpp"

namespace {

void BM_OpenMapMatchFrame(benchmark::State& state) {
    vtest::GameHarness h;
    h.load(static_cast<int>(state.range(0)));
    h.stepSeconds(9.0);  // past the intro
    h.padAxis(1, 1.0f);
    game::currentState().menu.MainMenu.isUsingGamepad = true;
    for (auto _ : state) h.step();
    state.counters["objects"] = static_cast<double>(h.engine.scenes().activeScene().objects().size());
}
BENCHMARK(BM_OpenMapMatchFrame)->Arg(content::kDesert)->Arg(content::kFarming)->Unit(benchmark::kMillisecond);

void BM_OpenMapLoadToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        vtest::GameHarness h;
        h.load(content::kMainMenu);
        auto t0 = std::chrono::steady_clock::now();
        h.load(static_cast<int>(state.range(0)));
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(BM_OpenMapLoadToFirstFrame)->Arg(content::kDesert)->Arg(content::kFarming)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
