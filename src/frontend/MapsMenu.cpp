/*
 * Leads from a map button to a loaded scene through shared state: the button stores the map's
 * number, YES sets startMap, and update() acts on that flag every frame by fading the music and
 * starting loadMapTime(). The main menu reads the same flag to leave the music alone.
 */
#include "frontend/MapsMenu.hpp"

#include <algorithm>

#include "ads/MonetizationManager.hpp"
#include "engine/core/Engine.hpp"
#include "state/GameState.hpp"


namespace game {

void MapsMenu::create() {
    monetizationManager = findMonetizationManager();
    if (confirmMap) confirmMap->setActive(false);
    // A flag still set from an earlier start would make the first update() begin loading.
    menu_.MapsMenu.startMap = false;
}

void MapsMenu::update() {
    if (!menu_.MapsMenu.startMap) return;
    startSequence(loadMapTime());
    // From full volume the fade takes 2 s at 0.5 per second, and it stops at 0.
    if (musicSource)
        musicSource->setVolume(std::max(0.0f, musicSource->volume() - kFadePerSecond * engine::deltaTime()));
}

void MapsMenu::forestMapButton() {
    startSequence(showConfirmMapTime());
    // The scene number that loadMapTime() passes to the loader; a later map press replaces it.
    menu_.MapsMenu.mapNumber = 3;
}

void MapsMenu::desertMapButton() {
    startSequence(showConfirmMapTime());
    menu_.MapsMenu.mapNumber = 4;
}

void MapsMenu::farmingMapButton() {
    startSequence(showConfirmMapTime());
    menu_.MapsMenu.mapNumber = 5;
}

void MapsMenu::noButton() { startSequence(noButtonTime()); }

void MapsMenu::yesButton() {
    menu_.MapsMenu.startMap = true;
    if (monetizationManager) monetizationManager->showInterstitial();
}

void MapsMenu::backButton() { startSequence(backButtonTime()); }

engine::Sequence MapsMenu::showConfirmMapTime() {
    co_await engine::wait(0.1);
    if (confirmMap) confirmMap->setActive(true);
}

engine::Sequence MapsMenu::noButtonTime() {
    co_await engine::wait(0.1);
    if (confirmMap) confirmMap->setActive(false);
}

engine::Sequence MapsMenu::backButtonTime() {
    co_await engine::wait(0.1);
    if (menus[0]) menus[0]->setActive(true);
    if (menus[1]) menus[1]->setActive(false);
}

engine::Sequence MapsMenu::loadMapTime() {
    if (menus[1]) menus[1]->setActive(false);
    if (startGamePanel) startGamePanel->setActive(true);
    // Giving up here is not final: update() starts this sequence again next frame, so loading
    // waits until the advertisement has gone.
    if (ads_.MonetizationManager.interstitialIsShowing) co_return;
    co_await engine::wait(0.1);
    auto load = engine::Engine::current().scenes().loadSceneAsync(menu_.MapsMenu.mapNumber);
    while (!load->isDone()) {
        // Taking the larger value keeps the bar from ever moving back.
        if (loadingBar) loadingBar->setValue(std::max(loadingBar->value(), load->progress()));
        co_await engine::nextFrame();
    }
}

}  // namespace game
