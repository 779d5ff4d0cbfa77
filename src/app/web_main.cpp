// Boots the engine in the browser: the WebGL2 canvas, the engine's subsystems and the scene table,
// driven by the page's animation frames.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/web/WebPlatform.hpp"
#include "engine/platform/web/WebVibration.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/PadMap.hpp"

#if VANTOR_WEB_MINIMAL
#include "content/render/ProvingScene.hpp"
#else
#include "ads/Offers.hpp"
#include "ads/RewardedUnlock.hpp"
#include "content/Scenes.hpp"
#include "content/desert/DesertMap.hpp"
#include "content/farm/FarmMap.hpp"
#include "content/forest/ForestLayout.hpp"
#include "content/match/SeededMatch.hpp"
#include "content/menu/MenuPanels.hpp"
#include "frontend/AdConsent.hpp"
#include "match/Captions.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/ads/WebAdBridge.hpp"
#include "localization/TextTable.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "match/Dead.hpp"
#include "state/GameState.hpp"
#include "state/SettingsKeys.hpp"
#endif

namespace {

#if VANTOR_WEB_MINIMAL
// The browser build without the game: the renderer's proving scene, for the renderer on WebGL2.
engine::SceneTable scenes() {
    return {{0, content::kProvingSceneName, content::buildProvingScene}};
}
#endif

// Median of the last frames, for the figures the browser tests report.
class FrameStats {
public:
    // Writes into a ring of 256 slots: sample 257 replaces the first one. `count_` stops at 256,
    // while `next_` keeps growing and is wrapped only when used as an index.
    void add(double ms) {
        samples_[next_++ % samples_.size()] = ms;
        count_ = std::min(count_ + 1, samples_.size());
    }
    // The old samples stay in the array but no longer count. Resetting both numbers together
    // matters: writing starts again at slot 0, so the first `count_` slots are the valid ones.
    void clear() { next_ = count_ = 0; }
    double median() const {
        if (count_ == 0) return 0;
        // Works on a copy, because nth_element reorders its input and would break the ring's order
        // of replacement.
        std::array<double, 256> s = samples_;
        // With an even count this picks the upper of the two middle values: for 10, 20, 30 and 40
        // it is index 2, so 30.
        auto mid = s.begin() + static_cast<long>(count_ / 2);
        std::nth_element(s.begin(), mid, s.begin() + static_cast<long>(count_));
        return *mid;
    }

private:
    std::array<double, 256> samples_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

struct App {
    engine::WebPlatform platform;
    std::unique_ptr<engine::Engine> engine;
#if VANTOR_WEB_MINIMAL
    engine::Input input;
    engine::Renderer renderer;
#else
    std::unique_ptr<engine::EngineSystems> systems;
    /// The page's own advertising provider, when it brings one.
    std::unique_ptr<engine::WebAdBridge> adBridge;
    engine::WebVibration vibration;
#endif
    bool testMode = false;
    float heldFear = -1;  ///< a test holds the match's fear meter here each frame (below 0: never)
    float heldStep = 0;   ///< a test steps each frame by this many seconds instead of the clock's (0: the clock)
    bool firstFrameShown = false;
    double lastFrameStart = 0;
    FrameStats work, interval;
};

// Global because tick() and the exported hooks are plain functions called from the browser, with
// no argument to carry the app. The hooks check it for null, since a page could call them before
// main() has set it.
App* gApp = nullptr;

// The name the GPU gives itself, where the browser tells it (empty where it keeps it to itself).
EM_JS(void, vantor_gpu_name, (char* out, int size), {
    var name = "";
    try {
        var gl = Module.canvas && Module.canvas.getContext("webgl2");
        var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
        name = (info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) || "";
    } catch (e) { /* a browser that refuses the question */ }
    stringToUTF8(String(name), out, size);
});

std::string gpuName() {
    std::array<char, 256> name{};
    vantor_gpu_name(name.data(), static_cast<int>(name.size()));
    return name.data();
}

#if !VANTOR_WEB_MINIMAL
// The player's language: their choice in the options, else the device's.
int playerLanguage() {
    engine::SettingsStore& store = gApp->engine->settings();
    return store.hasKey(keys::currentLanguage.name) ? store.getInt(keys::currentLanguage.name)
                                                    : loc::languageOfDevice(gApp->platform.deviceLanguage());
}

// The page says these when the graphics context does not come back: handed over now, in the player's
// language, since the game cannot speak once its context is gone.
void handLostTexts() {
    const int language = playerLanguage();
    std::string said(loc::text(loc::TextId::GraphicsLost, language));
    std::string reload(loc::text(loc::TextId::Reload, language));
    EM_ASM({ Module.vantorLostTexts = Array.of(UTF8ToString($0), UTF8ToString($1)); }, said.c_str(), reload.c_str());
}
#endif

void tick() {
    App& app = *gApp;
    engine::Engine& eng = *app.engine;
    if (app.platform.quitRequested()) {
        if (eng.settings().hasPendingChanges()) eng.settings().save();
        emscripten_cancel_main_loop();
        return;
    }
    double start = app.platform.clockSeconds();
    // The browser paces frames with the display; a lower target frame rate skips animation frames
    // (2 ms early counts as on time, so 30 on a 60 Hz screen is every other one).
    if (eng.targetFrameRate > 0 && app.lastFrameStart > 0 &&
        start - app.lastFrameStart < 1.0 / eng.targetFrameRate - 0.002)
        return;
    if (app.lastFrameStart > 0) app.interval.add((start - app.lastFrameStart) * 1000.0);
    app.lastFrameStart = start;
#if !VANTOR_WEB_MINIMAL
    if (app.heldFear >= 0) {
        game::MatchState& match = game::currentState().match;
        match.Dead.canStaticEffect = true;
        match.VantorAI.fear = app.heldFear;
        // A full meter is one death, as the meter's own would be (the Vantor's recovery runs before the
        // death's watch, so a held 1 alone would never reach it); the meter is let go after it.
        if (app.heldFear >= 1) {
            app.heldFear = -1;
            if (auto* dead = eng.scenes().findObjectOfType<game::Dead>(); dead && !match.Dead.isDead) dead->death();
        }
    }
#endif
    if (app.heldStep > 0) eng.frame(app.heldStep);
    else eng.frame();
    app.work.add((app.platform.clockSeconds() - start) * 1000.0);
    if (!app.firstFrameShown) {
        app.firstFrameShown = true;
        EM_ASM({ if (Module.vantorFirstFrame) Module.vantorFirstFrame(); });
    }
}

std::string jsonNumber(double v) {
    // JSON has no notation for infinity or NaN, and printing one would make the whole state
    // unreadable to JSON.parse.
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

#if !VANTOR_WEB_MINIMAL
// Gives the first live object with the tag in the scene's own order, or null. The scene still owns
// it, so use the pointer at once and do not keep it across frames.
const engine::SceneObject* findTagged(engine::Engine& eng, const std::string& tag) {
    for (const auto& o : eng.scenes().activeScene().objects())
        if (o && !o->isDestroyed() && o->tag() == tag) return o.get();
    return nullptr;
}

std::string transformJson(const engine::Transform& t) {
    engine::Vec3 p = t.position();
    engine::Vec3 f = t.forward();
    // Yaw is measured from +z towards +x: a forward of (0, 0, 1) gives 0 degrees and (1, 0, 0)
    // gives 90.
    double yaw = std::atan2(f.x, f.z) * 180.0 / M_PI;
    // Rounding can push a unit vector's y slightly past 1, where asin gives NaN; the clamp holds
    // it to 90 degrees.
    double pitch = std::asin(std::clamp(static_cast<double>(f.y), -1.0, 1.0)) * 180.0 / M_PI;
    return "{\"x\":" + jsonNumber(p.x) + ",\"y\":" + jsonNumber(p.y) + ",\"z\":" + jsonNumber(p.z) +
           ",\"yaw\":" + jsonNumber(yaw) + ",\"pitch\":" + jsonNumber(pitch) + "}";
}

#endif

}  // namespace

// Hooks for the browser tests; they answer only on a page opened with ?test=1.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vantor_test_state() {
    static std::string out;
    if (!gApp || !gApp->testMode) return "{}";
    App& app = *gApp;
    engine::Engine& eng = *app.engine;
    engine::PixelRect safe = app.platform.safeArea();
    out = "{\"frame\":" + std::to_string(eng.time().frameCount) + ",\"time\":" + jsonNumber(eng.time().time) +
          ",\"scene\":" + std::to_string(eng.scenes().activeScene().buildIndex()) +
          ",\"width\":" + std::to_string(app.platform.screenWidth()) +
          ",\"height\":" + std::to_string(app.platform.screenHeight()) +
          ",\"display\":" + (app.platform.hasDisplay() ? "true" : "false") +
          ",\"language\":\"" + app.platform.deviceLanguage() + "\"" +
          ",\"safeArea\":{\"x\":" + jsonNumber(safe.x) + ",\"y\":" + jsonNumber(safe.y) +
          ",\"width\":" + jsonNumber(safe.width) + ",\"height\":" + jsonNumber(safe.height) + "}" +
          ",\"frameMs\":" + jsonNumber(app.work.median()) + ",\"intervalMs\":" + jsonNumber(app.interval.median());
    if (const auto* r = eng.tryService<engine::Renderer>())
        out += ",\"quality\":" + std::to_string(r->qualityLevel()) + ",\"fittingLevel\":" +
               (r->fittingLevel() ? "true" : "false") + ",\"fittedLevel\":" + std::to_string(r->fittedLevel()) +
               ",\"fittedMs\":" + jsonNumber(r->fittedFrameMs()) + ",\"renderScale\":" + jsonNumber(r->renderScale());
    const engine::Input& input = eng.service<engine::Input>();
    out += ",\"background\":" + std::string(eng.inBackground() ? "true" : "false");
    out += ",\"presented\":" + std::to_string(app.platform.presentedFrames());
    out += ",\"touches\":[";
    const auto& touches = input.touches();
    for (std::size_t i = 0; i < touches.size(); ++i) {
        if (i) out += ",";
        out += "{\"id\":" + std::to_string(touches[i].fingerId) + ",\"x\":" + jsonNumber(touches[i].position.x) +
               ",\"y\":" + jsonNumber(touches[i].position.y) + "}";
    }
    out += "],\"gamepad\":" + std::string(input.gamepadConnected() ? "true" : "false");
    out += ",\"padAxes\":{\"h\":" + jsonNumber(input.getAxis(vocab::kMoveXAxis)) +
           ",\"v\":" + jsonNumber(input.getAxis(vocab::kMoveYAxis)) + "}";
    out += ",\"padButtons\":[";
    for (int n : {vocab::kReloadButton, vocab::kUseButton, vocab::kFlashlightButton, vocab::kRunButton, vocab::kPauseButton})
        if (input.getButton(n)) out += std::string(out.back() == '[' ? "" : ",") + std::to_string(n);
    out += "],\"keys\":{\"w\":" + std::string(input.getKey(engine::Key::W) ? "true" : "false") +
           ",\"f1\":" + (input.getKey(engine::Key::F1) ? "true" : "false") + "}";
#if !VANTOR_WEB_MINIMAL
    const engine::SceneObject* player = findTagged(eng, vocab::tags::kPlayer);
    out += ",\"player\":" + (player ? transformJson(player->transform()) : std::string("null"));
    engine::Camera* cam = engine::Camera::main();
    out += ",\"camera\":" + (cam ? transformJson(cam->transform()) : std::string("null"));
    engine::AdService& ads = engine::adService();
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    out += ",\"ads\":{\"service\":\"" + std::string(app.adBridge ? "page" : "built-in") + "\"" +
           ",\"providerDropped\":" + flag(app.adBridge && app.adBridge->providerDropped()) +
           ",\"started\":" + flag(ads.isInitialized()) + ",\"ready\":" + flag(ads.isReady("interstitial")) +
           ",\"showing\":" + flag(ads.isShowing()) +
           ",\"interstitialIsShowing\":" + flag(game::stateOf(eng).ads.MonetizationManager.interstitialIsShowing) +
           ",\"banner\":" + flag(app.systems->adNetwork.bannerShown()) +
           ",\"overlay\":" + std::to_string(eng.overlayDrawList.commands.size()) +
           ",\"listeners\":" + std::to_string(ads.listenerCount()) +
           ",\"audioHeld\":" + flag(eng.tryService<engine::AudioSystem>() && eng.service<engine::AudioSystem>().held()) + "}";
    out += ",\"paused\":" + flag(game::stateOf(eng).match.GameMenu.isPaused);
    out += ",\"jumpscare\":" + flag(game::stateOf(eng).match.Dead.vantorImageEnabled);
    const auto* captions = eng.scenes().findObjectOfType<game::Captions>();
    out += ",\"caption\":\"" + std::string(captions ? captions->shownText() : std::string_view{}) + "\"";
    const auto* renderer = eng.tryService<engine::Renderer>();
    out += ",\"gamma\":" + jsonNumber(renderer ? renderer->pictureGamma() : 1.0f);
    const auto* audio = eng.tryService<engine::AudioSystem>();
    out += ",\"audioPaused\":" + flag(audio && audio->paused());
#endif
    out += "}";
    return out.c_str();
}

// Outside test mode the answer is 0, which a test cannot tell from a stored 0.
EMSCRIPTEN_KEEPALIVE int vantor_test_get_setting(const char* key) {
    if (!gApp || !gApp->testMode) return 0;
    return gApp->engine->settings().getInt(key);
}

// Returns 1 only when the value has also been saved, so a test can reload the page and expect to
// find it. 0 means test mode is off or the save failed.
EMSCRIPTEN_KEEPALIVE int vantor_test_set_setting(const char* key, int value) {
    if (!gApp || !gApp->testMode) return 0;
    gApp->engine->settings().setInt(key, value);
    return gApp->engine->settings().save() ? 1 : 0;
}

// A change as the game's screens make it: kept pending, saved when the game next saves.
EMSCRIPTEN_KEEPALIVE void vantor_test_change_setting(const char* key, int value) {
    if (!gApp || !gApp->testMode) return;
    gApp->engine->settings().setInt(key, value);
}

EMSCRIPTEN_KEEPALIVE void vantor_test_open_url(const char* url) {
    if (!gApp || !gApp->testMode) return;
    gApp->platform.openUrl(url);
}

// Does nothing to the picture when the engine has no renderer service, but the medians are cleared
// all the same.
EMSCRIPTEN_KEEPALIVE void vantor_test_set_quality(int level) {
    if (!gApp || !gApp->testMode) return;
    if (engine::Renderer* renderer = gApp->engine->tryService<engine::Renderer>()) renderer->setQualityLevel(level);
    // The frame medians start over, so they describe this level alone.
    gApp->work.clear();
    gApp->interval.clear();
}

// The advertising service as the game's screens use it: show the one placement, or the banner.
EMSCRIPTEN_KEEPALIVE void vantor_test_show_ad(int banner, int rewarded) {
#if !VANTOR_WEB_MINIMAL
    if (!gApp || !gApp->testMode) return;
    engine::AdService& ads = engine::adService();
    if (banner) {
        ads.setBannerPosition(engine::BannerPosition::TopCenter);
        ads.showBanner(game::stateOf(*gApp->engine).ads.MonetizationManager.adsID);
    } else {
        ads.show("interstitial", rewarded ? engine::AdIntent::Rewarded : engine::AdIntent::Plain);
    }
#else
    (void)banner;
    (void)rewarded;
#endif
}

// The desert's UNLOCK on the maps panel, pressed as a tap would (only while it is shown and interactable).
EMSCRIPTEN_KEEPALIVE int vantor_test_press_desert_unlock() {
#if !VANTOR_WEB_MINIMAL
    if (!gApp || !gApp->testMode) return 0;
    engine::Button* button = nullptr;
    for (const auto& o : gApp->engine->scenes().activeScene().objects())
        if (o && !o->isDestroyed())
            for (game::RewardedUnlock* unlock : o->getComponents<game::RewardedUnlock>())
                if (unlock->row().offerName == game::offers::kDesert) button = unlock->adsButton;
    if (!button || !button->interactable() || !button->isActiveAndEnabled()) return 0;
    button->click();
    return 1;
#else
    return 0;
#endif
}

EMSCRIPTEN_KEEPALIVE void vantor_test_set_anti_aliasing(int samples) {
    if (!gApp || !gApp->testMode) return;
    if (engine::Renderer* renderer = gApp->engine->tryService<engine::Renderer>()) renderer->setAntiAliasing(samples);
}

// The advertising question answered as its buttons answer it. 1 when the menu asks it.
EMSCRIPTEN_KEEPALIVE int vantor_test_answer_consent(int personalised) {
#if !VANTOR_WEB_MINIMAL
    if (!gApp || !gApp->testMode) return 0;
    auto* consent = gApp->engine->scenes().findObjectOfType<game::AdConsent>();
    if (!consent) return 0;
    if (personalised) consent->personalisedButton();
    else consent->notPersonalisedButton();
    return 1;
#else
    (void)personalised;
    return 0;
#endif
}

// One of the menu's panels, reached by its own buttons; the loading panel is held half way (a page
// shot is too slow to catch a real load part way through). 1 when the menu had it.
EMSCRIPTEN_KEEPALIVE int vantor_test_menu_panel(const char* panel) {
#if !VANTOR_WEB_MINIMAL
    if (!gApp || !gApp->testMode) return 0;
    return content::menu::openPanel(gApp->engine->scenes(), panel, content::menu::LoadShot::Held) ? 1 : 0;
#else
    (void)panel;
    return 0;
#endif
}

/// The faces of the buttons shown now (the pictures a finger aims at), in device pixels, as JSON.
EMSCRIPTEN_KEEPALIVE const char* vantor_test_button_faces() {
    static std::string out;
    if (!gApp || !gApp->testMode) return "[]";
    out = "[";
#if !VANTOR_WEB_MINIMAL
    for (const auto& o : gApp->engine->scenes().activeScene().objects()) {
        if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
        const auto* button = o->getComponent<engine::Button>();
        if (!button || !button->targetImage) continue;
        const engine::PixelRect r = engine::layoutOf(button->targetImage->object()).rect;
        out += std::string(out.size() > 1 ? "," : "") + "{\"name\":\"" + o->name() + "\",\"width\":" +
               jsonNumber(r.width) + ",\"height\":" + jsonNumber(r.height) + "}";
    }
#endif
    out += "]";
    return out.c_str();
}

/// Holds the match's fear meter at `fear` from the next frame on (below 0 lets it go; 1 is one death, as
/// the meter's own, and lets it go).
EMSCRIPTEN_KEEPALIVE void vantor_test_hold_fear(float fear) {
    if (!gApp || !gApp->testMode) return;
    gApp->heldFear = fear;
}

/// Steps every frame by `seconds` of game time instead of the clock's (0 or below: the clock again). A
/// tiny step holds a moment on screen while a slow software-drawn page takes its picture.
EMSCRIPTEN_KEEPALIVE void vantor_test_hold_step(float seconds) {
    if (!gApp || !gApp->testMode) return;
    gApp->heldStep = seconds > 0 ? seconds : 0;
}

// The fear meter set as the Vantor sets it (it then recovers at its own pace): the static's picture,
// its sound and its caption follow.
EMSCRIPTEN_KEEPALIVE void vantor_test_set_fear(float fear) {
#if !VANTOR_WEB_MINIMAL
    if (!gApp || !gApp->testMode) return;
    game::stateOf(*gApp->engine).match.VantorAI.fear = fear;
#else
    (void)fear;
#endif
}

// Only starts the load; a test has to watch "scene" in vantor_test_state() to see it change.
EMSCRIPTEN_KEEPALIVE void vantor_test_load_scene(int buildIndex) {
    if (!gApp || !gApp->testMode) return;
    gApp->engine->scenes().loadSceneAsync(buildIndex);
}

/// The forest's fingerprint as 16 hex digits (empty in a build without the forest), to compare with
/// the desktop's.
EMSCRIPTEN_KEEPALIVE const char* vantor_test_forest_fingerprint() {
    static std::string out;
    if (!gApp || !gApp->testMode) return "";
#if !VANTOR_WEB_MINIMAL
    // 16 hex digits and the closing zero. The format pads with leading zeros, so the text has the
    // same length for any value.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(content::layoutFingerprint(content::makeForestLayout())));
    out = hex;
#endif
    return out.c_str();
}

/// The desert's and the farm's fingerprints, as {"desert":"<16 hex>","farm":"<16 hex>"} (empty in a
/// build without them), to compare with the desktop's.
EMSCRIPTEN_KEEPALIVE const char* vantor_test_map_fingerprints() {
    static std::string out;
    if (!gApp || !gApp->testMode) return "";
#if !VANTOR_WEB_MINIMAL
    // Returns a string of its own for each value, since two results are joined in one expression
    // and `s` is gone once the lambda returns.
    auto hex = [](std::uint64_t v) {
        char s[17];
        std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
        return std::string(s);
    };
    out = "{\"desert\":\"" + hex(content::kit::fingerprint(content::makeDesertLayout().pieces)) + "\",\"farm\":\"" +
          hex(content::kit::fingerprint(content::makeFarmLayout().pieces)) + "\"}";
#endif
    return out.c_str();
}

/// A seeded forest match played on an engine of its own, its page spots and the Vantor's landings as
/// lines (empty in a build without the forest), to compare with the desktop's.
EMSCRIPTEN_KEEPALIVE const char* vantor_test_seeded_forest(int seed, int landings) {
    static std::string out;
    if (!gApp || !gApp->testMode) return "";
#if !VANTOR_WEB_MINIMAL
    out = content::seededForestTrace(static_cast<std::uint32_t>(seed), landings);
#endif
    return out.c_str();
}

}  // extern "C"

int main() {
    // Owned for the page's lifetime: the browser keeps calling tick() after main returns.
    gApp = new App();
    App& app = *gApp;
    app.testMode = engine::WebPlatform::queryParameter("test") == "1";
    bool drawing = app.platform.createContext();
#if VANTOR_WEB_MINIMAL
    app.engine = std::make_unique<engine::Engine>(app.platform, scenes());
    app.engine->provide<engine::Input>(app.input);
    app.engine->addSubsystem(app.input);
    app.input.setPadMap(vocab::padMap());
    app.engine->provide<engine::Renderer>(app.renderer);
    app.engine->addSubsystem(app.renderer);
    // A phone may take the WebGL context back: what the device holds must be there to give again.
    app.renderer.setKeepDeviceCopies(true);
    if (drawing && !app.renderer.initDevice("/assets")) engine::debugLog("Renderer: " + app.renderer.lastError());
    app.engine->scenes().loadSceneAsync(0);
#else
    app.engine = std::make_unique<engine::Engine>(app.platform, content::gameScenes());
    engine::SystemsOptions options;
    options.draw = drawing;
    options.assetDir = "/assets";
    app.systems = std::make_unique<engine::EngineSystems>(*app.engine, options);
    app.systems->input.setPadMap(vocab::padMap());
    app.engine->provide<engine::Vibration>(app.vibration);
    // A phone may take the WebGL context back: what the device holds must be there to give again.
    app.systems->renderer.setKeepDeviceCopies(true);
    // A phone's screen says nothing of its GPU: until the player picks a graphics level, the menu's
    // first seconds pick it from how fast this device draws, and frames that stay slow in a match draw
    // the world at fewer pixels. The desktop keeps its default.
    if (drawing && !app.engine->settings().hasKey(keys::graphics.name))
        app.systems->renderer.fitLevelToDevice(gpuName());
    app.systems->renderer.setScaleFitting(true);
    // An animation frame where nothing moves (the menu waiting for a tap) draws nothing: the canvas
    // keeps its picture and the phone's GPU and battery rest.
    app.systems->renderer.setHoldStillPictures(true);
    handLostTexts();
    // A page that brings its own advertising provider gets it; otherwise our built-in network serves.
    if (engine::WebAdBridge::pageHasProvider()) {
        app.adBridge = std::make_unique<engine::WebAdBridge>(app.systems->adNetwork);
        app.engine->provide<engine::AdService>(*app.adBridge);
        app.engine->addSubsystem(*app.adBridge);
        engine::debugLog("Vantor: advertising through the page's provider");
    }
    int first = content::kStartScene;
    // Tests may start straight in any scene (?scene=3); players start at the game's start scene.
    if (app.testMode) {
        std::string scene = engine::WebPlatform::queryParameter("scene");
        if (!scene.empty()) first = std::atoi(scene.c_str());
    }
    app.engine->scenes().loadSceneAsync(first);
#endif
    // Hiding, turning upright and losing the context reach the engine inside the browser's event.
    app.platform.onBackground = [](bool away) { gApp->engine->setBackground(away); };
    app.platform.onPageHide = [] {
        if (gApp->engine->settings().hasPendingChanges()) gApp->engine->settings().save();
    };
    app.platform.onContextLost = [] {
#if !VANTOR_WEB_MINIMAL
        handLostTexts();
#endif
        if (auto* r = gApp->engine->tryService<engine::Renderer>()) r->loseDevice();
    };
    app.platform.onContextRestored = [] {
        auto* r = gApp->engine->tryService<engine::Renderer>();
        if (r && !r->restoreDevice()) engine::debugLog("Renderer: " + r->lastError());
    };
#if !VANTOR_WEB_MINIMAL
    // Once, in the player's language: what they earn from now on lasts only as long as the page.
    app.platform.whenStorageRefused([] {
        const int language = playerLanguage();
        std::string said(loc::text(loc::TextId::ProgressNotSaved, language));
        std::string close(loc::text(loc::TextId::TapToClose, language));
        EM_ASM({ if (Module.vantorStorageNotice) Module.vantorStorageNotice(UTF8ToString($0), UTF8ToString($1)); },
               said.c_str(), close.c_str());
    });
#endif
    if (!drawing) EM_ASM({ if (Module.vantorNoWebGL) Module.vantorNoWebGL(); });
    if (app.testMode) EM_ASM({
        Module.vantorTestState = function() { return JSON.parse(UTF8ToString(_vantor_test_state())); };
        Module.vantorTestGetSetting = function(k) { return ccall("vantor_test_get_setting", "number", ["string"], [k]); };
        Module.vantorTestSetSetting = function(k, v) {
            return ccall("vantor_test_set_setting", "number", ["string", "number"], [k, v]) === 1;
        };
        Module.vantorTestLoadScene = function(i) { _vantor_test_load_scene(i); };
        Module.vantorTestButtonFaces = function() { return JSON.parse(UTF8ToString(_vantor_test_button_faces())); };
        Module.vantorTestHoldFear = function(f) { _vantor_test_hold_fear(f); };
        Module.vantorTestHoldStep = function(s) { _vantor_test_hold_step(s); };
        Module.vantorTestSetFear = function(f) { _vantor_test_set_fear(f); };
        Module.vantorTestChangeSetting = function(k, v) { ccall("vantor_test_change_setting", null, ["string", "number"], [k, v]); };
        Module.vantorTestMenuPanel = function(p) { return ccall("vantor_test_menu_panel", "number", ["string"], [p]) === 1; };
        Module.vantorTestAnswerConsent = function(p) { return _vantor_test_answer_consent(p ? 1 : 0) === 1; };
        Module.vantorTestShowAd = function(banner, rewarded) { _vantor_test_show_ad(banner ? 1 : 0, rewarded ? 1 : 0); };
        Module.vantorTestPressDesertUnlock = function() { return _vantor_test_press_desert_unlock() === 1; };
        Module.vantorTestSetQuality = function(q) { _vantor_test_set_quality(q); };
        Module.vantorTestForestFingerprint = function() { return UTF8ToString(_vantor_test_forest_fingerprint()); };
        Module.vantorTestMapFingerprints = function() {
            const s = UTF8ToString(_vantor_test_map_fingerprints());
            return s ? JSON.parse(s) : null;
        };
        Module.vantorTestSeededForest = function(seed, landings) {
            return UTF8ToString(_vantor_test_seeded_forest(seed, landings));
        };
        Module.vantorTestSetAntiAliasing = function(s) { _vantor_test_set_anti_aliasing(s); };
        Module.vantorTestOpenUrl = function(u) { ccall("vantor_test_open_url", null, ["string"], [u]); };
    });
    engine::debugLog("Vantor: running in the browser at " + std::to_string(app.platform.screenWidth()) + "x" +
                     std::to_string(app.platform.screenHeight()) + (drawing ? "" : " without WebGL2"));
    // 0 = the browser's animation frames, so the game pauses with the tab and follows the display.
    emscripten_set_main_loop(tick, 0, false);
    return 0;
}
