#pragma once
// The six pages and what collects them: the page objects with their spots, the placement draw, the
// counter, the all-pages notice, the pick-up button, the two background sounds and the finish.
#include <array>
#include <vector>

#include "content/forest/ForestPages.hpp"
#include "content/prefabs/FinishPanel.hpp"
#include "content/prefabs/Player.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace game {
class PagesSystem;
class StartPagePosition;
}  // namespace game

namespace content {

struct PagesRig {
    std::array<engine::SceneObject*, 6> pages{};
    game::StartPagePosition* placement = nullptr;
    game::PagesSystem* system = nullptr;
    /// The pages' own interface group: counter, notice and pick-up button.
    engine::SceneObject* hud = nullptr;
    engine::SceneObject* pickupButton = nullptr;
    engine::Text* counter = nullptr;
    engine::Text* notice = nullptr;
    engine::AudioSource* boom01 = nullptr;
    engine::AudioSource* boom02 = nullptr;
    FinishPanel finish;
};

inline constexpr const char* kPagesHudName = "Pages HUD";

/// The object the match's flow behaviours sit on: a root of its own, inside no interface group, so
/// hiding the interface never stops them.
engine::SceneObject& matchFlowObject(engine::Scene& scene);

/// A page: paper on a quad, a thin box on the pages layer to aim at.
engine::SceneObject& makePage(engine::Scene& scene, int number, const PageSpot& spot);

/// Pages at their first spots (the draw moves 01, 03, 04, 06 at creation), wired to the player's
/// interface. `spots` lists one or two spots per page, 01 first.
PagesRig makePages(engine::Scene& scene, const PlayerRig& player, const std::array<std::vector<PageSpot>, 6>& spots);

struct MatchRig;
/// The match's "pages" row: the map layout's spots, the player's interface.
void addPages(engine::Scene& scene, MatchRig& match);

}  // namespace content
