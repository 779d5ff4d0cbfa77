/*
 * Builds and turns rotations and vectors on top of glm, taking angles in degrees except where a
 * parameter says radians. Near-zero vectors are caught before they are divided by their length,
 * and give the identity rotation or a plain change of length instead of NaN.
 */
#include "engine/core/Math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Quat angleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-8f) return Quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat fromEuler(Vec3 d) {
    return angleAxis(d.y, Vec3(0, 1, 0)) * angleAxis(d.x, Vec3(1, 0, 0)) * angleAxis(d.z, Vec3(0, 0, 1));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-8f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along the up direction: any right vector will do, pick a stable one.
        r = glm::cross(std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    // The columns are where +x, +y and +z land; they must stay orthonormal and right-handed for
    // the quaternion conversion to hold.
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta) {
    float curLen = glm::length(current);
    float tarLen = glm::length(target);
    if (curLen < 1e-8f || tarLen < 1e-8f) {
        // No direction to turn from or to: only the length moves.
        Vec3 dir = curLen > 1e-8f ? current / curLen : (tarLen > 1e-8f ? target / tarLen : Vec3(0));
        float len = curLen + std::clamp(tarLen - curLen, -maxLengthDelta, maxLengthDelta);
        return dir * len;
    }
    Vec3 a = current / curLen;
    Vec3 b = target / tarLen;
    float cosAngle = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    float newLen = curLen + std::clamp(tarLen - curLen, -maxLengthDelta, maxLengthDelta);
    // Within reach the target direction itself is used, so repeated calls land on it without
    // overshooting.
    if (angle <= maxRadians || angle < 1e-7f) return b * newLen;
    Vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: turn about any axis perpendicular to a, preferring the vertical.
        axis = glm::cross(a, Vec3(0, 1, 0));
        if (glm::length(axis) < 1e-6f) axis = glm::cross(a, Vec3(1, 0, 0));
    }
    axis = glm::normalize(axis);
    Vec3 turned = glm::angleAxis(maxRadians, axis) * a;
    return glm::normalize(turned) * newLen;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    // q and -q are the same rotation, so the sign of the dot is dropped to measure the shorter
    // way.
    float d = std::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f);
    // The dot is the cosine of half the angle: 0.7071 gives about 90 degrees, and a limit of 30
    // then slerps a third of the way.
    float angle = 2.0f * std::acos(d) * kRadToDeg;
    if (angle <= maxDegrees || angle < 1e-5f) return to;
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

Vec3 clampLength(Vec3 v, float maxLength) {
    float len = glm::length(v);
    // With a limit of 2, (3, 4, 0) is scaled by 2 / 5 to (1.2, 1.6, 0).
    if (len > maxLength && len > 0.0f) return v * (maxLength / len);
    return v;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
