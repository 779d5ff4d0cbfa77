#pragma once
// Death and the revive offer: the jumpscare picture, the offer's panel (title, revive, main menu),
// and the two behaviours behind them on the match's flow object.
#include <vector>

#include "content/prefabs/Player.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace game {
class Dead;
class ReviveMenu;
}  // namespace game

namespace content {

struct DeathRig {
    engine::SceneObject* vantorImage = nullptr;
    engine::SceneObject* revivePanel = nullptr;
    engine::Text* title = nullptr;
    engine::Button* reviveButton = nullptr;
    engine::Text* reviveCaption = nullptr;
    engine::Text* reviveLoadingCaption = nullptr;  ///< shown instead while no advertisement is ready
    engine::Button* mainMenuButton = nullptr;
    engine::Text* mainMenuCaption = nullptr;
    game::Dead* dead = nullptr;
    game::ReviveMenu* revive = nullptr;
};

struct DeathOptions {
    /// The interface groups hidden at death and shown at the revive; empty takes the match's controls
    /// and the pages' group.
    std::vector<engine::SceneObject*> interfaceGroups;
    /// The map's ambience sounds; the first three fall silent while the offer is open.
    std::vector<engine::AudioSource*> ambience;
    /// The Vantor's visible body, hidden through the grace after a revive.
    engine::Component* vantorRenderer = nullptr;
    /// The picture shown at death, dressed for the chosen skin by the monster's part; null shows the
    /// offer's own default face on black.
    engine::Image* deathPicture = nullptr;
};

DeathRig makeDeathAndRevive(engine::Scene& scene, const PlayerRig& player, const DeathOptions& options = {});

struct MatchRig;
/// The match's "death and revive" row: hides the player's interface and the pages' group.
void addDeathAndRevive(engine::Scene& scene, MatchRig& match);

/// The jumpscare's picture when no skin has given one: a pale long face with hollow eyes.
engine::BitmapPtr vantorFacePicture();

}  // namespace content
