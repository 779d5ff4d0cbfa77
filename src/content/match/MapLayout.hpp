#pragma once
// What a map tells the match about itself: where the player starts, where each page, battery and door
// goes, where the monster must not stand, its weather, its ground and its own scenery. Plain data, so
// a map file fills one in and the match composer does the rest.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Scene.hpp"
#include "localization/TextTable.hpp"

namespace content {

/// The two spots a movable page may lie on; the match picks one.
struct PageSpots {
    engine::Vec3 a{0}, b{0};
    float yawA = 0, yawB = 0;  ///< degrees; a page's forward points into what it is pinned to
};

struct DoorPlace {
    engine::Vec3 position{0};  ///< foot of the doorway's centre
    float yaw = 0;             ///< degrees; the door swings about its left post
    engine::Vec3 size{1.2f, 2.2f, 0.08f};
};

/// A box on the map (turned about the vertical by `yaw` degrees).
struct MapVolume {
    engine::Vec3 center{0};
    engine::Vec3 size{1};
    float yaw = 0;
};

struct MapWeather {
    bool mayRain = true;                             ///< a coin toss at the start decides
    std::string_view dryAmbience = "nightAmbience";  ///< the sound bank's clip for dry weather
    bool randomAmbience = true;                      ///< cries, branches and owls now and then
    bool windmill = false;
};

/// Something a player can name and find again in the dark (the cabin, the wrecked car, the barn): the
/// trailhead board names it, and every page lies on or beside one.
struct Landmark {
    loc::TextId name = loc::TextId::Count;
    engine::Vec3 position{0};  ///< its middle, on the ground
    float radius = 3;          ///< how far it spreads from there
    float height = 3;          ///< its top above the ground
    /// The names of the scene objects it is made of (near its position).
    std::vector<std::string_view> parts;
};

/// A small warm light left burning by a landmark (a lantern, embers, a parking light), seen from far
/// off where everything else is dark. Never on a page: a page is found by the beam, not by a lamp.
struct WarmLight {
    engine::Vec3 position{0};
    engine::Vec3 color{1.0f, 0.6f, 0.3f};
    float intensity = 1.4f;  ///< a lantern's; a lamp by a door or a fire's embers a little less
    float range = 6.0f;      ///< how far round it the light falls; 0 for a glow that lights nothing round it
    float glow = 0.07f;      ///< radius of the glowing flame or bulb that shows it from afar
};

struct MapLayout {
    engine::Vec3 playerStart{0};
    float playerYaw = 0;  ///< degrees; 0 faces +z
    /// Walked in by the match intro; false starts the player in control (test grounds).
    bool intro = true;
    /// Where the walk-in ends (the intro walks the player straight ahead to about here).
    engine::Vec3 walkInEnd{0};

    /// Pages 01, 03, 04 and 06: two spots each. Pages 02 and 05 always lie on their one spot.
    std::array<PageSpots, 4> movablePages{};
    engine::Vec3 page02{0}, page05{0};
    float page02Yaw = 0, page05Yaw = 0;

    std::vector<engine::Vec3> batteries;
    std::vector<DoorPlace> doors;
    /// Volumes the monster must never stand in: it is sent elsewhere when it enters one.
    std::vector<MapVolume> noMonsterVolumes;
    /// Where the monster stands, dormant, until the first page; unset, far behind the player's start.
    std::optional<engine::Vec3> monsterStart;
    float monsterYaw = 0;
    MapWeather weather;

    /// What a player can name on the map, at least six of them.
    std::vector<Landmark> landmarks;
    /// The paths and tracks a player can follow, each a line of bends on the ground (x, z). The first
    /// leaves the start; every other one begins on one before it, so all of them join the start.
    std::vector<std::vector<engine::Vec2>> trails;
    /// The few warm lights by the landmarks.
    std::vector<WarmLight> warmLights;
    float halfSize = 80;  ///< the map spans -halfSize..halfSize on x and z
    /// The trailhead board by the start: a painted map of the area with its landmarks named.
    engine::Vec3 boardPosition{0};  ///< the foot of its middle, on the ground
    float boardYaw = 0;             ///< degrees; its painted face looks along -z turned by this
    /// Names of the scenery meshes that are not drawn beyond the draw distance (trees, rocks...).
    std::vector<std::string> culledByDistance;

    /// Height of the ground at (x, z), for placing things on it.
    std::function<float(float x, float z)> groundHeight = [](float, float) { return 0.0f; };
    /// Builds the map's own scenery: ground, props, sky. Called by the composer at its turn.
    std::function<void(engine::Scene&)> scenery;
};

}  // namespace content
