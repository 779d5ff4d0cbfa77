#pragma once
// Vector and quaternion types shared by the whole engine: glm, with names that read plainly.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// @brief An 8-bit colour (red, green, blue, alpha), as the game names its colours.
struct Color32 {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

/// @brief A colour with float channels in 0..1, as the renderer wants it.
inline Vec4 toVec4(Color32 c) { return Vec4(c.r, c.g, c.b, c.a) / 255.0f; }

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

/// @brief Rotation of `degrees` about `axis` (normalised here).
Quat angleAxis(float degrees, Vec3 axis);
/// @brief Rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
Quat fromEuler(Vec3 degrees);
/// @brief The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
/// @brief Rotates `current` toward `target` by at most `maxRadians`, moving its length toward the target's
/// by at most `maxLengthDelta`.
Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta);
/// @brief Rotates quaternion `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
/// @brief Vector of length at most `maxLength`, same direction.
Vec3 clampLength(Vec3 v, float maxLength);
float clamp01(float v);

}  // namespace engine
