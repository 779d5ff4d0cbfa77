/*
 * Builds common interface pieces by creating a scene object, adding its components and handing
 * back a reference for the caller to adjust. The placed rectangle is the base: a label puts text
 * on one, and a text button puts a picture and a button on one, then hangs a label beneath it.
 */
#include "content/prefabs/Widgets.hpp"

#include "content/prefabs/UiSprites.hpp"
#include "content/ui/UiKit.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace content::widgets {

using engine::Vec2;
using engine::Vec4;

engine::SceneObject& canvas(engine::Scene& s, const char* name, int sortOrder) {
    auto& o = s.createObject(name);
    auto& c = o.addComponent<engine::Canvas>();
    c.referenceResolution = {1920, 1080};
    c.matchWidthOrHeight = 1.0f;
    c.sortOrder = sortOrder;
    return o;
}

engine::SceneObject& rect(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos,
                          Vec2 size) {
    auto& o = s.createObject(name, parent);
    o.addComponent<engine::RectTransform>().place(anchor, pos, size);
    return o;
}

engine::Image& backdrop(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec4 colour) {
    return ui::fullPanel(s, name, parent, colour);
}

engine::Text& label(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    std::string text, float fontSize) {
    auto& o = rect(s, name, parent, anchor, pos, size);
    auto& t = o.addComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = kInk;
    return t;
}

// Always placed from the parent's centre, while rect and label take an anchor. The caption box is
// inset by 10 units at each side and 5 above and below, so a 400 by 100 button gets a 380 by 90
// caption.
engine::Button& textButton(engine::Scene& s, const char* name, engine::SceneObject* parent, Vec2 pos, Vec2 size,
                           std::string text, engine::Text** caption) {
    auto& o = rect(s, name, parent, {0.5f, 0.5f}, pos, size);
    auto& image = o.addComponent<engine::Image>();
    image.color = Vec4(0.16f, 0.15f, 0.15f, 0.92f);
    ui::wornFace(image);
    auto& button = o.addComponent<engine::Button>();
    button.targetImage = &image;
    auto& c = label(s, "Caption", &o, {0.5f, 0.5f}, {0, 0}, size - Vec2(20, 10), std::move(text), 54);
    // The label is made either way; null only means the caller does not want to reach it later.
    if (caption) *caption = &c;
    return button;
}

}  // namespace content::widgets
