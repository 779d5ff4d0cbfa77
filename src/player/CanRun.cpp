/*
 * One stamina value drains or refills by frame time, and its level sets the shared canRun flag
 * that CharacterMovement checks before it runs.
 */
#include "player/CanRun.hpp"

#include "engine/core/Engine.hpp"
#include "state/SharedState.hpp"

namespace game {

void CanRun::update() {
    auto& canRun = shared::CanRun.canRun;
    const bool running = shared::CharacterMovement.isRunning;
    const float dt = engine::deltaTime();

    if (runButton) runButton->object().setActive(canRun);
    if (!canRun) shared::RunButton.isPressed = false;

    if (runSlider) runSlider->setValue(runValue);

    if (running) {
        // A run that goes on under the pause menu keeps draining.
        runValue -= drainPerSecond * dt;
        if (runSlider) runSlider->object().setActive(true);
    } else if (runValue <= 1.0f && !shared::GameMenu.isPaused) {
        runValue += refillPerSecond * dt;
    }

    // Between 0 and 0.4 neither test fires and canRun keeps its value: a bar drained to 0 stays
    // locked for about 0.4 / 0.12 = 3.3 seconds of refilling.
    if (runValue >= unlockAt) canRun = true;
    if (running && runValue <= 0.0f) canRun = false;
    if (!running && runValue >= 1.0f && runSlider) runSlider->object().setActive(false);
}

}  // namespace game
