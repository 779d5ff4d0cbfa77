#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Platform.hpp"
#include "engine/platform/web/WebInput.hpp"

namespace engine {

/// @brief The browser backend (html5.h + WebGL2): touch, mouse, keys, the Gamepad API, the canvas
/// size, local storage, the page language, window.open and page visibility.
///
/// Positions are canvas pixels (CSS pixels × devicePixelRatio) from the bottom-left corner. Events
/// arrive from the browser between frames and are handed over in pollEvents().
class WebPlatform : public Platform {
public:
    /// @brief `canvasSelector` names the page's canvas (a CSS selector such as "#canvas").
    explicit WebPlatform(std::string canvasSelector = "#canvas");
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    /// @brief Creates the WebGL2 context on the canvas and makes it current. False (and a debug-log
    /// line) when the browser has no WebGL2: the game then runs without drawing.
    bool createContext();

    void pollEvents(std::vector<PlatformEvent>& out) override;
    double clockSeconds() override;
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    PixelRect safeArea() const override;
    std::string deviceLanguage() const override;
    void openUrl(std::string_view url) override;
    void quit() override;
    bool quitRequested() const override { return quitRequested_; }
    std::unique_ptr<SettingsStorage> openSettingsStorage() override;
    bool hasDisplay() const override { return context_ != 0; }
    /// @brief The browser shows the canvas after each animation frame by itself; counted here.
    void present() override { ++presented_; }
    /// @brief Frames drawn so far (none while the game is away).
    long long presentedFrames() const { return presented_; }

    /// @brief The value of `name` in the page address's query (?name=value), empty when absent.
    static std::string queryParameter(const std::string& name);
    /// @brief The local-storage key that holds the whole settings text.
    static constexpr const char* kSettingsKey = "vantor.settings";

    /// @brief Why the game is away: the page is hidden, the phone is held upright (the page asks to
    /// turn it), or the WebGL context is lost. Any of them puts the game in the background.
    enum class Away { Hidden = 1, Upright = 2, ContextLost = 4 };
    /// @brief Sets or clears one reason; when the game goes away or comes back because of it,
    /// onBackground runs at once, inside the browser's event (a hidden page runs no frame that could
    /// do it later). Without onBackground the change is queued for the next frame.
    void setAway(Away why, bool on);
    bool away() const { return away_ != 0; }
    bool awayFor(Away why) const { return (away_ & static_cast<int>(why)) != 0; }
    /// @brief Does the background work (save, hold the sound, pause): the app points it at its engine.
    std::function<void(bool)> onBackground;
    /// @brief Run when the page is being put away for good or into the browser's page cache.
    std::function<void()> onPageHide;
    /// @brief The WebGL context is gone (after the game went away for it) / is back, empty (before
    /// the game comes back): the app lets its renderer go and makes it again.
    std::function<void()> onContextLost;
    std::function<void()> onContextRestored;
    /// @brief The page's storage refused to keep the settings (full, refused, or a quota of none):
    /// `tell` is run once, the first time, now or as soon as it is given. The store keeps its
    /// changes and tries again at every save.
    void whenStorageRefused(std::function<void()> tell);
    void storageRefused();

    // Called by the browser's event handlers (public so the C callbacks can reach them).
    void queue(const PlatformEvent& e) { pending_.push_back(e); }
    const web::CanvasScale& scale() const { return scale_; }
    const std::string& canvasSelector() const { return canvas_; }
    float canvasLeft() const { return canvasLeft_; }
    float canvasTop() const { return canvasTop_; }

private:
    void followCanvasSize(std::vector<PlatformEvent>& out);
    void pollGamepads(std::vector<PlatformEvent>& out);

    std::string canvas_;
    int context_ = 0;
    int width_ = 1;
    int height_ = 1;
    double cssWidth_ = 0, cssHeight_ = 0, pixelRatio_ = 0;
    float canvasLeft_ = 0, canvasTop_ = 0;
    float safeLeft_ = 0, safeRight_ = 0, safeTop_ = 0, safeBottom_ = 0;
    web::CanvasScale scale_;
    web::GamepadTracker pads_;
    bool gamepadsSupported_ = true;
    bool quitRequested_ = false;
    int away_ = 0;
    std::function<void()> tellStorageRefused_;
    bool storageRefused_ = false, storageRefusalTold_ = false;
    long long presented_ = 0;
    std::vector<PlatformEvent> pending_;
};

}  // namespace engine
