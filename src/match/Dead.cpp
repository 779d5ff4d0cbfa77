/*
 * Watches the shared fear value and runs the steps that follow a death as timed sequences. update
 * mirrors the shared flags onto the two objects and calls Death once fear reaches 1. Death sets
 * isDead, which keeps update from calling it again, and picks the sequence by canRevive.
 */
#include "match/Dead.hpp"

#include "engine/core/Engine.hpp"
#include "ads/MonetizationManager.hpp"
#include "state/SharedState.hpp"

namespace game {

namespace {
void setAmbience(const std::vector<engine::AudioSource*>& sources, float volume) {
    for (std::size_t i = 0; i < 3 && i < sources.size(); ++i)
        if (sources[i]) sources[i]->setVolume(volume);
}
}  // namespace

void Dead::create() {
    monetizationManager = findMonetizationManager();
    auto& d = shared::Dead;
    d.isDead = false;
    canRevive = true;
    d.vantorImageEnabled = false;
    d.canStaticEffect = true;
    d.reviveMenuEnabled = false;
}

void Dead::update() {
    if (reviveMenu) reviveMenu->setActive(shared::Dead.reviveMenuEnabled);
    if (vantorImage) vantorImage->setActive(shared::Dead.vantorImageEnabled);
    if (shared::VantorAI.fear >= 1.0f && !shared::Dead.isDead) Death();
}

void Dead::Death() {
    shared::Dead.isDead = true;
    shared::Dead.vantorImageEnabled = true;
    for (std::size_t i = 0; i < 2 && i < menus.size(); ++i)
        if (menus[i]) menus[i]->setActive(false);
    auto& m = shared::CharacterMovement;
    m.canMove = false;
    // Brings a value above 1 back to exactly full.
    shared::VantorAI.fear = 1.0f;
    if (m.isWalking) m.isWalking = false;
    if (m.isRunning) m.isRunning = false;
    // ShowReviveMenuTime clears canRevive, which sends the next death to the death scene instead.
    startSequence(canRevive ? ShowReviveMenuTime() : DeathSceneTime());
}

engine::Sequence Dead::ShowReviveMenuTime() {
    co_await engine::wait(reviveMenuDelay);
    if (monetizationManager) monetizationManager->ShowInterstitial();
    // No wait separates this from emptying the fear below: with isDead false and fear still at 1,
    // update would start another death.
    shared::Dead.isDead = false;
    if (characterRaycastCollider) characterRaycastCollider->setActive(false);
    shared::VantorAI.fear = 0.0f;
    shared::Dead.vantorImageEnabled = false;
    shared::Dead.reviveMenuEnabled = true;
    canRevive = false;
    // One more frame of the static effect following the emptied meter lets its noise and picture clear.
    co_await engine::wait(staticFreezeDelay);
    shared::Dead.canStaticEffect = false;
    setAmbience(ambienceAudio, 0.0f);
}

engine::Sequence Dead::DeathSceneTime() {
    co_await engine::wait(deathSceneDelay);
    auto load = engine::Engine::current().scenes().loadSceneAsync(deathScene);
    while (!load->isDone()) co_await engine::nextFrame();
}

}  // namespace game
