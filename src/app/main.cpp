// The desktop app: opens the SDL window, boots the engine with every subsystem and the game's scene
// table, and runs the frame loop.
#include <cstdio>
#include <string>

#include "content/Scenes.hpp"
#include "content/render/ProvingScene.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "state/PadMap.hpp"

int main() {
    engine::SdlPlatform platform;
    if (!platform.open({})) {
        std::fprintf(stderr, "Vantor cannot start: %s\n", platform.error().c_str());
        return 2;
    }
    engine::SceneTable table = content::gameScenes();
    table.add({-1, content::kProvingSceneName, content::buildProvingScene});
    engine::Engine eng(platform, table);

    engine::SystemsOptions options;
    options.draw = true;
    engine::EngineSystems systems(eng, options);
    systems.renderer.vsyncHook = [&platform](bool on) { return platform.setVSync(on); };
    if (!systems.drawing) std::fprintf(stderr, "Vantor: %s (the window stays black)\n", systems.drawError.c_str());
    // The desktop mouse stands in for a finger; a real touch screen sends its own finger events.
    systems.input.mouseAsFinger = true;
    systems.input.setPadMap(vocab::padMap());

    eng.scenes().loadSceneAsync(content::kStartScene);
    eng.run();
    return 0;
}
