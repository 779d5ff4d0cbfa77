/*
 * Moves one stamina value down during a run and up otherwise, and turns it into the canRun flag
 * that CharacterMovement asks before it runs.
 */
#include "player/CanRun.hpp"

#include "engine/core/Engine.hpp"
#include "state/GameState.hpp"

namespace game {

void CanRun::update() {
    auto& canRun = match_.CanRun.canRun;
    const bool running = match_.CharacterMovement.isRunning;
    const float dt = engine::deltaTime();

    if (runButton) runButton->object().setActive(canRun);
    if (!canRun) match_.RunButton.isPressed = false;

    if (runSlider) runSlider->setValue(runValue);

    if (running) {
        // A run that goes on under the pause menu keeps draining.
        runValue -= drainPerSecond * dt;
        if (runSlider) runSlider->object().setActive(true);
    } else if (runValue <= 1.0f && !match_.GameMenu.isPaused) {
        runValue += refillPerSecond * dt;
    }

    // Between 0 and 0.4 the flag keeps its last value: a run begun at 0.6 may go on down to 0, but
    // the refill then needs 0.4 / 0.12, about 3.3 seconds, to unlock it.
    if (runValue >= unlockAt) canRun = true;
    if (running && runValue <= 0.0f) canRun = false;
    if (!running && runValue >= 1.0f && runSlider) runSlider->object().setActive(false);
}

}  // namespace game
