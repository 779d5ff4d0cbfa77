/*
 * Takes the player from choosing a map to loading it. A map button stores the scene number and
 * opens the confirmation; YES sets the shared startMap flag, and update reacts to that flag by
 * starting LoadMapTime and fading the music. The same flag stops MainMenu from setting the music
 * volume.
 */
#include "frontend/MapsMenu.hpp"

#include <algorithm>

#include "ads/MonetizationManager.hpp"
#include "engine/core/Engine.hpp"
#include "state/SharedState.hpp"


namespace game {

void MapsMenu::create() {
    monetizationManager = findMonetizationManager();
    if (confirmMap) confirmMap->setActive(false);
    // Shared state can outlive this menu; a flag still set would make update start loading at
    // once.
    shared::MapsMenu.startMap = false;
}

void MapsMenu::update() {
    if (!shared::MapsMenu.startMap) return;
    startSequence(LoadMapTime());
    // At 0.5 per second a volume of 0.8 fades out in 1.6 seconds, and max stops it at 0.
    if (musicSource)
        musicSource->setVolume(std::max(0.0f, musicSource->volume() - kFadePerSecond * engine::deltaTime()));
}

void MapsMenu::ForestMapButton() {
    startSequence(ShowConfirmMapTime());
    // Set at once, ahead of the delayed panel, so the number is ready before YES can be pressed
    // there.
    shared::MapsMenu.mapNumber = 3;
}

void MapsMenu::DesertMapButton() {
    startSequence(ShowConfirmMapTime());
    shared::MapsMenu.mapNumber = 4;
}

void MapsMenu::FarmingMapButton() {
    startSequence(ShowConfirmMapTime());
    shared::MapsMenu.mapNumber = 5;
}

void MapsMenu::NoButton() { startSequence(NoButtonTime()); }

void MapsMenu::YesButton() {
    shared::MapsMenu.startMap = true;
    if (monetizationManager) monetizationManager->ShowInterstitial();
}

void MapsMenu::BackButton() { startSequence(BackButtonTime()); }

engine::Sequence MapsMenu::ShowConfirmMapTime() {
    co_await engine::wait(0.1);
    if (confirmMap) confirmMap->setActive(true);
}

engine::Sequence MapsMenu::NoButtonTime() {
    co_await engine::wait(0.1);
    if (confirmMap) confirmMap->setActive(false);
}

engine::Sequence MapsMenu::BackButtonTime() {
    co_await engine::wait(0.1);
    if (menus[0]) menus[0]->setActive(true);
    if (menus[1]) menus[1]->setActive(false);
}

engine::Sequence MapsMenu::LoadMapTime() {
    if (menus[1]) menus[1]->setActive(false);
    if (startGamePanel) startGamePanel->setActive(true);
    // While an advertisement is showing this run ends here, and update starts another on a later
    // frame.
    if (shared::MonetizationManager.interstitialIsShowing) co_return;
    co_await engine::wait(0.1);
    auto load = engine::Engine::current().scenes().loadSceneAsync(shared::MapsMenu.mapNumber);
    while (!load->isDone()) {
        // Taking the larger value keeps the bar from moving backwards.
        if (loadingBar) loadingBar->setValue(std::max(loadingBar->value(), load->progress()));
        co_await engine::nextFrame();
    }
}

}  // namespace game
