#include "engine/platform/web/WebPlatform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.hpp"
#include "engine/settings/SettingsStore.hpp"

// ---- JavaScript helpers (they run inside the module, where Emscripten's OpenAL lives) ----------

// out: css width, css height, devicePixelRatio, left, top, safe insets left, right, top, bottom (CSS px).
EM_JS(void, vantor_js_canvas_metrics, (const char* selector, double* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas ? canvas.getBoundingClientRect() : {width: window.innerWidth, height: window.innerHeight, left: 0, top: 0};
    var v = [r.width, r.height, window.devicePixelRatio || 1, r.left, r.top, 0, 0, 0, 0];
    // The page pads a hidden probe with env(safe-area-inset-*): its computed padding is the inset.
    var probe = document.getElementById("vantor-safe-probe");
    if (probe) {
        var s = getComputedStyle(probe);
        // Computed padding reads like "47px": parseFloat takes the 47, and || 0 turns text without
        // a number (NaN) into 0.
        v[5] = parseFloat(s.paddingLeft) || 0;
        v[6] = parseFloat(s.paddingRight) || 0;
        v[7] = parseFloat(s.paddingTop) || 0;
        v[8] = parseFloat(s.paddingBottom) || 0;
    }
    for (var i = 0; i < 9; ++i) HEAPF64[(out >> 3) + i] = v[i];
});

// Returns a malloc'ed copy of the stored text, or 0; *status = 0 found, 1 absent, 2 unreadable.
EM_JS(char*, vantor_js_storage_read, (const char* key, int* status), {
    try {
        // Merely touching localStorage can throw when the user blocks site data, so the access
        // itself sits inside the try.
        var text = window.localStorage.getItem(UTF8ToString(key));
        // Only null means absent; a stored empty text counts as found. Shifting the address by 2
        // turns bytes into an index of 4-byte ints.
        if (text === null) { HEAP32[status >> 2] = 1; return 0; }
        // Counts UTF-8 bytes, not characters, plus the closing zero: "é" needs 2 + 1 = 3.
        var n = lengthBytesUTF8(text) + 1;
        var p = _malloc(n);
        stringToUTF8(text, p, n);
        HEAP32[status >> 2] = 0;
        return p;
    } catch (e) {
        HEAP32[status >> 2] = 2;
        return 0;
    }
});

// One setItem holds the whole text, so a reader sees the old text or the new one, never a mix.
EM_JS(int, vantor_js_storage_write, (const char* key, const char* text, int length), {
    try {
        // setItem throws when the quota is full or storage is blocked, which becomes the 0 below.
        // The length is in bytes, and reading stops early at a zero byte.
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
        return 1;
    } catch (e) {
        return 0;
    }
});

// The first entry of the user's preference list wins over the single language. The result is
// malloc'ed even when empty, so the caller must free it, as takeString() does.
EM_JS(char*, vantor_js_language, (), {
    var lang = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var n = lengthBytesUTF8(lang) + 1;
    var p = _malloc(n);
    stringToUTF8(lang, p, n);
    return p;
});

// get() undoes the URL encoding and returns the first of repeated names. An absent name and an
// empty value both come back as empty text, in memory the caller must free.
EM_JS(char*, vantor_js_query, (const char* name), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
    var n = lengthBytesUTF8(value) + 1;
    var p = _malloc(n);
    stringToUTF8(value, p, n);
    return p;
});

// Opens whatever it is given; openUrl() checks the address beforehand. "noopener" keeps the new
// page from reaching this one, and "noreferrer" withholds this page's address from it.
EM_JS(void, vantor_js_open_url, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// Browsers start audio suspended until the player touches the page; resume every OpenAL context then.
// A hidden page suspends them from its own visibilitychange handler, so the speakers go quiet in the
// same event, and resumes those it suspended when shown again.
EM_JS(void, vantor_js_install_audio_unlock, (), {
    var events = ["touchend", "mousedown", "keydown", "pointerup"];
    function contexts() {
        var list = [];
        if (typeof AL !== "undefined" && AL.contexts)
            for (var id in AL.contexts)
                if (AL.contexts[id] && AL.contexts[id].audioCtx) list.push(AL.contexts[id].audioCtx);
        return list;
    }
    Module.vantorAudioStates = function() { return contexts().map(function(c) { return c.state; }); };
    function unlock() {
        var waiting = contexts().filter(function(c) { return c.state !== "running"; });
        Promise.all(waiting.map(function(c) { return c.resume(); })).then(function() {
            // Only once a context exists and runs is the job done; before that, keep listening.
            if (contexts().length && contexts().every(function(c) { return c.state === "running"; }))
                events.forEach(function(t) { window.removeEventListener(t, unlock, true); });
        }, function() {});
    }
    events.forEach(function(t) { window.addEventListener(t, unlock, true); });
    var suspended = [];
    document.addEventListener("visibilitychange", function() {
        if (document.hidden) {
            contexts().forEach(function(c) {
                if (c.state !== "running") return;
                suspended.push(c);
                c.suspend().catch(function() {});
            });
        } else {
            suspended.forEach(function(c) { c.resume().catch(function() {}); });
            suspended = [];
        }
    });
});

// The notice asking to turn the phone sideways shows on this query (web/vantor.css): while it does,
// the game is away. Calls back now with the current answer and on every change.
EM_JS(void, vantor_js_watch_upright, (void* platform), {
    if (!window.matchMedia) return;
    var query = window.matchMedia("(orientation: portrait) and (pointer: coarse)");
    var tell = function() { _vantor_web_upright(platform, query.matches ? 1 : 0); };
    if (query.addEventListener) query.addEventListener("change", tell); else query.addListener(tell);
    tell();
});

// A restored context has none of the extensions the old one had switched on: Emscripten's GL layer
// switches its own on again, as it did when the context was made.
EM_JS(void, vantor_js_enable_extensions_again, (), {
    var c = GL.currentContext;
    if (c && typeof GL.initExtensions === "function") {
        c.initExtensionsDone = false;
        GL.initExtensions(c);
    }
});

// html5.h has no pagehide: the last event a closing tab or a page entering the back-forward cache
// gets, and the only one some phones send when the browser is swiped away.
EM_JS(void, vantor_js_watch_pagehide, (void* platform), {
    window.addEventListener("pagehide", function() { _vantor_web_pagehide(platform); });
});

// The page may set vantorOnQuit to react; without it, nothing happens here.
EM_JS(void, vantor_js_quit, (), {
    if (Module.vantorOnQuit) Module.vantorOnQuit();
});

namespace engine {
namespace {

using T = PlatformEvent::Type;

// Takes over a string malloc'ed by a JavaScript helper: copies it and frees the original, so p
// must not be used afterwards. Null gives an empty string.
std::string takeString(char* p) {
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

class LocalStorageSettings : public SettingsStorage {
public:
    explicit LocalStorageSettings(WebPlatform& platform) : platform_(platform) {}
    std::optional<std::string> read(std::string& error) override {
        int status = 0;
        char* text = vantor_js_storage_read(WebPlatform::kSettingsKey, &status);
        if (status == 0) return takeString(text);
        if (status == 2) {
            error = "local storage cannot be read";
            platform_.storageRefused();
        }
        return std::nullopt;
    }
    bool write(std::string_view text, std::string& error) override {
        std::string copy(text);
        if (vantor_js_storage_write(WebPlatform::kSettingsKey, copy.c_str(), static_cast<int>(copy.size())))
            return true;
        error = "local storage refused the write (full or disabled)";
        platform_.storageRefused();
        return false;
    }

private:
    WebPlatform& platform_;
};

// `user` is the `this` that the constructor passed when registering the callbacks.
WebPlatform& self(void* user) { return *static_cast<WebPlatform*>(user); }

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    WebPlatform& p = self(user);
    T kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? T::TouchDown
             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? T::TouchMove
             : type == EMSCRIPTEN_EVENT_TOUCHEND  ? T::TouchUp
                                                  : T::TouchCancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        PlatformEvent ev{kind, t.identifier};
        ev.x = p.scale().x(static_cast<float>(t.clientX) - p.canvasLeft());
        ev.y = p.scale().y(static_cast<float>(t.clientY) - p.canvasTop());
        p.queue(ev);
    }
    // Handled here: no page scroll or zoom, and no emulated mouse events doubling each finger. A
    // touchcancel cannot be cancelled (the browser says so in the console at every try).
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    WebPlatform& p = self(user);
    T kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? T::MouseDown : type == EMSCRIPTEN_EVENT_MOUSEUP ? T::MouseUp : T::MouseMove;
    PlatformEvent ev{kind};
    // DOM buttons are 0 left, 1 middle, 2 right; the engine counts from 1.
    ev.button = e->button + 1;
    // Not clamped: during a drag outside the canvas, x can be negative or beyond the width.
    ev.x = p.scale().x(static_cast<float>(e->clientX) - p.canvasLeft());
    ev.y = p.scale().y(static_cast<float>(e->clientY) - p.canvasTop());
    p.queue(ev);
    // Only the press, which lands on the canvas, is consumed. Moves and releases are heard across
    // the whole window, so the rest of the page keeps its normal handling of them.
    return kind == T::MouseDown ? EM_TRUE : EM_FALSE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    Key key = web::keyFromCode(e->code);
    // Keys the engine does not map stay with the browser, shortcuts included.
    if (key == Key::Unknown) return EM_FALSE;
    // Auto-repeat adds no event but still counts as handled; otherwise a held arrow or space would
    // start to scroll the page.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
    PlatformEvent ev{type == EMSCRIPTEN_EVENT_KEYDOWN ? T::KeyDown : T::KeyUp};
    ev.button = static_cast<int>(key);
    self(user).queue(ev);
    // Reload, full screen and the developer tools keep working; the rest must not scroll the page.
    return (key == Key::F5 || key == Key::F11 || key == Key::F12) ? EM_FALSE : EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    self(user).setAway(WebPlatform::Away::Hidden, e->hidden != 0);
    return EM_FALSE;
}

// True: the event's default is prevented, without which the browser never gives the context back.
EM_BOOL contextLost(int, const void*, void* user) {
    WebPlatform& p = self(user);
    p.setAway(WebPlatform::Away::ContextLost, true);
    if (p.onContextLost) p.onContextLost();
    return EM_TRUE;
}

EM_BOOL contextRestored(int, const void*, void* user) {
    WebPlatform& p = self(user);
    vantor_js_enable_extensions_again();
    if (p.onContextRestored) p.onContextRestored();
    p.setAway(WebPlatform::Away::ContextLost, false);
    return EM_TRUE;
}

}  // namespace
}  // namespace engine

extern "C" {
EMSCRIPTEN_KEEPALIVE void vantor_web_upright(void* platform, int upright) {
    static_cast<engine::WebPlatform*>(platform)->setAway(engine::WebPlatform::Away::Upright, upright != 0);
}
EMSCRIPTEN_KEEPALIVE void vantor_web_pagehide(void* platform) {
    auto* p = static_cast<engine::WebPlatform*>(platform);
    // Into the background first (saves and holds the sound), then whatever else the app keeps for
    // the page's end; a page restored from the cache shows again through visibilitychange.
    p->setAway(engine::WebPlatform::Away::Hidden, true);
    if (p->onPageHide) p->onPageHide();
}
}

namespace engine {

WebPlatform::WebPlatform(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, onMouse);
    // Move and release on the window, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_webglcontextlost_callback(c, this, EM_TRUE, contextLost);
    emscripten_set_webglcontextrestored_callback(c, this, EM_TRUE, contextRestored);
    vantor_js_install_audio_unlock();
    vantor_js_watch_pagehide(this);
    vantor_js_watch_upright(this);
    std::vector<PlatformEvent> ignored;
    followCanvasSize(ignored);
}

WebPlatform::~WebPlatform() {
    // Removes every html5.h listener in the module, not just those of this object. The audio
    // unlock listeners are added directly in JavaScript and stay, but they do not use this object.
    emscripten_html5_remove_all_event_listeners();
    if (context_) emscripten_webgl_destroy_context(context_);
}

bool WebPlatform::createContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // Major version 2 asks for WebGL2; there is no fallback to version 1.
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // An opaque canvas: alpha values the game writes cannot let the page behind show through.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    // The renderer multisamples into its own framebuffer when the quality level asks for it.
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    // Valid handles are positive; zero or a negative number is an error code.
    if (ctx <= 0) {
        debugLog("WebPlatform: this browser gives no WebGL2 context (error " + std::to_string(ctx) +
                 "); running without drawing");
        return false;
    }
    if (emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
        debugLog("WebPlatform: the WebGL2 context could not be made current; running without drawing");
        // context_ is not set yet, so the destructor would never free this context.
        emscripten_webgl_destroy_context(ctx);
        return false;
    }
    // Stored only once both steps have worked, because hasDisplay() takes a non-zero value as
    // ready to draw.
    context_ = ctx;
    return true;
}

void WebPlatform::setAway(Away why, bool on) {
    bool was = away();
    if (on) away_ |= static_cast<int>(why);
    else away_ &= ~static_cast<int>(why);
    if (was == away()) return;
    if (onBackground) onBackground(away());
    else queue(PlatformEvent{away() ? T::Background : T::Foreground});
}

void WebPlatform::followCanvasSize(std::vector<PlatformEvent>& out) {
    double m[9] = {};
    vantor_js_canvas_metrics(canvas_.c_str(), m);
    // Read on every call, outside the size test: scrolling can move the canvas without resizing
    // it, and touches would then land in the wrong place.
    canvasLeft_ = static_cast<float>(m[3]);
    canvasTop_ = static_cast<float>(m[4]);
    // pixelRatio_ starts at 0 and the helper replaces a ratio of 0 with 1, so the first call
    // always enters.
    if (m[0] != cssWidth_ || m[1] != cssHeight_ || m[2] != pixelRatio_) {
        cssWidth_ = m[0];
        cssHeight_ = m[1];
        pixelRatio_ = m[2] > 0 ? m[2] : 1.0;
        // Rounds to whole pixels: 390 CSS pixels at a ratio of 2.625 are 1023.75, so 1024. A
        // collapsed canvas still gets 1, never 0.
        int w = std::max(1, static_cast<int>(std::lround(cssWidth_ * pixelRatio_)));
        int h = std::max(1, static_cast<int>(std::lround(cssHeight_ * pixelRatio_)));
        // Setting a canvas size clears its picture even if the size is the same, so it happens
        // only when the rounded size changes.
        if (w != width_ || h != height_) {
            // The drawing buffer follows the CSS box at the device's pixel density: sharp on phones.
            emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
            width_ = w;
            height_ = h;
            PlatformEvent e{T::Resize};
            e.x = static_cast<float>(w);
            e.y = static_cast<float>(h);
            out.push_back(e);
        }
        // Derived from the rounded size, not the pixel ratio: 1024 / 390 makes the right edge at
        // 390 land exactly on 1024. A zero CSS size falls back to 1 to avoid dividing by it.
        scale_.scaleX = cssWidth_ > 0 ? static_cast<float>(width_ / cssWidth_) : 1.0f;
        scale_.scaleY = cssHeight_ > 0 ? static_cast<float>(height_ / cssHeight_) : 1.0f;
        scale_.heightPixels = static_cast<float>(height_);
    }
    // Also outside the size test: turning a phone from one landscape side to the other moves the
    // notch while the size stays the same.
    safeLeft_ = static_cast<float>(m[5]) * scale_.scaleX;
    safeRight_ = static_cast<float>(m[6]) * scale_.scaleX;
    safeTop_ = static_cast<float>(m[7]) * scale_.scaleY;
    safeBottom_ = static_cast<float>(m[8]) * scale_.scaleY;
}

void WebPlatform::pollGamepads(std::vector<PlatformEvent>& out) {
    if (!gamepadsSupported_) return;
    // Takes the snapshot that the count and status calls below read, so it must come first in each
    // frame.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        debugLog("WebPlatform: this browser has no Gamepad API; gamepads are ignored");
        // Switches polling off for good, so the log line appears once and not every frame.
        gamepadsSupported_ = false;
        return;
    }
    int count = emscripten_get_num_gamepads();
    std::vector<int> present;
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent g;
        // An empty slot is skipped and stays out of `present`, so forgetMissing() removes a pad
        // that was there before.
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        web::PadSample s;
        s.connected = g.connected;
        // Capped to the sizes of the PadSample arrays, since the browser may report more buttons
        // and axes.
        s.numButtons = std::min(g.numButtons, 17);
        s.numAxes = std::min(g.numAxes, 4);
        for (int b = 0; b < s.numButtons; ++b) {
            s.buttons[static_cast<std::size_t>(b)] = static_cast<float>(g.analogButton[b]);
            s.pressed[static_cast<std::size_t>(b)] = g.digitalButton[b];
        }
        for (int a = 0; a < s.numAxes; ++a) s.axes[static_cast<std::size_t>(a)] = static_cast<float>(g.axis[a]);
        if (s.connected) present.push_back(i);
        // For a disconnected pad, update() releases and erases it here, so forgetMissing() finds
        // nothing left to release twice.
        pads_.update(i, s, out);
    }
    pads_.forgetMissing(present, out);
}

void WebPlatform::pollEvents(std::vector<PlatformEvent>& out) {
    followCanvasSize(out);
    out.insert(out.end(), pending_.begin(), pending_.end());
    // No event is lost between the copy and this clear: the browser runs its handlers only after
    // this code has returned to it.
    pending_.clear();
    pollGamepads(out);
}

// The browser's clock counts milliseconds; the engine wants seconds.
double WebPlatform::clockSeconds() { return emscripten_get_now() / 1000.0; }

PixelRect WebPlatform::safeArea() const {
    float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Insets larger than the canvas shrink the area to nothing instead of a negative size. A width
    // of 1000 with insets of 40 and 60 leaves 900, starting at 40.
    float left = std::min(safeLeft_, w), bottom = std::min(safeBottom_, h);
    return {left, bottom, std::max(0.0f, w - left - safeRight_), std::max(0.0f, h - bottom - safeTop_)};
}

std::string WebPlatform::deviceLanguage() const { return takeString(vantor_js_language()); }

void WebPlatform::openUrl(std::string_view url) {
    std::string copy(url);
    if (!web::isWebUrl(copy)) {
        debugLog("WebPlatform: not opening '" + copy + "': only http and https addresses are opened");
        return;
    }
    vantor_js_open_url(copy.c_str());
}

void WebPlatform::quit() {
    // A page cannot close itself; stop the loop and let the page say goodbye.
    quitRequested_ = true;
    vantor_js_quit();
}

std::unique_ptr<SettingsStorage> WebPlatform::openSettingsStorage() { return std::make_unique<LocalStorageSettings>(*this); }

void WebPlatform::whenStorageRefused(std::function<void()> tell) {
    tellStorageRefused_ = std::move(tell);
    if (storageRefused_) storageRefused();
}

void WebPlatform::storageRefused() {
    storageRefused_ = true;
    if (storageRefusalTold_ || !tellStorageRefused_) return;
    storageRefusalTold_ = true;
    tellStorageRefused_();
}

std::string WebPlatform::queryParameter(const std::string& name) { return takeString(vantor_js_query(name.c_str())); }

}  // namespace engine
