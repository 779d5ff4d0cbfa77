#pragma once
// Where the six pages lie on the forest map: pinned to the cabin, its fence or one of the landmarks,
// facing the way a player comes. Pages 01, 03, 04 and 06 have two spots each, 02 and 05 one.
#include <array>
#include <vector>

#include "content/forest/ForestLayout.hpp"

namespace content {

struct PageSpot {
    engine::Vec3 position;  ///< centre of the page
    float yaw = 0;          ///< degrees; the page's forward points into what it is pinned to
    engine::Vec3 stand;     ///< a place on the ground from which a player sees and reaches it
    const char* place = ""; ///< what a player would call the spot
};

struct ForestPages {
    /// By page, 01 first: one spot for the pages that never move, two for the others.
    std::array<std::vector<PageSpot>, 6> spots;
};

ForestPages makeForestPages(const ForestLayout& layout);

}  // namespace content
