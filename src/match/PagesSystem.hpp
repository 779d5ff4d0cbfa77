#pragma once
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Animator.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "state/GameState.hpp"

namespace game {

/// The goal of a match: finds the page under the crosshair, counts pages picked up, keeps the counter
/// in the player's language, raises the two background sounds, wakes the Vantor with the first page,
/// and once all six are held wins the match after eight seconds of running in all.
class PagesSystem : public engine::Behaviour {
public:
    PagesSystem(MatchState& match, const MenuState& menu) : match_(match), menu_(menu) {}
    engine::Animator* finishPanelAnimator = nullptr;  // scene: its "Finish" starts the finish animation
    engine::AudioSource* boom01Audio = nullptr;       // scene
    engine::AudioSource* boom02Audio = nullptr;       // scene
    engine::AudioSource* pageAudio = nullptr;         // scene
    engine::Text* pagesCounter = nullptr;             // scene
    engine::Text* allPagesNotice = nullptr;           // scene: starts disabled
    engine::RectTransform* crosshair = nullptr;       // scene: the aim point
    engine::SceneObject* pickupButton = nullptr;      // scene
    std::vector<engine::SceneObject*> UI;             // scene: entries 0 and 1 hidden at the finish
    engine::SceneObject* finishPanel = nullptr;       // scene
    engine::LayerMask layerMask = 0;                  // scene: where page colliders lie

    /// Running time accumulated since the sixth page.
    float timeToWin = 0.0f;

    static constexpr float reach = 2.5f;
    static constexpr int pagesToWin = 6;
    static constexpr float runningToWin = 8.0f;
    static constexpr double winSceneDelay = 2.0;
    static constexpr int winSceneIndex = 2;
    static constexpr float boomRise = 0.04f;
    static constexpr float boom01Fall = 0.6f;

    void create() override;
    void update() override;

    /// Bound to the pick-up button, and called by the gamepad's use button: takes the page aimed at.
    void pickupPageButton();

    bool isAimingPage() const { return isAimingPage_; }
    bool hasFinished() const { return finished_; }

private:
    bool aim(engine::RaycastHit& hit) const;
    void writeCounter();
    void finishGame();
    engine::Sequence youWinTime();

    bool isAimingPage_ = false;
    bool finished_ = false;

private:
    MatchState& match_;
    const MenuState& menu_;
};

}  // namespace game
