/*
 * Shows the question panel while the settings hold no answer. Both buttons end in choose, which
 * stores the answer, passes it to the advertising service and hides the panel.
 */
#include "frontend/AdConsent.hpp"

#include "engine/ads/AdService.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

void AdConsent::create() {
    // Tests for the key, not its value: a stored 0 is an answer too.
    if (panel) panel->setActive(!engine::Engine::current().settings().hasKey(keys::adsPersonalised.name));
}

void AdConsent::open() {
    if (panel) panel->setActive(true);
}

void AdConsent::choose(bool personalised) {
    engine::SettingsStore& store = engine::Engine::current().settings();
    store.setInt(keys::adsPersonalised.name, personalised ? 1 : 0);
    // Saved at once: the question is asked before any advertisement, and only once.
    if (!store.save()) engine::debugLog("Ads: the advertising choice is not saved yet");
    engine::adService().setPersonalised(personalised);
    if (panel) panel->setActive(false);
}

}  // namespace game
