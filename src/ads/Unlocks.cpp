// The four unlocks differ only in what they name.
#include "ads/Offers.hpp"
#include "ads/UnlockDesert.hpp"
#include "ads/UnlockEndermanSkin.hpp"
#include "ads/UnlockFarming.hpp"
#include "ads/UnlockPumpkinSkin.hpp"
#include "state/SettingsKeys.hpp"
#include "state/SharedState.hpp"

namespace game {

// The fields go by position: offer, settings key, flag, error logging. The names are views and the
// flag a pointer, so what they refer to must outlive the component.
UnlockDesert::UnlockDesert()
    : RewardedUnlock({offers::kDesert, keys::desertUnlocked.name, &shared::UnlockDesert.desertButtonEnable, true}) {}

UnlockFarming::UnlockFarming()
    : RewardedUnlock({offers::kFarming, keys::farmingUnlocked.name, &shared::UnlockFarming.farmingButtonEnable, true}) {}

UnlockPumpkinSkin::UnlockPumpkinSkin()
    : RewardedUnlock(
          {offers::kPumpkin, keys::pumpkinSkin.name, &shared::UnlockPumpkinSkin.pumpkinSkinButtonEnable, false}) {}

// Key and flag must belong to the same skin: create() reads the key into the flag, and
// onAdFinished() writes the flag back under the key.
UnlockEndermanSkin::UnlockEndermanSkin()
    : RewardedUnlock(
          {offers::kEnderman, keys::endermanSkin.name, &shared::UnlockEndermanSkin.endermanSkinButtonEnable, false}) {}

}  // namespace game
