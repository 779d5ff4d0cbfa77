#include "engine/platform/sdl/SdlVibration.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace engine {

void SdlVibration::pulse(float strength, float seconds) {
    const auto ms = static_cast<unsigned>(std::lround(std::max(seconds, 0.0f) * 1000.0f));
    if (platform_.rumble(strength, ms) > 0 || toldNone_) return;
    // Most desktops have no pad with motors: said once, not at every page and heartbeat.
    toldNone_ = true;
    debugLog("SdlPlatform: no gamepad with rumble; nothing vibrates");
}

}  // namespace engine
