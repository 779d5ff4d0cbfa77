#include "monster/VantorReteleport.hpp"

#include "engine/core/SceneObject.hpp"
#include "monster/VantorAI.hpp"

namespace game {

void VantorReteleport::reteleport() {
    // Hidden first, so the jumpscare check of this teleport finds the body off every screen. What
    // glows on it goes dark with it now: it follows the body again from the next frame on.
    if (vantorRenderer) vantorRenderer->setEnabled(false);
    if (vantorAI)
        for (engine::Transform* part : vantorAI->transform().children())
            if (auto* r = part->object().getComponent<engine::MeshRenderer>()) r->setEnabled(false);
    if (vantorAI) vantorAI->teleport();
    startSequence(vantorMeshRenderer());
}

engine::Sequence VantorReteleport::vantorMeshRenderer() {
    co_await engine::wait(kHiddenFor);
    if (vantorRenderer) vantorRenderer->setEnabled(true);
    // Of several re-teleports within the wait, the first to finish ends the others.
    stopAllSequences();
}

}  // namespace game
