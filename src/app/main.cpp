// Boots the engine on the desktop, registers the scene table and runs the frame loop.
#include <cstdio>

#include "content/Scenes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "state/SharedState.hpp"

int main() {
    engine::HeadlessPlatform platform;
    engine::Engine eng(platform, content::gameScenes());
    eng.scenes().loadSceneAsync(content::kForest);
    for (int i = 0; i < 120; ++i) eng.frame(1.0f / 60.0f);
    engine::debugLog("Vantor ran " + std::to_string(eng.time().frameCount) + " frames in scene build index " +
                     std::to_string(eng.scenes().activeScene().buildIndex()));
    return 0;
}
