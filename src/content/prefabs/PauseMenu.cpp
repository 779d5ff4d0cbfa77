#include "content/prefabs/PauseMenu.hpp"

#include "content/prefabs/UiSprites.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "match/GameMenu.hpp"

namespace content {

using engine::Vec2;
using engine::Vec4;

namespace {

engine::SceneObject& rectObject(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos,
                                Vec2 size) {
    auto& o = s.createObject(name, parent);
    o.addComponent<engine::RectTransform>().place(anchor, pos, size);
    return o;
}

engine::Text& label(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec2 pos, Vec2 size,
                    std::string text, float fontSize, engine::TextAlign align = engine::TextAlign::Center) {
    auto& o = rectObject(s, name, parent, {0.5f, 0.5f}, pos, size);
    auto& t = o.addComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = Vec4(0.86f, 0.84f, 0.8f, 1);
    return t;
}

engine::Button& textButton(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec2 pos, std::string text) {
    auto& o = rectObject(s, name, parent, {0.5f, 0.5f}, pos, {520, 110});
    auto& image = o.addComponent<engine::Image>();
    image.sprite = sprites::roundedPanel();
    image.color = Vec4(0.16f, 0.15f, 0.15f, 0.92f);
    auto& button = o.addComponent<engine::Button>();
    button.targetImage = &image;
    auto& caption = label(s, "Caption", &o, {0, 0}, {500, 100}, std::move(text), 50);
    caption.raycastTarget = false;
    return button;
}

engine::Slider& slider(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec2 pos, float lo, float hi,
                       float start) {
    auto& o = rectObject(s, name, parent, {0.5f, 0.5f}, pos, {640, 36});
    auto& sl = o.addComponent<engine::Slider>();
    sl.minValue = lo;
    sl.maxValue = hi;
    sl.wholeNumbers = true;
    sl.setValue(start);
    sl.handleSprite = sprites::disc();
    sl.handleWidth = 54;
    return sl;
}

}  // namespace

PauseMenu makePauseMenu(engine::Scene& scene, engine::Animator* characterAnimator) {
    PauseMenu pm;
    auto& canvasObject = scene.createObject("Pause Canvas");
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.sortOrder = 10;

    // Two bars, top right, out of the way of the look finger's usual path.
    auto& pause = rectObject(scene, "Pause Button", &canvasObject, {1, 1}, {-110, -100}, {110, 110});
    auto& pauseImage = pause.addComponent<engine::Image>();
    pauseImage.color = Vec4(0, 0, 0, 0.01f);
    auto& pauseButton = pause.addComponent<engine::Button>();
    for (float x : {-18.0f, 18.0f}) {
        auto& bar = rectObject(scene, "Bar", &pause, {0.5f, 0.5f}, {x, 0}, {18, 62});
        auto& img = bar.addComponent<engine::Image>();
        img.color = Vec4(0.85f, 0.85f, 0.85f, 0.6f);
        img.raycastTarget = false;
    }
    pm.pauseButton = &pause;

    auto& panel = scene.createObject("Pause Menu", &canvasObject);
    panel.addComponent<engine::RectTransform>().stretch(0);
    auto& shade = panel.addComponent<engine::Image>();
    shade.color = Vec4(0.0f, 0.0f, 0.01f, 0.78f);  // takes every touch while the menu is open
    label(scene, "Sensitivity Caption", &panel, {-120, 300}, {700, 70}, "SENSITIVITY", 46, engine::TextAlign::Left);
    auto& sens = slider(scene, "Sensitivity Slider", &panel, {0, 230}, 1, 30, 12);
    auto& sensValue = label(scene, "Sensitivity Value", &panel, {400, 230}, {120, 60}, "12", 46);
    label(scene, "Draw Distance Caption", &panel, {-120, 110}, {700, 70}, "DRAW DISTANCE", 46, engine::TextAlign::Left);
    auto& draw = slider(scene, "Draw Distance Slider", &panel, {0, 40}, 20, 150, 90);
    auto& drawValue = label(scene, "Draw Distance Value", &panel, {400, 40}, {120, 60}, "90", 46);
    auto& cont = textButton(scene, "Continue Button", &panel, {0, -130}, "CONTINUE");
    auto& menuButton = textButton(scene, "Main Menu Button", &panel, {0, -270}, "MAIN MENU");
    pm.panel = &panel;

    auto& menu = canvasObject.addComponent<game::GameMenu>();
    menu.sensitivitySlider = &sens;
    menu.drawDistanceSlider = &draw;
    menu.sensitivityLabel = &sensValue;
    menu.drawDistanceLabel = &drawValue;
    menu.characterAnimator = characterAnimator;
    menu.pauseButton = &pause;
    menu.pauseMenu = &panel;
    pauseButton.onClick.push_back([&menu] { menu.PauseButton(); });
    cont.onClick.push_back([&menu] { menu.ContinueButton(); });
    menuButton.onClick.push_back([&menu] { menu.MainMenuButton(); });
    pm.menu = &menu;
    return pm;
}

}  // namespace content
