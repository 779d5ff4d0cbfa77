#pragma once
// The match in the language chosen in the main menu: the texts of its screens, written at creation.
#include "content/prefabs/MatchHud.hpp"
#include "content/prefabs/PauseMenu.hpp"

namespace game {
class GameLanguage;
}

namespace content {

struct MatchRig;

/// Adds the behaviour that writes the texts of every screen the match has built so far: the HUD, the
/// pause menu, the all-pages notice and the revive offer.
game::GameLanguage& addMatchLanguage(engine::Scene& scene, const MatchRig& match);

}  // namespace content
