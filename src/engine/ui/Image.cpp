#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Color32 Image::color32() const {
    // Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
    auto ch = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(color.r), ch(color.g), ch(color.b), ch(color.a)};
}

namespace {

// One picture over a rectangle, whole or in nine slices whose outer ones keep `border` pixels.
void drawSliced(const PixelRect& r, const BitmapPtr& bitmap, Vec4 uv, Vec4 color, float border, float fraction,
                UiDrawList& out) {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Quad;
    cmd.color = color;
    cmd.bitmap = bitmap;
    // A rectangle thinner than two borders shares it out: the slices never cross.
    const float bx = std::min(border, r.width * 0.5f), by = std::min(border, r.height * 0.5f);
    if (!bitmap || bx <= 0 || by <= 0 || fraction <= 0) {
        cmd.rect = r;
        cmd.uv = uv;
        out.commands.push_back(std::move(cmd));
        return;
    }
    const float f = std::min(fraction, 0.5f);
    const float xs[4] = {r.x, r.x + bx, r.x + r.width - bx, r.x + r.width};
    // Rows from the top of the rectangle (the sprite's v runs down, the window's y up).
    const float ys[4] = {r.y + r.height, r.y + r.height - by, r.y + by, r.y};
    const float du = (uv.z - uv.x) * f, dv = (uv.w - uv.y) * f;
    const float us[4] = {uv.x, uv.x + du, uv.z - du, uv.z};
    const float vs[4] = {uv.y, uv.y + dv, uv.w - dv, uv.w};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float w = xs[col + 1] - xs[col], h = ys[row] - ys[row + 1];
            if (w <= 0 || h <= 0) continue;
            cmd.rect = {xs[col], ys[row + 1], w, h};
            cmd.uv = {us[col], vs[row], us[col + 1], vs[row + 1]};
            out.commands.push_back(cmd);
        }
}

}  // namespace

void Image::draw(const UiLayout& l, UiDrawList& out) const {
    Vec4 c = color * tint;
    if (c.a <= 0 || l.rect.width <= 0 || l.rect.height <= 0) return;
    const Vec2 ppu = l.pixelsPerUnit();
    const float border = sliceSize * std::min(ppu.x, ppu.y);
    drawSliced(l.rect, sprite, uv, c, border, sliceFraction, out);
    // The edge fades with the face.
    Vec4 fc = frameColor * tint;
    fc.a *= color.a;
    if (frame && fc.a > 0) drawSliced(l.rect, frame, uv, fc, border, sliceFraction, out);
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
