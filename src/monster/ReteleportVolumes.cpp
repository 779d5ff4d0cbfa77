#include "monster/ReteleportVolumes.hpp"

#include <cmath>

#include "engine/physics/Collider.hpp"

namespace game {

using engine::Vec3;

bool ReteleportVolumes::touches(const Place& v, float x, float z, float radius) {
    // Into the box's own frame: it turns about the vertical only.
    const float a = -v.yaw * engine::kDegToRad;
    const float dx = x - v.center.x, dz = z - v.center.z;
    const float lx = dx * std::cos(a) + dz * std::sin(a);
    const float lz = -dx * std::sin(a) + dz * std::cos(a);
    const float ox = std::max(0.0f, std::abs(lx) - v.size.x * 0.5f);
    const float oz = std::max(0.0f, std::abs(lz) - v.size.z * 0.5f);
    return ox * ox + oz * oz <= radius * radius;
}

void ReteleportVolumes::create() {
    for (engine::SceneObject* v : volumes)
        if (v) v->setActive(false);
}

void ReteleportVolumes::lateUpdate() {
    if (!vantorAI) return;
    // Counted rather than watched for movement: a re-teleport may land where the last one did.
    if (vantorAI->teleportCount != seen_) pending_ = true;
    seen_ = vantorAI->teleportCount;
    if (awake_ > 0) {
        for (std::size_t i = 0; i < awake_; ++i) volumes[i]->setActive(false);
        awake_ = 0;
        return;
    }
    if (!pending_) return;
    pending_ = false;
    const Vec3 p = vantorAI->transform().position();
    for (const Place& place : places) {
        if (awake_ == volumes.size()) break;  // more places at one spot than volumes: the first ones
        const float quick = 0.5f * (std::abs(place.size.x) + std::abs(place.size.z)) + kReach;
        if (std::abs(p.x - place.center.x) > quick || std::abs(p.z - place.center.z) > quick) continue;
        if (!touches(place, p.x, p.z, kReach)) continue;
        engine::SceneObject& v = *volumes[awake_++];
        v.transform().setPosition(place.center);
        v.transform().setRotation(engine::angleAxis(place.yaw, {0, 1, 0}));
        if (auto* box = v.getComponent<engine::BoxCollider>()) box->size = place.size;
        v.setActive(true);
    }
}

}  // namespace game
