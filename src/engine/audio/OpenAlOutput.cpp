// The OpenAL device behind the audio system: a pool of sources, one buffer per clip.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// On the desktop the library is opened with the first device, not linked (see loadOpenAl below).
#define VANTOR_AL_DYNAMIC 1
#define AL_NO_PROTOTYPES
#define ALC_NO_PROTOTYPES
#endif
#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL has no extension header (and no loopback device).
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/QuietAlsa.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

#ifdef VANTOR_AL_DYNAMIC
// OpenAL brings some thirty libraries of its own (the sound servers' and their codecs'): linked, they
// all load before main and sit in front of the first frame. Opened here, they load with the first
// device, which the app opens on a worker thread.
#define VANTOR_AL_FUNCTIONS(X)                                                                              \
    X(alBufferData, LPALBUFFERDATA) X(alDeleteBuffers, LPALDELETEBUFFERS) X(alDeleteSources, LPALDELETESOURCES) \
    X(alDistanceModel, LPALDISTANCEMODEL) X(alGenBuffers, LPALGENBUFFERS) X(alGenSources, LPALGENSOURCES)     \
    X(alGetError, LPALGETERROR) X(alGetSourcei, LPALGETSOURCEI) X(alListener3f, LPALLISTENER3F)              \
    X(alListenerfv, LPALLISTENERFV) X(alSource3f, LPALSOURCE3F) X(alSourcePause, LPALSOURCEPAUSE)            \
    X(alSourcePlay, LPALSOURCEPLAY) X(alSourceStop, LPALSOURCESTOP) X(alSourcef, LPALSOURCEF)                \
    X(alSourcei, LPALSOURCEI) X(alcCloseDevice, LPALCCLOSEDEVICE) X(alcCreateContext, LPALCCREATECONTEXT)    \
    X(alcDestroyContext, LPALCDESTROYCONTEXT) X(alcGetCurrentContext, LPALCGETCURRENTCONTEXT)                \
    X(alcGetProcAddress, LPALCGETPROCADDRESS) X(alcGetString, LPALCGETSTRING)                                \
    X(alcIsExtensionPresent, LPALCISEXTENSIONPRESENT) X(alcMakeContextCurrent, LPALCMAKECONTEXTCURRENT)      \
    X(alcOpenDevice, LPALCOPENDEVICE)

#define VANTOR_AL_POINTER(name, type) type name = nullptr;
VANTOR_AL_FUNCTIONS(VANTOR_AL_POINTER)
#undef VANTOR_AL_POINTER

/// Opens the library once (from whichever thread asks first); false, with the reason, when it or one of
/// its functions is missing: the game then runs silent.
bool loadOpenAl(std::string& why) {
    static std::once_flag once;
    static bool loaded = false;
    static std::string error;
    std::call_once(once, [] {
        void* lib = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            error = "the OpenAL library did not load";
            return;
        }
        bool all = true;
#define VANTOR_AL_LOAD(name, type)                          \
    if (void* sym = dlsym(lib, #name)) std::memcpy(&name, &sym, sizeof sym); \
    else all = false;
        VANTOR_AL_FUNCTIONS(VANTOR_AL_LOAD)
#undef VANTOR_AL_LOAD
        loaded = all;
        if (!all) error = "the OpenAL library lacks functions the game needs";
    });
    if (!loaded) why = error;
    return loaded;
}
#else
bool loadOpenAl(std::string&) { return true; }
#endif


// The game plays no effects: a context without effect sends saves OpenAL Soft 0.7 MB of voice state.
#ifdef ALC_MAX_AUXILIARY_SENDS
#define VANTOR_NO_SENDS ALC_MAX_AUXILIARY_SENDS, 0,
#else
#define VANTOR_NO_SENDS
#endif

// Engine space has +z forward with +x right; OpenAL looks down -z with +x right, so z flips.
Vec3 toAl(Vec3 v) { return {v.x, v.y, -v.z}; }

class OpenAlOutput final : public AudioOutput {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context, std::string name, int voices, bool loopback, int rate)
        : device_(device), context_(context), name_(std::move(name)), loopback_(loopback), rate_(rate) {
        makeCurrent();
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        for (int i = 0; i < voices; ++i) {
            ALuint id = 0;
            alGenSources(1, &id);
            // A device may offer fewer sources than asked: the pool is what it gave.
            if (alGetError() != AL_NO_ERROR) break;
            sources_.push_back(id);
        }
        throughHold_.assign(sources_.size(), false);
#ifdef ALC_SOFT_loopback
        if (loopback_)
            render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
#endif
    }

    ~OpenAlOutput() override {
        makeCurrent();
        for (ALuint s : sources_) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
        if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string name() const override { return name_; }
    int voiceCount() const override { return static_cast<int>(sources_.size()); }

    void start(int voice, const AudioClipPtr& clip, const VoiceParams& p, double offsetSeconds) override {
        makeCurrent();
        ALuint s = sources_[static_cast<std::size_t>(voice)];
        alSourceStop(s);
        std::erase(held_, s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
        apply(s, p);
        throughHold_[static_cast<std::size_t>(voice)] = p.throughHold;
        alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
        alSourcePlay(s);
    }

    void update(int voice, const VoiceParams& p) override {
        makeCurrent();
        apply(sources_[static_cast<std::size_t>(voice)], p);
        throughHold_[static_cast<std::size_t>(voice)] = p.throughHold;
    }

    void stop(int voice) override {
        makeCurrent();
        ALuint s = sources_[static_cast<std::size_t>(voice)];
        alSourceStop(s);
        // Detached, so the clip's buffer may be freed once nothing else holds the clip.
        alSourcei(s, AL_BUFFER, 0);
        std::erase(held_, s);
    }

    void setPaused(bool paused) override {
        makeCurrent();
        if (paused) {
            held_.clear();
            for (std::size_t v = 0; v < sources_.size(); ++v) {
                if (throughHold_[v]) continue;
                ALint state = 0;
                alGetSourcei(sources_[v], AL_SOURCE_STATE, &state);
                if (state == AL_PLAYING) held_.push_back(sources_[v]);
            }
            // One call a source: the browser's OpenAL (emscripten 3.1.6) takes the list form's ids
            // for source objects, so alSourcePausev there pauses nothing and the sound plays on.
            for (ALuint s : held_) alSourcePause(s);
        } else {
            for (ALuint s : held_) {
                ALint state = 0;
                alGetSourcei(s, AL_SOURCE_STATE, &state);
                if (state == AL_PAUSED) alSourcePlay(s);
            }
            held_.clear();
        }
    }

    void setListener(Vec3 position, Vec3 forward, Vec3 up) override {
        makeCurrent();
        Vec3 p = toAl(position), f = toAl(forward), u = toAl(up);
        alListener3f(AL_POSITION, p.x, p.y, p.z);
        ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void endFrame(float dt) override {
        if (!loopback_ || !render_) return;
        // A memory device only moves when mixed: mix exactly the frame's worth, carrying the fraction.
        double want = static_cast<double>(std::max(dt, 0.0f)) * rate_ + carry_;
        auto frames = static_cast<long>(std::floor(want));
        carry_ = want - static_cast<double>(frames);
        frames = std::min<long>(frames, rate_ / 2);
        mix_.resize(static_cast<std::size_t>(frames) * 2);
        if (frames > 0) {
            makeCurrent();
            render_(device_, mix_.data(), static_cast<ALCsizei>(frames));
        }
    }

    std::span<const float> lastMix() const override { return mix_; }

private:
    void makeCurrent() {
        // Several systems may live at once (tests): each call works on its own context.
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    static void apply(ALuint s, const VoiceParams& p) {
        alSourcef(s, AL_GAIN, p.gain);
        alSourcef(s, AL_PITCH, p.pitch);
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            Vec3 pos = toAl(p.position);
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(s, AL_POSITION, pos.x, pos.y, pos.z);
            alSourcef(s, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 1e-4f));
            alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
            alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            // Flat sounds sit on the listener's head: no panning, no fall-off.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        }
    }

    ALuint bufferFor(const AudioClipPtr& clip) {
        // A live entry is this clip; an expired one belonged to a clip freed at the same address.
        if (auto it = buffers_.find(clip.get()); it != buffers_.end() && !it->second.clip.expired())
            return it->second.id;
        // Before every upload: a clip the game let go frees its buffer at the next new sound, not 64
        // sounds later. The cache holds a few dozen entries.
        collect();
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
        buffers_[clip.get()] = Buffer{clip, id};
        return id;
    }

    // Clips the game holds no more: their samples went with their last holder; their buffers go now.
    // (A stopped voice has let go of its buffer, and a playing one keeps its clip alive.)
    void collect() override {
        makeCurrent();
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    struct Buffer {
        // Not a share in the clip: the samples go as soon as the game lets the clip go, and the device
        // copy follows at the next collect().
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    bool loopback_;
    int rate_;
    std::vector<ALuint> sources_;
    std::vector<ALuint> held_;
    std::vector<bool> throughHold_;  ///< per voice: left playing by setPaused
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<float> mix_;
    double carry_ = 0.0;
#ifdef ALC_SOFT_loopback
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
#else
    void (*render_)(ALCdevice*, void*, int) = nullptr;
#endif
};

std::unique_ptr<AudioOutput> wrap(ALCdevice* device, std::string name, const AudioOptions& o, bool loopback,
                                  const ALCint* attributes, std::string& why) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        why = "no context on " + name;
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlOutput>(device, context, std::move(name), std::max(o.voices, 1), loopback,
                                          o.loopbackRate);
}

std::unique_ptr<AudioOutput> openLoopback(const AudioOptions& o, std::string& why) {
#ifdef ALC_SOFT_loopback
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        why = "no loopback extension";
        return nullptr;
    }
    auto openDevice =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = openDevice ? openDevice(nullptr) : nullptr;
    if (!device) {
        why = "loopback device did not open";
        return nullptr;
    }
    if (!supported || !supported(device, o.loopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        why = "loopback format unsupported";
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, o.loopbackRate, VANTOR_NO_SENDS 0};
    return wrap(device, "OpenAL loopback", o, true, attributes, why);
#else
    (void)o;
    why = "no loopback extension";
    return nullptr;
#endif
}

std::unique_ptr<AudioOutput> openDevice(const char* deviceName, const AudioOptions& o, std::string& why) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) return nullptr;
    const ALCchar* spec = alcGetString(device, ALC_DEVICE_SPECIFIER);
    const ALCint attributes[] = {VANTOR_NO_SENDS 0};
    return wrap(device, std::string("OpenAL: ") + (spec ? spec : "device"), o, false, attributes, why);
}

}  // namespace

void quietOpenAlLog() {
#ifndef __EMSCRIPTEN__
    // OpenAL Soft reads its log level once, at its first call: unless asked for, its own error lines
    // (a failed open again) stay out of the console too.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
#endif
}

std::unique_ptr<AudioOutput> openOpenAlOutput(const AudioOptions& o, std::string& why, bool setEnvironment) {
    if (setEnvironment) quietOpenAlLog();
    if (!loadOpenAl(why)) return nullptr;  // the audio system says so, and runs silent
    if (o.backend == AudioBackend::Loopback) return openLoopback(o, why);
    QuietAlsa quiet;
    if (auto out = openDevice(o.device.empty() ? nullptr : o.device.c_str(), o, why)) return out;
    why = "device '" + (o.device.empty() ? std::string("default") : o.device) + "' did not open";
    if (!o.allowFallback) return nullptr;
    // No card: OpenAL Soft's null driver plays silently and keeps real time. It is read when the
    // library first starts, so this only helps where that has not happened yet.
    if (setEnvironment && !std::getenv("ALSOFT_DRIVERS")) ::setenv("ALSOFT_DRIVERS", "null", 0);
    auto out = openDevice(nullptr, o, why);
    // The library's driver list is fixed by now: a memory device mixed each frame stands in for it.
    if (!out) out = openLoopback(o, why);
    if (out && (out->name().find("No Output") != std::string::npos || out->name() == "OpenAL loopback"))
        debugLog("Audio: no sound device opened (" + why + "); the game goes on silently");
    else if (out)
        debugLog("Audio: " + why + "; playing on " + out->name());
    return out;
}

}  // namespace engine
