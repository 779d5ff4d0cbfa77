#include "match/ReviveMenu.hpp"

#include <string>

#include "ads/MonetizationManager.hpp"
#include "ads/Offers.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "state/GameState.hpp"

namespace game {

void ReviveMenu::create() {
    rewardedCompleted = false;
    monetizationManager = findMonetizationManager();
    engine::adService().addListener(*this);
    engine::adService().initialize(ads_.MonetizationManager.adsID, engine::isDebugBuild());
    if (match_.CharacterMovement.isRunning) match_.CharacterMovement.isRunning = false;
}

void ReviveMenu::update() {
    rewardedIsReady = engine::adService().isReady(offers::kPlacement);
    if (reviveButton) reviveButton->setInteractable(rewardedIsReady);
    // A bright caption on a dimmed button reads as a live button on a small screen.
    if (reviveCaption) reviveCaption->color.a = rewardedIsReady ? 1.0f : 0.4f;

    if (rewardedCompleted) startSequence(canStaticEffectTime());
    // Re-applied every frame of the grace, whatever another behaviour did in between.
    if (rewardedCompleted) {
        auto& m = match_.CharacterMovement;
        m.canMove = true;
        m.isRunning = false;
        m.isWalking = false;
        if (vantorRenderer) vantorRenderer->setEnabled(false);
        for (std::size_t i = 0; i < 2 && i < menus.size(); ++i)
            if (menus[i]) menus[i]->setActive(true);
        startSequence(disableReviveMenu());
    }
}

void ReviveMenu::lateUpdate() {
    // A timed sequence that shows the body (a re-teleport's, 0.05 s after it) runs after the update
    // above: unseen means unseen in every frame drawn during the grace, not only from the next one.
    if (rewardedCompleted && vantorRenderer) vantorRenderer->setEnabled(false);
}

void ReviveMenu::onReviveButton() {
    // The offer name before the show: a network that finishes at once must already see whose
    // advertisement it was.
    offers::ask(ads_, offers::kRevive);
}

void ReviveMenu::mainMenuButton() { startSequence(mainMenuTime()); }

void ReviveMenu::onAdFinished(std::string_view placementId, engine::ShowResult result) {
    // Whoever asked for it: a finished interstitial while the last offer was a revive counts.
    if (offers::earns(ads_, offers::kRevive, placementId, result)) rewardedCompleted = true;
}

void ReviveMenu::onAdError(std::string_view message) { engine::debugLog("ADS ERROR: " + std::string(message)); }

engine::Sequence ReviveMenu::mainMenuTime() {
    if (monetizationManager) monetizationManager->showInterstitial();
    co_await engine::wait(mainMenuDelay);
    auto load = engine::Engine::current().scenes().loadSceneAsync(mainMenuScene);
    while (!load->isDone()) co_await engine::nextFrame();
}

engine::Sequence ReviveMenu::canStaticEffectTime() {
    co_await engine::wait(graceSeconds);
    rewardedCompleted = false;
    if (vantorRenderer) vantorRenderer->setEnabled(true);
    if (characterRaycastCollider) characterRaycastCollider->setActive(true);
    match_.Dead.canStaticEffect = true;
    for (std::size_t i = 0; i < 3 && i < ambienceAudio.size(); ++i)
        if (ambienceAudio[i]) ambienceAudio[i]->setVolume(1.0f);
    auto& m = match_.CharacterMovement;
    m.isWalking = false;
    if (m.isRunning) m.isRunning = false;
}

engine::Sequence ReviveMenu::disableReviveMenu() {
    co_await engine::wait(closeDelay);
    match_.Dead.reviveMenuEnabled = false;
}

}  // namespace game
