/*
 * A release clears the flag unconditionally, even when the press before it was ignored.
 */
#include "player/RunButton.hpp"

#include "state/GameState.hpp"

namespace game {

void RunButton::onPointerDown() {
    if (!match_.CharacterMovement.isWalking) match_.RunButton.isPressed = true;
}

void RunButton::onPointerUp() { match_.RunButton.isPressed = false; }

}  // namespace game
