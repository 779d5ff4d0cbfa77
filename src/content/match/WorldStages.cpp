/*
 * Passes the map layout's batteries, doors, weather and cull names to the prefab makers, and
 * records the resulting batteries and doors in the match rig.
 */
#include "content/match/WorldStages.hpp"

#include "content/prefabs/Batteries.hpp"
#include "content/prefabs/Door.hpp"
#include "content/prefabs/World.hpp"

namespace content {

void addFlashlightStage(engine::Scene& scene, MatchRig& match) {
    FlashlightParts parts = addFlashlight(scene, match.player, match.layout->batteries);
    // The pickups object is the parent of the batteries, so its children give the list.
    for (auto* battery : parts.pickups->transform().children()) match.batteries.push_back(&battery->object());
}

void addDoorsStage(engine::Scene& scene, MatchRig& match) {
    for (const DoorPlace& place : match.layout->doors) match.doors.push_back(&makeDoor(scene, nullptr, doorAt(place)));
    addDoorInteraction(scene, match.player);
}

void addWeatherStage(engine::Scene& scene, MatchRig& match) { addWeather(scene, match.player, match.layout->weather); }

void addCullingStage(engine::Scene& scene, MatchRig& match) {
    addCulling(scene, match.player, match.layout->culledByDistance);
}

}  // namespace content
