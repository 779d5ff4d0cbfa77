#include "content/prefabs/MatchHud.hpp"

#include "content/prefabs/UiSprites.hpp"
#include "content/ui/UiKit.hpp"
#include "engine/core/Keys.hpp"
#include "localization/TextTable.hpp"

namespace content {

using engine::Vec2;
using engine::Vec4;

MatchHud makeMatchHud(engine::Scene& scene) {
    MatchHud hud;
    auto& canvas = ui::canvas(scene, "Match HUD");
    // Sized by the height, as on a phone held sideways, until the window is narrower than 4:3: from there
    // by the width, so the stick and the run button never meet in a narrow or upright desktop window.
    canvas.referenceResolution = {1440, 1080};
    canvas.scaleMode = engine::CanvasScale::Expand;
    auto& canvasObject = canvas.object();
    hud.canvas = &canvasObject;

    // Movement stick, bottom left, in the part of the screen the look finger never takes.
    auto& stick = ui::node(scene, "Joystick", &canvasObject, ui::at({0, 0}, {290, 270}, {320, 320}));
    hud.joystick = &stick.addComponent<engine::Joystick>();
    hud.joystick->baseSprite = sprites::ring(0.1f);
    hud.joystick->handleSprite = sprites::disc();
    hud.joystick->baseColor = Vec4(0.85f, 0.85f, 0.9f, 0.35f);
    hud.joystick->handleColor = Vec4(0.8f, 0.8f, 0.85f, 0.35f);

    // Run button, bottom right, with the stamina bar just above it.
    hud.runButton = &ui::imageButton(scene, "Run Button", &canvasObject, ui::at({1, 0}, {-250, 300}, {190, 190}),
                                     sprites::disc(), Vec4(0.7f, 0.72f, 0.8f, 0.3f));
    hud.runButtonImage = hud.runButton->targetImage;
    hud.runButton->bindKey(engine::Key::LeftShift);
    hud.runButton->bindKey(engine::Key::RightShift);
    auto& run = hud.runButton->object();
    auto& iconImage =
        ui::panel(scene, "Run Icon", &run, ui::centred({0, 0}, {120, 120}), Vec4(1, 1, 1, 0.8f), sprites::runIcon());
    iconImage.raycastTarget = false;

    auto& stamina = ui::node(scene, "Stamina Slider", &canvasObject, ui::at({1, 0}, {-250, 430}, {260, 18}));
    hud.staminaSlider = &stamina.addComponent<engine::Slider>();
    hud.staminaSlider->minValue = 0;
    hud.staminaSlider->maxValue = 1;
    hud.staminaSlider->interactable = false;
    hud.staminaSlider->raycastTarget = false;
    hud.staminaSlider->handleWidth = 0;
    hud.staminaSlider->backgroundColor = Vec4(0.1f, 0.1f, 0.12f, 0.6f);
    hud.staminaSlider->fillColor = Vec4(0.8f, 0.82f, 0.75f, 0.85f);
    hud.staminaSlider->setValue(1);
    stamina.setActive(false);

    auto& cross = ui::panel(scene, "Crosshair", &canvasObject, ui::centred({0, 0}, {14, 14}), Vec4(1), sprites::disc());
    hud.crosshair = cross.object().getComponent<engine::RectTransform>();
    hud.crosshairImage = &cross;
    hud.crosshairImage->setColor(engine::Color32{180, 180, 180, 255});
    hud.crosshairImage->raycastTarget = false;

    // The start panel: the task, over a band of shadow, while the player is walked in.
    const Vec2 bandSize{1500, 120};
    auto& band = ui::panel(scene, "Start Panel", &canvasObject, ui::centred({0, -300}, bandSize), Vec4(0, 0, 0, 0.45f));
    band.raycastTarget = false;
    auto& panel = band.object();
    hud.collectPagesHint = &ui::label(scene, "Collect Pages Hint", &panel, ui::centred({0, 0}, bandSize),
                                      std::string(loc::text(loc::TextId::CollectPagesHint)), 54);
    hud.startPanel = &panel;

    hud.introHidden = {&stick, &run, &cross.object()};
    hud.touchControls = {hud.joystick, hud.runButtonImage, &iconImage};
    return hud;
}

}  // namespace content
