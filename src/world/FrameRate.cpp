#include "world/FrameRate.hpp"

#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"

namespace game {

void FrameRate::update() {
    ++accumulatedFrameCount;
    // The frame as it really lasted: game time caps a stall at half a second, which would read as 2.
    accumulatedDeltaTime += engine::gameTime().realDeltaTime;
    if (accumulatedDeltaTime < pollingTime) return;
    const float fps = static_cast<float>(accumulatedFrameCount) / accumulatedDeltaTime;
    // Halfway values go to the even neighbour.
    const auto shown = static_cast<long long>(std::nearbyint(fps));
    if (auto* label = object().getComponent<engine::Text>()) label->text = "FPS: " + std::to_string(shown);
    accumulatedDeltaTime = 0;
    accumulatedFrameCount = 0;
}

}  // namespace game
