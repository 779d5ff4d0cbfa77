#pragma once
// The advertisement the built-in network serves: the maker's other game, Gravemoor. Its pictures are
// painted here, its words come from the text table in the player's language, its link is a build setting.
#include "engine/ads/BuiltInAdNetwork.hpp"

namespace content::gravemoor {

/// 16:9 moonlit graveyard for the full-screen card.
engine::BitmapPtr paintCard();
/// 8:1 strip of the same night for the banner.
engine::BitmapPtr paintBanner();

/// The whole creative; its texts follow the current language at every frame they show.
engine::AdCreative creative();
/// Hands the creative to this engine's built-in network, once (where the engine has one).
void install();

}  // namespace content::gravemoor
