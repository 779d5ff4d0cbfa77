#include "engine/platform/web/WebVibration.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace {

// True when the page has the Vibration API (desktop browsers and iPhones mostly do not).
EM_JS(int, vantor_vibrate, (int ms), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
    try {
        navigator.vibrate(ms);
    } catch (e) {
        return 0;
    }
    return 1;
});

}  // namespace

namespace engine {

void WebVibration::pulse(float strength, float seconds) {
    // A phone's motor has one strength: a faint beat is a short touch of it, a strong one its full length.
    const float length = std::max(seconds, 0.0f) * (0.35f + 0.65f * std::clamp(strength, 0.0f, 1.0f));
    const int ms = std::max(1, static_cast<int>(std::lround(length * 1000.0f)));
    if (vantor_vibrate(ms) || toldNone_) return;
    toldNone_ = true;
    debugLog("WebPlatform: this browser cannot vibrate; nothing vibrates");
}

}  // namespace engine
