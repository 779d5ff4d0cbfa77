#pragma once
// The pause button and the pause menu: sensitivity and draw distance, continue and main menu.
#include "engine/core/Animator.hpp"
#include "engine/core/Scene.hpp"

namespace game {
class GameMenu;
}

namespace content {

struct PauseMenu {
    engine::SceneObject* pauseButton = nullptr;
    engine::SceneObject* panel = nullptr;
    game::GameMenu* menu = nullptr;
};

/// Builds both on their own canvas, above the match interface.
PauseMenu makePauseMenu(engine::Scene& scene, engine::Animator* characterAnimator);

}  // namespace content
