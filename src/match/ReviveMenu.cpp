#include "match/ReviveMenu.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "state/SharedState.hpp"

namespace game {

void ReviveMenu::create() {
    rewardedCompleted = false;
    matchAds::initialize(shared::MonetizationManager.adsID, engine::isDebugBuild());
    if (shared::CharacterMovement.isRunning) shared::CharacterMovement.isRunning = false;
}

void ReviveMenu::update() {
    rewardedIsReady = matchAds::isReady(matchAds::kPlacement);
    if (reviveButton) reviveButton->setInteractable(rewardedIsReady);
    // A bright caption on a dimmed button reads as a live button on a small screen.
    if (reviveCaption) reviveCaption->color.a = rewardedIsReady ? 1.0f : 0.4f;

    if (rewardedCompleted) startSequence(CanStaticEffectTime());
    // Re-applied every frame of the grace, whatever another behaviour did in between.
    if (rewardedCompleted) {
        auto& m = shared::CharacterMovement;
        m.canMove = true;
        m.isRunning = false;
        m.isWalking = false;
        if (vantorRenderer) vantorRenderer->setEnabled(false);
        for (std::size_t i = 0; i < 2 && i < menus.size(); ++i)
            if (menus[i]) menus[i]->setActive(true);
        startSequence(DisableReviveMenu());
    }
}

void ReviveMenu::ReviveButton() {
    // The offer name first: a network that finishes at once must already see whose advertisement it was.
    shared::DetectButtonIsClicked.itemButtonName = std::string(offerName);
    matchAds::show(matchAds::kPlacement);
}

void ReviveMenu::MainMenuButton() { startSequence(MainMenuTime()); }

void ReviveMenu::onAdReady(std::string_view) {}
void ReviveMenu::onAdStarted(std::string_view) {}

void ReviveMenu::onAdFinished(std::string_view placementId, AdResult result) {
    if (shared::DetectButtonIsClicked.itemButtonName == offerName && placementId == matchAds::kPlacement &&
        result == AdResult::Finished)
        rewardedCompleted = true;
}

void ReviveMenu::onAdError(std::string_view message) { engine::debugLog("ADS ERROR: " + std::string(message)); }

engine::Sequence ReviveMenu::MainMenuTime() {
    matchAds::showInterstitial();
    co_await engine::wait(mainMenuDelay);
    auto load = engine::Engine::current().scenes().loadSceneAsync(mainMenuScene);
    while (!load->isDone()) co_await engine::nextFrame();
}

engine::Sequence ReviveMenu::CanStaticEffectTime() {
    co_await engine::wait(graceSeconds);
    rewardedCompleted = false;
    if (vantorRenderer) vantorRenderer->setEnabled(true);
    if (characterRaycastCollider) characterRaycastCollider->setActive(true);
    shared::Dead.canStaticEffect = true;
    for (std::size_t i = 0; i < 3 && i < ambienceAudio.size(); ++i)
        if (ambienceAudio[i]) ambienceAudio[i]->setVolume(1.0f);
    auto& m = shared::CharacterMovement;
    m.isWalking = false;
    if (m.isRunning) m.isRunning = false;
}

engine::Sequence ReviveMenu::DisableReviveMenu() {
    co_await engine::wait(closeDelay);
    shared::Dead.reviveMenuEnabled = false;
}

}  // namespace game
