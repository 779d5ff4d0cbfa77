#pragma once
#include "engine/core/Bitmap.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

/// @brief A quad on the canvas: a sprite or a plain colour, times the tint its Button gives it.
class Image : public Widget {
public:
    /// @brief Null draws the plain colour.
    BitmapPtr sprite;
    /// @brief The part of the sprite to show (u0, v0, u1, v1; v down).
    Vec4 uv{0, 0, 1, 1};
    /// @brief Colour with alpha, 0..1.
    Vec4 color{1, 1, 1, 1};

    void setColor(Color32 c) { color = toVec4(c); }
    void setColor(Vec4 c) { color = c; }
    void setAlpha(float a) { color.a = a; }
    /// @brief The colour as 8-bit channels (rounded).
    Color32 color32() const;
    /// @brief The colour multiplied in by a Button's state.
    Vec4 tint{1, 1, 1, 1};

protected:
    void draw(const UiLayout& l, UiDrawList& out) const override;
};

/// @brief A UTF-8 label laid out inside its rectangle; the renderer shapes the glyphs.
class Text : public Widget {
public:
    Text() { raycastTarget = false; }
    std::string text;
    /// @brief Font size in canvas units.
    float fontSize = 36;
    Vec4 color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;

    void setColor(Color32 c) { color = toVec4(c); }

protected:
    void draw(const UiLayout& l, UiDrawList& out) const override;
};

}  // namespace engine
