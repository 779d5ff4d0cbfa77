#pragma once
// The page pictures of each language, drawn the first time a match asks for them.
#include "engine/core/Bitmap.hpp"

namespace engine {
class Font;
}

namespace game {
class PagesTranslate;
}

namespace content {

/// The picture of page `index` (0..5) in `language` (0..2); made on first use and kept.
engine::BitmapPtr pagePicture(int language, int index);
/// Fills the picture list of `language` in a PagesTranslate. Only that one: a match is played in one
/// language, and drawing all eighteen pages would slow every map's load for pictures nobody sees.
void givePagePictures(game::PagesTranslate& translate, int language);
/// The hand the pages are written in, loaded once per engine (null when its file cannot be read).
const engine::Font* pageFont();

}  // namespace content
