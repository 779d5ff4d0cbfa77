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
        startSequence(thunderTime());
    }
}

void RainManager::update() {
    if (canRain != 1) return;
    auto* particles = object().getComponent<engine::ParticleSystem>();
    auto* rain = object().getComponent<engine::AudioSource>();
    if (particles && !particles->isPlaying()) particles->play();
    if (rain) rain->setVolume(std::min(rainVolume, rain->volume() + rainFadePerSecond * engine::deltaTime()));
    if (ambienceAudio) ambienceAudio->setVolume(0);
    // A rain sound that is not playing (no sound device, paused by the background) asks for another
    // thunder; one waiting at a time keeps that from becoming a flash in every frame.
    if ((!rain || !rain->isPlaying()) && !thunderPending_) startSequence(thunderTime());
}

engine::Sequence RainManager::thunderTime() {
    thunderPending_ = true;
    co_await engine::wait(thunderAfter);
    if (thunderStormLight && reducedFlashing_) {
        // A rise and a fall over the flash's fifth of a second to a share of the light's strength, each
        // frame's step no more than that ramp takes in a thirtieth of a second, and out only once dark:
        // a long frame slows the swell instead of making it a jump.
        const float half = flashSeconds * 0.5f;
        const float peak = fullIntensity_ * reducedPeakShare;
        thunderStormLight->intensity = 0.0f;
        thunderStormLight->setEnabled(true);
        float t = 0.0f;
        do {
            co_await engine::nextFrame();
            const float dt = std::min(engine::deltaTime(), longestStep);
            t += dt;
            const float target = t >= flashSeconds ? 0.0f : peak * std::max(0.0f, 1.0f - std::abs(t - half) / half);
            const float most = peak / half * dt;
            const float now = thunderStormLight->intensity;
            thunderStormLight->intensity = now + std::clamp(target - now, -most, most);
        } while (t < flashSeconds || thunderStormLight->intensity > 0.0f);
        thunderStormLight->setEnabled(false);
        thunderStormLight->intensity = fullIntensity_;
    } else {
        if (thunderStormLight) thunderStormLight->setEnabled(true);
        co_await engine::wait(flashSeconds);
        if (thunderStormLight) thunderStormLight->setEnabled(false);
    }
    thunderPending_ = false;
}

}  // namespace game
