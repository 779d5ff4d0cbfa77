#pragma once
// Every subsystem of the engine in one place, added to an engine in the order the frame needs them:
// input, then the interface that routes its fingers, physics, rendering, audio.
#include <memory>
#include <string>

#include "engine/ads/BuiltInAdNetwork.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Ui.hpp"

namespace engine {

struct SystemsOptions {
    /// Open a GL device for drawing (needs the platform's GL context to be current).
    bool draw = false;
    /// Where the renderer finds its font and shaders; empty = the default folder.
    std::string assetDir;
    /// Where linked shader programs are kept between runs; empty = compiled at every start.
    std::string programCacheDir;
    AudioOptions audio;
};

/// @brief Owns the subsystems of one engine and wires them in; they leave with it.
class EngineSystems {
public:
    EngineSystems(Engine& engine, SystemsOptions options);
    ~EngineSystems();
    EngineSystems(const EngineSystems&) = delete;
    EngineSystems& operator=(const EngineSystems&) = delete;

    Input input;
    Ui ui;
    PhysicsWorld physics;
    Renderer renderer;
    std::unique_ptr<AudioSystem> audio;
    /// Our own advertising network; the engine's service unless the platform brings another.
    BuiltInAdNetwork adNetwork;
    /// False when drawing was asked for and the device could not start (reason in drawError).
    bool drawing = false;
    std::string drawError;

private:
    Engine* engine_;
};

}  // namespace engine
