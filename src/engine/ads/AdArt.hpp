#pragma once
// The built-in network's own chrome, painted in code: what any advertisement it shows is framed with.
#include "engine/core/Bitmap.hpp"

namespace engine::adart {

/// A white disc with a soft edge (the close button, the play button's ends).
BitmapPtr softDisc();

}  // namespace engine::adart
