/*
 * Each frame makes up to two controller moves: a horizontal one, walk or run, and a vertical one
 * from gravity. Whether a touch run is wanted is settled before either, so that walking() can
 * stand aside for running(). The two also exclude each other through isRunning and isWalking in
 * the match state. Both wait for canMove, while gravity acts regardless. Footsteps are played
 * apart from this, on call, from the ground number in the match state.
 */
#include "player/CharacterMovement.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "state/GameState.hpp"
#include "state/Vocabulary.hpp"

namespace game {

using engine::Vec3;

namespace {
// Volume and running pitch by ground number, from the game's surface table.
using Surface = vocab::SurfaceRow;
constexpr const Surface* surfaceFor(int groundNumber) { return vocab::surfaceRow(groundNumber); }
}  // namespace

void CharacterMovement::create() {
    runButtonScale = Vec3(1, 1, 1);
    notRunButtonScale = Vec3(0.94f, 0.94f, 1);
    // Movement starts locked; CharacterStartAnimation::canWalkTime() opens it when the walk-in
    // ends.
    match_.CharacterMovement.canMove = false;
    match_.CharacterMovement.isRunning = false;
}

void CharacterMovement::update() {
    // A frame that runs does not walk as well: a running flag cleared from outside (as the revive's
    // grace does every frame) would otherwise add the walk to the run, faster than any run.
    touchRunsThisFrame_ = wantsToRunByTouch();
    // The order matters: walking() still sees last frame's isRunning, so the frame in which a run
    // ends has no walk, and running() sees the isWalking just written.
    walking();
    running();
    applyGravity();
}

bool CharacterMovement::wantsToRunByTouch() const {
    return match_.CharacterMovement.canMove && match_.RunButton.isPressed && match_.CanRun.canRun;
}

void CharacterMovement::walking() {
    auto& m = match_.CharacterMovement;
    // During the walk-in canMove is false, so this return also leaves alone the isWalking flag
    // that CharacterStartAnimation sets.
    if (!m.canMove || m.isRunning || touchRunsThisFrame_ || match_.GameMenu.isPaused) return;

    if (menu_.MainMenu.isUsingGamepad) {
        auto& input = engine::Engine::current().service<engine::Input>();
        moveX = input.getAxis(vocab::kMoveXAxis);
        moveZ = input.getAxis(vocab::kMoveYAxis);
    } else {
        moveX = joystick ? joystick->horizontal() : 0.0f;
        moveZ = joystick ? joystick->vertical() : 0.0f;
    }

    // A full diagonal is as fast as straight ahead.
    Vec3 move = engine::clampLength(transform().right() * moveX + transform().forward() * moveZ, 1.0f);
    if (characterController) characterController->move(move * walkSpeed * engine::deltaTime());

    if (moveX != 0.0f || moveZ != 0.0f) {
        m.isWalking = true;
        if (characterAnimator) {
            characterAnimator->setBool("isWalking", true);
            // The clip keeps pace with the step: a stick pushed halfway gives a length of 0.5,
            // half the walk speed and half the animation speed.
            characterAnimator->speed = glm::length(move);
        }
        if (runButton) runButton->setInteractable(false);
    } else {
        m.isWalking = false;
        if (characterAnimator) {
            characterAnimator->setBool("isWalking", false);
            characterAnimator->speed = 1.0f;
        }
        if (runButton) runButton->setInteractable(true);
    }
}

void CharacterMovement::running() {
    auto& m = match_.CharacterMovement;
    auto& input = engine::Engine::current().service<engine::Input>();
    // The pad runs only while the stick is still, so it never walks and runs in one frame.
    const bool padRun = input.getButton(vocab::kRunButton) && !m.isWalking && match_.CanRun.canRun && m.canMove &&
                        menu_.MainMenu.isUsingGamepad;
    const float c = std::clamp(engine::deltaTime(), 0.0f, 1.0f);

    // While a pad run lasts, walking() returns early and isWalking stays false, so pushing the
    // stick does not break the run; letting go of the button does.
    if (touchRunsThisFrame_ || padRun) {
        m.isRunning = true;
        if (characterAnimator) {
            characterAnimator->setBool("isRunning", true);
            characterAnimator->speed = runAnimatorSpeed;
        }
        // Running goes straight ahead: the stick is not read; looking around steers.
        if (characterController) characterController->move(transform().forward() * runSpeed * engine::deltaTime());
        // With a frame of 0.02 s this gives 0.9412, so the button looks pressed in; the other
        // branch gives 0.9988.
        if (runButton) runButton->transform().setLocalScale(Vec3(0.94f + 0.06f * c, 0.94f + 0.06f * c, 0));
        if (audioSorurce) {
            if (const Surface* s = surfaceFor(match_.GroundDetection.groundNumber)) audioSorurce->setPitch(s->runPitch);
        }
    } else {
        m.isRunning = false;
        if (characterAnimator) characterAnimator->setBool("isRunning", false);
        if (runButton) runButton->transform().setLocalScale(Vec3(1 - 0.06f * c, 1 - 0.06f * c, 0));
        if (audioSorurce) audioSorurce->setPitch(1.0f);
    }
    if (runButton) runButton->object().setActive(m.canMove);
}

void CharacterMovement::applyGravity() {
    const Vec3 here = transform().position();
    isGrounded = engine::physics::checkSphere(here, groundedRadius, layer);
    velocity.y += gravity * engine::deltaTime();
    if (characterController) characterController->move(velocity * engine::deltaTime());
    // Without this reset the fall speed would keep growing on the ground, and stepping off a ledge
    // would drop the player at once. From -2, a frame of 0.02 s brings it to -2.1962 and moves the
    // body down by about 0.044, which keeps it pressed to the ground.
    if (isGrounded && velocity.y < 0) velocity.y = -2.0f;
}

const std::vector<engine::AudioClipPtr>* CharacterMovement::surfaceSounds(int groundNumber) const {
    switch (groundNumber) {
        case 0: return &grassSounds;
        case 1: return &dirtSounds;
        case 2: return &stoneSounds;
        case 3: return &woodSounds;
        case 4: return &sandSounds;
        default: return nullptr;
    }
}

void CharacterMovement::footstepsAudio() {
    const int ground = match_.GroundDetection.groundNumber;
    const auto* clips = surfaceSounds(ground);
    const Surface* surface = surfaceFor(ground);
    if (!audioSorurce || !clips || !surface) return;
    // An empty list must skip the draw, since size() - 1 would wrap around to a huge index; the
    // source then plays the clip it already holds.
    if (!clips->empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, clips->size() - 1);
        audioSorurce->clip = (*clips)[pick(random_)];
    }
    audioSorurce->setVolume(surface->volume);
    audioSorurce->play();
}

}  // namespace game
