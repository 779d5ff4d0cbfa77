/*
 * A timed sequence started in create switches _canWalk on and off, and update moves the character
 * forward while it is on. The move goes straight to the controller, because CharacterMovement does
 * not walk until the sequence sets canMove at its end.
 */
#include "player/CharacterStartAnimation.hpp"

#include "engine/core/Engine.hpp"
#include "state/SharedState.hpp"

namespace game {

void CharacterStartAnimation::create() {
    if (startPanel) startPanel->setActive(true);
    shared::CharacterCamera.canMove = false;
    for (auto* o : UI)
        if (o) o->setActive(false);
    startSequence(CanWalkTime());
}

engine::Sequence CharacterStartAnimation::CanWalkTime() {
    _canWalk = false;
    co_await engine::wait(standingTime);
    _canWalk = true;
    co_await engine::wait(walkTime);
    shared::CharacterMovement.canMove = true;
    shared::CharacterCamera.canMove = true;
    for (auto* o : UI)
        if (o) o->setActive(true);
    // Cleared together with isWalking, which update would otherwise set again on the next frame.
    _canWalk = false;
    shared::CharacterMovement.isRunning = false;
    shared::CharacterMovement.isWalking = false;
    if (startPanel) startPanel->setActive(false);
}

void CharacterStartAnimation::update() {
    if (!_canWalk) return;
    // The pause menu does not stop the walk-in.
    if (characterController) characterController->move(transform().forward() * walkSpeed * engine::deltaTime());
    // While this is set, RunButton also ignores presses.
    shared::CharacterMovement.isWalking = true;
    if (characterAnimator) characterAnimator->setBool("isWalking", true);
}

}  // namespace game
