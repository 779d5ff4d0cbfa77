/*
 * Setting a size builds a new quad, while swapping the picture alone keeps it.
 */
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

void SpriteRenderer::set(BitmapPtr bitmap, Vec2 size) {
    size_ = size;
    mesh_ = Mesh::quad(size);
    material_->alphaCutoff = 0.5f;
    material_->doubleSided = true;
    material_->specular = 0.05f;
    setBitmap(std::move(bitmap));
    // By now hasShape() and localBounds() answer for the new texture and mesh.
    shapeChanged();
}

void SpriteRenderer::setBitmap(BitmapPtr bitmap) { material_->texture = std::move(bitmap); }

}  // namespace engine
