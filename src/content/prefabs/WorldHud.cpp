/*
 * Builds a round icon button from two stacked images, a tinted disc that takes the press and a
 * smaller icon drawn above it.
 */
#include "content/prefabs/WorldHud.hpp"

#include "content/prefabs/UiSprites.hpp"
#include "content/ui/UiKit.hpp"

namespace content {

engine::Button& makeIconButton(engine::Scene& scene, MatchHud& hud, const char* name, engine::Vec2 anchor,
                               engine::Vec2 position, float size, engine::BitmapPtr icon) {
    auto& button = ui::imageButton(scene, name, hud.canvas, ui::at(anchor, position, {size, size}), sprites::disc(),
                                   engine::Vec4(0.7f, 0.72f, 0.8f, 0.3f));
    auto& image = ui::panel(scene, (std::string(name) + " Icon").c_str(), &button.object(),
                            ui::centred({0, 0}, {size * 0.62f, size * 0.62f}), engine::Vec4(1, 1, 1, 0.85f),
                            std::move(icon));
    // The icon lies over the disc, so with this on it would catch the press meant for the button.
    image.raycastTarget = false;
    hud.touchControls.push_back(button.targetImage);
    hud.touchControls.push_back(&image);
    return button;
}

}  // namespace content
