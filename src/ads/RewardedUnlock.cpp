/*
 * Runs one rewarded unlock from the stored setting to the buttons. Creation loads the setting into
 * the shared flag, and each update draws the buttons from that flag alone. A finished
 * advertisement that earns this offer sets the flag and saves it, so the buttons follow at the
 * next update.
 */
#include "ads/RewardedUnlock.hpp"

#include "ads/Offers.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "state/SharedState.hpp"

namespace game {

// Copies the identifier at construction; a later change to the shared one does not reach this
// object.
RewardedUnlock::RewardedUnlock(Item item) : gameID(shared::MonetizationManager.adsID), item_(item) {}

void RewardedUnlock::create() {
    engine::AdService& ads = engine::adService();
    ads.addListener(*this);
    ads.initialize(gameID, engine::isDebugBuild());
    *item_.flag = engine::Engine::current().settings().getInt(item_.key);
}

void RewardedUnlock::update() {
    bool unlocked = *item_.flag != 0;
    engine::Button* unlock = unlockButton();
    // Either button and the caption may be null, and each is checked before use.
    if (unlock) unlock->object().setActive(!unlocked);
    if (engine::Button* guarded = guardedButton()) guarded->setInteractable(unlocked);
    if (engine::SceneObject* text = caption()) text->setActive(unlocked);
    if (unlock) unlock->setInteractable(engine::adService().isReady(offers::kPlacement));
}

void RewardedUnlock::ADSButton() { offers::ask(item_.offerName); }

void RewardedUnlock::onAdFinished(std::string_view placementId, engine::ShowResult result) {
    // The result is matched by offer name, because several unlocks can be listening to the same
    // service and share one placement.
    if (!offers::earns(item_.offerName, placementId, result)) return;
    *item_.flag = 1;
    engine::SettingsStore& store = engine::Engine::current().settings();
    store.setInt(item_.key, *item_.flag);
    // Saved at once: a phone may kill the app before any later save, and the player watched for this.
    if (!store.save()) engine::debugLog("Ads: the unlock of " + std::string(item_.offerName) + " is not saved yet");
}

void RewardedUnlock::onAdError(std::string_view message) {
    if (item_.logsErrors) engine::debugLog("Error ADS: " + std::string(message));
}

}  // namespace game
