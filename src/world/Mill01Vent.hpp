#pragma once
#include "engine/core/Behaviour.hpp"

namespace game {

/// Turns a windmill's vane about its own z axis at a steady rate, paused or not.
class Mill01Vent : public engine::Behaviour {
public:
    float speedRot = 0.0f;  // scene: degrees per second

    void update() override;
};

}  // namespace game
