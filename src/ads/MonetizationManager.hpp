#pragma once
#include "engine/core/Behaviour.hpp"

namespace game {

/// The advertising manager: starts the advertising service, shows interstitials and the banner when
/// asked, and publishes each frame whether an advertisement is on screen
/// (shared::MonetizationManager.interstitialIsShowing, as the service said at this manager's last
/// per-frame step, so it can lag the service by one frame). Kept alive across scene loads; one lives
/// for the whole run.
class MonetizationManager : public engine::Behaviour {
public:
    void create() override;
    void update() override;

    /// Asks the service to show "interstitial"; the caller learns nothing of the outcome.
    void ShowInterstitial();
    /// Puts the banner at the top centre and asks for it (placement: the game identifier).
    void ShowBannerUpCenter();
};

/// The live advertising manager (shown or hidden), or null.
MonetizationManager* findMonetizationManager();

}  // namespace game
