#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "state/GameState.hpp"

namespace game {

/// Stamina: drains while running, refills while not, shown on a slider; publishes CanRun.canRun.
/// Once run down to 0, running is locked until the bar is back at 0.4.
class CanRun : public engine::Behaviour {
public:
    explicit CanRun(MatchState& match) : match_(match) {}
    engine::Button* runButton = nullptr;  // scene
    engine::Slider* runSlider = nullptr;  // scene, range 0..1
    float runValue = 1.0f;                // scene: initial stamina

    static constexpr float drainPerSecond = 0.075f;
    static constexpr float refillPerSecond = 0.12f;
    static constexpr float unlockAt = 0.4f;

    void update() override;

private:
    MatchState& match_;
};

}  // namespace game
