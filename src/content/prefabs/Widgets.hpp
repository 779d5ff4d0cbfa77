#pragma once
// Small builders for the match's own screens: a placed rectangle, a label, a text button, a full
// screen canvas. The revive offer, the finish and the end screens are made of these.
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace content::widgets {

inline const engine::Vec4 kInk{0.86f, 0.84f, 0.8f, 1};

/// A canvas on its own root object, drawn above lower sort orders.
engine::SceneObject& canvas(engine::Scene& s, const char* name, int sortOrder);
/// An object with a rectangle placed at `anchor` of its parent, `pos` from it.
engine::SceneObject& rect(engine::Scene& s, const char* name, engine::SceneObject* parent, engine::Vec2 anchor,
                          engine::Vec2 pos, engine::Vec2 size);
/// An object filling its parent, with a plain colour that takes every finger.
engine::Image& backdrop(engine::Scene& s, const char* name, engine::SceneObject* parent, engine::Vec4 colour);
engine::Text& label(engine::Scene& s, const char* name, engine::SceneObject* parent, engine::Vec2 anchor, engine::Vec2 pos,
                    engine::Vec2 size, std::string text, float fontSize);
/// A rounded button with a caption; the caption's label comes back through `caption` when asked for.
engine::Button& textButton(engine::Scene& s, const char* name, engine::SceneObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, std::string text, engine::Text** caption = nullptr);

}  // namespace content::widgets
