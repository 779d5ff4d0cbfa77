// The Vantor in the forest match headless: the whole frame with it awake and watching the player,
// its own steps alone (ray, meter, facing, static effects), and the frame after a teleport, when
// the no-go places near its new spot are looked at.
#include <benchmark/benchmark.h>

#include "content/Scenes.hpp"
#include "harness/GameHarness.hpp"
#include "monster/StaticEffect.hpp"
#include "monster/VantorAI.hpp"
#include "state/GameState.hpp"

namespace {

struct AwakeForest {
    vtest::GameHarness h;
    engine::SceneObject* player = nullptr;
    game::VantorAI* ai = nullptr;
    game::StaticEffect* effect = nullptr;

    AwakeForest() {
        h.load(content::kForest);
        h.stepSeconds(9.0);  // past the intro
        auto& scene = h.engine.scenes().activeScene();
        player = scene.find("Player");
        ai = scene.find("Vantor")->getComponent<game::VantorAI>();
        effect = scene.find("Fear Effects")->getComponent<game::StaticEffect>();
        game::currentState().match.Dead.canStaticEffect = true;
        game::currentState().match.PagesSystem.pagesCount = 1;
        game::currentState().match.VantorAI.canTeleport = true;
        standAhead();
        h.step(3);
    }
    // Nine units up the path, in plain sight.
    void standAhead() {
        engine::Transform& body = player->transform();
        engine::Vec3 p = body.position() + body.forward() * 9.0f;
        ai->transform().setPosition({p.x, 0, p.z});
    }
    // Keeps it there and the meter in its middle, so every term runs and nothing ends the match.
    void hold() {
        ai->amountTime = 0;
        game::currentState().match.VantorAI.fear = 0.5f;
        game::currentState().match.VantorAI.canTeleport = true;
    }
};

void BM_ForestMatchFrameVantorWatching(benchmark::State& state) {
    AwakeForest f;
    for (auto _ : state) {
        f.hold();
        f.h.step();
    }
    state.counters["canFear"] = f.ai->canFear ? 1 : 0;
}
BENCHMARK(BM_ForestMatchFrameVantorWatching)->Unit(benchmark::kMillisecond);

void BM_VantorStepsAlone(benchmark::State& state) {
    AwakeForest f;
    for (auto _ : state) {
        f.hold();
        f.ai->update();
        f.effect->update();
    }
}
BENCHMARK(BM_VantorStepsAlone)->Unit(benchmark::kMicrosecond);

void BM_FrameAfterATeleport(benchmark::State& state) {
    AwakeForest f;
    for (auto _ : state) {
        f.hold();
        f.ai->teleport();
        f.h.step(4);  // the check frame, the rest, and any re-teleport's check
        state.PauseTiming();
        f.standAhead();
        state.ResumeTiming();
    }
    state.counters["frames"] = 4;
}
BENCHMARK(BM_FrameAfterATeleport)->Unit(benchmark::kMillisecond);

// The forest frame of the player walking with the Vantor dormant, and the same frame with everything
// of the Vantor hidden: the difference is what it costs standing and waiting.
void forestWalk(benchmark::State& state, bool withVantor) {
    vtest::GameHarness h;
    h.load(content::kForest);
    h.stepSeconds(9.0);
    if (!withVantor)
        for (const char* name : {"Vantor", "Fear Static", "Fear Effects", "Re-teleport Volumes"})
            h.engine.scenes().activeScene().find(name)->setActive(false);
    h.padAxis(1, 1.0f);
    game::currentState().menu.MainMenu.isUsingGamepad = true;
    for (auto _ : state) h.step();
}
void BM_ForestWalkVantorDormant(benchmark::State& state) { forestWalk(state, true); }
void BM_ForestWalkVantorHidden(benchmark::State& state) { forestWalk(state, false); }
BENCHMARK(BM_ForestWalkVantorDormant)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForestWalkVantorHidden)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
