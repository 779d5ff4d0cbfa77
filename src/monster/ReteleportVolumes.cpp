#include "monster/ReteleportVolumes.hpp"

#include "engine/physics/Collider.hpp"

namespace game {

using engine::Vec3;

void ReteleportVolumes::create() {
    bounds_.clear();
    for (engine::SceneObject* v : volumes) {
        Box b{Vec3(1e30f), Vec3(-1e30f)};
        if (auto* box = v ? v->getComponent<engine::BoxCollider>() : nullptr) {
            const Vec3 h = box->size * 0.5f;
            for (int i = 0; i < 8; ++i) {
                Vec3 corner = box->center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
                Vec3 w = v->transform().transformPoint(corner);
                b.min = glm::min(b.min, w);
                b.max = glm::max(b.max, w);
            }
        }
        bounds_.push_back(b);
        if (v) v->setActive(false);
    }
}

void ReteleportVolumes::lateUpdate() {
    if (!vantor) return;
    const Vec3 p = vantor->position();
    if (!known_ || p != last_) pending_ = true;
    last_ = p;
    known_ = true;
    if (!awake_.empty()) {
        for (engine::SceneObject* v : awake_) v->setActive(false);
        awake_.clear();
        return;
    }
    if (!pending_) return;
    pending_ = false;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const Box& b = bounds_[i];
        if (p.x < b.min.x - kReach || p.x > b.max.x + kReach || p.z < b.min.z - kReach || p.z > b.max.z + kReach) continue;
        volumes[i]->setActive(true);
        awake_.push_back(volumes[i]);
    }
}

}  // namespace game
