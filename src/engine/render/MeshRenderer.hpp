#pragma once
#include "engine/render/Drawable.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

/// @brief Draws a shared mesh with a shared material at its object's transform.
///
/// setEnabled(false) stops the drawing only; the object, its colliders and behaviours stay.
class MeshRenderer : public Drawable {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)), material_(std::move(material)) {}

    const MeshPtr& mesh() const { return mesh_; }
    void setMesh(MeshPtr m) {
        mesh_ = std::move(m);
        shapeChanged();
    }
    /// @brief The shared material; changing it changes every renderer that shares it.
    const MaterialPtr& material() const { return material_; }
    void setMaterial(MaterialPtr m) { material_ = std::move(m); }

    Bounds localBounds() const override { return mesh_ ? mesh_->bounds() : Bounds{}; }
    bool hasShape() const override { return mesh_ && !mesh_->indices.empty(); }

private:
    MeshPtr mesh_;
    MaterialPtr material_;
};

}  // namespace engine
