#pragma once
// The forest as the match sees it: start, page spots, batteries, the cabin door, the places the
// monster must keep out of, weather and ground.
#include "content/forest/ForestLayout.hpp"
#include "content/match/MapLayout.hpp"

namespace content {

/// The forest's match layout (its scenery hook left for the scene builder to set).
MapLayout forestMap(const ForestLayout& forest);

}  // namespace content
