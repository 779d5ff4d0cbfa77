#pragma once
#include <cstdint>

#include "engine/core/Behaviour.hpp"

namespace game {

/// On a text label: shows the measured frame rate, refreshed every half second.
class FrameRate : public engine::Behaviour {
public:
    float pollingTime = 0.5f;
    float accumulatedDeltaTime = 0.0f;
    std::int32_t accumulatedFrameCount = 0;

    void update() override;
};

}  // namespace game
