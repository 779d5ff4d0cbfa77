#include "player/RunButton.hpp"

#include "state/GameState.hpp"

namespace game {

void RunButton::OnPointerDown() {
    if (!match_.CharacterMovement.isWalking) match_.RunButton.isPressed = true;
}

void RunButton::OnPointerUp() { match_.RunButton.isPressed = false; }

}  // namespace game
