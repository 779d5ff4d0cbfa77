#include "content/prefabs/Lamps.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace content {

using engine::Vec3;

void LampGlare::lateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float distance = glm::length(camera->transform().position() - transform().position());
    transform().setLocalScale(Vec3(std::max(radius, distance * minAngle)));
}

std::vector<engine::Light*> addLamps(engine::Scene& scene, const std::vector<WarmLight>& lamps) {
    std::vector<engine::Light*> lights;
    if (lamps.empty()) return lights;
    auto body = engine::Mesh::sphere(1.0f, 10, 6);
    for (const WarmLight& lamp : lamps) {
        auto& o = scene.createObject("Warm Light");
        o.transform().setPosition(lamp.position);
        auto& light = o.addComponent<engine::Light>(engine::Light::Type::Point);
        light.color = lamp.color;
        light.intensity = lamp.intensity;
        light.range = lamp.range;
        // The glow is its own colour whatever lights it: emission carries it, the albedo stays black,
        // and it throws no shadow into the flashlight's map.
        auto glow = engine::makeMaterial({0, 0, 0, 1});
        glow->emission = lamp.color * (2.0f * lamp.intensity);
        glow->castsShadow = false;
        glow->specular = 0;
        auto& g = scene.createObject("Warm Glow", &o);
        g.transform().setLocalScale(Vec3(lamp.glow));
        g.addComponent<engine::MeshRenderer>(body, glow);
        auto& glare = g.addComponent<LampGlare>();
        glare.radius = lamp.glow;
        lights.push_back(&light);
    }
    return lights;
}

}  // namespace content
