#include "engine/render/Drawable.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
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
    // Meshes edited in place bump their version; the transform bumps its own. The local bounds are
    // asked for only then: the renderer asks for every drawable's box several times a frame.
    const unsigned meshVersion = shapeVersion();
    if (transform().version() != boundsVersion_ || meshVersion != meshVersion_) {
        world_ = localBounds().transformed(transform().localToWorld());
        boundsVersion_ = transform().version();
        meshVersion_ = meshVersion;
    }
    return world_;
}

}  // namespace engine
