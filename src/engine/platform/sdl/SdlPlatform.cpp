#include "engine/platform/sdl/SdlPlatform.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.hpp"
#include "engine/core/SdlSubsystemLock.hpp"
#include "engine/core/Keys.hpp"
#include "engine/render/GlLoader.hpp"
#include "engine/settings/SettingsStore.hpp"

namespace engine {
namespace {

// Pairs SDL keycodes, which follow the keyboard layout's labels rather than physical positions,
// with engine keys.
struct KeyRow {
    SDL_Keycode sdl;
    Key key;
};
// Several SDL keys may share one engine key, as Return and keypad Enter do; an SDL keycode listed
// twice would only ever match its first row.
constexpr KeyRow kKeys[] = {
    {SDLK_w, Key::W},         {SDLK_a, Key::A},           {SDLK_s, Key::S},           {SDLK_d, Key::D},
    {SDLK_UP, Key::Up},       {SDLK_DOWN, Key::Down},     {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},
    {SDLK_LSHIFT, Key::LeftShift}, {SDLK_RSHIFT, Key::RightShift}, {SDLK_SPACE, Key::Space},
    {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter}, {SDLK_ESCAPE, Key::Escape},
    {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab},
    {SDLK_F1, Key::F1},       {SDLK_F2, Key::F2},         {SDLK_F3, Key::F3},         {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5},       {SDLK_F6, Key::F6},         {SDLK_F7, Key::F7},         {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},       {SDLK_F10, Key::F10},       {SDLK_F11, Key::F11},       {SDLK_F12, Key::F12},
    {SDLK_p, Key::P},
};

Key toKey(SDL_Keycode k) {
    for (const KeyRow& r : kKeys)
        if (r.sdl == k) return r.key;
    // translate() drops keys that end up here, so a new engine key needs a row in the table before
    // it can produce events.
    return Key::Unknown;
}

// SDL's controller buttons and axes come in the same order as ours.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight));
// translate() hands SDL's button and axis numbers on without a table, so a reordered enum would
// silently swap controls; these checks on the last entries catch a shift in numbering.
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::RightTrigger));

// The raw range is lopsided: -32768 / 32767 is slightly below -1, so it is clamped. A stick pushed
// fully up reads -32768, becomes -1 and leaves as +1 after the flip.
float axisValue(int axis, Sint16 raw) {
    float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    // SDL's sticks read positive downward; the game wants positive up.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    return v;
}

// Xlib's default error handler ends the process (code 1) before SDL can report anything, and a GL
// driver that is missing or refuses the context raises exactly such errors. While a window and context
// are made, errors are collected instead. Xlib is reached through the copy SDL itself loaded.
struct XErrorFields {  // the head of Xlib's XErrorEvent
    // Xlib fills this memory and we only read it through a pointer, so the order and types of the
    // fields must match Xlib's own or collectXError reads the wrong bytes.
    int type;
    void* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};
using XErrorHandlerFn = int (*)(void*, XErrorFields*);
using XSetErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);
using XSyncFn = int (*)(void*, int);

// Global because an Xlib error handler is a plain function pointer with no user data to carry a
// target.
std::string gXError;
// Keeps the first error only, since later ones are often consequences of it. Code 8 on request
// 152, minor 34 gives "X error 8 on request 152.34". Returning at all is what lets the process go
// on.
int collectXError(void*, XErrorFields* e) {
    if (gXError.empty())
        gXError = "X error " + std::to_string(e->error_code) + " on request " + std::to_string(e->request_code) + "." +
                  std::to_string(e->minor_code);
    return 0;
}

// Swaps in collectXError for its lifetime and puts the previous handler back at the end. The
// handler is process-wide, so the scope is kept to making one window and context. On drivers other
// than x11 it does nothing and error() returns an empty string.
class XErrorTrap {
public:
    XErrorTrap() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0) return;
        // RTLD_NOLOAD yields a handle only if the library is already in the process, so this never
        // brings in Xlib by itself. It still takes a reference, which the destructor's dlclose
        // gives back.
        lib_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!lib_) return;
        auto set = reinterpret_cast<XSetErrorHandlerFn>(dlsym(lib_, "XSetErrorHandler"));
        sync_ = reinterpret_cast<XSyncFn>(dlsym(lib_, "XSync"));
        if (!set) return;
        gXError.clear();
        // set_ doubles as the sign that our handler is installed: the destructor and error() both
        // test it, so it stays null on each early return above.
        set_ = set;
        previous_ = set_(collectXError);
    }
    ~XErrorTrap() {
        if (set_) set_(previous_);
        if (lib_) dlclose(lib_);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;
    /// @brief The first X error since the trap was set, after making the server answer everything sent.
    std::string error(SDL_Window* window) {
        if (!set_) return {};
        SDL_SysWMinfo info;
        // SDL_GetWindowWMInfo needs the caller's SDL version in the struct beforehand and fails
        // without it.
        SDL_VERSION(&info.version);
        // X requests are buffered and their errors arrive later. XSync waits until the server has
        // handled them all, so an error from context creation is in gXError before it is read.
        if (sync_ && window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
            sync_(info.info.x11.display, 0);
        return gXError;
    }

private:
    void* lib_ = nullptr;
    XSetErrorHandlerFn set_ = nullptr;
    XSyncFn sync_ = nullptr;
    XErrorHandlerFn previous_ = nullptr;
};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define VANTOR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOR_LEAK_CHECKED 1
#endif
#endif
#if defined(VANTOR_LEAK_CHECKED) && defined(__linux__)
// The sanitizer build keeps every library it loads until the process ends. The GL driver (and SDL's
// other plug-ins) unload themselves at the quit, before the leak check runs, and what they kept
// would be reported with nameless frames that no suppression by library name can match; loaded,
// the libraries' names stay in the report, and a leak with only our frames still fails the run.
// Defined in the program, this is the dlclose every library's call reaches.
extern "C" int dlclose(void*) { return 0; }
#endif

namespace {
// SIGHUP (the terminal or the session closing) is a quit like SIGTERM and SIGINT, which SDL itself
// turns into its quit event: the handler only raises a flag, the next poll turns it into a Quit.
volatile std::sig_atomic_t gHangup = 0;
extern "C" void onHangup(int) { gHangup = 1; }
}  // namespace

// True means open() should give up. A driver the user named is accepted even if it shows nothing:
// "offscreen" passes when asked for, but is refused when SDL chose it by itself.
bool SdlPlatform::refusesVideoDriver(const char* driver, const char* asked) {
    if (!driver) return true;
    if (asked && *asked) return false;
    // SDL falls back to these when there is no display: the game would run unseen at full speed.
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

namespace {
// The base-directory convention: a relative XDG_* folder is invalid and ignored.
std::string baseDirectory(const char* xdg, const char* home, const char* underHome) {
    if (xdg && xdg[0] == '/') return xdg;
    if (home && home[0] == '/') return std::string(home) + underHome;
    return {};
}
}  // namespace

std::string SdlPlatform::dataHome(const char* xdgDataHome, const char* home) {
    return baseDirectory(xdgDataHome, home, "/.local/share");
}

std::string SdlPlatform::cacheHome(const char* xdgCacheHome, const char* home) {
    return baseDirectory(xdgCacheHome, home, "/.cache");
}

std::string SdlPlatform::displaysTried(const char* display, const char* waylandDisplay) {
    std::string s = display && *display ? "DISPLAY=" + std::string(display) + " could not be opened" : "DISPLAY is not set";
    if (waylandDisplay && *waylandDisplay) s += ", nor WAYLAND_DISPLAY=" + std::string(waylandDisplay);
    return s;
}

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        std::lock_guard<std::mutex> sdl(sdlSubsystemLock());
        SDL_Quit();
    }
    if (hangupHandled_) std::signal(SIGHUP, SIG_DFL);
}

bool SdlPlatform::open(const Options& o) {
#if defined(__GLIBC__)
    // Blocks of 64 KB and more get pages of their own and go back to the system when freed. glibc's
    // default moves that line up to the largest block freed so far (megabytes, after a scene's pictures
    // and sounds), and the heap then keeps every freed block of a load resident: about 5 MB of a match.
    // Set before SDL and the GL driver start, so their buffers follow it too.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    // Fingers and the mouse stay apart: the input subsystem decides how the mouse acts as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A failure is told once, by whoever opens the window (error()), not logged here as well.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = "no display (" + displaysTried(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")) +
                 "): SDL could not start its video (" + SDL_GetError() +
                 "). Run on a desktop, or set SDL_VIDEODRIVER=offscreen for a window-less GL context.";
        return false;
    }
    sdlStarted_ = true;
    // Unless the hangup is ignored on purpose (nohup), as SDL leaves a handler of someone else's alone.
    struct sigaction hup {};
    if (sigaction(SIGHUP, nullptr, &hup) == 0 && hup.sa_handler == SIG_DFL) {
        hup.sa_handler = onHangup;
        sigemptyset(&hup.sa_mask);
        hup.sa_flags = 0;
        hangupHandled_ = sigaction(SIGHUP, &hup, nullptr) == 0;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (refusesVideoDriver(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        error_ = "no display (" + displaysTried(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")) +
                 "): SDL found only its \"" + (driver ? driver : "none") +
                 "\" video driver. Run on a desktop, or set SDL_VIDEODRIVER=offscreen for a window-less GL context.";
        SDL_Quit();
        sdlStarted_ = false;
        return false;
    }
    // The game controllers open after the first frame is on screen (see pollEvents()): their start scans
    // the devices and costs milliseconds the first picture need not wait for.

    Uint32 flags = SDL_WINDOW_OPENGL | (o.resizable ? SDL_WINDOW_RESIZABLE : 0) | (o.hidden ? SDL_WINDOW_HIDDEN : 0);
    struct ContextRow {
        int profile, major, minor;
        const char* name;
    };
    // GLES 3.0 first (what phones and WebGL2 have); desktop GL 4.3 also runs "#version 300 es" shaders.
    const ContextRow rows[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
                               {SDL_GL_CONTEXT_PROFILE_CORE, 4, 3, "OpenGL 4.3 core"}};
    for (const ContextRow& r : rows) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, r.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, o.alpha ? 8 : 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.depth ? 24 : 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, o.samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, o.samples);
        XErrorTrap trap;
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                   flags);
        if (!window_) {
            error_ = std::string("no display: SDL could not open a window (") + SDL_GetError() + ")";
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        std::string xError = trap.error(window_);
        std::string missing;
        // Every GL function the game calls is looked up here, once: a context that lacks one is no use.
        if (context_ && xError.empty() && SDL_GL_MakeCurrent(window_, context_) == 0 &&
            loadGlFunctions(SDL_GL_GetProcAddress, missing))
            break;
        if (!missing.empty()) xError = "it has no " + missing;
        error_ = std::string("no ") + r.name + " context (" + (xError.empty() ? SDL_GetError() : xError.c_str()) + ")";
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) return false;
    error_.clear();
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    setVSync(o.vsync);
    return true;
}

bool SdlPlatform::setVSync(bool on) {
    // The swap interval applies to the current GL context, so there is nothing to set before
    // open() has made one.
    if (!context_) return false;
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

int SdlPlatform::rumble(float strength, unsigned ms) {
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    int took = 0;
    // A pad with no motors answers -1 and stays still: only the ones that answer 0 count.
    for (auto& [id, c] : controllers_)
        if (SDL_GameControllerRumble(static_cast<SDL_GameController*>(c), level, level, ms) == 0) ++took;
    return took;
}

void SdlPlatform::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        debugLog(std::string("SdlPlatform: could not open a gamepad (") + SDL_GetError() + ")");
        return;
    }
    // Keyed by instance id, which stays with the device while it is connected; device indices
    // shift as others come and go.
    controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
}

void SdlPlatform::translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    auto fingerEvent = [&](T type) {
        PlatformEvent p{type};
        p.id = static_cast<long long>(e.tfinger.fingerId);
        p.x = e.tfinger.x * static_cast<float>(width_);
        p.y = (1.0f - e.tfinger.y) * static_cast<float>(height_);
        out.push_back(p);
    };
    auto flipY = [&](int y) { return static_cast<float>(height_ - 1 - y); };
    switch (e.type) {
        case SDL_FINGERDOWN: fingerEvent(T::TouchDown); break;
        case SDL_FINGERMOTION: fingerEvent(T::TouchMove); break;
        case SDL_FINGERUP: fingerEvent(T::TouchUp); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a finger already reported itself
            PlatformEvent p{e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp};
            p.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 3;
            p.x = static_cast<float>(e.button.x);
            p.y = flipY(e.button.y);
            out.push_back(p);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            PlatformEvent p{T::MouseMove};
            p.x = static_cast<float>(e.motion.x);
            p.y = flipY(e.motion.y);
            p.button = (e.motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
            out.push_back(p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            Key k = toKey(e.key.keysym.sym);
            if (k == Key::Unknown) break;
            PlatformEvent p{e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp};
            p.button = static_cast<int>(k);
            out.push_back(p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            std::size_t before = controllers_.size();
            openController(e.cdevice.which);
            if (controllers_.size() == before) break;
            // The added event carries a device index; everything after uses the instance id.
            SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
            PlatformEvent p{T::GamepadAdded};
            p.id = id;
            out.push_back(p);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                controllers_.erase(it);
            }
            PlatformEvent p{T::GamepadRemoved};
            p.id = e.cdevice.which;
            out.push_back(p);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.button >= static_cast<int>(PadButton::Count)) break;
            PlatformEvent p{e.type == SDL_CONTROLLERBUTTONDOWN ? T::GamepadButtonDown : T::GamepadButtonUp};
            p.id = e.cbutton.which;
            p.button = e.cbutton.button;
            out.push_back(p);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis >= static_cast<int>(PadAxis::Count)) break;
            PlatformEvent p{T::GamepadAxis};
            p.id = e.caxis.which;
            p.button = e.caxis.axis;
            p.value = axisValue(e.caxis.axis, e.caxis.value);
            out.push_back(p);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    if (window_) SDL_GL_GetDrawableSize(window_, &width_, &height_);
                    else width_ = e.window.data1, height_ = e.window.data2;
                    PlatformEvent p{T::Resize};
                    p.x = static_cast<float>(width_);
                    p.y = static_cast<float>(height_);
                    out.push_back(p);
                    break;
                }
                // Uncovered, or shown again: the window system may have dropped what it showed.
                case SDL_WINDOWEVENT_EXPOSED: out.push_back({T::Exposed}); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back({T::FocusLost}); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back({T::FocusGained}); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: out.push_back({T::Background}); break;
        case SDL_APP_DIDENTERFOREGROUND: out.push_back({T::Foreground}); break;
        case SDL_QUIT: out.push_back({T::Quit}); break;
        default: break;
    }
}

void SdlPlatform::openGamepads() {
    padsOpen_ = true;
    // Opening the subsystem announces every pad already plugged in as added, so none is lost by waiting.
    int started;
    {
        std::lock_guard<std::mutex> sdl(sdlSubsystemLock());
        started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (started != 0)
        debugLog(std::string("SdlPlatform: no game controllers (") + SDL_GetError() + ")");
}

void SdlPlatform::pollEvents(std::vector<PlatformEvent>& out) {
    if (!sdlStarted_) return;
    // At the first poll after a frame was shown (or the second poll, if nothing is shown).
    if (!padsOpen_ && (presented_ || polls_++ > 0)) openGamepads();
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, out);
    if (gHangup) {
        gHangup = 0;
        out.push_back({PlatformEvent::Type::Quit});
    }
}

double SdlPlatform::clockSeconds() {
    // Set by the first call, so time starts near zero there and is shared by all instances.
    // Deadlines for waitUntil must come from this clock.
    static const Uint64 start = SDL_GetPerformanceCounter();
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// "pt" with "BR" gives "pt-BR"; "en" without a country gives plain "en".
std::string SdlPlatform::localeTag(const char* language, const char* country) {
    if (!language || !*language) return {};
    std::string tag = language;
    if (country && *country) tag += std::string("-") + country;
    return tag;
}

std::string SdlPlatform::deviceLanguage() const {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    // SDL lists locales by preference, so the first is the one wanted. The tag copies its strings
    // and must be built before the array is freed.
    std::string tag = localeTag(locales[0].language, locales[0].country);
    SDL_free(locales);
    return tag;
}

bool SdlPlatform::isWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // A control character or space could smuggle a second command line argument to the opener.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

void SdlPlatform::openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        debugLog("SdlPlatform: refused to open \"" + std::string(url) + "\": only http and https addresses open");
        return;
    }
    // A string_view need not end in a null byte, and SDL_OpenURL takes a C string.
    std::string u(url);
    if (SDL_OpenURL(u.c_str()) != 0) debugLog("SdlPlatform: could not open " + u + " (" + SDL_GetError() + ")");
}

std::unique_ptr<SettingsStorage> SdlPlatform::openSettingsStorage() {
#if defined(__linux__)
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only a relative value needs this detour; when the variable is unset, empty or absolute,
    // SDL_GetPrefPath below picks the folder.
    if (xdg && *xdg && xdg[0] != '/') {
        // SDL would take the relative value as it is and put the settings under the current folder.
        std::string base = dataHome(xdg, std::getenv("HOME"));
        if (base.empty()) {
            debugLog("SdlPlatform: no folder for settings (XDG_DATA_HOME is relative and HOME is not set); they last until exit");
            return std::make_unique<MemorySettingsStorage>();
        }
        debugLog("SdlPlatform: XDG_DATA_HOME is relative, so it is ignored; settings go under " + base);
        // Follows the folder layout SDL_GetPrefPath uses, so settings are found again once the
        // variable is unset.
        std::string dir = base + "/Vantor Studio/Vantor";
        std::error_code ec;
        // With an error_code, a folder that cannot be made does not throw here.
        std::filesystem::create_directories(dir, ec);
        return std::make_unique<FileSettingsStorage>(dir + "/settings.txt");
    }
#endif
    char* dir = SDL_GetPrefPath("Vantor Studio", "Vantor");
    if (!dir) {
        debugLog(std::string("SdlPlatform: no folder for settings (") + SDL_GetError() + "); they last until exit");
        return std::make_unique<MemorySettingsStorage>();
    }
    // SDL's path already ends in a separator, so the file name is added straight on.
    std::string path = std::string(dir) + "settings.txt";
    SDL_free(dir);
    return std::make_unique<FileSettingsStorage>(path);
}

void SdlPlatform::present() {
    if (window_) SDL_GL_SwapWindow(window_);
    presented_ = true;
}

void SdlPlatform::waitUntil(double deadline) {
    const double left = deadline - clockSeconds();
    if (!(left > 0.0)) return;
    // One sleep the whole way: the kernel wakes it within a tenth of a millisecond or so, and a loop of
    // short sleeps read against the clock costs the processor more than the frame it paces (the idle
    // menu's frames are mostly this wait). A relative sleep cannot be kept past what was left when it
    // began by a clock that stops or steps back.
    std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace engine
