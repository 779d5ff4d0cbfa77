#pragma once
#include <cstdint>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/render/Light.hpp"

namespace game {

/// Decides once per match whether it rains. Rain plays its particles and fades its sound in over the
/// dry ambience; a rainy match gets one thunder flash 42.6 seconds in. The particle effect and the
/// rain's audio source are on this behaviour's own object. The loop the match will never hear (the rain
/// of a dry night, the dry ambience under the rain) is stopped and let go at the toss, not played
/// silently for the whole match.
class RainManager : public engine::Behaviour {
public:
    engine::AudioSource* ambienceAudio = nullptr;  // scene: the dry-weather ambience
    engine::Light* thunderStormLight = nullptr;    // scene
    std::int32_t canRain = 0;

    // The night around the player sits low, so that every footstep stands at least 6 dB over it on every
    // surface and the jumpscare 15 dB and more: the rain and the dry night come to about the same level.
    static constexpr float dryAmbienceVolume = 0.25f;
    static constexpr float rainVolume = 0.15f;
    static constexpr float rainFadePerSecond = 0.8f;
    static constexpr float thunderAfter = 42.6f;
    static constexpr float flashSeconds = 0.2f;
    /// With reduced flashing the flash rises to this share of the light's own intensity and falls again
    /// over the same fifth of a second, its step per frame held to that ramp (as if at 30 frames a
    /// second at the least): one soft swell instead of a white frame, and never more than one a
    /// thunder (a thunder is 42.6 s apart from the next at the least).
    static constexpr float reducedPeakShare = 0.35f;
    static constexpr float longestStep = 1.0f / 30.0f;

    /// Draws the weather and reads the reduced-flashing choice.
    void create() override;
    void update() override;

    engine::Sequence thunderTime();
    /// A thunder is waiting for its flash.
    bool thunderPending() const { return thunderPending_; }

    bool reducedFlashing() const { return reducedFlashing_; }

private:
    bool thunderPending_ = false;
    bool reducedFlashing_ = false;
    float fullIntensity_ = 0.0f;
};

}  // namespace game
