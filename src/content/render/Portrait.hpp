#pragma once
// A close picture of a few meshes drawn on the processor, once, at load: what a camera an arm's length
// away sees of them, lit by a handful of lights. For a still that must show a figure nearer and better
// lit than the world's renderer ever draws it (a face filling the screen), at no cost per frame.
#include <vector>

#include "engine/core/Bitmap.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

namespace content {

struct PortraitSurface {
    const engine::Mesh* mesh = nullptr;      ///< its vertices must still be in memory (drawn before any device took them)
    engine::Mat4 place{1};
    const engine::Bitmap* texture = nullptr;  ///< RGBA, read at the mesh's uvs (null: white)
    engine::Vec3 tint{1};
    engine::Vec3 emission{0};  ///< light of its own, which also glows round it
    const engine::Bitmap* emissionMap = nullptr;  ///< where on it that light is, read at the uvs (null: everywhere)
    float specular = 0;        ///< a wet highlight's strength
};

/// A spot: full inside `innerCos` of its aim, nothing outside `outerCos`, falling off with the square of
/// the distance beyond `reach`.
struct PortraitLight {
    engine::Vec3 position{0};
    engine::Vec3 aim{0, 0, -1};
    engine::Vec3 color{1};
    float innerCos = 0.9f, outerCos = 0.5f;
    float reach = 1.0f;
};

struct PortraitView {
    int width = 640, height = 360;  ///< the picture's size; it is drawn at twice that and averaged down
    engine::Vec3 eye{0, 0, 1}, target{0}, up{0, 1, 0};
    float fovY = 0.9f;  ///< radians
    engine::Vec3 ambient{0};
    engine::Vec3 backgroundTop{0}, backgroundBottom{0};
    float glow = 0.7f;  ///< how much of the surfaces' own light spills round them
};

/// The picture in linear colour, rows from the top, width * height of them (not clamped: a caller grades it).
std::vector<engine::Vec3> renderPortrait(const PortraitView& view, const std::vector<PortraitSurface>& surfaces,
                                         const std::vector<PortraitLight>& lights);

}  // namespace content
