#pragma once
#include "engine/core/Behaviour.hpp"
#include "state/GameState.hpp"

namespace engine {
class Engine;
}

namespace game {

/// The advertising manager: starts the advertising service, shows interstitials and the banner when
/// asked, and publishes each frame whether an advertisement is on screen
/// (MonetizationManager.interstitialIsShowing, as the service said at this manager's last
/// per-frame step, so it can lag the service by one frame). Kept alive across scene loads; one lives
/// for the whole run.
class MonetizationManager : public engine::Behaviour {
public:
    explicit MonetizationManager(AdsState& ads) : ads_(ads) {}
    ~MonetizationManager() override;
    void create() override;
    void update() override;

    /// Asks the service to show "interstitial"; the caller learns nothing of the outcome.
    void showInterstitial();
    /// Puts the banner at the top centre and asks for it (placement: the game identifier).
    void showBannerUpCenter();

private:
    AdsState& ads_;
    /// The engine whose slot this manager fills, once it does.
    engine::Engine* engine_ = nullptr;
};

/// The live advertising manager of the current engine (its service slot), or null.
MonetizationManager* findMonetizationManager();

}  // namespace game
