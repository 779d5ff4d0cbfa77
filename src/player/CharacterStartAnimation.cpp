/*
 * A timed sequence and the per-frame update share one flag: while the sequence holds _canWalk
 * true, update() pushes the body ahead and keeps it walking.
 */
#include "player/CharacterStartAnimation.hpp"

#include "engine/core/Engine.hpp"
#include "state/GameState.hpp"

namespace game {

void CharacterStartAnimation::create() {
    if (startPanel) startPanel->setActive(true);
    // CharacterCamera::create() sets this flag to true, so the look stays locked only if this runs
    // after it.
    match_.CharacterCamera.canMove = false;
    for (auto* o : UI)
        if (o) o->setActive(false);
    startSequence(canWalkTime());
}

engine::Sequence CharacterStartAnimation::canWalkTime() {
    _canWalk = false;
    co_await engine::wait(standingTime);
    _canWalk = true;
    co_await engine::wait(walkTime);
    match_.CharacterMovement.canMove = true;
    match_.CharacterCamera.canMove = true;
    for (auto* o : UI)
        if (o) o->setActive(true);
    _canWalk = false;
    match_.CharacterMovement.isRunning = false;
    // The animator's own flag is not reset here: with canMove true, CharacterMovement::walking()
    // writes it again from the stick.
    match_.CharacterMovement.isWalking = false;
    if (startPanel) startPanel->setActive(false);
}

void CharacterStartAnimation::update() {
    if (!_canWalk) return;
    // The pause menu does not stop the walk-in.
    if (characterController) characterController->move(transform().forward() * walkSpeed * engine::deltaTime());
    match_.CharacterMovement.isWalking = true;
    if (characterAnimator) characterAnimator->setBool("isWalking", true);
}

}  // namespace game
