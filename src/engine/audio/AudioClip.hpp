#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// @brief A mono sound in memory at one sample rate, in the 16 bits a sound device plays (half the
/// memory of floats, and nothing to convert when it is handed to the device).
struct AudioClip {
    static constexpr float kFullScale = 32767.0f;

    std::string name;
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;

    /// @brief Sample `i` in -1..1.
    float at(std::size_t i) const { return static_cast<float>(samples[i]) / kFullScale; }
    /// @brief Length in seconds (0 for an empty clip or a bad rate).
    float length() const { return static_cast<float>(lengthSeconds()); }
    /// @brief Length in seconds at full precision, as the play-time bookkeeping uses it.
    double lengthSeconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

/// @brief Clips are shared, read-only, between sources and the sound bank.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// @brief Wraps float samples (-1..1: louder is clipped, NaN is silence) as a shared clip.
inline AudioClipPtr makeAudioClip(std::string name, int sampleRate, std::vector<float> samples) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate;
    c->samples.resize(samples.size());
    std::transform(samples.begin(), samples.end(), c->samples.begin(), [](float x) {
        float v = std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f);
        return static_cast<std::int16_t>(std::lrint(v * AudioClip::kFullScale));
    });
    return c;
}

}  // namespace engine
