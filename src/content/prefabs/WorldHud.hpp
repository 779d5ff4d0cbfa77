#pragma once
// Small pieces of the match interface the world's behaviours drive: round icon buttons.
#include "content/prefabs/MatchHud.hpp"
#include "engine/core/Bitmap.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"

namespace content {

/// A round, softly tinted icon button on the match canvas, built with the interface kit (so at least
/// a thumb wide). It joins the HUD's touch controls, which gamepad mode hides.
engine::Button& makeIconButton(engine::Scene& scene, MatchHud& hud, const char* name, engine::Vec2 anchor,
                               engine::Vec2 position, float size, engine::BitmapPtr icon);

}  // namespace content
