#pragma once
#include <memory>

#include "engine/core/Bitmap.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Serial.hpp"

namespace engine {

/// @brief How a surface looks: a tint, an optional texture, light it gives off itself.
///
/// Shared by pointer: renderers with the same mesh and the same material are drawn in one instanced batch.
struct Material {
    Vec4 color{1, 1, 1, 1};  ///< multiplies the texture; alpha < 1 is not blended (use alphaCutoff)
    BitmapPtr texture;       ///< null = plain colour
    Vec3 emission{0};        ///< added after lighting, before fog (glowing eyes, lit windows)
    float tiling = 1;        ///< texture repeats per mesh uv unit
    float alphaCutoff = 0;   ///< texels with alpha below this are not drawn (leaves, page edges)
    bool doubleSided = false;
    bool castsShadow = true;
    /// @brief 0 = matte, up to 1 = a wet sheen in the flashlight.
    float specular = 0.1f;
    /// @brief How much more of the flashlight's beam it gives back than its colour says: white paper
    /// catches a beam (pages), everything else 1. Only the beam: in the moonlight it is its colour.
    float beamGain = 1;
    /// @brief Orders batches by when materials were made, not by where they sit in memory.
    Serial serial;
};
using MaterialPtr = std::shared_ptr<Material>;

/// @brief A new shared material with this colour and texture.
inline MaterialPtr makeMaterial(Vec4 color, BitmapPtr texture = nullptr, float tiling = 1) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->texture = std::move(texture);
    m->tiling = tiling;
    return m;
}

}  // namespace engine
