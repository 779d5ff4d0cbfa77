#pragma once
// Text on the interface: lines broken and wrapped to a rectangle, aligned, and their glyphs queued as quads.
// Internal to engine/render.
#include "engine/core/UiDrawList.hpp"

namespace engine {

class Font;
class GlyphAtlas;
class UiBatch;

/// @brief Queues the text of `c` in `batch`, its glyphs from `atlas`.
void batchText(const UiDrawCommand& c, Font& font, GlyphAtlas& atlas, UiBatch& batch);

}  // namespace engine
