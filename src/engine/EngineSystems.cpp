#include "engine/EngineSystems.hpp"

#include "engine/core/Log.hpp"

namespace engine {

EngineSystems::EngineSystems(Engine& engine, SystemsOptions options) : engine_(&engine) {
    audio = std::make_unique<AudioSystem>(options.audio);
    engine.provide<Input>(input);
    engine.provide<Ui>(ui);
    engine.provide<PhysicsWorld>(physics);
    engine.provide<Renderer>(renderer);
    engine.provide<AudioSystem>(*audio);
    engine.provide<AdService>(adNetwork);
    // The game hands the built-in network what it shows, whether or not it is the service in use.
    engine.provide<BuiltInAdNetwork>(adNetwork);
    engine.addSubsystem(input);
    engine.addSubsystem(ui);
    engine.addSubsystem(physics);
    engine.addSubsystem(renderer);
    engine.addSubsystem(*audio);
    // Last: it takes the fingers before input sees them, and draws after the interface.
    engine.addSubsystem(adNetwork);
    if (options.draw) {
        drawing = renderer.initDevice(options.assetDir.empty() ? Renderer::defaultAssetDirectory() : options.assetDir,
                                      options.programCacheDir);
        if (!drawing) {
            drawError = renderer.lastError();
            debugLog("Renderer: " + drawError);
        }
    }
}

EngineSystems::~EngineSystems() {
    // Scene objects hold components registered with these subsystems: let them go first.
    engine_->scenes().unloadAll();
    for (Subsystem* s : {static_cast<Subsystem*>(&input), static_cast<Subsystem*>(&ui), static_cast<Subsystem*>(&physics),
                         static_cast<Subsystem*>(&renderer), static_cast<Subsystem*>(audio.get()), static_cast<Subsystem*>(&adNetwork)})
        engine_->removeSubsystem(*s);
    engine_->withdraw<Input>(input);
    engine_->withdraw<Ui>(ui);
    engine_->withdraw<PhysicsWorld>(physics);
    engine_->withdraw<Renderer>(renderer);
    engine_->withdraw<AudioSystem>(*audio);
    // The platform may have put its own advertising service in the slot: that one stays.
    engine_->withdraw<AdService>(adNetwork);
    engine_->withdraw<BuiltInAdNetwork>(adNetwork);
    engine_->overlayDrawList.clear();
    engine_->overlayCover = {};
}

}  // namespace engine
