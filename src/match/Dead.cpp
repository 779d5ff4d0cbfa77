/*
 * Turns a full fear meter into a death and plays out what follows over several frames. update()
 * copies the flags in match_.Dead to the scene objects and calls death() once the meter reaches 1.
 * The first death leads to the revive menu and clears canRevive, so a later one loads the death
 * scene instead.
 */
#include "match/Dead.hpp"

#include "engine/core/Engine.hpp"
#include "ads/MonetizationManager.hpp"
#include "state/GameState.hpp"

namespace game {

namespace {
void setAmbience(const std::vector<engine::AudioSource*>& sources, float volume) {
    for (std::size_t i = 0; i < 3 && i < sources.size(); ++i)
        if (sources[i]) sources[i]->setVolume(volume);
}
}  // namespace

void Dead::create() {
    monetizationManager = findMonetizationManager();
    auto& d = match_.Dead;
    d.isDead = false;
    canRevive = true;
    d.vantorImageEnabled = false;
    d.canStaticEffect = true;
    d.reviveMenuEnabled = false;
}

void Dead::update() {
    if (reviveMenu) reviveMenu->setActive(match_.Dead.reviveMenuEnabled);
    if (vantorImage) vantorImage->setActive(match_.Dead.vantorImageEnabled);
    // isDead keeps death() from starting a second sequence while the meter stays full during the
    // delay.
    if (match_.VantorAI.fear >= 1.0f && !match_.Dead.isDead) death();
}

void Dead::death() {
    match_.Dead.isDead = true;
    match_.Dead.vantorImageEnabled = true;
    for (std::size_t i = 0; i < 2 && i < menus.size(); ++i)
        if (menus[i]) menus[i]->setActive(false);
    auto& m = match_.CharacterMovement;
    m.canMove = false;
    match_.VantorAI.fear = 1.0f;
    if (m.isWalking) m.isWalking = false;
    if (m.isRunning) m.isRunning = false;
    startSequence(canRevive ? showReviveMenuTime() : deathSceneTime());
}

engine::Sequence Dead::showReviveMenuTime() {
    co_await engine::wait(reviveMenuDelay);
    if (monetizationManager) monetizationManager->showInterstitial();
    // isDead and the meter are reset with no wait between them; if update() ran in between, it
    // would see a full meter on a living player and call death() again.
    match_.Dead.isDead = false;
    if (characterRaycastCollider) characterRaycastCollider->setActive(false);
    match_.VantorAI.fear = 0.0f;
    match_.Dead.vantorImageEnabled = false;
    match_.Dead.reviveMenuEnabled = true;
    canRevive = false;
    // One more frame of the static effect following the emptied meter lets its noise and picture clear.
    co_await engine::wait(staticFreezeDelay);
    match_.Dead.canStaticEffect = false;
    setAmbience(ambienceAudio, 0.0f);
}

engine::Sequence Dead::deathSceneTime() {
    co_await engine::wait(deathSceneDelay);
    auto load = engine::Engine::current().scenes().loadSceneAsync(deathScene);
    while (!load->isDone()) co_await engine::nextFrame();
}

}  // namespace game
