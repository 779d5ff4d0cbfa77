#include "harness/GameHarness.hpp"

#include "content/Scenes.hpp"
#include "state/SharedState.hpp"
#include "state/PadMap.hpp"

namespace vtest {

namespace {
engine::SystemsOptions headlessOptions() {
    engine::SystemsOptions o;
    o.draw = false;
    o.audio.backend = engine::AudioBackend::Simulated;
    return o;
}
}  // namespace

GameHarness::GameHarness(engine::SceneTable table, int width, int height)
    : EngineHarness(std::move(table), width, height), systems(engine, headlessOptions()) {
    shared::resetAll();
    systems.input.setPadMap(vocab::padMap());
}

GameHarness::GameHarness() : GameHarness(content::gameScenes()) {}

GameHarness::~GameHarness() { shared::resetAll(); }

}  // namespace vtest
