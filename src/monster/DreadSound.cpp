#include "monster/DreadSound.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

namespace {
float towards(float from, float to, float step) { return from < to ? std::min(to, from + step) : std::max(to, from - step); }
}  // namespace

float DreadSound::beatsPerMinute(float fear) {
    if (!(fear >= kHeartFrom)) return 0.0f;
    const float u = std::min((fear - kHeartFrom) / (1.0f - kHeartFrom), 1.0f);
    return kSlowestBpm + (kFastestBpm - kSlowestBpm) * u;
}

float DreadSound::heartLevel(float fear) {
    if (!(fear >= kHeartFrom)) return 0.0f;
    const float u = std::min((fear - kHeartFrom) / (1.0f - kHeartFrom), 1.0f);
    return kHeartQuietest + (kHeartLoudest - kHeartQuietest) * u;
}

float DreadSound::presenceLevel(float metres) {
    const float near = std::clamp((kPresenceFar - metres) / (kPresenceFar - kPresenceNear), 0.0f, 1.0f);
    return kPresenceFaint + (kPresenceLoudest - kPresenceFaint) * near * near;
}

void DreadSound::create() {
    // The music slider's own scale, as the menu's music and the end screens play it.
    const auto stored = keys::readOr(engine::Engine::current().settings(), keys::musicVolume);
    music_ = std::clamp(static_cast<float>(stored) / 10.0f, 0.0f, 1.0f);
    teleportsSeen_ = vantor ? vantor->teleportCount : 0;
    match_.DreadSound = {};
    for (engine::AudioSource* s : {breathAudio, presenceAudio})
        if (s) {
            s->loop = true;
            s->setVolume(0.0f);
        }
}

void DreadSound::update() {
    if (match_.Dead.isDead) {
        silence();
        return;
    }
    const float dt = engine::deltaTime();
    heartbeat(dt);
    breath(dt);
    sting();
    presence(dt);
}

void DreadSound::silence() {
    for (engine::AudioSource* s : {heartbeatAudio, breathAudio, stingAudio, presenceAudio})
        if (s && s->isPlaying()) s->stop();
    untilBeat_ = 0.0f;
    beating_ = false;
}

void DreadSound::heartbeat(float dt) {
    // The clock runs with or without a source to hear it by: the felt beat keeps to it.
    const float fear = match_.VantorAI.fear;
    const float bpm = beatsPerMinute(fear);
    if (bpm <= 0.0f) {
        // Below the line the beat already under way rings out; the next one starts at once when fear returns.
        untilBeat_ = 0.0f;
        beating_ = false;
        return;
    }
    untilBeat_ -= dt;
    if (untilBeat_ > 0.0f) return;
    // Kept to the beat, not to the frame: a late frame shortens the next gap.
    untilBeat_ = std::max(untilBeat_ + 60.0f / bpm, 0.0f);
    if (!beating_ && heard) heard(Cue::Heartbeat);
    beating_ = true;
    ++match_.DreadSound.heartbeats;
    match_.DreadSound.beatFear = fear;
    if (!heartbeatAudio) return;
    heartbeatAudio->setVolume(heartLevel(fear) * music_);
    heartbeatAudio->play();
    ++beats_;
}

void DreadSound::breath(float dt) {
    if (!breathAudio) return;
    const bool running = match_.CharacterMovement.isRunning;
    if (running) {
        ran_ = wasRunning_ ? ran_ + dt : dt;
        afterRun_ = 0.0f;
    } else {
        afterRun_ += dt;
    }
    wasRunning_ = running;
    // A short dash leaves a little breath; a long run (stamina drains in about 13 s) leaves a lot.
    const float winded = std::min(ran_ / 4.0f, 1.0f) * std::max(0.0f, 1.0f - afterRun_ / kAfterRunSeconds);
    const float left = stamina ? stamina->value() : 1.0f;
    const float tired = left < kBreathBelow ? (kBreathBelow - left) / kBreathBelow : 0.0f;
    const float want = std::max(winded, tired) * kBreathLevel * music_;
    const float now = towards(breathAudio->volume(), want, kBreathFade * dt);
    breathAudio->setVolume(now);
    if (now > 0.0f && !breathAudio->isPlaying()) {
        breathAudio->play();
        if (heard) heard(Cue::Breath);
    }
    else if (now <= 0.0f && breathAudio->isPlaying()) breathAudio->stop();
}

void DreadSound::sting() {
    if (!vantor || !stingAudio) return;
    if (vantor->teleportCount != teleportsSeen_) {
        teleportsSeen_ = vantor->teleportCount;
        stingArmed_ = teleportsSeen_ > 0;
        // What is on screen now was drawn before the teleport: wait for a picture with it in its new place.
        return;
    }
    const bool inView = vantor->vantorRenderer && vantor->vantorRenderer->isVisible() &&
                        vantor->object().activeInHierarchy();
    if (!stingArmed_ || !inView || !match_.VantorAI.canTeleport) return;
    stingArmed_ = false;
    stingAudio->setVolume(kStingLevel * music_);
    stingAudio->play();
    ++stings_;
    if (heard) heard(Cue::Sting);
}

void DreadSound::presence(float dt) {
    if (!presenceAudio) return;
    const float level = vantor && match_.VantorAI.canTeleport ? presenceLevel(vantor->vantorDistance) : 0.0f;
    // What is told is read from the level before the music volume: a player who turned the music down
    // and reads the captions instead is still told the hunt has begun and when it is close.
    const float was = presence_;
    presence_ = towards(presence_, level, kPresenceFade * dt);
    if (was <= 0.0f && presence_ > 0.0f && heard) heard(Cue::Presence);
    const float nearLevel = presenceLevel(kNearMetres);
    if (nearArmed_ && presence_ >= nearLevel) {
        nearArmed_ = false;
        if (heard) heard(Cue::Near);
    } else if (presence_ < nearLevel * 0.5f) {
        nearArmed_ = true;
    }
    const float now = towards(presenceAudio->volume(), level * music_, kPresenceFade * dt);
    presenceAudio->setVolume(now);
    if (now > 0.0f && !presenceAudio->isPlaying()) presenceAudio->play();
    else if (now <= 0.0f && presenceAudio->isPlaying()) presenceAudio->stop();
}

}  // namespace game
