#include "content/prefabs/MatchHud.hpp"

#include "content/prefabs/UiSprites.hpp"
#include "engine/platform/Keys.hpp"
#include "engine/ui/Canvas.hpp"

namespace content {

using engine::Vec2;
using engine::Vec4;

namespace {

engine::RectTransform& rect(engine::SceneObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.place(anchor, position, size);
    return rt;
}

}  // namespace

MatchHud makeMatchHud(engine::Scene& scene) {
    MatchHud hud;
    auto& canvasObject = scene.createObject("Match HUD");
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.referenceResolution = {1920, 1080};
    canvas.matchWidthOrHeight = 1.0f;
    hud.canvas = &canvasObject;

    // Movement stick, bottom left, in the part of the screen the look finger never takes.
    auto& stick = scene.createObject("Joystick", &canvasObject);
    rect(stick, {0, 0}, {290, 270}, {320, 320});
    hud.joystick = &stick.addComponent<engine::Joystick>();
    hud.joystick->baseSprite = sprites::ring(0.1f);
    hud.joystick->handleSprite = sprites::disc();
    hud.joystick->baseColor = Vec4(0.85f, 0.85f, 0.9f, 0.35f);
    hud.joystick->handleColor = Vec4(0.8f, 0.8f, 0.85f, 0.35f);

    // Run button, bottom right, with the stamina bar just above it.
    auto& run = scene.createObject("Run Button", &canvasObject);
    rect(run, {1, 0}, {-250, 300}, {190, 190});
    hud.runButtonImage = &run.addComponent<engine::Image>();
    hud.runButtonImage->sprite = sprites::disc();
    hud.runButtonImage->color = Vec4(0.7f, 0.72f, 0.8f, 0.3f);
    hud.runButton = &run.addComponent<engine::Button>();
    hud.runButton->targetImage = hud.runButtonImage;
    hud.runButton->bindKey(engine::Key::LeftShift);
    hud.runButton->bindKey(engine::Key::RightShift);
    auto& icon = scene.createObject("Run Icon", &run);
    rect(icon, {0.5f, 0.5f}, {0, 0}, {120, 120});
    auto& iconImage = icon.addComponent<engine::Image>();
    iconImage.sprite = sprites::runIcon();
    iconImage.color = Vec4(1, 1, 1, 0.8f);
    iconImage.raycastTarget = false;

    auto& stamina = scene.createObject("Stamina Slider", &canvasObject);
    rect(stamina, {1, 0}, {-250, 430}, {260, 18});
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

    auto& cross = scene.createObject("Crosshair", &canvasObject);
    hud.crosshair = &rect(cross, {0.5f, 0.5f}, {0, 0}, {14, 14});
    hud.crosshairImage = &cross.addComponent<engine::Image>();
    hud.crosshairImage->sprite = sprites::disc();
    hud.crosshairImage->setColor(engine::Color32{180, 180, 180, 255});
    hud.crosshairImage->raycastTarget = false;

    // The start panel: the task, over a band of shadow, while the player is walked in.
    auto& panel = scene.createObject("Start Panel", &canvasObject);
    rect(panel, {0.5f, 0.5f}, {0, -300}, {1500, 120});
    auto& band = panel.addComponent<engine::Image>();
    band.color = Vec4(0, 0, 0, 0.45f);
    band.raycastTarget = false;
    auto& hint = scene.createObject("Collect Pages Hint", &panel);
    hint.addComponent<engine::RectTransform>().stretch(0);
    auto& hintText = hint.addComponent<engine::Text>();
    hintText.text = "COLLECT SIX PAGES TO WIN THE GAME";
    hintText.fontSize = 54;
    hintText.color = Vec4(0.86f, 0.84f, 0.8f, 1);
    hud.startPanel = &panel;

    hud.introHidden = {&stick, &run, &cross};
    hud.touchControls = {hud.joystick, hud.runButtonImage, &iconImage};
    return hud;
}

}  // namespace content
