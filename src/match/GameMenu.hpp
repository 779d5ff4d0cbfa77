#pragma once
#include "engine/core/Animator.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "state/GameState.hpp"

namespace game {

class MonetizationManager;

/// Owns the pause flag and the in-match settings: the pause button and menu, the look sensitivity
/// and draw distance sliders published every frame, and the way back to the main menu.
class GameMenu : public engine::Behaviour {
public:
    GameMenu(MatchState& match, const MenuState& menu) : match_(match), menu_(menu) {}
    engine::Slider* sensitivitySlider = nullptr;   // scene
    engine::Slider* drawDistanceSlider = nullptr;  // scene
    engine::Text* drawDistanceLabel = nullptr;     // scene
    engine::Text* sensitivityLabel = nullptr;      // scene
    engine::Animator* characterAnimator = nullptr; // scene
    engine::SceneObject* pauseButton = nullptr;    // scene
    engine::SceneObject* pauseMenu = nullptr;      // scene

    static constexpr float fearBlocksPause = 0.2f;

    void create() override;
    void update() override;
    /// Leaving the app (another app, a locked phone) pauses the match, fear or not.
    void onApplicationPause(bool paused) override;

    /// Bound to the on-screen pause button.
    void onPauseButton();
    /// Bound to the pause menu's continue button; keeps the sensitivity for the next match.
    void continueButton();
    /// Bound to the pause menu's main-menu button.
    void mainMenuButton();

    engine::Sequence pauseButtonTime();
    engine::Sequence continueButtonTime();
    engine::Sequence mainMenuTime();

    bool canPause() const { return canPause_; }

private:
    engine::Ref<MonetizationManager> monetizationManager_;
    bool canPause_ = false;

private:
    MatchState& match_;
    const MenuState& menu_;
};

}  // namespace game
