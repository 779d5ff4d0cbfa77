#pragma once
#include <string>
#include <vector>

#include "engine/core/Bitmap.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Platform.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };

/// @brief One thing the interface draws this frame, in window pixels from the bottom-left corner.
struct UiDrawCommand {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    PixelRect rect;
    Vec4 color{1, 1, 1, 1};  ///< tint with alpha, 0..1
    // Quad: a bitmap (null = plain colour) and the part of it to show (u0, v0, u1, v1; v down).
    BitmapPtr bitmap;
    Vec4 uv{0, 0, 1, 1};
    // Text: UTF-8, laid out inside rect, font size in pixels.
    std::string text;
    float fontSize = 32;
    TextAlign align = TextAlign::Center;
};

/// @brief The interface of one frame, back to front: the UI fills it after the late updates and the
/// renderer draws it over the world. Without a display nobody draws it, but tests can read it.
struct UiDrawList {
    std::vector<UiDrawCommand> commands;
    void clear() { commands.clear(); }
};

}  // namespace engine
