#pragma once
#include "engine/core/Behaviour.hpp"
#include "state/GameState.hpp"

namespace game {

/// Probes the ground straight below and publishes its surface kind in GroundDetection.groundNumber.
class GroundDetection : public engine::Behaviour {
public:
    explicit GroundDetection(MatchState& match) : match_(match) {}
    static constexpr float probeLength = 1.0f;
    void update() override;

private:
    MatchState& match_;
};

}  // namespace game
