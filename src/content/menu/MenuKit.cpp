#include "content/menu/MenuKit.hpp"

#include "content/prefabs/UiSprites.hpp"
#include "content/ui/UiKit.hpp"
#include "engine/ui/RectTransform.hpp"

// The menu's parts are the interface kit's, in the menu's own colours: the kit gives every button and
// switch a touch area of at least a thumb's size.
namespace content::menu {

engine::SceneObject& rect(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos,
                          Vec2 size) {
    return ui::node(s, name.c_str(), parent, ui::at(anchor, pos, size));
}

engine::SceneObject& panel(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec4 shade) {
    if (shade.a > 0) return ui::fullPanel(s, name.c_str(), parent, shade).object();
    // No shade, no picture: a bare panel lets touches through to what lies under it.
    auto& o = s.createObject(std::move(name), parent);
    o.addComponent<engine::RectTransform>().stretch(0);
    return o;
}

engine::SceneObject& card(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos,
                          Vec2 size, Vec4 color) {
    auto& image = ui::panel(s, name.c_str(), parent, ui::at(anchor, pos, size), color);
    ui::wornFace(image);
    return image.object();
}

engine::Text& label(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    std::string_view text, float fontSize, engine::TextAlign align) {
    auto& t = ui::label(s, name.c_str(), parent, ui::at(anchor, pos, size), std::string(text), fontSize, align);
    t.color = kInk;
    return t;
}

TextButton textButton(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      std::string_view text, float fontSize, std::function<void()> onClick) {
    auto& button = ui::textButton(s, name.c_str(), parent, ui::at(anchor, pos, size), std::string(text), fontSize);
    engine::Image* face = button.targetImage;
    face->color = kButton;
    auto* caption = button.object().getComponentInChildren<engine::Text>();
    caption->color = kInk;
    if (onClick) button.onClick.push_back(std::move(onClick));
    return {&button, face, caption, &button.object()};
}

engine::Slider& slider(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, float width,
                       float lo, float hi, float start) {
    auto& sl = ui::node(s, name.c_str(), parent, ui::at(anchor, pos, {width, 40})).addComponent<engine::Slider>();
    sl.minValue = lo;
    sl.maxValue = hi;
    sl.wholeNumbers = true;
    sl.setValue(start);
    sl.handleSprite = sprites::disc();
    // A thumb-sized handle: the bar is thin, the handle is what the finger takes.
    sl.handleWidth = ui::kMinTouchSize;
    sl.handleHeight = ui::kMinTouchSize / 40.0f;
    // The worn faces' key: a dark groove filled with old red, a bone-pale handle.
    sl.backgroundColor = Vec4(0.16f, 0.15f, 0.15f, 0.95f);
    sl.fillColor = Vec4(0.55f, 0.09f, 0.08f, 1);
    sl.handleColor = Vec4(0.84f, 0.8f, 0.74f, 1);
    return sl;
}

engine::Toggle& toggle(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos) {
    return ui::toggle(s, name.c_str(), parent, ui::at(anchor, pos, {112, 112}), false);
}

}  // namespace content::menu
