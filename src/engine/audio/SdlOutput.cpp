// The desktop's sound device: SDL's audio device, fed by our own mixer from its callback.
#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/audio/QuietAlsa.hpp"
#include "engine/core/SdlSubsystemLock.hpp"

namespace engine {
namespace {

class SdlOutput final : public AudioOutput {
public:
    SdlOutput(int voices, int rate) : mixer_(voices, rate) {}

    /// Opens the device; false with `why` filled when there is none (then nothing is left open).
    bool open(std::string& why) {
        int started;
        {
            std::lock_guard<std::mutex> sdl(sdlSubsystemLock());
            started = SDL_InitSubSystem(SDL_INIT_AUDIO);
        }
        if (started != 0) {
            why = std::string("SDL found no sound driver: ") + SDL_GetError();
            return false;
        }
        audioStarted_ = true;
        SDL_AudioSpec want{};
        want.freq = mixer_.rate();
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;  // about 23 ms at 44.1 kHz
        want.callback = &SdlOutput::callback;
        want.userdata = this;
        SDL_AudioSpec got{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) {
            why = std::string("no sound device opened: ") + SDL_GetError();
            return false;
        }
        // The device may mix at another rate: the mixer follows it (nothing plays yet).
        if (got.freq != mixer_.rate()) mixer_ = Mixer(mixer_.voiceCount(), got.freq);
        const char* driver = SDL_GetCurrentAudioDriver();
        name_ = std::string("SDL: ") + (driver ? driver : "audio") + " at " + std::to_string(got.freq) + " Hz";
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    ~SdlOutput() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback under way
        if (audioStarted_) {
            std::lock_guard<std::mutex> sdl(sdlSubsystemLock());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    std::string name() const override { return name_; }
    int voiceCount() const override { return mixer_.voiceCount(); }

    void start(int voice, const AudioClipPtr& clip, const VoiceParams& p, double offsetSeconds) override {
        AudioClipPtr old;
        {
            Lock l(device_);
            old = mixer_.stop(voice);
            mixer_.start(voice, clip, p, offsetSeconds);
        }
        // `old` goes here, outside the lock: freeing a clip never holds up the device.
    }
    void update(int voice, const VoiceParams& p) override {
        Lock l(device_);
        mixer_.update(voice, p);
    }
    void stop(int voice) override {
        AudioClipPtr old;
        {
            Lock l(device_);
            old = mixer_.stop(voice);
        }
    }
    void setPaused(bool paused) override {
        Lock l(device_);
        mixer_.setPaused(paused);
    }
    void setListener(Vec3 position, Vec3 forward, Vec3 up) override {
        Lock l(device_);
        mixer_.setListener(position, forward, up);
    }

private:
    // The device's own lock: the callback runs under it, so a change lands between two blocks.
    struct Lock {
        explicit Lock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
        ~Lock() { SDL_UnlockAudioDevice(d_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        SDL_AudioDeviceID d_;
    };

    static void callback(void* self, Uint8* stream, int bytes) {
        auto* out = static_cast<SdlOutput*>(self);
        out->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    }

    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool audioStarted_ = false;
    std::string name_ = "SDL";
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlOutput(const AudioOptions& o, std::string& why) {
    QuietAlsa quiet;
    auto out = std::make_unique<SdlOutput>(std::max(o.voices, 1), o.loopbackRate);
    const bool opened = out->open(why);
    // Opened in the background, this runs on a worker SDL did not start: its per-thread error text
    // would outlive the thread unless handed back here.
    if (o.openInBackground) SDL_TLSCleanup();
    if (!opened) return nullptr;
    return out;
}

}  // namespace engine
