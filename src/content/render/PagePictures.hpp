#pragma once
// The six page pictures: torn paper, a scrawled line and a drawing, made in code.
#include <string_view>

#include "engine/core/Bitmap.hpp"

namespace engine {
class Font;
}

namespace content {

/// What each page shows beside its line.
enum class PageDrawing { TallyMarks, FigureBetweenTrees, Eye };

/// The drawing of page `index` (0..5): the three drawings, twice over.
PageDrawing pageDrawing(int index);

inline constexpr int kPageWidth = 320;
inline constexpr int kPageHeight = 416;

/// A page: paper texture, a hand-written `line` (upper case, wrapped) and the page's drawing. Without a
/// font the page shows only its drawing. Same index and line, same pixels.
engine::BitmapPtr makePagePicture(int index, std::string_view line, const engine::Font* font);

}  // namespace content
