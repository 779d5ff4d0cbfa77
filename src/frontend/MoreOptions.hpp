#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Toggle.hpp"

namespace game {

/// The options' second panel: look sensitivity (the pause menu's own value), the gamepad's look speed,
/// the on-screen stick's dead zone, inverted look, the floating stick, the left-handed layout,
/// vibration, captions and reduced flashing. Shows the stored values at its creation and saves them at
/// its Back; the renderer is told of reduced flashing at both.
class MoreOptions : public engine::Behaviour {
public:
    engine::SceneObject* optionsPanel = nullptr;  // scene: the panel it opens from and goes back to
    engine::SceneObject* morePanel = nullptr;     // scene
    engine::Slider* sensitivitySlider = nullptr;  // scene: 1..30
    engine::Text* sensitivityLabel = nullptr;     // scene
    engine::Slider* padLookSlider = nullptr;      // scene: kPadSteps positions
    engine::Text* padLookLabel = nullptr;         // scene
    engine::Slider* deadZoneSlider = nullptr;     // scene: kDeadZoneSteps positions
    engine::Text* deadZoneLabel = nullptr;        // scene
    engine::Toggle* invertToggle = nullptr;       // scene
    engine::Toggle* floatingToggle = nullptr;     // scene
    engine::Toggle* leftHandedToggle = nullptr;   // scene
    engine::Toggle* vibrationToggle = nullptr;    // scene
    engine::Toggle* captionsToggle = nullptr;     // scene: captions in the match
    engine::Toggle* reducedFlashingToggle = nullptr;  // scene

    /// The gamepad's look speed by slider position, in percent of the look sensitivity.
    static constexpr int kPadPercentStep = 25;
    static constexpr int kPadSteps = 12;  ///< positions 1..12: 25 % .. 300 %
    /// The dead zone by slider position, in percent of the stick's reach.
    static constexpr int kDeadZoneStep = 5;
    static constexpr int kDeadZoneSteps = 8;  ///< positions 0..8: 0 % .. 40 %

    void create() override;
    void update() override;

    void moreButton();
    void backButton();

private:
    engine::Sequence open(bool more);
};

}  // namespace game
