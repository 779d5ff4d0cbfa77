#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

/// Dresses the Vantor in the skin chosen in the menu, read from the store every frame: the main
/// texture of its material, the shape of its body (a pumpkin is not the shape of a head) and the
/// glowing parts of its face, which show and hide with the body.
class VantorSkin : public engine::Behaviour {
public:
    struct Look {
        engine::BitmapPtr texture;
        engine::MeshPtr body;
        engine::MeshPtr glow;  ///< null: nothing glows
        engine::Vec3 glowColor{0};
        engine::Vec3 pallor{0};  ///< light the body gives off itself, so it reads far off in the dark
    };
    engine::MaterialPtr vantorMaterial;             // scene: the body's material
    engine::MeshRenderer* body = nullptr;           // scene
    engine::MeshRenderer* glow = nullptr;           // scene: eyes and the like, on their own material
    std::size_t skinCount = 0;                      // scene
    /// scene: the look of a skin by index, asked for only when that skin is put on (each is megabytes
    /// of pixels, and a match wears one)
    std::function<Look(std::size_t)> lookOf;

    /// The skin index in use: the stored choice, 0 without one or for a number of no skin.
    static std::size_t chosenSkin(std::size_t skinCount);

    void update() override;

private:
    std::size_t applied_ = ~std::size_t{0};
    bool glows_ = false;
};

}  // namespace game
