#pragma once
// The rewarded unlocks: an item (a map or a skin) that starts locked and is unlocked for good by one
// advertisement watched to the end. What tells the four apart is one row of a table; one behaviour
// reads its row and does the rest.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/ads/AdService.hpp"
#include "engine/core/Behaviour.hpp"
#include "state/GameState.hpp"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace game {

/// One locked item.
struct UnlockRow {
    std::string_view offerName;
    std::string_view key;                        ///< the settings key, 1 once unlocked
    std::int32_t& (*flag)(AdsState&);            ///< its flag in the game state: 1 unlocked, 0 locked
    std::string_view button;                     ///< the name of the menu's button asking for it
    std::string_view logPrefix;                  ///< how the service's errors are logged; empty: not at all
};

enum class UnlockItem { Desert, Farming, PumpkinSkin, EndermanSkin };

/// The four unlocks, in the order the menu builds them.
std::span<const UnlockRow> unlockRows();
const UnlockRow& unlockRow(UnlockItem item);

class RewardedUnlock : public engine::Behaviour, public engine::AdListener {
public:
    RewardedUnlock(AdsState& ads, const UnlockRow& row);

    engine::Button* adsButton = nullptr;      ///< scene: offers an advertisement for the item
    engine::Button* guardedButton = nullptr;  ///< scene: the item's own button, pressable once unlocked
    engine::SceneObject* caption = nullptr;   ///< scene: shown only while unlocked; the maps have none

    /// Registers with the service, starts it (test mode in debug builds), reads the flag from the store.
    void create() override;
    /// Shows the unlock button or the unlocked item, and lets the unlock button be pressed exactly while
    /// an advertisement is ready.
    void update() override;

    /// The unlock button's operation: asks for this item's advertisement.
    void aDSButton();

    void onAdFinished(std::string_view placementId, engine::ShowResult result) override;
    void onAdError(std::string_view message) override;

    const UnlockRow& row() const { return row_; }

    /// The game identifier the service is started with (the manager's).
    std::string gameID;

private:
    AdsState& ads_;
    const UnlockRow& row_;
};

// The item names, as thin names over their rows.
class UnlockDesert : public RewardedUnlock {
public:
    explicit UnlockDesert(AdsState& ads) : RewardedUnlock(ads, unlockRow(UnlockItem::Desert)) {}
};
class UnlockFarming : public RewardedUnlock {
public:
    explicit UnlockFarming(AdsState& ads) : RewardedUnlock(ads, unlockRow(UnlockItem::Farming)) {}
};
class UnlockPumpkinSkin : public RewardedUnlock {
public:
    explicit UnlockPumpkinSkin(AdsState& ads) : RewardedUnlock(ads, unlockRow(UnlockItem::PumpkinSkin)) {}
};
class UnlockEndermanSkin : public RewardedUnlock {
public:
    explicit UnlockEndermanSkin(AdsState& ads) : RewardedUnlock(ads, unlockRow(UnlockItem::EndermanSkin)) {}
};

}  // namespace game
