#pragma once
#include "engine/core/Component.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class Renderer;

/// @brief Anything the renderer draws in the world and tests against the cameras' views.
///
/// Registers with the engine's renderer when attached; without a renderer it is never visible.
class Drawable : public Component {
public:
    ~Drawable() override;
    /// @brief Was inside some camera's view in the last frame drawn (with or without a display).
    bool isVisible() const { return visible_; }
    /// @brief Bounds in world space, recomputed only when the transform or the shape changed.
    const Bounds& worldBounds();
    /// @brief Local bounds of what is drawn; empty shapes are never visible.
    virtual Bounds localBounds() const = 0;
    virtual bool hasShape() const = 0;
    /// @brief Changes whenever the shape is edited in place (a mesh's version), so the world bounds are redone.
    virtual unsigned shapeVersion() const { return 0; }

protected:
    void onAttach() override;
    void onDetach() override;
    /// @brief Call when the shape changes so the cached world bounds are redone.
    void shapeChanged() { boundsVersion_ = ~0ull; }

private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
    bool visible_ = false;
    Bounds world_;
    unsigned long long boundsVersion_ = ~0ull;
    unsigned meshVersion_ = ~0u;
};

}  // namespace engine
