/*
 * Each frame casts a ray from the main camera through the crosshair's centre and colours the image
 * by whether it hits the usable layers within 2.5 units. Without a main camera it counts as a
 * miss.
 */
#include "player/Crosshair.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"

namespace game {

void Crosshair::update() {
    if (!crosshair) return;
    auto* image = crosshair->object().getComponent<engine::Image>();
    engine::Camera* camera = engine::Camera::main();
    bool hit = false;
    if (camera) {
        engine::Ray ray = camera->screenPointToRay(crosshair->screenCenter());
        engine::RaycastHit h;
        hit = engine::physics::raycast(ray.origin, ray.direction, h, reach, layers);
    }
    if (image) image->setColor(hit ? onTarget : offTarget);
}

}  // namespace game
