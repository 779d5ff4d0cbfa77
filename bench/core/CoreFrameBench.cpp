// Per-frame cost of the core: 10,000 objects, each with one behaviour and one waiting sequence.
#include <benchmark/benchmark.h>

#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

// Measures one engine step over 10,000 objects, each with a Ticker whose update adds up time and
// whose sequence, started in create, sits waiting.
struct Ticker : Behaviour {
    float acc = 0;
    void create() override { startSequence(Pulse()); }
    void update() override { acc += deltaTime(); }
    Sequence Pulse() {
        for (;;) {
            // The long wait keeps the sequence parked across many frames, so the cost measured is
            // mostly that of holding it, not resuming it.
            co_await wait(1000.0);
            acc = 0;
        }
    }
};

void BM_CoreFrame10k(benchmark::State& state) {
    vtest::EngineHarness h({{0, "Bench", [](Scene& s) {
                                 for (int i = 0; i < 10000; ++i) s.createObject("o").addComponent<Ticker>();
                             }}});
    h.load(0);
    for (auto _ : state) h.step();
    state.counters["objects"] = static_cast<double>(h.engine.scenes().activeScene().objects().size());
    state.counters["sequences"] = static_cast<double>(h.engine.sequences().waitingCount());
}
BENCHMARK(BM_CoreFrame10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
