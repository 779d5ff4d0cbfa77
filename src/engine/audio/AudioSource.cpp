/*
 * Keeps the play state of one sound; nothing here touches the device. play() and stop() only set
 * flags and time, which AudioSystem reads: it advances the time at the start of a frame and starts
 * or frees the device voice at its end.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {
namespace {
bool gWarnedNoSystem = false;
}

AudioSource::~AudioSource() {
    if (system_) system_->remove(*this);
}

void AudioSource::setVolume(float v) {
    // NaN would poison the device's gain; keep the last good value.
    if (std::isnan(v)) return;
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::setPitch(float p) {
    if (std::isnan(p)) return;
    pitch_ = std::clamp(p, kMinPitch, kMaxPitch);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        if (!warned_) debugLog("AudioSource '" + object().name() + "': play() while disabled is ignored");
        warned_ = true;
        return;
    }
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) {
        if (!warned_) debugLog("AudioSource '" + object().name() + "': play() without a clip is ignored");
        warned_ = true;
        // A source still playing an earlier clip falls silent when asked to play an unusable one.
        stop();
        return;
    }
    if (!system_ && !gWarnedNoSystem) {
        debugLog("AudioSource: no audio system; play time will not advance");
        gWarnedNoSystem = true;
    }
    // Remembered apart from the public clip, so that the system notices when the clip is replaced
    // during play.
    playingClip_ = clip;
    time_ = 0.0;
    playing_ = true;
    // Makes the system start the voice again even if the source already holds one.
    restart_ = true;
}

void AudioSource::stop() {
    playing_ = false;
    restart_ = false;
    time_ = 0.0;
    playingClip_.reset();
}

void AudioSource::onAttach() {
    if (AudioSystem* s = tryService<AudioSystem>()) s->add(*this);
}

void AudioSource::onDetach() {
    if (system_) system_->remove(*this);
}

void AudioSource::onEnable() {
    if (playOnEnable && clip) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
