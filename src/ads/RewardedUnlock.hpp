#pragma once
// What the four rewarded unlocks share: an item (a map or a skin) that starts locked and is unlocked for
// good by one advertisement watched to the end. Each unlock names its offer, its key and its flag, and
// points at its buttons; this class does the rest.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ads/AdService.hpp"
#include "engine/core/Behaviour.hpp"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace game {

class RewardedUnlock : public engine::Behaviour, public engine::AdListener {
public:
    struct Item {
        std::string_view offerName;
        std::string_view key;       ///< the settings key, 1 once unlocked
        std::int32_t* flag;         ///< the class-level flag: 1 unlocked, 0 locked
        bool logsErrors;            ///< the map unlocks log the service's errors, the skins do not
    };

    /// Registers with the service, starts it (test mode in debug builds), reads the flag from the store.
    void create() override;
    /// Shows the unlock button or the unlocked item, and lets the unlock button be pressed exactly while
    /// an advertisement is ready.
    void update() override;

    /// The unlock button's operation: asks for this item's advertisement.
    void ADSButton();

    void onAdFinished(std::string_view placementId, engine::ShowResult result) override;
    void onAdError(std::string_view message) override;

    /// The game identifier the service is started with (the manager's).
    std::string gameID;

protected:
    explicit RewardedUnlock(Item item);
    virtual engine::Button* unlockButton() const = 0;
    virtual engine::Button* guardedButton() const = 0;
    /// Shown only while unlocked; the maps have none.
    virtual engine::SceneObject* caption() const { return nullptr; }

private:
    Item item_;
};

}  // namespace game
