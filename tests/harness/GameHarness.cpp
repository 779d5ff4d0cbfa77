/*
 * Adds the game's subsystems to the bare engine harness and offers what tests of whole screens
 * need. The shorter constructors lead to the one taking SystemsOptions, without drawing and with
 * simulated sound by default. tap() turns an object's name into a touch, and stepUntil() runs
 * frames towards a condition.
 */
#include "harness/GameHarness.hpp"

#include "content/Scenes.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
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
    : GameHarness(std::move(table), width, height, headlessOptions()) {}

GameHarness::GameHarness(engine::SceneTable table, int width, int height, const engine::SystemsOptions& options)
    : EngineHarness(std::move(table), width, height), systems(engine, options) {
    systems.input.setPadMap(vocab::padMap());
}

GameHarness::GameHarness() : GameHarness(content::gameScenes()) {}

GameHarness::~GameHarness() = default;

bool GameHarness::tap(std::string_view name, long long finger) {
    // The persistent scene is asked only when the active one has no object of that name.
    engine::SceneObject* o = engine.scenes().activeScene().find(name);
    if (!o) o = engine.scenes().persistentScene().find(name);
    if (!o || !o->activeInHierarchy()) return false;
    const auto* rect = o->getComponent<engine::RectTransform>();
    if (!rect) return false;
    const engine::Vec2 p = rect->screenCenter();
    touchDown(finger, p.x, p.y);
    step();
    touchUp(finger, p.x, p.y);
    step();
    return true;
}

bool GameHarness::stepUntil(const std::function<bool()>& done, double limitSeconds, float dt) {
    const double end = engine.time().time + limitSeconds;
    while (!done()) {
        // Looked at after the condition, so one that comes true on the last frame still counts.
        if (engine.time().time >= end) return false;
        step(1, dt);
    }
    return true;
}

}  // namespace vtest
