#pragma once
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"

namespace game {

/// The bed of sound under an end screen: starts silent at creation and rises to the music volume the
/// player chose in the options over `fadeSeconds`, then holds there.
class EndScreenSound : public engine::Behaviour {
public:
    engine::AudioSource* source = nullptr;  // scene: a looping clip
    float fadeSeconds = 4.0f;               // scene

    void create() override;
    void update() override;

    /// The volume the fade ends at: the stored music volume (0 to 10) as 0 to 1.
    float targetVolume() const { return target_; }

private:
    float target_ = 0.0f;
    float shown_ = 0.0f;
};

}  // namespace game
