#include "world/RainManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"
#include "world/WorldRandom.hpp"

namespace game {

namespace {
// A loop that would only ever play at volume 0: stopped, not restarted when its object comes back,
// and its clip let go.
void silence(engine::AudioSource* source) {
    if (!source) return;
    source->playOnEnable = false;
    source->stop();
    source->clip.reset();
}
}  // namespace

void RainManager::create() {
    reducedFlashing_ = keys::readFlag(engine::Engine::current().settings(), keys::reducedFlashing);
    if (thunderStormLight) fullIntensity_ = thunderStormLight->intensity;
    canRain = world_random::range(0, 2);
    auto* particles = object().getComponent<engine::ParticleSystem>();
    auto* rain = object().getComponent<engine::AudioSource>();
    if (canRain == 0) {
        if (particles) particles->stop();
        if (rain) rain->setVolume(0);
        silence(rain);
        if (ambienceAudio) ambienceAudio->setVolume(dryAmbienceVolume);
    } else if (canRain == 1) {
        // update() holds the dry ambience at nothing for the rest of the match.
        if (ambienceAudio) ambienceAudio->setVolume(0);
        silence(ambienceAudio);
        startSequence(ThunderTime());
    }
}

void RainManager::update() {
    if (canRain != 1) return;
    auto* particles = object().getComponent<engine::ParticleSystem>();
    auto* rain = object().getComponent<engine::AudioSource>();
    if (particles && !particles->isPlaying()) particles->play();
    if (rain) rain->setVolume(rain->volume() + rainFadePerSecond * engine::deltaTime());
    if (ambienceAudio) ambienceAudio->setVolume(0);
    // A rain sound that is not playing (no sound device, paused by the background) asks for another
    // thunder; one waiting at a time keeps that from becoming a flash in every frame.
    if ((!rain || !rain->isPlaying()) && !thunderPending_) startSequence(ThunderTime());
    if (flashing_ && reducedFlashing_) softenFlash();
}

void RainManager::softenFlash() {
    if (!thunderStormLight) return;
    const float dt = engine::deltaTime();
    flashTime_ += dt;
    const float half = flashSeconds * 0.5f;
    const float peak = fullIntensity_ * reducedPeakShare;
    const float target = peak * std::max(0.0f, 1.0f - std::abs(flashTime_ - half) / half);
    const float most = peak / half * std::min(dt, longestStep);
    const float now = thunderStormLight->intensity;
    thunderStormLight->intensity = now + std::clamp(target - now, -most, most);
}

engine::Sequence RainManager::ThunderTime() {
    thunderPending_ = true;
    co_await engine::wait(thunderAfter);
    if (thunderStormLight) {
        // Softened, the flash starts dark and update() swells it.
        if (reducedFlashing_) thunderStormLight->intensity = 0.0f;
        thunderStormLight->setEnabled(true);
    }
    flashing_ = true;
    flashTime_ = 0.0f;
    co_await engine::wait(flashSeconds);
    flashing_ = false;
    if (thunderStormLight) {
        thunderStormLight->setEnabled(false);
        thunderStormLight->intensity = fullIntensity_;
    }
    thunderPending_ = false;
}

}  // namespace game
