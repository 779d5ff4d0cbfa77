#include "engine/ads/WebAdBridge.hpp"

#include <emscripten.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"

namespace engine {
namespace {

WebAdBridge* gBridge = nullptr;
// The page's texts are only ever logged or compared: a placement id or message longer than this is cut.
constexpr std::size_t kMaxText = 256;

// clang-format off
EM_JS(int, vantor_ads_page_has_provider, (), {
    var a = typeof window !== "undefined" ? window.vantorAds : undefined;
    return a && typeof a.initialize === "function" && typeof a.isReady === "function" &&
           typeof a.show === "function" ? 1 : 0;
});
EM_JS(void, vantor_ads_js_initialize, (const char* gameId, int testMode, int personalised), {
    var send = function(kind, text, result) {
        var s = String(text === undefined || text === null ? "" : text);
        Module.ccall("vantor_ads_event", null, ["number", "string", "number"], [kind, s, result | 0]);
    };
    var results = { failed: 0, skipped: 1, finished: 2 };
    var events = {
        ready: function(p) { send(0, p, 0); },
        started: function(p) { send(1, p, 0); },
        finished: function(p, r) { send(2, p, r in results ? results[r] : 0); },
        error: function(m) { send(3, m, 0); },
    };
    try {
        window.vantorAds.initialize(UTF8ToString(gameId), testMode !== 0, events, { personalised: personalised !== 0 });
    } catch (e) {
        send(3, "the page's initialize failed: " + e, 0);
    }
});
EM_JS(int, vantor_ads_js_is_ready, (const char* placement), {
    try { return window.vantorAds.isReady(UTF8ToString(placement)) ? 1 : 0; } catch (e) { return 0; }
});
EM_JS(void, vantor_ads_js_show, (const char* placement, int rewarded), {
    try { window.vantorAds.show(UTF8ToString(placement), { rewarded: rewarded !== 0 }); } catch (e) {}
});
EM_JS(void, vantor_ads_js_show_banner, (const char* placement, const char* position), {
    try {
        if (typeof window.vantorAds.showBanner === "function")
            window.vantorAds.showBanner(UTF8ToString(placement), UTF8ToString(position));
    } catch (e) {}
});
// clang-format on

std::string cut(std::string_view s) { return std::string(s.substr(0, kMaxText)); }

}  // namespace

WebAdBridge::WebAdBridge() { gBridge = this; }

WebAdBridge::~WebAdBridge() {
    holdSound(false);
    if (gBridge == this) gBridge = nullptr;
}

bool WebAdBridge::pageHasProvider() { return vantor_ads_page_has_provider() != 0; }

void WebAdBridge::onInitialize() {
    vantor_ads_js_initialize(gameId().c_str(), testMode() ? 1 : 0, personalised() ? 1 : 0);
}

bool WebAdBridge::isReady(std::string_view placementId) const {
    if (!isInitialized() || showing_) return false;
    return vantor_ads_js_is_ready(std::string(placementId).c_str()) != 0;
}

void WebAdBridge::show(std::string_view placementId, AdIntent intent) {
    // As with any network: nothing ready, nothing shown, nothing reported. The provider paces its
    // plain advertisements itself, from the intent it is told.
    if (!isReady(placementId)) return;
    showing_ = true;
    holdSound(true);
    vantor_ads_js_show(std::string(placementId).c_str(), intent == AdIntent::Rewarded ? 1 : 0);
}

void WebAdBridge::showBanner(std::string_view placementId) {
    if (!isInitialized()) return;
    vantor_ads_js_show_banner(std::string(placementId).c_str(), "top-center");
}

void WebAdBridge::receive(int kind, std::string_view text, int result) {
    switch (kind) {
        case 0: postReady(cut(text)); break;
        case 1:
            showing_ = true;
            holdSound(true);
            postStarted(cut(text));
            break;
        case 2: {
            showing_ = false;
            holdSound(false);
            ShowResult r = result == 2 ? ShowResult::Finished : result == 1 ? ShowResult::Skipped : ShowResult::Failed;
            postFinished(cut(text), r);
            break;
        }
        case 3: postError(cut(text)); break;
        default: break;
    }
}

void WebAdBridge::beginFrame(const std::vector<PlatformEvent>& /*events*/) { deliverCallbacks(); }

void WebAdBridge::holdSound(bool on) {
    if (on == soundHeld_) return;
    AudioSystem* audio = tryService<AudioSystem>();
    if (!audio) return;
    soundHeld_ = on;
    audio->setHeld(on);
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void vantor_ads_event(int kind, const char* text, int result) {
    if (engine::gBridge) engine::gBridge->receive(kind, text ? text : "", result);
}
