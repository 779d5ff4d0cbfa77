#pragma once
// The map's few warm lights: each a glowing body and a point light of short reach.
#include <vector>

#include "content/match/MapLayout.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Scene.hpp"

namespace engine {
class Light;
}

namespace content {

/// Keeps a small glow no smaller on screen than a fixed angle: far off, a lamp at night still shows as a
/// point of light, as the eye sees one, where its true size would fall between the pixels.
class LampGlare : public engine::Behaviour {
public:
    float radius = 0.07f;      ///< the glow's true radius
    float minAngle = 0.007f;  ///< radians: the least half-width it shows at
    void lateUpdate() override;
};

/// A glow and a point light for each of the map's warm lights; their lights, in the layout's order.
std::vector<engine::Light*> addLamps(engine::Scene& scene, const std::vector<WarmLight>& lamps);

}  // namespace content
