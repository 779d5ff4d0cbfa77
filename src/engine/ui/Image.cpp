/*
 * Turns images and labels into draw commands in window pixels, appended to the frame's list.
 * Invisible ones add nothing.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Color32 Image::color32() const {
    // Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
    auto ch = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(color.r), ch(color.g), ch(color.b), ch(color.a)};
}

void Image::draw(const UiLayout& l, UiDrawList& out) const {
    // Tint multiplies alpha too, so a button's disabled colour can fade the image.
    Vec4 c = color * tint;
    if (c.a <= 0 || l.rect.width <= 0 || l.rect.height <= 0) return;
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Quad;
    cmd.rect = l.rect;
    cmd.color = c;
    cmd.bitmap = sprite;
    cmd.uv = uv;
    out.commands.push_back(std::move(cmd));
}

void Text::draw(const UiLayout& l, UiDrawList& out) const {
    if (text.empty() || color.a <= 0) return;
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.rect = l.rect;
    cmd.color = color;
    cmd.text = text;
    // Vertical scale alone sets the glyph size, so stretching a label sideways does not enlarge
    // its text.
    cmd.fontSize = fontSize * l.pixelsPerUnit().y;
    cmd.align = alignment;
    out.commands.push_back(std::move(cmd));
}

}  // namespace engine
