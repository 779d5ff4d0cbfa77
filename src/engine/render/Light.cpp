#include "engine/render/Light.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {
// A full beam's brightness in the shader's units: a clear pool on the ground a few steps ahead and
// on trunks out to about 15 units, through the night's fog.
constexpr float kFullBeam = 14.0f;
// How much further than `range` a full beam reaches.
constexpr float kFreshThrow = 0.3f;

float charge(const Light& l) { return std::clamp(l.intensity / std::max(l.fullIntensity, 1e-3f), 0.0f, 1.5f); }
}  // namespace

bool Beam::touches(const Bounds& box) const {
    const Vec3 nearest = glm::clamp(apex, box.min, box.max);
    if (glm::length(nearest - apex) > reach) return false;
    const Vec3 v = box.center() - apex;
    const float radius = glm::length(box.extents());
    const float along = glm::dot(v, axis);
    const float across = glm::length(v - axis * along);
    // Signed distance from the centre to the cone's side, in the plane through the axis; behind the apex
    // it is less than the true distance, so the test only ever keeps too much.
    return across * std::cos(halfAngle) - along * std::sin(halfAngle) <= radius;
}

Vec3 Light::spotRadiance() const {
    const float t = charge(*this);
    // Brightness falls faster than the level (a dim battery looks dimmer than its share), and the
    // colour slides to the filament's orange; a fifth of full brightness still shows the path.
    const Vec3 tint = glm::mix(dimColor, color, std::clamp((t - 0.3f) / 0.7f, 0.0f, 1.0f));
    return tint * (kFullBeam * std::pow(t, 1.15f));
}

float Light::spotReach() const {
    const float t = std::min(charge(*this), 1.0f);
    // A fresh battery drives the reflector's throw far down the path; it gives that back with the
    // square of the charge, so a dim beam shortens as it always has.
    const float throwOut = 1.0f + kFreshThrow * t * t;
    return std::max(0.01f, range * (0.55f + 0.45f * t) * throwOut);
}

Light::~Light() {
    if (renderer_) renderer_->remove(*this);
}

void Light::onAttach() {
    if (Renderer* s = tryService<Renderer>()) s->add(*this);
}

void Light::onDetach() {
    if (renderer_) renderer_->remove(*this);
}

}  // namespace engine
