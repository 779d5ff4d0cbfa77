/*
 * Creates the behaviour that writes the match's texts and hands it the label pointers from the HUD
 * and the pause menu, so both must be built before this is called.
 */
#include "content/prefabs/MatchLanguage.hpp"

#include "localization/GameLanguage.hpp"

namespace content {

game::GameLanguage& addMatchLanguage(engine::Scene& scene, const MatchHud& hud, const PauseMenu& pause) {
    auto& language = scene.createObject("Match Language").addComponent<game::GameLanguage>();
    language.collectPagesHint = hud.collectPagesHint;
    language.sensitivityCaption = pause.sensitivityCaption;
    language.drawDistanceCaption = pause.drawDistanceCaption;
    language.continueButton = pause.continueCaption;
    language.pauseMainMenuButton = pause.mainMenuCaption;
    return language;
}

}  // namespace content
