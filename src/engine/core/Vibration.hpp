#pragma once
#include <vector>

namespace engine {

/// @brief What the device can shake: a phone's motor, a gamepad's rumble. An engine service; a game
/// with none provided, or a device with no motor, simply stays still.
class Vibration {
public:
    virtual ~Vibration() = default;
    /// @brief Shakes at `strength` (0..1) for `seconds`. A device without a motor does nothing.
    virtual void pulse(float strength, float seconds) = 0;
};

/// @brief The test device: keeps every pulse asked of it, in order.
class RecordingVibration : public Vibration {
public:
    struct Pulse {
        float strength;
        float seconds;
    };
    void pulse(float strength, float seconds) override { pulses.push_back({strength, seconds}); }
    std::vector<Pulse> pulses;
};

}  // namespace engine
