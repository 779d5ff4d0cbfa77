#pragma once
// Where the Vantor must not stand on the forest map, and where it waits before the first page.
#include <vector>

#include "content/forest/ForestLayout.hpp"
#include "content/prefabs/Vantor.hpp"

namespace content {

/// Every teleport puts the Vantor at height 0: wherever it may land, the ground under it must be
/// within this of 0, or it would float or stand buried.
inline constexpr float kVantorGroundTolerance = 0.3f;

/// The re-teleport volumes: the cabin, groves too dense to stand in, each trunk, rock, log and
/// fence, everything beyond the map's edge, and ground that rolls too far from height 0.
std::vector<NoGoVolume> forestNoGoVolumes(const ForestLayout& layout);

/// True if a standing Vantor at (x, z) would touch the box.
bool touches(const NoGoVolume& v, float x, float z, float radius);

/// The Vantor's place on the forest map: where it waits, and its no-go volumes.
VantorOptions forestVantor(const ForestLayout& layout);

}  // namespace content
