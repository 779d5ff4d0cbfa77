#pragma once
// The match in the language chosen in the main menu: the texts of its screens, written at creation.
#include "content/prefabs/MatchHud.hpp"
#include "content/prefabs/PauseMenu.hpp"

namespace game {
class GameLanguage;
}

namespace content {

/// Adds the behaviour that writes the HUD's and the pause menu's texts; screens built later (the revive
/// offer, the all-pages notice) give it their labels through the returned behaviour.
game::GameLanguage& addMatchLanguage(engine::Scene& scene, const MatchHud& hud, const PauseMenu& pause);

}  // namespace content
