#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
// A changed gain moves over this many frames (or the block, if shorter) instead of jumping: no click.
constexpr int kRampFrames = 256;
constexpr float kHalfPi = 1.57079633f;
}  // namespace

Mixer::Mixer(int voices, int rate) : voices_(static_cast<std::size_t>(std::max(voices, 1))), rate_(std::max(rate, 1)) {}

void Mixer::start(int voice, AudioClipPtr clip, const VoiceParams& p, double offsetSeconds) {
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    v.clip = std::move(clip);
    v.params = p;
    v.fresh = true;
    v.active = false;
    v.pos = 0.0;
    if (!v.clip || v.clip->samples.empty() || v.clip->sampleRate <= 0) return;
    auto n = static_cast<double>(v.clip->samples.size());
    double pos = std::max(offsetSeconds, 0.0) * v.clip->sampleRate;
    if (pos >= n) {
        if (!p.loop) return;  // its time ran out before it was heard
        pos = std::fmod(pos, n);
    }
    v.pos = pos;
    v.faded = pos > 0.0 ? 0 : kFadeInFrames;
    v.active = true;
}

void Mixer::update(int voice, const VoiceParams& p) { voices_[static_cast<std::size_t>(voice)].params = p; }

AudioClipPtr Mixer::stop(int voice) {
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    v.active = false;
    return std::move(v.clip);
}

void Mixer::setListener(Vec3 position, Vec3 forward, Vec3 up) {
    listenerPos_ = position;
    // As OpenAL does: forward and up made orthonormal, right from the two (engine space: +z forward,
    // +y up, +x right, so right = up x forward).
    Vec3 f = glm::length(forward) > 1e-6f ? glm::normalize(forward) : Vec3{0, 0, 1};
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) return;
    listenerForward_ = f;
    listenerRight_ = glm::normalize(r);
    listenerUp_ = glm::cross(f, listenerRight_);
}

void Mixer::gains(const VoiceParams& p, float& left, float& right) const {
    float gain = std::max(p.gain, 0.0f);
    // Where the sound comes from, in the listener's frame: a flat sound (or one on the listener's
    // head) sits straight ahead, as OpenAL places it.
    float lateral = 0.0f, front = 1.0f, height = 0.0f;
    if (p.spatial) {
        // OpenAL's inverse-distance-clamped model with rolloff 1: reference / clamped distance.
        Vec3 rel = p.position - listenerPos_;
        float d = glm::length(rel);
        float ref = std::max(p.minDistance, 1e-4f);
        float far = std::max(std::max(p.maxDistance, p.minDistance), ref);
        gain *= ref / std::clamp(d, ref, far);
        if (d > 1e-6f) {
            Vec3 dir = rel / d;
            lateral = glm::dot(dir, listenerRight_);
            front = glm::dot(dir, listenerForward_);
            height = std::clamp(glm::dot(dir, listenerUp_), -1.0f, 1.0f);
        }
    }
    // A source's gain after its fall-off stops at 1, OpenAL's default AL_MAX_GAIN.
    gain = std::min(gain, 1.0f);
    // OpenAL Soft's stereo panning, so the game sounds as it was tuned: the front half widened by half
    // again (a sound 60 degrees off centre is all in one ear), then a first-order decode to two
    // speakers. Hard left is all left; straight ahead 0.596 in each ear, straight behind 0.404.
    float azimuth = std::atan2(lateral, front);
    if (std::abs(azimuth) <= kHalfPi) azimuth = std::copysign(std::min(std::abs(azimuth) * 1.5f, kHalfPi), azimuth);
    float flat = std::sqrt(std::max(0.0f, 1.0f - height * height));
    float side = std::sin(azimuth) * flat, ahead = std::cos(azimuth) * flat;
    constexpr float kSide = 0.5f, kFront = 0.0956611f;  // the decoder's Y and X rows, scaled to N3D
    left = gain * std::max(0.0f, 0.5f - kSide * side + kFront * ahead);
    right = gain * std::max(0.0f, 0.5f + kSide * side + kFront * ahead);
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    for (Voice& v : voices_)
        if (v.active && (!paused_ || v.params.throughHold)) mixVoice(v, out, frames);
}

void Mixer::mixVoice(Voice& v, float* out, int frames) {
    float toL = 0, toR = 0;
    gains(v.params, toL, toR);
    if (v.fresh) {
        v.left = toL;
        v.right = toR;
        v.fresh = false;
    }
    const AudioClip& clip = *v.clip;
    const std::int16_t* s = clip.samples.data();
    const std::size_t n = clip.samples.size();
    const auto end = static_cast<double>(n);
    const double step = std::max(v.params.pitch, 0.0f) * static_cast<double>(clip.sampleRate) / rate_;
    const bool loop = v.params.loop;
    const int ramp = (toL != v.left || toR != v.right) ? std::min(kRampFrames, frames) : 0;
    const float dL = ramp ? (toL - v.left) / static_cast<float>(ramp) : 0.0f;
    const float dR = ramp ? (toR - v.right) / static_cast<float>(ramp) : 0.0f;
    float gl = v.left, gr = v.right;
    double pos = v.pos;
    int faded = v.faded;
    constexpr float kScale = 1.0f / AudioClip::kFullScale;
    for (int f = 0; f < frames; ++f) {
        if (pos >= end) {
            if (!loop) {
                v.active = false;
                break;
            }
            pos = std::fmod(pos, end);
        }
        if (f >= ramp && faded >= kFadeInFrames && step > 0.0 && n > 1) {
            // The steady part: gains settled, and every frame of the run reads two samples inside the clip.
            gl = toL;
            gr = toR;
            double room = (end - 1.0 - pos) / step;
            int run = room > 1.0 ? static_cast<int>(std::min(room - 1e-3, static_cast<double>(frames - f))) : 0;
            if (run > 0) {
                // In 32.32 fixed point: no float-to-integer conversion per frame.
                constexpr double kOne = 4294967296.0;
                const auto fixedStep = static_cast<std::uint64_t>(step * kOne);
                const double start = std::floor(pos);
                auto fixed = static_cast<std::uint64_t>((pos - start) * kOne);
                const std::int16_t* base = s + static_cast<std::size_t>(start);
                float* o = out + 2 * f;
                for (int j = 0; j < run; ++j) {
                    auto i = static_cast<std::size_t>(fixed >> 32);
                    float frac = static_cast<float>(static_cast<std::uint32_t>(fixed)) * (1.0f / 4294967296.0f);
                    float a = base[i];
                    float x = (a + (static_cast<float>(base[i + 1]) - a) * frac) * kScale;
                    o[2 * j] += x * gl;
                    o[2 * j + 1] += x * gr;
                    fixed += fixedStep;
                }
                pos = start + static_cast<double>(fixed) / kOne;
                f += run - 1;  // the outer loop steps on
                continue;
            }
        }
        auto i = static_cast<std::size_t>(pos);
        auto frac = static_cast<float>(pos - static_cast<double>(i));
        float a = s[i];
        // Past the last sample a loop goes on into its first; a one-shot into silence.
        float b = i + 1 < n ? s[i + 1] : (loop ? s[0] : 0.0f);
        float x = (a + (b - a) * frac) * kScale;
        if (faded < kFadeInFrames) x *= static_cast<float>(faded++) * (1.0f / kFadeInFrames);
        if (f < ramp) {
            gl += dL;
            gr += dR;
        } else if (f == ramp && ramp) {
            gl = toL;
            gr = toR;
        }
        out[2 * f] += x * gl;
        out[2 * f + 1] += x * gr;
        pos += step;
    }
    v.pos = pos;
    v.faded = faded;
    v.left = toL;
    v.right = toR;
}

bool Mixer::sounding(int voice) const { return voices_[static_cast<std::size_t>(voice)].active; }

double Mixer::position(int voice) const {
    const Voice& v = voices_[static_cast<std::size_t>(voice)];
    return v.clip && v.clip->sampleRate > 0 ? v.pos / v.clip->sampleRate : 0.0;
}

}  // namespace engine
