#pragma once
// Interface pictures drawn in code: soft discs, rings and icons, white so widgets can tint them.
#include "engine/core/Bitmap.hpp"

namespace content::sprites {

/// A filled disc with a soft edge.
engine::BitmapPtr disc();
/// A ring with a soft edge; `thickness` as a fraction of the radius.
engine::BitmapPtr ring(float thickness = 0.12f);
/// A rounded rectangle panel.
engine::BitmapPtr roundedPanel();
/// A running figure for the run button.
engine::BitmapPtr runIcon();

}  // namespace content::sprites
