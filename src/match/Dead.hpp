#pragma once
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "state/GameState.hpp"


namespace game {

class MonetizationManager;

/// Turns a full fear meter into death: stops the player, hides the match interface and shows the
/// jumpscare; the first death leads to the revive offer, a later one to the scene "Death". Mirrors
/// the revive panel and the jumpscare picture onto their flags every frame.
class Dead : public engine::Behaviour {
public:
    explicit Dead(MatchState& match) : match_(match) {}
    std::vector<engine::AudioSource*> ambienceAudio;        // scene: entries 0..2 silenced at the offer
    std::vector<engine::SceneObject*> menus;                // scene: entries 0 and 1 hidden at death
    engine::SceneObject* reviveMenu = nullptr;              // scene
    engine::SceneObject* vantorImage = nullptr;             // scene
    engine::SceneObject* characterRaycastCollider = nullptr;  // scene

    /// A revive is still possible in this match.
    bool canRevive = true;
    /// Found at creation; kept alive for the whole run.
    engine::Ref<MonetizationManager> monetizationManager;

    static constexpr double reviveMenuDelay = 2.8;
    static constexpr double staticFreezeDelay = 0.02;
    static constexpr double deathSceneDelay = 2.5;
    static constexpr const char* deathScene = "Death";

    void create() override;
    void update() override;

    /// The moment of death.
    void death();

private:
    engine::Sequence showReviveMenuTime();
    engine::Sequence deathSceneTime();

private:
    MatchState& match_;
};

}  // namespace game
