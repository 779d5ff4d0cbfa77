#include "engine/ads/WebAdBridge.hpp"

#include <emscripten.h>

#include "engine/ads/BuiltInAdNetwork.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

WebAdBridge* gBridge = nullptr;

// Every touch of the page's object is inside a try: a getter or a Proxy may throw on any read, and a
// throw escaping into the game would stop it. The calls answer -1 once the provider has thrown.
// clang-format off
EM_JS(int, vantor_ads_page_has_provider, (), {
    // One console line for a provider that fails, however often it is touched afterwards.
    Module.vantorAdsFail = function(what, e) {
        if (Module.vantorAdsFailed) return;
        Module.vantorAdsFailed = true;
        var why = "an exception";
        try { why = String(e); } catch (x) {}
        if (why.length > 200) why = why.slice(0, 200);
        console.warn("Vantor: the page's advertising provider failed (" + what + ": " + why +
                     "); the game's own advertisements serve instead");
    };
    try {
        var a = typeof window !== "undefined" ? window.vantorAds : undefined;
        if (a === undefined || a === null) return 0;
        return typeof a.initialize === "function" && typeof a.isReady === "function" &&
               typeof a.show === "function" ? 1 : 0;
    } catch (e) {
        Module.vantorAdsFail("reading window.vantorAds", e);
        return 0;
    }
});
EM_JS(int, vantor_ads_js_initialize, (const char* gameId, int testMode, int maxText, int personalised), {
    // The page's strings are cut here, before they are copied into the game's memory: a string of
    // millions of characters would not fit where the copy is made.
    var text = function(v) {
        var s = "";
        if (typeof v === "string") s = v;
        else if (v !== undefined && v !== null) { try { s = String(v); } catch (e) { s = ""; } }
        return s.length > maxText ? s.slice(0, maxText) : s;
    };
    var results = { failed: 0, skipped: 1, finished: 2 };
    var send = function(kind, v, result) {
        if (Module.vantorAdsFailed) return;
        Module.ccall("vantor_ads_event", null, ["number", "string", "number"], [kind, text(v), result]);
    };
    var events = {
        ready: function(p) { send(0, p, 0); },
        started: function(p) { send(1, p, 0); },
        finished: function(p, r) {
            send(2, p, typeof r === "string" && Object.prototype.hasOwnProperty.call(results, r) ? results[r] : 0);
        },
        error: function(m) { send(3, m, 0); },
    };
    try {
        window.vantorAds.initialize(UTF8ToString(gameId), testMode !== 0, events, { personalised: personalised !== 0 });
        return 0;
    } catch (e) {
        Module.vantorAdsFail("initialize", e);
        return -1;
    }
});
EM_JS(int, vantor_ads_js_is_ready, (const char* placement), {
    if (Module.vantorAdsFailed) return -1;
    try { return window.vantorAds.isReady(UTF8ToString(placement)) ? 1 : 0; }
    catch (e) { Module.vantorAdsFail("isReady", e); return -1; }
});
EM_JS(int, vantor_ads_js_show, (const char* placement, int rewarded), {
    if (Module.vantorAdsFailed) return -1;
    try { window.vantorAds.show(UTF8ToString(placement), { rewarded: rewarded !== 0 }); return 0; }
    catch (e) { Module.vantorAdsFail("show", e); return -1; }
});
EM_JS(int, vantor_ads_js_show_banner, (const char* placement, const char* position), {
    if (Module.vantorAdsFailed) return -1;
    try {
        var a = window.vantorAds;
        var f = a.showBanner;
        if (typeof f === "function") f.call(a, UTF8ToString(placement), UTF8ToString(position));
        return 0;
    } catch (e) {
        Module.vantorAdsFail("showBanner", e);
        return -1;
    }
});
// clang-format on

// The page's texts are only ever logged or compared: cut to the limit, never inside a character.
std::string cut(std::string_view s) {
    if (s.size() <= static_cast<std::size_t>(WebAdBridge::kMaxText)) return std::string(s);
    std::size_t n = WebAdBridge::kMaxText;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return std::string(s.substr(0, n));
}

ShowResult resultOf(int result) {
    return result == 2 ? ShowResult::Finished : result == 1 ? ShowResult::Skipped : ShowResult::Failed;
}

}  // namespace

WebAdBridge::WebAdBridge(BuiltInAdNetwork& fallback) : fallback_(&fallback) {
    relay_.bridge = this;
    gBridge = this;
}

WebAdBridge::~WebAdBridge() {
    holdSound(false);
    // A bridge built later may already have taken the pointer, and it must keep receiving events.
    if (gBridge == this) gBridge = nullptr;
}

bool WebAdBridge::pageHasProvider() { return vantor_ads_page_has_provider() != 0; }

void WebAdBridge::onInitialize() {
    if (vantor_ads_js_initialize(gameId().c_str(), testMode() ? 1 : 0, kMaxText, personalised() ? 1 : 0) < 0)
        dropProvider();
}

bool WebAdBridge::isReady(std::string_view placementId) const {
    if (dropped_) return fallback_->isReady(placementId);
    if (!isInitialized() || show_ != Show::None) return false;
    int answer = vantor_ads_js_is_ready(std::string(placementId).c_str());
    if (answer < 0) dropDue_ = true;
    return answer == 1;
}

bool WebAdBridge::isShowing() const { return dropped_ ? fallback_->isShowing() : show_ != Show::None; }

void WebAdBridge::show(std::string_view placementId, AdIntent intent) {
    if (dropped_) return fallback_->show(placementId, intent);
    // As with any network: nothing ready, nothing shown, nothing reported.
    if (!isReady(placementId)) return;
    show_ = Show::Asked;
    showSeconds_ = 0.0f;
    placement_ = std::string(placementId);
    holdSound(true);
    // The provider may answer started (even finished) inside this call.
    if (vantor_ads_js_show(placement_.c_str(), intent == AdIntent::Rewarded ? 1 : 0) < 0) dropProvider();
}

void WebAdBridge::setBannerPosition(BannerPosition position) {
    position_ = position;
    if (dropped_) fallback_->setBannerPosition(position);
}

void WebAdBridge::showBanner(std::string_view placementId) {
    if (dropped_) return fallback_->showBanner(placementId);
    if (!isInitialized()) return;
    bannerShown_ = true;
    bannerPlacement_ = std::string(placementId);
    if (vantor_ads_js_show_banner(bannerPlacement_.c_str(), "top-center") < 0) dropProvider();
}

void WebAdBridge::receive(int kind, std::string_view text, int result) {
    if (dropped_) return;
    switch (kind) {
        case 0: postReady(cut(text)); break;
        case 1:
            // Only a show the game asked for starts; a second started, or one of the provider's own, is not one.
            if (show_ != Show::Asked) break;
            show_ = Show::Started;
            postStarted(cut(text));
            break;
        case 2:
            if (show_ == Show::None) {
                // Nothing is showing that the game asked for: a result now would pay an unlock for nothing.
                if (!strayResultSaid_)
                    debugLog("Ads: the page's provider reported a result with no show of the game's under way; ignored");
                strayResultSaid_ = true;
                break;
            }
            // What the provider never started was not watched, whatever it says.
            endShow(cut(text), show_ == Show::Started ? resultOf(result) : ShowResult::Failed);
            break;
        case 3: postError(cut(text)); break;
        default: break;
    }
}

void WebAdBridge::endShow(std::string_view placementId, ShowResult result) {
    show_ = Show::None;
    holdSound(false);
    postFinished(placementId, result);
}

void WebAdBridge::dropProvider() {
    if (dropped_) return;
    dropped_ = true;
    dropDue_ = false;
    if (show_ != Show::None) endShow(placement_, ShowResult::Failed);
    fallback_->addListener(relay_);
    if (isInitialized()) fallback_->initialize(gameId(), testMode());
    fallback_->setBannerPosition(position_);
    if (bannerShown_) fallback_->showBanner(bannerPlacement_);
}

void WebAdBridge::beginFrame(const std::vector<PlatformEvent>& /*events*/) {
    if (dropDue_) dropProvider();
    if (!dropped_ && show_ != Show::None) {
        Engine* eng = Engine::hasCurrent() ? &Engine::current() : nullptr;
        // Time away from the page does not count: the provider's advertisement waits there too.
        if (!eng || !eng->inBackground()) showSeconds_ += BuiltInAdNetwork::giveUpStep(eng ? eng->time().deltaTime : 0.0f);
        if (showSeconds_ >= kShowLimitSeconds) {
            debugLog("Ads: the page's advertisement did not end within " + std::to_string(static_cast<int>(kShowLimitSeconds)) +
                     " s; it counts as failed and the game takes the screen back");
            endShow(placement_, ShowResult::Failed);
        }
    }
    deliverCallbacks();
}

void WebAdBridge::holdSound(bool on) {
    if (on == soundHeld_) return;
    AudioSystem* audio = tryService<AudioSystem>();
    // soundHeld_ stays unchanged when there is no audio system, so a later call with the same
    // value tries again instead of returning early.
    if (!audio) return;
    soundHeld_ = on;
    audio->setHeld(on);
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void vantor_ads_event(int kind, const char* text, int result) {
    if (engine::gBridge) engine::gBridge->receive(kind, text ? text : "", result);
}
