#pragma once
// The world's rows of the match's build order: the flashlight with the map's batteries, the map's
// doors, its weather, and the culling of far scenery.
#include "content/match/MatchComposer.hpp"

namespace content {

/// The flashlight's behaviour, its buttons and counter, and a battery at each of the map's spots.
void addFlashlightStage(engine::Scene& scene, MatchRig& match);
/// A door in each of the map's doorways and the button that opens the one in the crosshair.
void addDoorsStage(engine::Scene& scene, MatchRig& match);
/// Rain or a dry night, the thunder flash, sounds at random, as the map's weather says.
void addWeatherStage(engine::Scene& scene, MatchRig& match);

/// Culls the map's far scenery by distance, with the frame counter.
void addCullingStage(engine::Scene& scene, MatchRig& match);

}  // namespace content
