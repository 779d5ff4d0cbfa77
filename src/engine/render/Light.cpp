#include "engine/render/Light.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

Light::~Light() {
    if (renderer_) renderer_->remove(*this);
}

void Light::onAttach() {
    if (Engine::hasCurrent() && Engine::current().renderer) Engine::current().renderer->add(*this);
}

void Light::onDetach() {
    if (renderer_) renderer_->remove(*this);
}

}  // namespace engine
