#pragma once
// What every map's night shares around the player: rain or a dry night, the thunder flash, sounds at
// random; and the frame counter with the test that stops drawing far objects.
#include <span>
#include <string>

#include "content/match/MapLayout.hpp"
#include "content/prefabs/Player.hpp"
#include "engine/audio/AudioSource.hpp"

namespace game {
class RainManager;
class RandomAmbienceSound;
class FrameRate;
class DistanceCulling;
}  // namespace game

namespace content {

struct WorldParts {
    game::RainManager* rain = nullptr;  ///< none where the map never rains
    engine::Light* thunderLight = nullptr;
    engine::AudioSource* ambience = nullptr;
    game::RandomAmbienceSound* randomAmbience = nullptr;  ///< none where the map has no such sounds
};

/// The map's weather: its dry ambience, and where it may rain the rain with its thunder flash; sounds
/// at random where the map has them.
WorldParts addWeather(engine::Scene& scene, PlayerRig& rig, const MapWeather& weather);

struct CullingParts {
    game::DistanceCulling* culling = nullptr;
    game::FrameRate* frameRate = nullptr;
    int culled = 0;  ///< objects given a DistanceOptimization
};

/// The per-frame culling of every object of the scene with a mesh whose name is one of `names`, and
/// the frame counter (shown when the store's developer option says so).
CullingParts addCulling(engine::Scene& scene, PlayerRig& rig, std::span<const std::string> names);

}  // namespace content
