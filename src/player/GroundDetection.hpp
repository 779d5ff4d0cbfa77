#pragma once
#include "engine/core/Behaviour.hpp"

namespace game {

/// Probes the ground straight below and publishes its surface kind in GroundDetection.groundNumber.
class GroundDetection : public engine::Behaviour {
public:
    static constexpr float probeLength = 1.0f;
    void update() override;
};

}  // namespace game
