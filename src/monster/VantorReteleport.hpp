#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

class VantorAI;

/// Sends the Vantor away again from a place where it must not stand: its body is hidden for a
/// moment, so the new spot's jumpscare check finds it off every screen, and it teleports once more.
class VantorReteleport : public engine::Behaviour {
public:
    VantorAI* vantorAI = nullptr;                    // scene
    engine::MeshRenderer* vantorRenderer = nullptr;  // scene: the body, hidden during the re-teleport

    static constexpr double kHiddenFor = 0.05;

    /// Hides the body and what glows on it, teleports the Vantor and shows the body kHiddenFor later.
    void reteleport();

private:
    engine::Sequence vantorMeshRenderer();
};

}  // namespace game
