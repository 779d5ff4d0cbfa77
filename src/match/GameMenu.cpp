#include "match/GameMenu.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "ads/MonetizationManager.hpp"
#include "state/SettingsKeys.hpp"
#include "state/GameState.hpp"
#include "state/Vocabulary.hpp"

namespace game {

namespace {
// Sliders publish their integer part; labels show the value with no decimals.
std::int32_t wholePart(float v) { return static_cast<std::int32_t>(std::trunc(v)); }
}  // namespace

void GameMenu::create() {
    monetizationManager_ = findMonetizationManager();
    auto& store = engine::Engine::current().settings();
    match_.GameMenu.isPaused = false;
    if (pauseMenu) pauseMenu->setActive(false);
    if (store.hasKey(keys::sensitivity.name)) {
        if (sensitivitySlider) sensitivitySlider->setValue(static_cast<float>(store.getInt(keys::sensitivity.name)));
    } else if (sensitivitySlider) {
        sensitivitySlider->setValue(static_cast<float>(keys::readOr(store, keys::sensitivity)));
        match_.GameMenu.sensitivityValue = wholePart(sensitivitySlider->value());
    } else {
        match_.GameMenu.sensitivityValue = keys::readOr(store, keys::sensitivity);
    }
    // The draw distance never carries over: each match starts at the slider's own value.
    store.deleteKey(keys::drawDistance.name);
}

void GameMenu::update() {
    if (sensitivitySlider) {
        const std::int32_t v = wholePart(sensitivitySlider->value());
        if (sensitivityLabel) sensitivityLabel->text = std::to_string(v);
        match_.GameMenu.sensitivityValue = v;
    }
    if (drawDistanceSlider) {
        const std::int32_t v = wholePart(drawDistanceSlider->value());
        if (drawDistanceLabel) drawDistanceLabel->text = std::to_string(v);
        match_.GameMenu.drawDistanceValue = v;
    }
    // No pausing while the monster has the player in its grip.
    canPause_ = match_.VantorAI.fear < fearBlocksPause;
    if (pauseButton) pauseButton->setActive(canPause_);

    auto& input = engine::Engine::current().service<engine::Input>();
    if (input.getButtonDown(vocab::kPauseButton) && canPause_ && menu_.MainMenu.isUsingGamepad) {
        if (match_.GameMenu.isPaused)
            continueButton();
        else
            startSequence(pauseButtonTime());
    }
    // On a keyboard, Escape and P are the two buttons: pause where the pause button is shown, continue
    // where the continue button is.
    if (input.getKeyDown(engine::Key::Escape) || input.getKeyDown(engine::Key::P)) {
        if (match_.GameMenu.isPaused)
            continueButton();
        else if (canPause_)
            onPauseButton();
    }
}

void GameMenu::onApplicationPause(bool paused) {
    // At once, not after the button's beat: a browser's hidden page runs no frame to finish a wait,
    // and the match must not run a moment on when the player comes back.
    if (!paused || match_.GameMenu.isPaused) return;
    match_.GameMenu.isPaused = true;
    if (pauseMenu) pauseMenu->setActive(true);
    if (characterAnimator) characterAnimator->speed = 0.0f;
}

void GameMenu::onPauseButton() { startSequence(pauseButtonTime()); }

void GameMenu::continueButton() {
    startSequence(continueButtonTime());
    engine::Engine::current().settings().setInt(keys::sensitivity.name, match_.GameMenu.sensitivityValue);
}

void GameMenu::mainMenuButton() { startSequence(mainMenuTime()); }

engine::Sequence GameMenu::pauseButtonTime() {
    co_await engine::wait(0.1);
    match_.GameMenu.isPaused = true;
    if (pauseMenu) pauseMenu->setActive(true);
    if (characterAnimator) characterAnimator->speed = 0.0f;
}

engine::Sequence GameMenu::continueButtonTime() {
    co_await engine::wait(0.1);
    match_.GameMenu.isPaused = false;
    if (pauseMenu) pauseMenu->setActive(false);
    if (characterAnimator) characterAnimator->speed = 1.0f;
}

engine::Sequence GameMenu::mainMenuTime() {
    if (monetizationManager_) monetizationManager_->showInterstitial();
    co_await engine::wait(1.0);
    auto load = engine::Engine::current().scenes().loadSceneAsync(0);
    while (!load->isDone()) co_await engine::nextFrame();
}

}  // namespace game
