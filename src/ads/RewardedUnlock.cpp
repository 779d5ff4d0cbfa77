/*
 * Runs each rewarded unlock from one table row, which supplies the offer name, the settings key
 * and the flag to change. The stored value is copied into the game state on creation, and from
 * then on the buttons follow that flag on every update. A press records the offer and asks for the
 * advertisement; a finished one that earns it sets the flag and the stored value together.
 */
#include "ads/RewardedUnlock.hpp"

#include "ads/Offers.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

std::span<const UnlockRow> unlockRows() {
    // The maps log the service's errors, the skins do not.
    static const UnlockRow rows[] = {
        {offers::kDesert, keys::desertUnlocked.name, [](AdsState& a) -> std::int32_t& { return a.UnlockDesert.desertButtonEnable; },
         "Desert Unlock Button", "Error ADS: "},
        {offers::kFarming, keys::farmingUnlocked.name,
         [](AdsState& a) -> std::int32_t& { return a.UnlockFarming.farmingButtonEnable; }, "Farming Unlock Button", "Error ADS: "},
        {offers::kPumpkin, keys::pumpkinSkin.name,
         [](AdsState& a) -> std::int32_t& { return a.UnlockPumpkinSkin.pumpkinSkinButtonEnable; }, "Pumpkin Unlock Button", ""},
        {offers::kEnderman, keys::endermanSkin.name,
         [](AdsState& a) -> std::int32_t& { return a.UnlockEndermanSkin.endermanSkinButtonEnable; }, "Wraith Unlock Button", ""},
    };
    // The table is static because each behaviour keeps a reference to its row, and the returned
    // span points into it.
    return rows;
}

// The enum value is the index, unchecked, so both orders must match: PumpkinSkin is 2 and picks
// the third row.
const UnlockRow& unlockRow(UnlockItem item) { return unlockRows()[static_cast<std::size_t>(item)]; }

RewardedUnlock::RewardedUnlock(AdsState& ads, const UnlockRow& row)
    : gameID(ads.MonetizationManager.adsID), ads_(ads), row_(row) {}

void RewardedUnlock::create() {
    engine::AdService& ads = engine::adService();
    ads.addListener(*this);
    ads.initialize(gameID, engine::isDebugBuild());
    row_.flag(ads_) = engine::Engine::current().settings().getInt(row_.key);
}

void RewardedUnlock::update() {
    bool unlocked = row_.flag(ads_) != 0;
    if (adsButton) adsButton->object().setActive(!unlocked);
    if (guardedButton) guardedButton->setInteractable(unlocked);
    if (caption) caption->setActive(unlocked);
    // Readiness alone decides this; an unlocked item's button is already hidden above.
    if (adsButton) adsButton->setInteractable(engine::adService().isReady(offers::kPlacement));
}

void RewardedUnlock::aDSButton() { offers::ask(ads_, row_.offerName); }

void RewardedUnlock::onAdFinished(std::string_view placementId, engine::ShowResult result) {
    // Another item's offer, another placement or an unfinished advertisement leaves flag and store
    // untouched.
    if (!offers::earns(ads_, row_.offerName, placementId, result)) return;
    // The next update reads this flag and swaps the buttons, even when the save below fails.
    row_.flag(ads_) = 1;
    engine::SettingsStore& store = engine::Engine::current().settings();
    store.setInt(row_.key, 1);
    // Saved at once: a phone may kill the app before any later save, and the player watched for this.
    if (!store.save()) engine::debugLog("Ads: the unlock of " + std::string(row_.offerName) + " is not saved yet");
}

void RewardedUnlock::onAdError(std::string_view message) {
    if (!row_.logPrefix.empty()) engine::debugLog(std::string(row_.logPrefix) + std::string(message));
}

}  // namespace game
