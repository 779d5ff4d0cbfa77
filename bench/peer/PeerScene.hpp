#pragma once
// The race scene both drawing paths share: a 200 x 200 ground, 400 boxes from a fixed seed within 50 units
// of the middle, linear fog from 5 to 60 units, a spot light at the camera (range 40, 30 degrees), the
// camera 1.7 above the ground turning slowly. The numbers live here once so neither path can drift.
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {
class Scene;
}

namespace peer {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kBoxCount = 400;
constexpr float kGroundSize = 200, kScatter = 50;
constexpr float kFogStart = 5, kFogEnd = 60;
constexpr float kEyeHeight = 1.7f, kFieldOfView = 60, kNearClip = 0.1f, kFarClip = 200;
constexpr float kSpotRange = 40, kSpotAngle = 30;
// How far the full beam reaches: three tenths past its range (engine::Light::spotReach).
constexpr float kSpotReach = kSpotRange * 1.3f;
/// @brief The turn, degrees a frame: a sixth of a turn a second at 60 frames a second.
constexpr float kTurnPerFrame = 1.0f;
// Colours as the engine takes them (gamma 2: squared to light, square-rooted to the screen).
const engine::Vec3 kFogColor{0.09f, 0.1f, 0.12f};
const engine::Vec3 kAmbient{0.05f, 0.055f, 0.065f};
const engine::Vec3 kSpotColor{0.32f, 0.3f, 0.27f};  // a dim beam: the pool shows its shading, not white
constexpr float kSpotBrightness = 14;  // the engine's full beam (a Light at its full intensity)
const engine::Vec4 kGroundColor{0.45f, 0.42f, 0.36f, 1};
const engine::Vec4 kBoxColor{0.7f, 0.66f, 0.6f, 1};

struct Box {
    engine::Vec3 position, size;
    float yawDegrees;
    /// @brief Where the unit box goes: translate, turn about y, scale.
    engine::Mat4 model() const;
};

/// @brief The 400 boxes, the same every run (a fixed seed), standing on the ground.
const std::vector<Box>& boxes();

/// @brief The camera's yaw at frame `frame` of a round (every round starts at 0).
inline float yawAt(int frame) { return kTurnPerFrame * static_cast<float>(frame); }

/// @brief The engine's view matrix for the eye at yaw `yawDegrees` (the world is left-handed, z forward).
engine::Mat4 viewAt(float yawDegrees);
engine::Mat4 projection();

/// @brief The frame of the turn the camera shows from the next engine frame on: the bench sets it before each
/// frame, so the engine's view never drifts from the raw loop's however many frames the scene took to load.
void showFrame(int frame);

/// @brief The engine's sums for this scene as uniforms of a hand-written program: ambient and beam colours as
/// given, surface and fog colours squared (linear), the beam's reach and the cosines of its cone's edges,
/// the fog's end and 1 / its span.
struct Shading {
    engine::Vec3 ambient, spot, spotShape, fogColor, box, ground;
    engine::Vec2 fog;
};
Shading shading();

/// @brief Where the eye stands and looks (in the world) for a view from viewAt().
struct Eye {
    engine::Vec3 position, forward;
};
Eye eyeOf(const engine::Mat4& view);

/// @brief Writes the scene as whitespace-separated numbers for another engine to draw exactly: the window,
/// the uniforms of shading(), the projection, the unit box and the ground (positions, normals, indices), the
/// boxes' model matrices, then the view, eye and forward of frames 0 to warmUp + frames (the frame after
/// the timed ones is the shot). Matrices row by row. False when the file cannot be written.
bool writeSceneFile(const std::string& path, int warmUp, int frames);

/// @brief The scene as the game builds one: objects with MeshRenderers, a Light on the camera, fog
/// settings, and a behaviour that turns the camera to yawAt(the frame shown) every frame.
void build(engine::Scene& s);

}  // namespace peer
