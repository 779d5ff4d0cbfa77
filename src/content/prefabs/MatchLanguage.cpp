/*
 * Hands the text widgets of the match's screens to one language behaviour, which sits on a scene
 * object of its own and takes the menu state at construction. The widgets are read from the rig
 * once, at the call, so the screens have to be built first.
 */
#include "content/prefabs/MatchLanguage.hpp"

#include "content/match/MatchComposer.hpp"
#include "localization/GameLanguage.hpp"
#include "state/GameState.hpp"

namespace content {

game::GameLanguage& addMatchLanguage(engine::Scene& scene, const MatchRig& match) {
    const MatchHud& hud = match.player.hud;
    const PauseMenu& pause = match.player.pause;
    auto& language = scene.createObject("Match Language").addComponent<game::GameLanguage>(game::currentState().menu);
    language.collectPagesHint = hud.collectPagesHint;
    language.sensitivityCaption = pause.sensitivityCaption;
    language.drawDistanceCaption = pause.drawDistanceCaption;
    language.continueButton = pause.continueCaption;
    language.pauseMainMenuButton = pause.mainMenuCaption;
    // Filled in by addPages: called before it, this would copy the field too early and miss the
    // notice.
    language.allPagesNotice = match.allPagesNotice;
    language.reviveTitle = match.reviveTitle;
    language.reviveButton = match.reviveButtonCaption;
    language.reviveMainMenuButton = match.reviveMainMenuCaption;
    language.reviveLoadingCaption = match.reviveLoadingCaption;
    // The match has no loading screen of its own (its load's bar is the menu's): `loadingLabel` stays null.
    return language;
}

}  // namespace content
