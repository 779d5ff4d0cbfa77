#pragma once
// The whole game on the headless backend: every subsystem (input, interface, physics, visibility,
// simulated audio), the game's scene table, and shared state reset as if the application had just
// started.
#include "engine/EngineSystems.hpp"
#include "harness/EngineHarness.hpp"

namespace vtest {

class GameHarness : public EngineHarness {
public:
    explicit GameHarness(engine::SceneTable table, int width = 1280, int height = 720);
    /// The game's own scene table.
    GameHarness();
    ~GameHarness();

    engine::EngineSystems systems;
};

}  // namespace vtest
