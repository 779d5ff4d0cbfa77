#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsStorage;

/// @brief One thing the platform saw since the last frame. Positions are window pixels from the
/// bottom-left corner, x right and y up.
struct PlatformEvent {
    enum class Type {
        TouchDown, TouchMove, TouchUp, TouchCancel,  // id = finger
        MouseDown, MouseMove, MouseUp,               // button = 1 left, 2 middle, 3 right
        KeyDown, KeyUp,                              // key = a Key value (engine/input)
        GamepadAdded, GamepadRemoved,                // id = pad
        GamepadButtonDown, GamepadButtonUp,          // id = pad, button = a standard pad button
        GamepadAxis,                                 // id = pad, button = axis, value in -1..1
        Resize,                                      // x, y = new size in pixels
        Exposed,                                     // the window lost its picture (uncovered): draw it again
        FocusLost, FocusGained,
        Background, Foreground,
        Quit,
    };
    Type type;
    long long id = 0;
    float x = 0, y = 0;
    int button = 0;
    float value = 0;
};

/// @brief A rectangle in window pixels from the bottom-left corner.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// @brief What the engine asks of the device: events, the clock, the screen, the language, the store.
class Platform {
public:
    virtual ~Platform() = default;

    /// @brief Appends the events seen since the last call.
    virtual void pollEvents(std::vector<PlatformEvent>& out) = 0;
    /// @brief A monotonic clock in seconds.
    virtual double clockSeconds() = 0;
    /// @brief Window size in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    /// @brief The part of the window free of notches and rounded corners.
    virtual PixelRect safeArea() const {
        return {0, 0, static_cast<float>(screenWidth()), static_cast<float>(screenHeight())};
    }
    /// @brief The device's preferred language as a tag such as "pt-BR"; empty when unknown.
    virtual std::string deviceLanguage() const = 0;
    /// @brief Opens a web address in the device's browser.
    virtual void openUrl(std::string_view url) = 0;
    /// @brief Asks the application to end after this frame.
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    /// @brief Where the settings store keeps its values.
    virtual std::unique_ptr<SettingsStorage> openSettingsStorage() = 0;
    /// @brief Shows the frame that was drawn. Not called for a frame whose picture was held
    /// (Engine::holdPicture): the window keeps showing the last one presented.
    virtual void present() {}
    /// @brief Sleeps until `deadline` on clockSeconds() (the frame limiter); a no-op when time is injected.
    virtual void waitUntil(double /*deadline*/) {}
    /// @brief False for tests and servers: nothing is drawn.
    virtual bool hasDisplay() const { return false; }
};

}  // namespace engine
