#include "monster/ReteleportVolumes.hpp"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

namespace {
// The distance from (x, z) to the place's outline seen from above, squared: 0 inside it.
float outsideSquared(const ReteleportVolumes::Place& v, float x, float z) {
    // Into the box's own frame: it turns about the vertical only.
    const float a = -v.yaw * engine::kDegToRad;
    const float dx = x - v.center.x, dz = z - v.center.z;
    const float lx = dx * std::cos(a) + dz * std::sin(a);
    const float lz = -dx * std::sin(a) + dz * std::cos(a);
    const float ox = std::max(0.0f, std::abs(lx) - v.size.x * 0.5f);
    const float oz = std::max(0.0f, std::abs(lz) - v.size.z * 0.5f);
    return ox * ox + oz * oz;
}
}  // namespace

bool ReteleportVolumes::touches(const Place& v, float x, float z, float radius) {
    return outsideSquared(v, x, z) <= radius * radius;
}

bool ReteleportVolumes::standsIn(const Place& v, Vec3 feet, float radius, float height) {
    // The capsule's axis is a vertical segment and the box turns about the vertical only, so the
    // nearest points part into a distance across (from above) and one up or down.
    const float low = feet.y + radius, high = feet.y + std::max(height - radius, radius);
    const float bottom = v.center.y - std::abs(v.size.y) * 0.5f, top = v.center.y + std::abs(v.size.y) * 0.5f;
    const float dy = std::max({0.0f, bottom - high, low - top});
    return outsideSquared(v, feet.x, feet.z) + dy * dy <= radius * radius;
}

void ReteleportVolumes::lateUpdate() {
    if (!vantorAI) return;
    // Counted rather than watched for movement: a re-teleport may land where the last one did.
    if (vantorAI->teleportCount != seen_) pending_ = true;
    seen_ = vantorAI->teleportCount;
    if (awake_ > 0) {
        awake_ = 0;
        return;
    }
    if (!pending_) return;
    pending_ = false;
    const Vec3 p = vantorAI->transform().position();
    std::vector<const Place*> standing;
    for (const Place& place : places) {
        if (awake_ == kMostPlaces) break;  // more places at one spot than that: the first ones
        const float quick = 0.5f * (std::abs(place.size.x) + std::abs(place.size.z)) + kReach;
        if (std::abs(p.x - place.center.x) > quick || std::abs(p.z - place.center.z) > quick) continue;
        if (!touches(place, p.x, p.z, kReach)) continue;
        ++awake_;
        if (standsIn(place, p, bodyRadius, bodyHeight)) standing.push_back(&place);
    }
    // Once for each place the landing stands in, every one judged by the landing: a landing in two
    // places is sent away twice.
    if (reteleport)
        for (std::size_t i = 0; i < standing.size(); ++i) reteleport->reteleport();
}

}  // namespace game
