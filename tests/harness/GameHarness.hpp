#pragma once
// The whole game on the headless backend: every subsystem (input, interface, physics, visibility,
// simulated audio) and the game's scene table. Its engine's game state starts at every field's start
// value, as the application's does: a new harness is a new game.
#include <functional>
#include <string_view>

#include "engine/EngineSystems.hpp"
#include "harness/EngineHarness.hpp"

namespace vtest {

class GameHarness : public EngineHarness {
public:
    explicit GameHarness(engine::SceneTable table, int width = 1280, int height = 720);
    /// With the subsystems' own options: `options.draw` draws on the GL context current now.
    GameHarness(engine::SceneTable table, int width, int height, const engine::SystemsOptions& options);
    /// The game's own scene table.
    GameHarness();
    ~GameHarness();

    /// @brief Taps the shown object of that name at the centre of its rectangle, as a finger would:
    /// down, a frame, up, a frame. False (and no touch) when no shown object of that name is placed
    /// on a canvas.
    bool tap(std::string_view name, long long finger = 77);
    /// @brief Steps frames of `dt` until `done` holds, for at most `limitSeconds` of game time; true
    /// when it held. Checked before each frame, so a condition already true steps nothing.
    bool stepUntil(const std::function<bool()>& done, double limitSeconds, float dt = kFrame);

    engine::EngineSystems systems;
};

}  // namespace vtest
