#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"

namespace game {

/// Plays a random clip of the night (a cry, a branch, the wind, an owl) every 18 to 39 whole seconds.
class RandomAmbienceSound : public engine::Behaviour {
public:
    engine::AudioSource* randomAmbienceSource = nullptr;     // scene
    std::vector<engine::AudioClipPtr> randomAmbienceClips;  // scene
    std::int32_t timeToPlayAudio = 0;
    float time = 0.0f;

    static constexpr std::int32_t shortestWait = 18;
    static constexpr std::int32_t longestWaitBelow = 40;

    void create() override;
    void update() override;
};

}  // namespace game
