#pragma once
#include <array>

#include "engine/core/Behaviour.hpp"
#include "engine/render/Material.hpp"

namespace game {

/// Keeps the Vantor's material on the texture of the skin chosen in the store, reading the store
/// every frame.
class SkinSelected : public engine::Behaviour {
public:
    engine::MaterialPtr vantorMaterial;                 // scene
    std::array<engine::BitmapPtr, 3> skinsTextures{};   // scene: default, pumpkin, wraith

    void update() override;
};

}  // namespace game
