#pragma once
#include "engine/core/Math.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

/// Tints the crosshair red while it rests on something usable within reach, grey otherwise.
class Crosshair : public engine::Behaviour {
public:
    engine::RectTransform* crosshair = nullptr;  // scene: its screen position is the aim point
    engine::LayerMask layers = 0;                // scene: what counts as usable

    static constexpr float reach = 2.5f;
    static constexpr engine::Color32 onTarget{255, 95, 95, 255};
    static constexpr engine::Color32 offTarget{180, 180, 180, 255};

    void update() override;
};

}  // namespace game
