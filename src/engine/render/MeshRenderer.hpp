#pragma once
#include <vector>

#include "engine/render/Drawable.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

/// @brief Draws a shared mesh with a shared material at its object's transform.
///
/// setEnabled(false) stops the drawing only; the object, its colliders and behaviours stay.
class MeshRenderer : public Drawable {
public:
    /// @brief A cheaper stand-in drawn once the camera is `from` units or more from the object's origin
    /// (a tree's simpler crown, a painted card further out). A null mesh draws nothing from there on.
    struct Detail {
        float from;
        MeshPtr mesh;
        MaterialPtr material;
    };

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

    /// @brief Stand-ins in order of distance, made once and handed to every renderer that changes at the
    /// same distances (a forest's trunks): they hold the one list, not a copy each.
    using DetailList = std::shared_ptr<const std::vector<Detail>>;
    /// @brief A shared list of stand-ins given in any order.
    static DetailList detailList(std::vector<Detail> details);

    /// @brief Stand-ins by distance, any order. Objects sharing a mesh share one list, so each distance
    /// band of them is still one batch. The bounds cover every stand-in, so none is culled early.
    void setDetails(std::vector<Detail> details) { setDetails(detailList(std::move(details))); }
    void setDetails(DetailList details);
    const std::vector<Detail>& details() const;
    /// @brief The stand-in drawn with the camera `distance` from the object's origin (the farthest one
    /// begun by then), or null where the renderer's own mesh and material are drawn.
    const Detail* detailAt(float distance) const;

    Bounds localBounds() const override;
    bool hasShape() const override { return mesh_ && mesh_->indexCount() > 0; }
    unsigned shapeVersion() const override { return mesh_ ? mesh_->version() : 0; }

private:
    MeshPtr mesh_;
    MaterialPtr material_;
    DetailList details_;
};

}  // namespace engine
