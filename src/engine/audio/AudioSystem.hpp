#pragma once
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Subsystem.hpp"

namespace engine {

/// @brief The engine's audio: keeps every source's play time and drives the sound device.
///
/// Frame step 1 advances each playing source by frame time × pitch (a source started this frame
/// starts counting next frame); step 9 hands starts, stops, volumes, pitches and placements to the
/// device. Without a device everything but the sound itself behaves the same.
class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(AudioOptions options = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void beginFrame(const std::vector<PlatformEvent>& events) override;
    void endFrame() override;
    /// @brief The sounds of the scene just unloaded leave the device with it (the menu's music, 10 MB).
    void afterSceneUnload() override;
    /// @brief Going to the background holds every sound where it is; coming back resumes them.
    void onBackground(bool inBackground) override;
    /// @brief Holds every sound where it is while something covers the game (an advertisement);
    /// false resumes them. Independent of the background hold: sound returns when neither holds.
    /// Sources marked heardWhileHeld go on (and may start) through this hold, not through the background's.
    void setHeld(bool held);
    bool held() const { return held_; }

    /// @brief Advances play time by `dt` seconds of game time (what each frame does).
    void advance(double dt);
    /// @brief Sends this frame's changes to the device (what each frame's last step does).
    void syncOutput(float dt);

    /// @brief A sound device is making the sound (false: simulated or silent, or still opening).
    bool hasOutput() const { return output_ != nullptr; }
    /// @brief A device asked to open in the background has not yet answered.
    bool opening() const { return opening_.valid(); }
    /// @brief Waits for a device opening in the background and takes it (tests, and leaving).
    void finishOpening();
    /// @brief "simulated", "silent", "opening", or the device in use.
    const std::string& outputName() const { return outputName_; }
    bool paused() const { return paused_; }
    /// @brief Sources playing now, with or without a device voice.
    int playingCount() const;
    /// @brief Device voices in use.
    int voicesInUse() const { return voicesInUse_; }
    /// @brief The memory device's last mixed block (interleaved stereo); empty for other outputs, and
    /// in the background (a device there mixes nothing, whatever it mixed before). While held it is
    /// what plays through the hold, silence but for that.
    std::span<const float> lastMix() const;
    /// @brief The listener spatial sources are heard from, or null.
    AudioListener* activeListener() const;

    /// @brief Volume factor of a spatial source at `distance`: 1 up to minDistance, then
    /// minDistance / distance, no lower than at maxDistance.
    static float distanceGain(float distance, float minDistance, float maxDistance);
    /// @brief What a source's volume comes to at the active listener (its volume if flat or unheard).
    float audibleVolume(const AudioSource& s) const;

private:
    friend class AudioSource;
    friend class AudioListener;
    void add(AudioSource& s);
    void remove(AudioSource& s);
    void add(AudioListener& l);
    void remove(AudioListener& l);
    void releaseVoice(AudioSource& s);
    void syncSource(AudioSource& s);
    /// Its time runs and its changes reach the device now (all but heardWhileHeld wait out a hold).
    bool heard(const AudioSource& s) const;
    int acquireVoice();

    struct Opened {
        std::unique_ptr<AudioOutput> output;
        std::string why;
    };
    /// Takes the device once the worker has opened it (or found none); `wait` blocks until then.
    void adoptOpened(bool wait);
    void adopt(std::unique_ptr<AudioOutput> output, const std::string& why);

    std::unique_ptr<AudioOutput> output_;
    std::future<Opened> opening_;
    std::string outputName_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<int> freeVoices_;
    std::vector<VoiceParams> voiceParams_;  ///< last sent per voice, to skip unchanged ones
    int voicesInUse_ = 0;
    void applyPause();

    bool paused_ = false;
    bool background_ = false;
    bool held_ = false;
    bool warnedVoices_ = false;
    unsigned long long listenerVersion_ = ~0ull;
    const AudioListener* lastListener_ = nullptr;
};

}  // namespace engine
