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
    /// @brief Nine-slice drawing: above 0, the outer `sliceFraction` of the sprite on each side is drawn
    /// this many canvas units wide (corners keep their shape, edges stretch along their length only,
    /// the middle both ways), so a thin border stays thin on a panel of any size.
    float sliceSize = 0;
    float sliceFraction = 0.25f;
    /// @brief A second sprite drawn over the first with the same slicing and `frameColor` (times the
    /// tint), so an edge keeps its own colour whatever colour the face is given.
    BitmapPtr frame;
    Vec4 frameColor{1, 1, 1, 1};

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
