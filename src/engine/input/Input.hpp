#pragma once
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/core/Keys.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// @brief One finger in this frame's snapshot. Positions in pixels from the bottom-left corner.
struct Touch {
    long long fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};  ///< movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

/// @brief Which standard-pad controls press which game button, and which stick axis each named axis
/// reads. The game hands its own to the input system at start; until then no button or axis is mapped.
struct PadMap {
    struct Button {
        int gameButton;  ///< 0..15
        PadButton pad;   ///< several rows may press the same game button
    };
    struct Axis {
        std::string name;
        PadAxis axis;
        float sign;
    };
    std::vector<Button> buttons;
    std::vector<Axis> axes;
};

/// @brief Touches, keys, gamepad buttons and axes as one snapshot per frame, built from PlatformEvents.
///
/// Add it to the engine before the Ui: the Ui routes this frame's touches right after.
class Input : public Subsystem {
public:
    /// @brief Finger id the mouse's left button plays as.
    // Not -1: games keep "no finger" as -1, and a mouse playing that id could never be followed.
    static constexpr long long kMouseFinger = 1 << 30;
    /// @brief Named axes read 0 below this deflection, and rise from 0 just above it.
    static constexpr float kAxisDeadZone = 0.15f;

    void beginFrame(const std::vector<PlatformEvent>& events) override;
    /// @brief Going to the background lifts every finger, key and button: nothing comes back stuck.
    void onBackground(bool inBackground) override;

    /// @brief This frame's fingers, in the order they went down.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// @brief The i-th touch of this frame; i must be below touchCount().
    const Touch& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }

    /// @brief Replaces the pad map; buttons held under the old map are forgotten, not released.
    void setPadMap(PadMap map);
    const PadMap& padMap() const { return padMap_; }

    /// @brief Game button n (as the pad map names it) is held on any pad.
    bool getButton(int n) const;
    /// @brief Game button n went down this frame.
    bool getButtonDown(int n) const;
    /// @brief Game button n was let go this frame.
    bool getButtonUp(int n) const;
    /// @brief A named axis in -1..1 with the dead zone applied; unknown names read 0.
    float getAxis(std::string_view name) const;
    /// @brief At least one gamepad is plugged in.
    bool gamepadConnected() const { return !pads_.empty(); }

    /// @brief The key went down this frame (auto-repeat does not count).
    bool getKeyDown(Key k) const { return keyDown_[index(k)]; }
    /// @brief The key is held.
    bool getKey(Key k) const { return keyHeld_[index(k)]; }
    /// @brief The key was let go this frame.
    bool getKeyUp(Key k) const { return keyUp_[index(k)]; }
    /// @brief W/A/S/D or the arrows as a stick: x right, y forward, length at most 1.
    Vec2 keyboardStick() const;
    /// @brief Either Shift key is held.
    bool shiftHeld() const { return getKey(Key::LeftShift) || getKey(Key::RightShift); }

    /// @brief Desktop: the left mouse button plays one finger. Off where the OS already turns touches
    /// into mouse events.
    bool mouseAsFinger = true;

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t kPadButtons = static_cast<std::size_t>(PadButton::Count);
    static constexpr std::size_t kPadAxes = static_cast<std::size_t>(PadAxis::Count);

    enum class FingerEnd { None, Lifted, Canceled };
    struct Finger {
        long long id;
        Vec2 downPosition;
        Vec2 position;
        Vec2 reported;  ///< position given in the last snapshot
        bool began = true;
        FingerEnd end = FingerEnd::None;
        bool endReported = false;
    };
    struct Pad {
        long long id;
        std::array<bool, kPadButtons> held{};
        std::array<bool, kPadButtons> pressed{};  ///< went down this frame
        std::array<float, kPadAxes> axes{};
    };

    static std::size_t index(Key k) {
        auto i = static_cast<std::size_t>(k);
        return i < kKeys ? i : 0;
    }
    Finger* findFinger(long long id);
    Pad& pad(long long id);
    void fingerDown(long long id, Vec2 p);
    void fingerMove(long long id, Vec2 p);
    void fingerEnd(long long id, Vec2 p, FingerEnd how, bool usePosition = true);
    void buildTouches();
    bool gameButtonHeld(int n) const;
    bool gameButtonPressed(int n) const;
    bool knownButton(int n) const;
    static bool validButton(int n);
    static constexpr std::size_t kGameButtonSlots = 16;

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<Pad> pads_;
    bool mouseHeld_ = false;
    std::array<bool, kKeys> keyHeld_{};
    std::array<bool, kKeys> keyDown_{};
    std::array<bool, kKeys> keyUp_{};
    PadMap padMap_;
    // Game buttons as they stood at the end of the last frame, to tell presses and releases.
    std::array<bool, kGameButtonSlots> buttonWasHeld_{};
    std::array<bool, kGameButtonSlots> buttonHeldNow_{};
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
