// The desktop app: opens the SDL window, boots the engine with the game's scene table and runs the frame loop.
#include <cstdio>

#include "content/Scenes.hpp"
#include "content/render/ProvingScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Renderer.hpp"

int main() {
    engine::SdlPlatform platform;
    if (!platform.open({})) {
        std::fprintf(stderr, "Vantor cannot start: %s\n", platform.error().c_str());
        return 2;
    }
    engine::SceneTable table = content::gameScenes();
    // The renderer's proving scene rides along by name until the main menu is the start scene.
    table.add({-1, content::kProvingSceneName, content::buildProvingScene});
    engine::Engine eng(platform, table);

    engine::Renderer renderer;
    eng.renderer = &renderer;
    renderer.vsyncHook = [&platform](bool on) { return platform.setVSync(on); };
    if (!renderer.initDevice(engine::Renderer::defaultAssetDirectory()))
        std::fprintf(stderr, "Vantor: %s (the window stays black)\n", renderer.lastError().c_str());

    // ---- Lead: add the input, ui, physics and audio subsystems here, in frame order, before the renderer:
    //   eng.addSubsystem(input); eng.input = &input;  eng.addSubsystem(ui); eng.ui = &ui;
    //   eng.addSubsystem(physics); eng.physics = &physics;  (audio after the renderer: it follows in endFrame)
    eng.addSubsystem(renderer);

    eng.scenes().loadSceneAsync(std::string(content::kProvingSceneName));
    eng.run();
    return 0;
}
