#pragma once
// Builds everything every map's match shares, in one fixed order: the player's body and camera, the
// match HUD, the pause menu, and the parts (monster, pages, death and revive, flashlight, doors,
// weather, culling) that plug into it. A map supplies a MapLayout and its scenery; nothing else.
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "content/match/MapLayout.hpp"
#include "content/prefabs/Player.hpp"

namespace content {

/// What the composer has built so far; each stage reads what the stages before it left here.
struct MatchRig {
    /// The map's layout; valid while the scene is being built (a part that needs it later copies it).
    const MapLayout* layout = nullptr;
    /// The player, its camera and behaviours; its `hud` and `pause` are the match's.
    PlayerRig player;
    engine::SceneObject* hudCanvas() const { return player.hud.canvas; }
    engine::Camera* camera() const { return player.camera; }

    // Filled by the parts that make them.
    engine::SceneObject* monster = nullptr;
    std::vector<engine::SceneObject*> pages;
    std::vector<engine::SceneObject*> batteries;
    std::vector<engine::SceneObject*> doors;
    /// The words of the parts' own screens, for the language stage to write; null where a part is absent.
    engine::Text* allPagesNotice = nullptr;
    engine::Text* reviveTitle = nullptr;
    engine::Text* reviveButtonCaption = nullptr;
    engine::Text* reviveMainMenuCaption = nullptr;
    engine::Text* reviveLoadingCaption = nullptr;
    /// The picture the skin chooser dresses, shown at death; null until the monster's stage has run.
    engine::Image* jumpscarePicture = nullptr;

    /// The stages that have run, in order.
    std::vector<std::string_view> built;
};

using MatchPart = std::function<void(engine::Scene&, MatchRig&)>;

/// One row of the match's build order. A stage's behaviours are created, and then updated every frame,
/// in the order of the rows; an empty `build` is a slot whose part is still to come.
struct MatchStage {
    std::string_view name;
    MatchPart build;
    /// Rough work, in loading frames: a load gathers stages into one frame until they reach 1, and
    /// its progress bar moves by this share.
    float cost = 0.1f;
};

/// The one table of the match's build order.
std::span<const MatchStage> matchStages();

/// Builds the match on `layout`, its scenery included, and returns what it built.
MatchRig makeMatch(engine::Scene& scene, const MapLayout& layout);

/// The clips of the sound bank a match's build asks for, in the order it asks (with the map's dry
/// ambience): a staged load has them made on a worker while the monster's pictures are painted.
std::vector<std::string_view> matchSounds(std::string_view dryAmbience);

/// The same match as a load's steps, a frame each: `prepare` first (the map's own layout and materials,
/// made at its first load), then the monster's art, then the stages of the table, gathered by cost.
/// `layout` is asked for once `prepare` has run.
std::vector<engine::BuildStep> matchSteps(std::vector<engine::BuildStep> prepare,
                                          std::function<const MapLayout&()> layout);

}  // namespace content
