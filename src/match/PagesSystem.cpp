/*
 * Drives the page hunt frame by frame. A ray through the crosshair decides whether the pick-up
 * button shows, and a pick-up removes the page hit and raises the count kept in the match state.
 * That count then drives the notice, the win timer, the two sounds and the Vantor's leave to
 * teleport. When the timer is full, the player is frozen and a sequence loads the win scene.
 */
#include "match/PagesSystem.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "match/MatchTexts.hpp"
#include "state/GameState.hpp"

namespace game {

void PagesSystem::create() {
    if (finishPanel) finishPanel->setActive(false);
    match_.PagesSystem.pagesCount = 0;
    isAimingPage_ = false;
    timeToWin = 0.0f;
    finished_ = false;
    writeCounter();
}

// Shared by the button's visibility and the pick-up itself, so both follow one test of reach and
// layer. Without a main camera or a crosshair nothing is aimed at.
bool PagesSystem::aim(engine::RaycastHit& hit) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !crosshair) return false;
    engine::Ray ray = camera->screenPointToRay(crosshair->screenCenter());
    return engine::physics::raycast(ray.origin, ray.direction, hit, reach, layerMask);
}

// Two pages in English give "PAGES: 2/6". The 6 is written out here, so it must change together
// with pagesToWin.
void PagesSystem::writeCounter() {
    const auto* prefix = inLanguage(matchText::pagesPrefix, menu_.LanguageManager.currentLanguage);
    if (!prefix || !pagesCounter) return;
    pagesCounter->text = std::string(*prefix) + std::to_string(match_.PagesSystem.pagesCount) + "/6";
}

void PagesSystem::update() {
    auto& pages = match_.PagesSystem.pagesCount;
    auto& input = engine::Engine::current().service<engine::Input>();
    const float dt = engine::deltaTime();

    engine::RaycastHit hit;
    isAimingPage_ = aim(hit);
    if (pickupButton) pickupButton->setActive(isAimingPage_);

    if (input.getButtonDown(2) && !match_.GameMenu.isPaused && isAimingPage_ &&
        menu_.MainMenu.isUsingGamepad)
        pickupPageButton();

    // Developer keys: they move the count only; the counter shows it as of the last pick-up.
    if (input.getKeyDown(engine::Key::F1)) {
        ++pages;
        engine::debugLog(std::to_string(pages));
    }
    if (input.getKeyDown(engine::Key::F2)) {
        --pages;
        engine::debugLog(std::to_string(pages));
    }

    if (pages == pagesToWin) {
        if (allPagesNotice) allPagesNotice->setEnabled(true);
        // Standing still holds the sum without resetting it: five seconds of running, a rest and
        // three more reach the eight.
        if (match_.CharacterMovement.isRunning) timeToWin += dt;
        if (timeToWin >= runningToWin && !finished_) {
            // Once per match: later frames past eight seconds must not start the win again.
            finished_ = true;
            finishGame();
            if (finishPanel) finishPanel->setActive(true);
            if (finishPanelAnimator) finishPanelAnimator->setBool("Finish", true);
            for (std::size_t i = 0; i < 2 && i < UI.size(); ++i)
                if (UI[i]) UI[i]->setActive(false);
        }
    }

    const bool effects = match_.Dead.canStaticEffect;
    if (boom01Audio && boom01Audio->volume() <= 1.0f && pages >= 1 && effects)
        boom01Audio->setVolume(boom01Audio->volume() + boomRise * dt);
    if (boom02Audio && pages >= 3 && boom02Audio->volume() <= 1.0f && effects) {
        // The first sound still gains 0.04 a second above while losing 0.6 here, a net fall of
        // 0.56: from full volume it fades out in under two seconds.
        boom02Audio->setVolume(boom02Audio->volume() + boomRise * dt);
        if (boom01Audio) boom01Audio->setVolume(boom01Audio->volume() - boom01Fall * dt);
    }

    if (pages >= 1) match_.VantorAI.canTeleport = true;

    const bool paused = match_.GameMenu.isPaused;
    if (boom01Audio) boom01Audio->setEnabled(!paused);
    if (boom02Audio) boom02Audio->setEnabled(!paused);
}

void PagesSystem::pickupPageButton() {
    // Cast afresh, since the on-screen button may call this outside update, when the stored aim
    // could be stale.
    engine::RaycastHit hit;
    if (!aim(hit) || !hit.object) return;
    if (pageAudio) pageAudio->play();
    // Destruction waits for the end of the frame: hidden now, the page leaves the aim ray at once and
    // a second pick-up in the same frame cannot count it again.
    hit.object->setActive(false);
    hit.object->destroy();
    ++match_.PagesSystem.pagesCount;
    writeCounter();
}

void PagesSystem::finishGame() {
    startSequence(youWinTime());
    match_.CharacterMovement.canMove = false;
    match_.CharacterCamera.canMove = false;
}

engine::Sequence PagesSystem::youWinTime() {
    co_await engine::wait(winSceneDelay);
    auto load = engine::Engine::current().scenes().loadSceneAsync(winSceneIndex);
    while (!load->isDone()) co_await engine::nextFrame();
}

}  // namespace game
