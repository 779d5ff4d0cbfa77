#pragma once
// The sound device behind the audio system. The system keeps play time itself; an output only makes
// the sound heard, so a missing or failing device never changes what the game sees.
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"

namespace engine {

/// @brief What one voice should sound like this frame.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;
    Vec3 position{0};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    /// Goes on sounding while the output is paused (see AudioSource::heardWhileHeld).
    bool throughHold = false;
    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

/// @brief A device with a fixed number of voices; voice numbers are 0..voiceCount()-1.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// @brief Human-readable device description for the log.
    virtual std::string name() const = 0;
    virtual int voiceCount() const = 0;
    /// @brief Starts `clip` on `voice` at `offsetSeconds` into it.
    virtual void start(int voice, const AudioClipPtr& clip, const VoiceParams& p, double offsetSeconds) = 0;
    /// @brief Changes a playing voice's gain, pitch, loop flag or placement.
    virtual void update(int voice, const VoiceParams& p) = 0;
    virtual void stop(int voice) = 0;
    /// @brief Holds (true) or resumes (false) every voice but those started or updated with throughHold,
    /// which go on sounding, and may start, while the rest are held.
    virtual void setPaused(bool paused) = 0;
    /// @brief Listener placement in engine coordinates (forward is +z).
    virtual void setListener(Vec3 position, Vec3 forward, Vec3 up) = 0;
    /// @brief Frees the device's copies of clips the game holds no more.
    virtual void collect() {}
    /// @brief Called once per frame after all changes; a memory device mixes `dt` seconds here.
    virtual void endFrame(float /*dt*/) {}
    /// @brief A memory device's last mixed block (interleaved stereo), empty otherwise.
    virtual std::span<const float> lastMix() const { return {}; }
};

/// @brief How the system should make sound.
enum class AudioBackend {
    Simulated,  ///< no device: play time only (tests)
    OpenAL,     ///< the default OpenAL device, falling back to a null device, then to silence
    Loopback,   ///< OpenAL mixing into memory (ALC_SOFT_loopback): the AL path without a card
    Sdl,        ///< our own mixer on SDL's audio device (the desktop game); no device = silence.
                ///< The browser has no such device and takes OpenAL instead.
};

struct AudioOptions {
    AudioBackend backend = AudioBackend::OpenAL;
    /// @brief OpenAL device name; empty = the default device.
    std::string device;
    /// @brief When no device opens, try the null driver and then a memory device before going silent.
    bool allowFallback = true;
    /// @brief OpenAL sources in the pool.
    int voices = 32;
    /// @brief Mixing rate of a memory device, and the rate asked of an SDL device.
    int loopbackRate = 44100;
    /// @brief Open the device on a worker thread, so the first frame does not wait for it: until it
    /// is open the game runs silent, and a sound started meanwhile is heard from where its time has got to.
    bool openInBackground = false;
};

/// @brief Opens the OpenAL output the options ask for; null (with `why` filled) when none opens.
/// With `setEnvironment` false it leaves the process environment alone (another thread may be reading
/// it): call quietOpenAlLog() first on the main thread instead.
std::unique_ptr<AudioOutput> openOpenAlOutput(const AudioOptions& options, std::string& why, bool setEnvironment = true);
/// @brief Opens SDL's default audio device with the game's own mixer behind it; null (with `why`
/// filled) when there is none. Nothing else may start or stop SDL's audio meanwhile.
std::unique_ptr<AudioOutput> openSdlOutput(const AudioOptions& options, std::string& why);
/// @brief Keeps OpenAL Soft's own error lines out of the console unless its log level was asked for.
void quietOpenAlLog();

}  // namespace engine
