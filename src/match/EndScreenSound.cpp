#include "match/EndScreenSound.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

void EndScreenSound::create() {
    // The music slider's own scale: whole steps from 0 to 10, as the menu's music plays them.
    const auto stored = keys::readOr(engine::Engine::current().settings(), keys::musicVolume);
    target_ = std::clamp(static_cast<float>(stored) / 10.0f, 0.0f, 1.0f);
    if (!source) return;
    source->loop = true;
    source->setVolume(0.0f);
    // A player who turned the music off hears nothing here either.
    if (target_ > 0.0f) source->play();
}

void EndScreenSound::update() {
    if (!source || !source->isPlaying()) return;
    shown_ += engine::deltaTime();
    // Eased in: a linear rise in amplitude sounds like a jump at its start.
    const float u = fadeSeconds > 0.0f ? std::min(shown_ / fadeSeconds, 1.0f) : 1.0f;
    source->setVolume(target_ * u * u);
    if (u >= 1.0f) setEnabled(false);
}

}  // namespace game
