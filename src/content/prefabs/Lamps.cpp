/*
 * Rescales the glow at each late update from its distance to the main camera.
 */
#include "content/prefabs/Lamps.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"

namespace content {

using engine::Vec3;

void LampGlare::lateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float distance = glm::length(camera->transform().position() - transform().position());
    // With the defaults the true radius holds up to 10 units away; at 20 units the scale doubles
    // to 0.14.
    transform().setLocalScale(Vec3(std::max(radius, distance * minAngle)));
}

}  // namespace content
