#pragma once
// The widgets the main menu is made of: panels, labels, buttons, sliders, toggles, placed by anchors
// on a 1920 x 1080 canvas that scales with the screen's height.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"

namespace content::menu {

using engine::Vec2;
using engine::Vec4;

inline const Vec4 kInk{0.88f, 0.86f, 0.82f, 1};        // text
inline const Vec4 kButton{0.13f, 0.12f, 0.13f, 0.9f};   // button face
// Opaque: the moon behind a card, bright enough to show through any shade, would sit as a grey disc
// over its captions.
inline const Vec4 kCard{0.03f, 0.03f, 0.04f, 1.0f};     // panel card

/// A bare rectangle, `pos` from its anchor point on the parent.
engine::SceneObject& rect(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos,
                          Vec2 size);
/// A panel filling its parent (optionally with a shade that takes every touch).
engine::SceneObject& panel(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec4 shade = Vec4(0));
/// A rounded card, centred at `pos`.
engine::SceneObject& card(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos,
                          Vec2 size, Vec4 color = kCard);
engine::Text& label(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    std::string_view text, float fontSize, engine::TextAlign align = engine::TextAlign::Center);

struct TextButton {
    engine::Button* button;
    engine::Image* image;
    engine::Text* caption;
    engine::SceneObject* object;
};
/// A rounded button with a caption; `onClick` runs on a tap.
TextButton textButton(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      std::string_view text, float fontSize, std::function<void()> onClick);

engine::Slider& slider(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos, float width,
                       float lo, float hi, float start);
engine::Toggle& toggle(engine::Scene& s, std::string name, engine::SceneObject* parent, Vec2 anchor, Vec2 pos);

}  // namespace content::menu
