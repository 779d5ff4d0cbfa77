#pragma once
// The game's own mixer: a fixed set of voices played straight from the clips' 16-bit samples into an
// interleaved stereo block. It owns no device and takes no locks; whoever drives it from a device's
// thread keeps the game thread's changes and mix() apart (SdlOutput does).
#include <vector>

#include "engine/audio/AudioOutput.hpp"

namespace engine {

class Mixer {
public:
    static constexpr int kFadeInFrames = 2048;

    /// @brief `voices` voices mixing at `rate` frames a second.
    Mixer(int voices, int rate);

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int rate() const { return rate_; }

    /// @brief Starts `clip` on `voice` at `offsetSeconds` into it (wrapped for a loop; past the end of a
    /// one-shot, the voice stays silent). Started part way in, it fades in over kFadeInFrames as
    /// OpenAL Soft does, so a sound taken up late does not click.
    void start(int voice, AudioClipPtr clip, const VoiceParams& p, double offsetSeconds);
    void update(int voice, const VoiceParams& p);
    /// @brief Silences `voice` and hands back its clip, so the caller can let it go outside any lock.
    AudioClipPtr stop(int voice);
    /// @brief Holds every voice but the throughHold ones where it is (true) or lets them go on (false).
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    /// @brief Listener placement in engine coordinates (forward is +z, +x right).
    void setListener(Vec3 position, Vec3 forward, Vec3 up);

    /// @brief Mixes `frames` frames into `out` (2 * frames floats, left then right), overwriting it.
    void mix(float* out, int frames);

    /// @brief Whether `voice` still sounds (a one-shot falls silent at its clip's end).
    bool sounding(int voice) const;
    /// @brief Where `voice` has got to in its clip, in seconds.
    double position(int voice) const;

    /// @brief Left and right gains of a voice with `p`, for the listener as placed now.
    void gains(const VoiceParams& p, float& left, float& right) const;

private:
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        double pos = 0.0;  // in clip samples
        bool active = false;
        bool fresh = false;  // no gains yet: the first block starts at its own, with no ramp
        float left = 0.0f, right = 0.0f;
        int faded = 0;  // frames of the fade-in done, for a start part way into the clip
    };
    void mixVoice(Voice& v, float* out, int frames);

    std::vector<Voice> voices_;
    int rate_;
    bool paused_ = false;
    Vec3 listenerPos_{0};
    Vec3 listenerRight_{1, 0, 0};
    Vec3 listenerForward_{0, 0, 1};
    Vec3 listenerUp_{0, 1, 0};
};

}  // namespace engine
