#include "player/GroundDetection.hpp"

#include <array>
#include <string_view>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "state/SharedState.hpp"

namespace game {

namespace {
// Index = ground number.
constexpr std::array<std::string_view, 5> kSurfaceTags = {"Grass", "Dirt", "Stone", "Wood", "Sand"};
}  // namespace

void GroundDetection::update() {
    engine::RaycastHit hit;
    if (!engine::physics::raycast(transform().position(), -transform().up(), hit, probeLength)) return;
    for (std::size_t i = 0; i < kSurfaceTags.size(); ++i) {
        if (hit.tag() == kSurfaceTags[i]) {
            shared::GroundDetection.groundNumber = static_cast<int>(i);
            return;
        }
    }
    // An untagged or unknown ground keeps the last surface.
}

}  // namespace game
