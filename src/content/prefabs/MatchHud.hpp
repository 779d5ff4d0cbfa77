#pragma once
// The match's on-screen interface: joystick, run button and stamina bar, crosshair, start panel.
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"

namespace content {

struct MatchHud {
    engine::SceneObject* canvas = nullptr;
    engine::Joystick* joystick = nullptr;
    engine::Button* runButton = nullptr;
    engine::Image* runButtonImage = nullptr;
    engine::Slider* staminaSlider = nullptr;
    engine::RectTransform* crosshair = nullptr;
    engine::Image* crosshairImage = nullptr;
    engine::SceneObject* startPanel = nullptr;
    engine::Text* collectPagesHint = nullptr;  ///< for the language to write
    /// Shown and hidden together by the intro.
    std::vector<engine::SceneObject*> introHidden;
    /// What gamepad mode switches off: the touch controls.
    std::vector<engine::Widget*> touchControls;
};

MatchHud makeMatchHud(engine::Scene& scene);

}  // namespace content
