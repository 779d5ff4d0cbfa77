#pragma once
// The pause button and the pause menu: sensitivity and draw distance, continue and main menu.
#include "engine/core/Animator.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Image.hpp"

namespace game {
class GameMenu;
}

namespace content {

struct PauseMenu {
    engine::SceneObject* pauseButton = nullptr;
    engine::SceneObject* panel = nullptr;
    game::GameMenu* menu = nullptr;
    // The labels it made, for the language to write.
    engine::Text* sensitivityCaption = nullptr;
    engine::Text* drawDistanceCaption = nullptr;
    engine::Text* continueCaption = nullptr;
    engine::Text* mainMenuCaption = nullptr;
};

/// The pause menu's canvas sorts above every other canvas of the match.
inline constexpr int kPauseMenuSortOrder = 60;

/// Builds the button on a canvas above the match interface, the menu on one above everything.
PauseMenu makePauseMenu(engine::Scene& scene, engine::Animator* characterAnimator);

}  // namespace content
