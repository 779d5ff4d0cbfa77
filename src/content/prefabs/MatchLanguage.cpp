#include "content/prefabs/MatchLanguage.hpp"

#include "localization/GameLanguage.hpp"
#include "state/GameState.hpp"

namespace content {

game::GameLanguage& addMatchLanguage(engine::Scene& scene, const MatchHud& hud, const PauseMenu& pause) {
    auto& language = scene.createObject("Match Language").addComponent<game::GameLanguage>(game::currentState().menu);
    language.collectPagesHint = hud.collectPagesHint;
    language.sensitivityCaption = pause.sensitivityCaption;
    language.drawDistanceCaption = pause.drawDistanceCaption;
    language.continueButton = pause.continueCaption;
    language.pauseMainMenuButton = pause.mainMenuCaption;
    return language;
}

}  // namespace content
