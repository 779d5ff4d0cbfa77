#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Platform.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// @brief The desktop backend: an SDL2 window with an OpenGL ES 3.0 context, SDL input and SDL's folders.
///
/// Works with SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen) for a real GL context with no
/// display. Without any display (SDL falling back to a window-less driver nobody asked for), or with a
/// GL driver that fails, open() fails with a clear message and the object stays usable as a window-less
/// platform.
class SdlPlatform : public Platform {
public:
    struct Options {
        std::string title = "Vantor";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool hidden = false;  ///< no window on screen (screenshots, tests)
        int samples = 0;      ///< multisampling of the window itself (the renderer uses its own buffers)
        bool alpha = true;    ///< an alpha channel in the window, as a phone's browser page has none
        /// A depth buffer in the window itself. The renderer uses it only to draw the world straight into
        /// the window (full size, no multisampling); without one the world always goes through the
        /// renderer's own target, and a software driver keeps 3.9 MB less at 720p.
        bool depth = true;
        bool vsync = true;
    };

    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// @brief Opens the window and GL context; false with error() set when there is no display or GL.
    bool open(const Options& options);
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    /// @brief SDL's events since the last call. The game controllers are opened at the first call after a
    /// frame was presented (or at the second call), so the first picture does not wait for them; pads
    /// plugged in before then are reported as added at that call.
    void pollEvents(std::vector<PlatformEvent>& out) override;
    double clockSeconds() override;
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    std::string deviceLanguage() const override;
    /// @brief Opens http and https addresses only; anything else is refused with a log line.
    void openUrl(std::string_view url) override;
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    /// @brief settings.txt in SDL's per-user folder for the game; memory when there is none.
    std::unique_ptr<SettingsStorage> openSettingsStorage() override;
    void present() override;
    /// @brief Sleeps until the deadline in one sleep, without spinning on the clock.
    void waitUntil(double deadline) override;
    bool hasDisplay() const override { return window_ != nullptr; }

    /// @brief Swap interval 1 or 0; false when the driver refused (not an error).
    bool setVSync(bool on);
    /// @brief Rumbles every open gamepad that can (both motors at `strength`, 0..1) for `ms`
    /// milliseconds; the number of pads that took it.
    int rumble(float strength, unsigned ms);
    /// @brief Translates one SDL event; public so tests can feed synthetic events.
    void translate(const SDL_Event& e, std::vector<PlatformEvent>& out);
    /// @brief Accepts "http://" and "https://" addresses (case-insensitive scheme) with something after.
    static bool isWebAddress(std::string_view url);
    /// @brief True for SDL's window-less drivers ("offscreen", "dummy") unless they were asked for (SDL_VIDEODRIVER).
    static bool refusesVideoDriver(const char* driver, const char* asked);
    /// @brief The folder for per-user data: XDG_DATA_HOME when absolute, else HOME/.local/share; empty for none.
    static std::string dataHome(const char* xdgDataHome, const char* home);
    /// @brief The folder for per-user caches: XDG_CACHE_HOME when absolute, else HOME/.cache; empty for none.
    static std::string cacheHome(const char* xdgCacheHome, const char* home);
    /// @brief What the no-display error says was tried: the DISPLAY (and WAYLAND_DISPLAY) named, or that none was set.
    static std::string displaysTried(const char* display, const char* waylandDisplay);
    /// @brief "pt-BR" from SDL's language and country, "pt" without a country, empty for none.
    static std::string localeTag(const char* language, const char* country);

private:
    void openController(int deviceIndex);
    void openGamepads();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    bool hangupHandled_ = false;  ///< SIGHUP is ours to answer (see open())
    bool quit_ = false;
    bool presented_ = false;
    bool padsOpen_ = false;
    int polls_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string error_;
    std::map<long long, void*> controllers_;  // instance id -> SDL_GameController
};

}  // namespace engine
