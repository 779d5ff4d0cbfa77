#include "world/RainManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/ParticleSystem.hpp"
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
    if (rain) rain->setVolume(std::min(rainVolume, rain->volume() + rainFadePerSecond * engine::deltaTime()));
    if (ambienceAudio) ambienceAudio->setVolume(0);
    // A rain sound that is not playing (no sound device, paused by the background) asks for another
    // thunder; one waiting at a time keeps that from becoming a flash in every frame.
    if ((!rain || !rain->isPlaying()) && !thunderPending_) startSequence(ThunderTime());
}

engine::Sequence RainManager::ThunderTime() {
    thunderPending_ = true;
    co_await engine::wait(thunderAfter);
    if (thunderStormLight) thunderStormLight->setEnabled(true);
    co_await engine::wait(flashSeconds);
    if (thunderStormLight) thunderStormLight->setEnabled(false);
    thunderPending_ = false;
}

}  // namespace game
