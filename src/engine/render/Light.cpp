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

float charge(const Light& l) { return std::clamp(l.intensity / std::max(l.fullIntensity, 1e-3f), 0.0f, 1.5f); }
}  // namespace

Vec3 Light::spotRadiance() const {
    const float t = charge(*this);
    // Brightness falls faster than the level (a dim battery looks dimmer than its share), and the
    // colour slides to the filament's orange; a fifth of full brightness still shows the path.
    const Vec3 tint = glm::mix(dimColor, color, std::clamp((t - 0.3f) / 0.7f, 0.0f, 1.0f));
    return tint * (kFullBeam * std::pow(t, 1.15f));
}

float Light::spotReach() const { return std::max(0.01f, range * (0.55f + 0.45f * std::min(charge(*this), 1.0f))); }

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
