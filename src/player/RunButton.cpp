/*
 * Writes the shared press flag that CharacterMovement reads for a touch run and CanRun clears
 * while running is locked.
 */
#include "player/RunButton.hpp"

#include "state/SharedState.hpp"

namespace game {

void RunButton::OnPointerDown() {
    if (!shared::CharacterMovement.isWalking) shared::RunButton.isPressed = true;
}

void RunButton::OnPointerUp() { shared::RunButton.isPressed = false; }

}  // namespace game
