/*
 * Fills the menu's controls from the settings store at creation, copies some sliders into the
 * shared MenuState every frame while keeping the music going, and answers the buttons by switching
 * panels or opening pages. Panel switches run as sequences that wait 0.1 s first. This code acts
 * on the quality, frame limit and gamepad controls only in backButton(), which applies and stores
 * them together. Once MapsMenu.startMap is set, update() leaves the music's volume alone and
 * starts no new track.
 */
#include "frontend/MainMenu.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"
#include "state/GameState.hpp"

namespace game {

namespace {

std::int32_t wholePart(float v) { return static_cast<std::int32_t>(std::trunc(v)); }
// Truncates, so 1.9 counts as 1. A null slider counts as 0, which callers then apply or store like
// a real position.
std::int32_t wholePart(const engine::Slider* s) { return s ? wholePart(s->value()) : 0; }

void setQualityLevel(int level) {
    if (auto* r = engine::tryService<engine::Renderer>()) r->setQualityLevel(level);
}

}  // namespace

bool isOutsidePage(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // Refuses everything up to and including the space, and DEL. The unsigned cast matters: where
    // char is signed, a byte such as 0xC3 would be negative and fail as a control character.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

void MainMenu::create() {
    auto& store = engine::Engine::current().settings();
    show(kMainPanel, true);
    show(kOptionsPanel, false);
    show(kMapPanel, false);
    show(kStorePanel, false);

    if (store.hasKey(keys::graphics.name)) {
        if (graphicsSlider) graphicsSlider->setValue(static_cast<float>(store.getInt(keys::graphics.name)));
        setQualityLevel(wholePart(graphicsSlider));
    } else if (auto* r = engine::tryService<engine::Renderer>(); r && (r->fittingLevel() || r->fittedLevel() >= 0)) {
        // No choice of the player's yet, and the device's level is picked (or being picked) from how
        // fast it draws: the slider shows that level, and setting one here would stop the timing.
        if (graphicsSlider) graphicsSlider->setValue(static_cast<float>(r->qualityLevel()));
        graphicsAwaitingFit_ = r->fittingLevel() && graphicsSlider ? graphicsSlider->value() : -1;
    } else {
        const std::int32_t level = keys::readOr(store, keys::graphics);
        if (graphicsSlider) graphicsSlider->setValue(static_cast<float>(level));
        setQualityLevel(level);
    }

    const bool limited = keys::readFlag(store, keys::fpsLimit);
    if (fpsLimitToggle) fpsLimitToggle->setIsOn(limited);
    applyFrameRate(limited);

    // Never read back: the anti-aliasing chosen lasts until the quality level is next set.
    store.deleteKey(keys::aliasing.name);

    const bool gamepad = keys::readFlag(store, keys::usingGamepad);
    if (gamepadToggle) gamepadToggle->setIsOn(gamepad);
    menu_.MainMenu.isUsingGamepad = gamepad;

    if (musicSlider) musicSlider->setValue(static_cast<float>(keys::readOr(store, keys::musicVolume)));
    if (difficultySlider) difficultySlider->setValue(static_cast<float>(keys::readOr(store, keys::difficulty)));
}

void MainMenu::update() {
    auto& store = engine::Engine::current().settings();
    if (graphicsAwaitingFit_ >= 0) {
        auto* r = engine::tryService<engine::Renderer>();
        if (!r || !r->fittingLevel()) {
            // Exact comparison tells whether the player has moved the slider. If it opened at 2
            // and now stands at 1, a finished pick of 0 leaves it at 1; had it stayed at 2, it
            // would go to 0. The wait ends either way.
            if (r && r->fittedLevel() >= 0 && graphicsSlider && graphicsSlider->value() == graphicsAwaitingFit_)
                graphicsSlider->setValue(static_cast<float>(r->fittedLevel()));
            graphicsAwaitingFit_ = -1;
        }
    }
    if (aliasingSlider) {
        const float v = aliasingSlider->value();
        // Position 2 gives 8 samples. A value between whole positions matches none and keeps the
        // last count, which backButton() hands to the renderer.
        for (int i = 0; i < 3; ++i)
            if (v == static_cast<float>(i)) menu_.MainMenu.currentAliasing = kAliasingSamples[i];
    }
    const float music = musicSlider ? musicSlider->value() : 0.0f;
    // Position 7 plays at 0.7. After a map is confirmed the volume must be left alone, or this
    // line would undo each step of the fade in MapsMenu::update().
    if (!menu_.MapsMenu.startMap && musicsSource) musicsSource->setVolume(music / 10.0f);
    if (musicVolumeLabel) musicVolumeLabel->text = std::to_string(wholePart(music));
    if (music > 0 && musicsSource && !musicsSource->isPlaying() && !menu_.MapsMenu.startMap && !musicClips.empty()) {
        // The test for an empty list has to come first, since size() - 1 would wrap round to a
        // huge index. The generator's seed is fixed, so the order of picks repeats for each new
        // menu, and a track may follow itself.
        std::uniform_int_distribution<std::size_t> pick(0, musicClips.size() - 1);
        musicsSource->clip = musicClips[pick(random_)];
        musicsSource->play();
    }
    // Read from the store every frame, so a stored 1 hides the button without anyone telling the
    // menu.
    if (removeAdsButton) removeAdsButton->setActive(keys::readOr(store, keys::removeADS) != 1);
    if (difficultySlider) menu_.MainMenu.currentDifficulty = wholePart(difficultySlider);
}

void MainMenu::startGameButton() { startSequence(startGameButtonTime()); }
void MainMenu::optionsButton() { startSequence(optionsButtonTime()); }
void MainMenu::storeButton() { startSequence(storeButtonTime()); }
void MainMenu::rateGameButton() { startSequence(rateGameButtonTime()); }
void MainMenu::quitButton() { engine::Engine::current().platform().quit(); }
void MainMenu::openYoutube() { open(youtubeUrl); }
void MainMenu::openGravemoor() { open(gravemoorUrl); }

// Applies and saves at the press, without waiting for the panel switch. A null slider or toggle is
// stored as 0, except for the difficulty, which comes from the shared state.
void MainMenu::backButton() {
    startSequence(backButtonTime());
    auto& eng = engine::Engine::current();
    auto& store = eng.settings();
    const std::int32_t graphics = wholePart(graphicsSlider);
    setQualityLevel(graphics);
    menu_.MainMenu.currentGraphics = graphics;
    // After the quality level, which brings its own anti-aliasing with it.
    if (auto* r = eng.tryService<engine::Renderer>()) r->setAntiAliasing(menu_.MainMenu.currentAliasing);
    store.setInt(keys::currentLanguage.name, menu_.LanguageManager.currentLanguage);
    // Once this key exists, create() takes its first branch and the level picked from the device's
    // speed no longer sets the slider.
    store.setInt(keys::graphics.name, graphics);
    store.setInt(keys::aliasing.name, wholePart(aliasingSlider));
    store.setInt(keys::musicVolume.name, wholePart(musicSlider));
    // This is the value update() last copied from the slider.
    store.setInt(keys::difficulty.name, menu_.MainMenu.currentDifficulty);
    const bool limited = fpsLimitToggle && fpsLimitToggle->isOn();
    store.setInt(keys::fpsLimit.name, limited ? 1 : 0);
    applyFrameRate(limited);
    const bool gamepad = gamepadToggle && gamepadToggle->isOn();
    store.setInt(keys::usingGamepad.name, gamepad ? 1 : 0);
    menu_.MainMenu.isUsingGamepad = gamepad;
    store.save();
}

engine::Sequence MainMenu::startGameButtonTime() {
    co_await engine::wait(0.1);
    show(kMainPanel, false);
    show(kMapPanel, true);
}

engine::Sequence MainMenu::optionsButtonTime() {
    co_await engine::wait(0.1);
    show(kMainPanel, false);
    show(kOptionsPanel, true);
}

// Hides the options as well as the main panel, so the store can be opened from either.
engine::Sequence MainMenu::storeButtonTime() {
    co_await engine::wait(0.1);
    show(kMainPanel, false);
    show(kOptionsPanel, false);
    show(kStorePanel, true);
}

engine::Sequence MainMenu::backButtonTime() {
    co_await engine::wait(0.1);
    show(kMainPanel, true);
    show(kOptionsPanel, false);
    show(kStorePanel, false);
}

engine::Sequence MainMenu::rateGameButtonTime() {
    co_await engine::wait(0.1);
    open(rateGameUrl);
}

void MainMenu::show(int panel, bool on) {
    if (auto* p = menus[static_cast<std::size_t>(panel)]) p->setActive(on);
}

// Vsync goes off for both choices; the flag only picks the target of 30 or 60 frames per second.
void MainMenu::applyFrameRate(bool limited) {
    auto& eng = engine::Engine::current();
    if (auto* r = eng.tryService<engine::Renderer>()) r->setVSync(false);
    eng.targetFrameRate = limited ? 30 : 60;
}

void MainMenu::open(const std::string& url) {
    // The addresses come from the build, but a page opener must never be handed anything but a web page.
    if (!isOutsidePage(url)) {
        engine::debugLog("MainMenu: not an http or https address, not opened: \"" + url + "\"");
        return;
    }
    engine::Engine::current().platform().openUrl(url);
}

}  // namespace game
