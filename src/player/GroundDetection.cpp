#include "player/GroundDetection.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "state/GameState.hpp"
#include "state/Vocabulary.hpp"

namespace game {

void GroundDetection::update() {
    engine::RaycastHit hit;
    if (!engine::physics::raycast(transform().position(), -transform().up(), hit, probeLength)) return;
    // An untagged or unknown ground keeps the last surface.
    if (auto surface = vocab::surfaceOfTag(hit.tag())) match_.GroundDetection.groundNumber = static_cast<int>(*surface);
}

}  // namespace game
