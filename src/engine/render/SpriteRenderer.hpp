#pragma once
#include "engine/core/Bitmap.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/Material.hpp"

namespace engine {

/// @brief A picture on a flat quad in the world (a page pinned to a tree), lit like everything else.
///
/// The quad lies in the object's xy plane, centred on it, and faces the object's -z (its back is on the
/// tree when the object's forward points into the trunk).
class SpriteRenderer : public Drawable {
public:
    SpriteRenderer() = default;
    SpriteRenderer(BitmapPtr bitmap, Vec2 size) { set(std::move(bitmap), size); }

    /// @brief The picture and its size in world units.
    void set(BitmapPtr bitmap, Vec2 size);
    void setBitmap(BitmapPtr bitmap);
    const BitmapPtr& bitmap() const { return material_->texture; }
    Vec2 size() const { return size_; }
    Vec4 color() const { return material_->color; }
    void setColor(Vec4 c) { material_->color = c; }

    const MeshPtr& mesh() const { return mesh_; }
    const MaterialPtr& material() const { return material_; }
    Bounds localBounds() const override { return mesh_->bounds(); }
    bool hasShape() const override { return material_->texture != nullptr; }

private:
    Vec2 size_{1, 1};
    MeshPtr mesh_ = Mesh::quad(Vec2(1));
    MaterialPtr material_ = std::make_shared<Material>();
};

}  // namespace engine
