#pragma once
#include "engine/core/Vibration.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"

namespace engine {

/// @brief The desktop's vibration: the rumble of whichever gamepads are plugged in and have motors.
class SdlVibration : public Vibration {
public:
    explicit SdlVibration(SdlPlatform& platform) : platform_(platform) {}
    void pulse(float strength, float seconds) override;

private:
    SdlPlatform& platform_;
    bool toldNone_ = false;
};

}  // namespace engine
