#pragma once
// Browser input translated into engine events. Plain C++ (no html5.h), so it also builds and is
// tested on the desktop.
#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Keys.hpp"
#include "engine/core/Platform.hpp"

namespace engine::web {

/// @brief The engine key for a DOM KeyboardEvent.code ("KeyW", "ArrowUp", "F1"...); Unknown otherwise.
Key keyFromCode(std::string_view code);

/// @brief True for an absolute http:// or https:// address (any letter case), the only kind we open.
bool isWebUrl(std::string_view url);

/// @brief Maps positions given in CSS pixels from the top-left of the canvas to engine pixels from
/// its bottom-left corner.
struct CanvasScale {
    float scaleX = 1, scaleY = 1;  ///< canvas pixels per CSS pixel
    float heightPixels = 0;         ///< canvas height in pixels
    float x(float cssX) const { return cssX * scaleX; }
    float y(float cssY) const { return heightPixels - cssY * scaleY; }
};

/// @brief One pad as the Gamepad API reports it in a frame (standard mapping indices).
struct PadSample {
    bool connected = false;
    int numButtons = 0;
    int numAxes = 0;
    std::array<float, 17> buttons{};  ///< analog values 0..1
    std::array<bool, 17> pressed{};
    std::array<float, 4> axes{};      ///< DOM convention: stick y positive DOWN
};

/// @brief Turns per-frame Gamepad API samples into Added/Removed, button and axis events.
///
/// The Gamepad API has no events worth trusting across browsers, only state: comparing each frame's
/// sample with the last one is the portable way.
class GamepadTracker {
public:
    /// @brief Compares pad `index`'s sample with the previous one and appends what changed.
    void update(int index, const PadSample& sample, std::vector<PlatformEvent>& out);
    /// @brief Pads seen last frame that the browser no longer lists are removed.
    void forgetMissing(const std::vector<int>& present, std::vector<PlatformEvent>& out);
    int connectedCount() const { return static_cast<int>(pads_.size()); }

private:
    struct PadState {
        std::array<bool, static_cast<std::size_t>(PadButton::Count)> buttons{};
        std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
    };
    void release(int index, PadState& state, std::vector<PlatformEvent>& out);
    std::map<int, PadState> pads_;
};

}  // namespace engine::web
