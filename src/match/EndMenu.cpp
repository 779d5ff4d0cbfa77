/*
 * Runs what the end screens share: creation finds the advertising manager, asks it for the banner
 * and has the concrete screen fill its labels; the button asks for an interstitial, then starts a
 * timed sequence that loads the main menu.
 */
#include "match/EndMenu.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "ads/MonetizationManager.hpp"
#include "match/MatchTexts.hpp"
#include "state/GameState.hpp"

namespace game {

namespace {
void write(engine::Text* label, const MatchText& text, int language) {
    // A language index outside 0..2 or an unset label leaves the scene's text standing.
    if (const auto* t = inLanguage(text, language); t && label)
        label->text = std::string(*t);
}
}  // namespace

void EndMenu::create() {
    monetizationManager = findMonetizationManager();
    if (monetizationManager) monetizationManager->showBannerUpCenter();
    // Virtual, so it is called at creation: during construction the derived screen's version could
    // not be reached yet.
    writeTexts();
}

void EndMenu::continueButton() {
    if (monetizationManager) monetizationManager->showInterstitial();
    startSequence(continueTime());
}

engine::Sequence EndMenu::continueTime() {
    // The flag as the advertising manager last refreshed it, read once: the request just made does not
    // show in it yet.
    if (ads_.MonetizationManager.interstitialIsShowing) co_return;
    co_await engine::wait(mainMenuDelay);
    auto load = engine::Engine::current().scenes().loadSceneAsync(mainMenuIndex);
    while (!load->isDone()) co_await engine::nextFrame();
}

void DeathMenu::writeTexts() {
    write(titleText, matchText::deathTitle, menu_.LanguageManager.currentLanguage);
    write(continueText, matchText::deathContinue, menu_.LanguageManager.currentLanguage);
}

void WinMenu::writeTexts() { write(titleText, matchText::winTitle, menu_.LanguageManager.currentLanguage); }

}  // namespace game
