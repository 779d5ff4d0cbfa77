#include "ads/MonetizationManager.hpp"

#include "ads/Offers.hpp"
#include "engine/ads/AdService.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "state/GameState.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"
#include "state/Vocabulary.hpp"

namespace game {

MonetizationManager* findMonetizationManager() { return engine::tryService<MonetizationManager>(); }

MonetizationManager::~MonetizationManager() {
    if (engine_) engine_->withdraw<MonetizationManager>(*this);
}

void MonetizationManager::create() {
    engine::Engine& eng = engine::Engine::current();
    // One manager for the whole run: a second one would stay alive too, and every return to the main
    // menu would add another.
    if (MonetizationManager* other = eng.tryService<MonetizationManager>(); other && other != this) {
        object().destroy();
        return;
    }
    const bool inMenu = object().scene().buildIndex() == vocab::kMainMenu;
    eng.provide<MonetizationManager>(*this);
    engine_ = &eng;
    eng.scenes().keepAlive(object());
    engine::AdService& ads = engine::adService();
    // The player's answer to the advertising question goes with the start. Never asked yet, the
    // network waits for it where the question is asked (the main menu, before anything else); a match
    // reached without the menu (tools, tests) does not wait for a question nobody asks.
    engine::SettingsStore& store = eng.settings();
    if (store.hasKey(keys::adsPersonalised.name)) ads.setPersonalised(store.getInt(keys::adsPersonalised.name) != 0);
    else if (inMenu) ads.awaitConsent();
    ads.initialize(ads_.MonetizationManager.adsID, false);
}

void MonetizationManager::update() {
    engine::AdService& ads = engine::adService();
    ads_.MonetizationManager.interstitialIsShowing = ads.isShowing();
    // The network paces plain advertisements by the time the player has spent in a match.
    const int scene = engine::Engine::current().scenes().activeScene().buildIndex();
    ads.setInMatch(scene == vocab::kForest || scene == vocab::kDesert || scene == vocab::kFarming);
}

void MonetizationManager::showInterstitial() { engine::adService().show(offers::kPlacement, engine::AdIntent::Plain); }

void MonetizationManager::showBannerUpCenter() {
    engine::AdService& ads = engine::adService();
    ads.setBannerPosition(engine::BannerPosition::TopCenter);
    ads.showBanner(ads_.MonetizationManager.adsID);
}

}  // namespace game
