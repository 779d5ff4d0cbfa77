/*
 * Lists a rain system with the renderer while it is attached and switches it on or off; the
 * renderer advances its clock and draws it.
 */
#include "engine/render/ParticleSystem.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

ParticleSystem::~ParticleSystem() {
    if (renderer_) renderer_->remove(*this);
}

void ParticleSystem::onAttach() {
    if (Renderer* s = tryService<Renderer>()) s->add(*this);
}

void ParticleSystem::onDetach() {
    if (renderer_) renderer_->remove(*this);
}

void ParticleSystem::play() {
    started_ = true;
    // A second play() leaves the running clock alone.
    if (playing_) return;
    playing_ = true;
    playTime_ = 0;
}

void ParticleSystem::stop() {
    // Marks an explicit choice, so playOnAwake no longer starts the rain after a stop().
    started_ = true;
    playing_ = false;
}

Vec3 ParticleSystem::center() const { return follow ? follow->position() : transform().position(); }

}  // namespace engine
