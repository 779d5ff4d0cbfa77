/*
 * Keeps a drawable registered with the engine's renderer while it is attached, and caches its
 * world box until something that shapes it changes.
 */
#include "engine/render/Drawable.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

Drawable::~Drawable() {
    if (renderer_) renderer_->remove(*this);
}

void Drawable::onAttach() {
    if (Renderer* s = tryService<Renderer>()) s->add(*this);
}

void Drawable::onDetach() {
    if (renderer_) renderer_->remove(*this);
}

const Bounds& Drawable::worldBounds() {
    Bounds local = localBounds();
    // Meshes edited in place bump their version; the transform bumps its own.
    unsigned meshVersion = 0;
    // Drawables that are not mesh renderers keep version 0 here, so their cache is redone only
    // when the transform moves or shapeChanged() resets boundsVersion_.
    if (auto* mr = dynamic_cast<MeshRenderer*>(this); mr && mr->mesh()) meshVersion = mr->mesh()->version();
    if (transform().version() != boundsVersion_ || meshVersion != meshVersion_) {
        world_ = local.transformed(transform().localToWorld());
        boundsVersion_ = transform().version();
        meshVersion_ = meshVersion;
    }
    return world_;
}

}  // namespace engine
