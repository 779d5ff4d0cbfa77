#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// @brief A mono sound in memory: float samples in -1..1 at one sample rate.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;

    /// @brief Length in seconds (0 for an empty clip or a bad rate).
    float length() const { return static_cast<float>(lengthSeconds()); }
    /// @brief Length in seconds at full precision, as the play-time bookkeeping uses it.
    double lengthSeconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

/// @brief Clips are shared, read-only, between sources and the sound bank.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// @brief Wraps samples as a shared clip.
inline AudioClipPtr makeAudioClip(std::string name, int sampleRate, std::vector<float> samples) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate;
    c->samples = std::move(samples);
    return c;
}

}  // namespace engine
