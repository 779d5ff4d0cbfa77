#pragma once
// The pictures of the built-in network's advertisement, for the maker's other game, Gravemoor:
// painted in code, the same every run.
#include "engine/core/Bitmap.hpp"

namespace engine::adart {

/// A moonlit graveyard, 16:9, for the full-screen card.
BitmapPtr gravemoorCard();
/// A strip of the same night, 8:1, for the banner.
BitmapPtr gravemoorBanner();
/// A white disc with a soft edge (the close button, the play button's ends).
BitmapPtr softDisc();

}  // namespace engine::adart
