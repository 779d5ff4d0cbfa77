#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {
namespace {
std::unique_ptr<AudioOutput> openOutput(const AudioOptions& o, std::string& why, bool setEnvironment) {
#ifndef __EMSCRIPTEN__
    if (o.backend == AudioBackend::Sdl) return openSdlOutput(o, why);
#endif
    return openOpenAlOutput(o, why, setEnvironment);
}

// Summed float frame times land a hair short of a clip's end; this much counts as the end.
constexpr double kEndSlack = 1e-6;
}  // namespace

AudioSystem::AudioSystem(AudioOptions options) {
    if (options.backend == AudioBackend::Simulated) {
        outputName_ = "simulated";
        return;
    }
#ifndef __EMSCRIPTEN__
    if (options.openInBackground) {
        // Opening a device takes milliseconds (more for a sound server): the first frames go on meanwhile.
        quietOpenAlLog();
        outputName_ = "opening";
        opening_ = std::async(std::launch::async, [options] {
            Opened o;
            o.output = openOutput(options, o.why, false);
            return o;
        });
        return;
    }
#endif
    std::string why;
    adopt(openOutput(options, why, true), why);
}

void AudioSystem::adopt(std::unique_ptr<AudioOutput> output, const std::string& why) {
    output_ = std::move(output);
    if (!output_) {
        outputName_ = "silent";
        debugLog("Audio: no sound device (" + why + "); running silent");
        return;
    }
    outputName_ = output_->name();
    int n = output_->voiceCount();
    voiceParams_.assign(static_cast<std::size_t>(n), VoiceParams{});
    freeVoices_.clear();
    for (int v = n - 1; v >= 0; --v) freeVoices_.push_back(v);
    // Held while it opened: it starts held. Sources already playing get voices at the next sync.
    if (paused_) output_->setPaused(true);
}

void AudioSystem::adoptOpened(bool wait) {
    if (!opening_.valid()) return;
    if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Opened o = opening_.get();
    adopt(std::move(o.output), o.why);
}

void AudioSystem::finishOpening() { adoptOpened(true); }

AudioSystem::~AudioSystem() {
    // Components may outlive us (an engine torn down later): they must not call back into a dead system.
    for (AudioSource* s : sources_) {
        s->system_ = nullptr;
        s->index_ = -1;
        s->voice_ = -1;
    }
    for (AudioListener* l : listeners_) l->system_ = nullptr;
    if (Engine::hasCurrent()) Engine::current().withdraw<AudioSystem>(*this);
    if (opening_.valid()) opening_.wait();  // the worker's device closes with its result
    output_.reset();
}

void AudioSystem::add(AudioSource& s) {
    if (s.system_ == this) return;
    s.system_ = this;
    s.index_ = static_cast<int>(sources_.size());
    sources_.push_back(&s);
}

void AudioSystem::remove(AudioSource& s) {
    if (s.system_ != this) return;
    releaseVoice(s);
    // The last source moves into the freed slot, so removal needs no search but changes the list
    // order. Clearing index_ must come last: when s is itself the last source, the line that
    // renumbers the moved one writes to s.
    auto i = static_cast<std::size_t>(s.index_);
    sources_[i] = sources_.back();
    sources_[i]->index_ = s.index_;
    sources_.pop_back();
    s.system_ = nullptr;
    s.index_ = -1;
}

void AudioSystem::add(AudioListener& l) {
    if (l.system_ == this) return;
    l.system_ = this;
    listeners_.push_back(&l);
}

void AudioSystem::remove(AudioListener& l) {
    if (l.system_ != this) return;
    std::erase(listeners_, &l);
    l.system_ = nullptr;
    // Forgotten so that a new listener created at the same address is not taken for this one and
    // left unplaced.
    if (lastListener_ == &l) lastListener_ = nullptr;
}

void AudioSystem::beginFrame(const std::vector<PlatformEvent>& /*events*/) {
    if (Engine::hasCurrent()) advance(Engine::current().time().deltaTime);
}

void AudioSystem::afterSceneUnload() {
    if (output_) output_->collect();
}

void AudioSystem::endFrame() { syncOutput(Engine::hasCurrent() ? Engine::current().time().deltaTime : 0.0f); }

void AudioSystem::advance(double dt) {
    if (background_ || !(dt > 0.0)) return;
    for (AudioSource* s : sources_) {
        if (!s->playing_ || !heard(*s)) continue;
        // A new clip put on a playing source ends the old one, as if the tape were swapped.
        if (s->clip != s->playingClip_) {
            s->stop();
            continue;
        }
        double length = s->playingClip_->lengthSeconds();
        s->time_ += dt * s->pitch_;
        if (s->loop) {
            if (s->time_ >= length) s->time_ = std::fmod(s->time_, length);
        } else if (s->time_ >= length - kEndSlack) {
            s->stop();
        }
    }
}

void AudioSystem::onBackground(bool inBackground) {
    if (inBackground == background_) return;
    background_ = inBackground;
    // Held, going away and coming back: the hold stays, and only the voices it lets through return.
    if (paused_ && !background_ && held_) {
        if (output_)
            for (AudioSource* s : sources_)
                if (s->heardWhileHeld) syncSource(*s);
        return;
    }
    applyPause();
}

bool AudioSystem::heard(const AudioSource& s) const { return !paused_ || (s.heardWhileHeld && !background_); }

void AudioSystem::setHeld(bool held) {
    held_ = held;
    applyPause();
}

void AudioSystem::applyPause() {
    bool hold = background_ || held_;
    if (hold == paused_) return;
    paused_ = hold;
    if (!output_) return;
    if (paused_) {
        output_->setPaused(true);
        // Away from the game nothing sounds: what plays through a hold stops, and takes up again from
        // where its time got to when the game is back.
        if (background_)
            for (AudioSource* s : sources_)
                if (s->heardWhileHeld) releaseVoice(*s);
        return;
    }
    // Stops and restarts made while away go out before the held voices resume.
    for (AudioSource* s : sources_) syncSource(*s);
    output_->setPaused(false);
}

int AudioSystem::acquireVoice() {
    if (freeVoices_.empty()) return -1;
    int v = freeVoices_.back();
    freeVoices_.pop_back();
    ++voicesInUse_;
    return v;
}

void AudioSystem::releaseVoice(AudioSource& s) {
    if (s.voice_ < 0) return;
    if (output_) {
        output_->stop(s.voice_);
        freeVoices_.push_back(s.voice_);
        --voicesInUse_;
    }
    s.voice_ = -1;
}

void AudioSystem::syncSource(AudioSource& s) {
    if (!s.playing_) {
        releaseVoice(s);
        return;
    }
    VoiceParams p;
    p.gain = s.volume_;
    p.pitch = s.pitch_;
    p.loop = s.loop;
    p.spatial = s.spatial;
    p.throughHold = s.heardWhileHeld;
    if (s.spatial) {
        // Most sources stand still: read the world position only when the transform changed.
        unsigned long long version = s.transform().version();
        if (version != s.placedVersion_) {
            s.placedPosition_ = s.transform().position();
            s.placedVersion_ = version;
        }
        p.position = s.placedPosition_;
        p.minDistance = s.minDistance;
        p.maxDistance = s.maxDistance;
    }
    if (s.voice_ < 0 || s.restart_) {
        if (s.voice_ < 0) s.voice_ = acquireVoice();
        if (s.voice_ < 0) {
            // Keeps its time and gets a voice as soon as one frees up.
            if (!warnedVoices_) debugLog("Audio: all " + std::to_string(voiceParams_.size()) + " voices busy");
            warnedVoices_ = true;
            return;
        }
        output_->start(s.voice_, s.playingClip_, p, s.time_);
        voiceParams_[static_cast<std::size_t>(s.voice_)] = p;
        s.restart_ = false;
        return;
    }
    VoiceParams& sent = voiceParams_[static_cast<std::size_t>(s.voice_)];
    if (!(sent == p)) {
        output_->update(s.voice_, p);
        sent = p;
    }
}

void AudioSystem::syncOutput(float dt) {
    adoptOpened(false);
    if (!output_ || background_) return;
    if (AudioListener* l = activeListener()) {
        unsigned long long version = l->transform().version();
        if (l != lastListener_ || version != listenerVersion_) {
            const Transform& t = l->transform();
            output_->setListener(t.position(), t.forward(), t.up());
            lastListener_ = l;
            listenerVersion_ = version;
        }
    }
    // While held only what plays through the hold changes; the rest waits for the resume.
    for (AudioSource* s : sources_)
        if (heard(*s)) syncSource(*s);
    output_->endFrame(dt);
}

int AudioSystem::playingCount() const {
    return static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [](auto* s) { return s->playing_; }));
}

std::span<const float> AudioSystem::lastMix() const {
    return output_ && !background_ ? output_->lastMix() : std::span<const float>{};
}

AudioListener* AudioSystem::activeListener() const {
    for (AudioListener* l : listeners_)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

float AudioSystem::distanceGain(float distance, float minDistance, float maxDistance) {
    // The small floor avoids dividing by zero, and the upper bound is never below it, as clamp
    // requires. With distances 2 and 10, a source at 1 gives 1, at 4 gives 0.5 and at 50 gives
    // 0.2.
    float lo = std::max(minDistance, 1e-4f);
    float d = std::clamp(distance, lo, std::max(maxDistance, lo));
    return lo / d;
}

float AudioSystem::audibleVolume(const AudioSource& s) const {
    const AudioListener* l = activeListener();
    if (!s.spatial || !l) return s.volume_;
    // Reads both transforms directly, so the answer follows a move made this frame before the
    // device hears of it.
    float d = glm::distance(l->transform().position(), s.transform().position());
    return s.volume_ * distanceGain(d, s.minDistance, s.maxDistance);
}

}  // namespace engine
