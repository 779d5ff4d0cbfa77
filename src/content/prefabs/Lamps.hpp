#pragma once
// How a map's warm lights (content/prefabs/Wayfinding) stay visible from afar.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Scene.hpp"

namespace content {

/// Keeps a small glow no smaller on screen than a fixed angle: far off, a lamp at night still shows as a
/// point of light, as the eye sees one, where its true size would fall between the pixels.
class LampGlare : public engine::Behaviour {
public:
    float radius = 0.07f;      ///< the glow's true radius
    float minAngle = 0.007f;  ///< radians: the least half-width it shows at
    void lateUpdate() override;
};

}  // namespace content
