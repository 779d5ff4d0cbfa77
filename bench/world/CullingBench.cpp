// Distance culling: the per-frame pass over every culled object of the forest, and over a grid of
// 3,000 objects, with the player walking so the limit sweeps across objects every frame.
#include <benchmark/benchmark.h>

#include "content/Scenes.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "harness/GameHarness.hpp"
#include "state/GameState.hpp"
#include "world/DistanceOptimization.hpp"

namespace {

using engine::Vec3;

// Loading the scene and stepping it for nine seconds happen before the timed loop, so only moving
// the player and the culling pass are measured. The player is looked up once, which keeps the
// search by name out of the figure too.
void BM_CullForest(benchmark::State& state) {
    vtest::GameHarness h;
    h.load(content::kForest);
    h.stepSeconds(9.0);
    const auto drawDistance = static_cast<std::int32_t>(state.range(0));
    auto* player = h.engine.scenes().activeScene().find("Player");
    float x = 0;
    for (auto _ : state) {
        // A small step each pass, as a walking player would move between frames.
        x += 0.03f;
        // Keeps the walk within about six units of the start: at 0.03 a pass that is roughly 200
        // passes, then the player jumps back to 0.
        if (x > 6) x = 0;
        player->transform().setPosition({x, 0.2f, 0});
        game::DistanceOptimization::cullAll(drawDistance);
    }
    state.counters["culled objects"] = static_cast<double>(game::DistanceOptimization::liveCount());
}
// Each Arg becomes one run's state.range(0), so the same walk is timed with draw distances 20 and
// 60.
BENCHMARK(BM_CullForest)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_CullThreeThousand(benchmark::State& state) {
    engine::Transform* character = nullptr;
    // The builder captures the pointer by reference and fills it when the scene is built, so
    // load(3) must come before the timed loop uses it. Inside, the player has to be created before
    // the trees, because each culling component is handed the pointer's value at that moment.
    vtest::GameHarness h(engine::SceneTable{{3, "", [&character](engine::Scene& s) {
                                                 character = &s.createObject("Player").transform();
                                                 auto mesh = engine::Mesh::box(Vec3(1));
                                                 auto material = engine::makeMaterial({1, 1, 1, 1});
                                                 auto& parent = s.createObject("Trees");
                                                 for (int i = 0; i < 3000; ++i) {
                                                     auto& tree = s.createObject("Tree", &parent);
                                                     // Sixty columns by fifty rows, 2.5 apart: i = 61 is
                                                     // column 1, row 1, at x -72.5, z -59.5. The division
                                                     // by 60 must stay an integer one, or the rows would
                                                     // slant.
                                                     tree.transform().setPosition(
                                                         {static_cast<float>(i % 60) * 2.5f - 75, 0,
                                                          static_cast<float>(i / 60) * 2.5f - 62});
                                                     auto& trunk = s.createObject("Trunk", &tree);
                                                     trunk.addComponent<engine::MeshRenderer>(mesh, material);
                                                     trunk.addComponent<game::DistanceOptimization>().character = character;
                                                 }
                                             }}});
    h.load(3);
    float x = 0;
    for (auto _ : state) {
        x += 0.03f;
        if (x > 6) x = 0;
        character->setPosition({x, 0, 0});
        game::DistanceOptimization::cullAll(20);
    }
    state.counters["culled objects"] = static_cast<double>(game::DistanceOptimization::liveCount());
}
BENCHMARK(BM_CullThreeThousand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
