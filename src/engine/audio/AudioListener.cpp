/*
 * Enters the listener in the audio system's list on attach and takes it out on detach or, failing
 * that, on destruction.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

AudioListener::~AudioListener() {
    if (system_) system_->remove(*this);
}

void AudioListener::onAttach() {
    if (AudioSystem* s = tryService<AudioSystem>()) s->add(*this);
}

void AudioListener::onDetach() {
    if (system_) system_->remove(*this);
}

}  // namespace engine
