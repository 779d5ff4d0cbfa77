#pragma once
// The page pictures of each language, drawn the first time a match asks for them.
#include "engine/core/Bitmap.hpp"

namespace game {
class PagesTranslate;
}

namespace content {

/// The picture of page `index` (0..5) in `language` (0..2); made on first use and kept.
engine::BitmapPtr pagePicture(int language, int index);
/// Fills the picture list of `language` in a PagesTranslate. Only that one: a match is played in one
/// language, and drawing all eighteen pages would slow every map's load for pictures nobody sees.
void givePagePictures(game::PagesTranslate& translate, int language);

}  // namespace content
