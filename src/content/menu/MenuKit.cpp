/*
 * Builds menu widgets as scene objects with a RectTransform and the components each one needs.
 * Most builders start from rect, which places an object by anchor, offset and size; panel
 * stretches over its parent instead. They set the shared look and hand back the object or its main
 * component, so callers can adjust it afterwards.
 */
#include "content/menu/MenuKit.hpp"

#include "content/prefabs/UiSprites.hpp"
#include "engine/ui/RectTransform.hpp"

namespace content::menu {

engine::SceneObject& rect(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos,
                          Vec2 size) {
    auto& o = s.createObject(std::move(name), parent);
    o.addComponent<engine::RectTransform>().place(anchor, pos, size);
    return o;
}

engine::SceneObject& panel(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec4 shade) {
    auto& o = s.createObject(std::move(name), parent);
    o.addComponent<engine::RectTransform>().stretch(0);
    // A fully transparent shade, the default, adds no Image at all, so such a panel only groups
    // its children.
    if (shade.a > 0) o.addComponent<engine::Image>().color = shade;
    return o;
}

engine::SceneObject& card(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos,
                          Vec2 size, Vec4 color) {
    auto& o = rect(s, std::move(name), parent, anchor, pos, size);
    auto& img = o.addComponent<engine::Image>();
    img.sprite = sprites::roundedPanel();
    img.color = color;
    return o;
}

engine::Text& label(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    std::string_view text, float fontSize, engine::TextAlign align) {
    auto& o = rect(s, std::move(name), parent, anchor, pos, size);
    auto& t = o.addComponent<engine::Text>();
    // Copied, so the caller's text need only live until the call returns.
    t.text = std::string(text);
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = kInk;
    return t;
}

TextButton textButton(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      std::string_view text, float fontSize, std::function<void()> onClick) {
    auto& o = rect(s, std::move(name), parent, anchor, pos, size);
    auto& image = o.addComponent<engine::Image>();
    image.sprite = sprites::roundedPanel();
    image.color = kButton;
    auto& button = o.addComponent<engine::Button>();
    button.targetImage = &image;
    // An empty function is left out, because calling one would throw; the button can then get its
    // handlers later through the returned pointer.
    if (onClick) button.onClick.push_back(std::move(onClick));
    // The caption is smaller than the button by 24 by 8, leaving 12 at each side and 4 above and
    // below: a 400 x 100 button gets a 376 x 92 caption.
    auto& caption = label(s, "Caption", &o, {0.5f, 0.5f}, {0, 0}, size - Vec2(24, 8), text, fontSize);
    // The caption lies over the button's face and would otherwise catch the taps meant for it.
    caption.raycastTarget = false;
    return {&button, &image, &caption, &o};
}

engine::Slider& slider(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, float width,
                       float lo, float hi, float start) {
    auto& o = rect(s, std::move(name), parent, anchor, pos, {width, 40});
    auto& sl = o.addComponent<engine::Slider>();
    sl.minValue = lo;
    sl.maxValue = hi;
    sl.wholeNumbers = true;
    // Set after the limits and wholeNumbers, so the start value meets this slider's own settings
    // and not the defaults.
    sl.setValue(start);
    sl.handleSprite = sprites::disc();
    // A thumb-sized handle: the bar is thin, the handle is what the finger takes.
    sl.handleWidth = 112;
    // A multiple of the rectangle's height: 40 x 2.8 = 112, equal to handleWidth, which keeps the
    // disc round. Change the 40 and this must change too.
    sl.handleHeight = 2.8f;
    sl.backgroundColor = Vec4(0.2f, 0.2f, 0.22f, 0.9f);
    sl.fillColor = Vec4(0.5f, 0.31f, 0.36f, 1);
    return sl;
}

engine::Toggle& toggle(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos) {
    // As large as the slider's handle, to give a finger the same target.
    auto& o = rect(s, std::move(name), parent, anchor, pos, {112, 112});
    auto& t = o.addComponent<engine::Toggle>();
    t.boxColor = Vec4(0.85f, 0.84f, 0.8f, 1);
    t.markColor = Vec4(0.5f, 0.31f, 0.36f, 1);
    return t;
}

}  // namespace content::menu
