#pragma once
// Store previews of the Vantor in each skin: flat pictures drawn in code.
#include "engine/core/Bitmap.hpp"

namespace content::menu {

/// Skin 0 default, 1 pumpkin, 2 wraith; null for any other index. Shared while held, painted again after.
engine::BitmapPtr skinPreview(int skin);

}  // namespace content::menu
