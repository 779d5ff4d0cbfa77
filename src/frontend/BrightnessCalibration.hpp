#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"

namespace game {

/// The brightness calibration: a mark drawn barely above black on black and a slider that lifts the
/// picture's gamma until the mark is only just visible. The first start opens it (the store has no
/// brightness yet); the options open it again. Its gamma reaches the renderer at creation, and while
/// the slider moves so the player sees the menu's own night change behind the card; DONE keeps it.
class BrightnessCalibration : public engine::Behaviour {
public:
    engine::SceneObject* panel = nullptr;  // scene: covers the menu while shown
    engine::Slider* slider = nullptr;      // scene: whole positions kLowest..kHighest
    engine::Image* symbol = nullptr;       // scene: the mark, drawn in the shade the world's copy gives kSymbolShade

    static constexpr int kLowest = 0;
    static constexpr int kHighest = 15;
    /// The position that leaves the picture exactly as drawn.
    static constexpr int kAsDrawn = 5;
    /// The mark's grey before any gamma: as dark as the night's deepest shadows that still hold a shape.
    static constexpr float kSymbolShade = 5.0f / 255.0f;

    /// The picture gamma of a slider position: 1 at kAsDrawn, each step a tenth of the way to 2.2
    /// (a display's own gamma), so the top lifts a shadow as a 2.2 screen would darken it.
    static float gammaAt(int position);

    void create() override;
    void update() override;

    /// Bound to the options' brightness button.
    void open();
    /// Bound to DONE: keeps the position in the store and saves it.
    void doneButton();

private:
    int position() const;
    void apply(int position);
};

}  // namespace game
