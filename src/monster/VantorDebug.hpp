#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

class VantorAI;

/// On a re-teleport volume (a trigger where the Vantor must not stand): when the Vantor lands inside,
/// its body is hidden for a moment and it is sent away again.
class VantorDebug : public engine::Behaviour {
public:
    VantorAI* vantorAI = nullptr;                 // scene
    engine::MeshRenderer* vantorRenderer = nullptr;  // scene: the body, hidden during the re-teleport

    static constexpr double kHiddenFor = 0.05;

    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Sequence VantorMeshRenderer();
};

}  // namespace game
