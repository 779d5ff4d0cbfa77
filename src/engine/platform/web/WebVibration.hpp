#pragma once
#include "engine/core/Vibration.hpp"

namespace engine {

/// @brief The phone build's vibration: the page's Vibration API. It has no strength, so a weaker pulse
/// is a shorter one.
class WebVibration : public Vibration {
public:
    void pulse(float strength, float seconds) override;

private:
    bool toldNone_ = false;
};

}  // namespace engine
