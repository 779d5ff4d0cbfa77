#pragma once
// A small kit for maps made of simple shapes: each map lists its pieces (boxes, cylinders, cones and
// spheres, each with a material, an optional collider and an optional footstep surface) as plain data,
// and one builder turns the list into scene objects. The desert and the farm are made this way, so
// their tests can read where every solid thing stands without building a scene.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "content/match/MapLayout.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/render/Material.hpp"
#include "state/Vocabulary.hpp"

namespace content::kit {

// Double sine and cosine rounded to float agree across C libraries; the float ones may not, and a map
// must grow the same on the desktop and in the browser.
inline float sine(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float cosine(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
/// 0 below e0, 1 above e1, a smooth step between.
inline float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
/// Distance on the ground from p to the segment a-b.
inline float distanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    engine::Vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

using vocab::Surface;

enum class Shape { Box, Cylinder, Cone, Sphere };
/// The collider a piece carries: none (drawn only), a box of its size, or an upright cylinder.
enum class Solid { None, Box, Cylinder };

struct Piece {
    std::string_view name;     ///< the scene object's name (the culling picks props by name)
    Shape shape = Shape::Box;
    engine::Vec3 position{0};  ///< box and sphere: centre; cylinder and cone: centre of the base
    engine::Vec3 size{1};      ///< box: full size; cylinder, cone, sphere: radius x, height y, radius z
    float yaw = 0;             ///< degrees about the vertical
    int material = 0;          ///< index into the map's palette
    Solid solid = Solid::Box;
    int surface = -1;          ///< a Surface (tagged and on the ground layer, so it is walked on), or -1
    float tilt = 0;            ///< degrees about the piece's own x axis, after the yaw
};

/// What a map is made of besides its ground: the pieces, the doors and the places the monster must
/// keep out of.
struct Pieces {
    std::vector<Piece> list;
    std::vector<DoorPlace> doors;
    std::vector<MapVolume> keepOut;

    Piece& add(Piece p) { return list.emplace_back(p); }
    /// A solid piece, with a keep-out volume over its footprint grown by `margin` on every side.
    Piece& addSolid(Piece p, float margin = 0.6f);
};

/// A building of planks: a floor a step up (tagged Wood), four walls, a doorway 1.2 wide in the front
/// (-z) wall with the door place in it, a roof. Its inside is kept free of the monster.
struct Building {
    engine::Vec3 position{0};  ///< centre of the floor, on the ground
    float yaw = 0;
    float width = 6, depth = 5, wallHeight = 2.7f;
    float doorX = 0;           ///< the doorway's offset along the front wall
    int wallMaterial = 0, floorMaterial = 0, roofMaterial = 0;
    bool pitched = true;       ///< a two-sided roof, else a flat one
    float floorTop = 0.23f;    ///< the floor's top above `position`
};
/// Adds the building's pieces, door and keep-out volume; returns the rotation into its own frame.
std::function<engine::Vec3(engine::Vec3)> addBuilding(Pieces& pieces, const Building& b);

/// A fence of rails and posts from `a` to `b` on the ground, one collider per segment.
void addFence(Pieces& pieces, engine::Vec2 from, engine::Vec2 to, const std::function<float(float, float)>& ground,
              int material, float segment = 4.0f);

/// The trailhead board's frame: two posts, a frame and a little roof, in the map's own material so it
/// draws with the map's other wood; the painted map goes in it (content/prefabs/Wayfinding).
inline constexpr float kBoardWidth = 1.9f, kBoardMiddle = 1.45f;
void addBoardFrame(Pieces& pieces, engine::Vec3 position, float yaw, int material);

/// Where the trailhead board stands on the ground (x, z) and its yaw: a few steps beyond where the
/// walk-in from `start` ends and off to the right of the way, its painted face turned to the player who
/// stops there, so it is ahead in the first view and its face is the first thing the beam finds.
struct BoardPlace {
    engine::Vec2 xz;
    float yaw;
};
BoardPlace trailheadBoardPlace(engine::Vec2 start, engine::Vec2 walkInEnd);

/// Builds every piece under one parent; `palette[i]` is material i. The pieces a landmark is made of
/// (named among its parts, within reach of it) are drawn as one mesh per material of that landmark,
/// each piece keeping its own object for its collider and its ground tag.
void buildPieces(engine::Scene& scene, const Pieces& pieces, const std::vector<engine::MaterialPtr>& palette,
                 const std::vector<Landmark>& landmarks = {});

/// Heightfield ground over -halfSize..halfSize, tagged with `surface`, drawn with `material`.
void buildGround(engine::Scene& scene, float halfSize, float cellSize, const std::function<float(float, float)>& height,
                 engine::MaterialPtr material, Surface surface);

/// Invisible walls along the edge, out of the rays' way.
void buildBounds(engine::Scene& scene, float halfSize);

/// The night: sky colours, fog, ambient light, stars, a moonlight from (`moonPitch`, `moonYaw`) degrees,
/// and a moon disc that keeps its place in the sky as the player moves.
struct Night {
    engine::Vec3 skyTop, skyHorizon, ambient;
    /// What the land fades into: darker than the horizon's glow, so roofs and tree lines stand against it.
    engine::Vec3 haze;
    float fogDensity = 0.05f, stars = 0.5f;
    float moonPitch = 30, moonYaw = 0;  ///< the direction the moonlight travels, as the forest's
    engine::Vec3 moonColor{0.5f, 0.58f, 0.8f};
    float moonIntensity = 0.09f;
    float moonRadius = 0;  ///< 0: no disc
    engine::Vec3 moonGlow{4.0f};
};
void buildNight(engine::Scene& scene, const Night& night);

/// Keeps its object a fixed distance along a fixed direction from the main camera: a body in the sky.
class SkyFollower : public engine::Behaviour {
public:
    engine::Vec3 direction{0, 0.3f, 1};  ///< towards the body, unit length
    float distance = 70;
    void lateUpdate() override;
};

/// Where a page pinned to a face of something goes, and where a player stands to take it.
struct Pin {
    engine::Vec3 position{0};  ///< the page's middle, a hair off the face
    float yaw = 0;             ///< degrees; the page's forward points into the face
    engine::Vec3 stand{0};     ///< on the ground in front of the face
};
/// A page on a face of a thing standing at `origin` turned `yaw` degrees: `local` lies on the face in
/// the thing's own frame and `normal` (its x and z) points out of the face. The player stands
/// `standOff` out from the face, on `ground`.
Pin pin(engine::Vec3 origin, float yaw, engine::Vec3 local, engine::Vec2 normal,
        const std::function<float(float, float)>& ground, float standOff = 1.3f);

/// Distance on the ground from `p` to the nearest of `trails` (each a line of bends).
float distanceToTrails(engine::Vec2 p, const std::vector<std::vector<engine::Vec2>>& trails);

/// True if the point lies inside the volume (turned by its yaw).
bool inside(const MapVolume& v, engine::Vec3 p);

/// FNV-1a over the pieces' places, sizes and turns rounded to the centimetre and tenth of a degree.
std::uint64_t fingerprint(const Pieces& pieces);

}  // namespace content::kit
