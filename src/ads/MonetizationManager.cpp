/*
 * Keeps a single advertising manager alive and passes the game's requests on to the advertising
 * service. Creation either removes a duplicate or starts the service; after that each update
 * copies the service's showing state into the shared state, where other code can read it without
 * asking the service.
 */
#include "ads/MonetizationManager.hpp"

#include "ads/Offers.hpp"
#include "engine/ads/AdService.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "state/SharedState.hpp"

namespace game {

MonetizationManager* findMonetizationManager() {
    if (!engine::Engine::hasCurrent()) return nullptr;
    return engine::Engine::current().scenes().findObjectOfType<MonetizationManager>(true);
}

void MonetizationManager::create() {
    // One manager for the whole run: a second one would stay alive too, and every return to the main
    // menu would add another.
    for (engine::Behaviour* b : engine::Engine::current().scenes().behaviours()) {
        // The list holds behaviours of other types too, for which the cast gives null.
        auto* other = dynamic_cast<MonetizationManager*>(b);
        if (other && other != this && !other->object().isDestroyed()) {
            // Leaves before keepAlive() and initialize(), so a duplicate neither survives the next
            // load nor starts the service again.
            object().destroy();
            return;
        }
    }
    engine::Engine::current().scenes().keepAlive(object());
    engine::adService().initialize(shared::MonetizationManager.adsID, false);
}

void MonetizationManager::update() {
    shared::MonetizationManager.interstitialIsShowing = engine::adService().isShowing();
}

void MonetizationManager::ShowInterstitial() { engine::adService().show(offers::kPlacement); }

void MonetizationManager::ShowBannerUpCenter() {
    engine::AdService& ads = engine::adService();
    ads.setBannerPosition(engine::BannerPosition::TopCenter);
    ads.showBanner(shared::MonetizationManager.adsID);
}

}  // namespace game
