#pragma once
// Texture mip levels made on the processor. A software GL driver makes them with a draw of its own,
// and the first one costs a shader compilation (over 100 ms on the main menu's first frame); a box
// filter over a few small bitmaps costs well under a millisecond.
#include "engine/core/Bitmap.hpp"

namespace engine {

/// @brief The next mip level of `src`: each side halved (rounded down, never below 1), each texel the
/// mean of the 2 x 2 block above it, rounded to nearest; an odd last row or column repeats its edge.
Bitmap halveBitmap(const Bitmap& src);

}  // namespace engine
