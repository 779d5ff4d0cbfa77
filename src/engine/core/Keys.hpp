#pragma once
// Device-neutral codes that backends put in PlatformEvent::button.

namespace engine {

/// @brief Keyboard keys the engine knows (KeyDown/KeyUp events).
enum class Key : int {
    Unknown = 0,
    W, A, S, D, Up, Down, Left, Right,
    LeftShift, RightShift, Space, Enter, Escape, Backspace, Tab,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    P,
    Count
};

/// @brief Buttons of a standard gamepad (GamepadButtonDown/Up events), laid out like SDL's controller.
enum class PadButton : int {
    South = 0,  ///< A / cross
    East,       ///< B / circle
    West,       ///< X / square
    North,      ///< Y / triangle
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

/// @brief Axes of a standard gamepad (GamepadAxis events), value in -1..1 (triggers 0..1);
/// stick y is positive when pushed up.
enum class PadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

}  // namespace engine
