#pragma once
// Small, fast building blocks for the sound bank: seeded noise, filters, resonators, envelopes.
// Everything is per-sample arithmetic at the bank's rate, so each clip is made in a few milliseconds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content::synth {

inline constexpr int kRate = 22050;
inline constexpr float kTwoPi = 6.28318530717958647692f;

inline std::size_t samplesFor(float seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5f); }

/// Seeded generator (splitmix64): the same seed gives the same sound on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// In [0, 1).
    float uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    /// In [-1, 1).
    float bipolar() { return uniform() * 2.0f - 1.0f; }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

/// One-pole low-pass; `hz` sets the corner.
struct LowPass {
    float a = 1.0f, y = 0.0f;
    LowPass() = default;
    explicit LowPass(float hz) { set(hz); }
    void set(float hz) { a = 1.0f - std::exp(-kTwoPi * hz / kRate); }
    float operator()(float x) { return y += a * (x - y); }
};

/// One-pole high-pass (the input minus its low-passed self).
struct HighPass {
    LowPass lp;
    HighPass() = default;
    explicit HighPass(float hz) : lp(hz) {}
    float operator()(float x) { return x - lp(x); }
};

/// Two-pole resonator: rings at `hz` and decays to 1/e in `tau` seconds; unity-ish peak gain.
struct Resonator {
    float b1 = 0, b2 = 0, g = 0, y1 = 0, y2 = 0;
    Resonator() = default;
    Resonator(float hz, float tau) { set(hz, tau); }
    void set(float hz, float tau) {
        float r = std::exp(-1.0f / (tau * kRate));
        b1 = 2.0f * r * std::cos(kTwoPi * hz / kRate);
        b2 = -r * r;
        g = 1.0f - r;
    }
    float operator()(float x) {
        float y = g * x + b1 * y1 + b2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/// Band-pass (RBJ, constant 0 dB peak) for shaping noise.
struct BandPass {
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass() = default;
    BandPass(float hz, float q) { set(hz, q); }
    void set(float hz, float q) {
        float w = kTwoPi * std::min(hz, 0.45f * kRate) / kRate;
        float alpha = std::sin(w) / (2.0f * q);
        float a0 = 1.0f + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0f * std::cos(w) / a0;
        a2 = (1.0f - alpha) / a0;
    }
    float operator()(float x) {
        float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/// Sine from a table: much cheaper than std::sin for long clips. `phase` in turns.
class SineTable {
public:
    static float at(float phase) {
        static const SineTable table;
        float p = phase - std::floor(phase);
        float f = p * kSize;
        auto i = static_cast<int>(f);
        float frac = f - static_cast<float>(i);
        return table.v_[i] + frac * (table.v_[i + 1] - table.v_[i]);
    }

private:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) v_[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
    }
    float v_[kSize + 1];
};

/// Phase-accumulating oscillator, in turns.
struct Osc {
    double phase = 0;
    float sine(float hz) {
        float s = SineTable::at(static_cast<float>(phase));
        phase += static_cast<double>(hz) / kRate;
        if (phase >= 1.0) phase -= std::floor(phase);
        return s;
    }
    float saw(float hz) {
        float s = static_cast<float>(phase) * 2.0f - 1.0f;
        phase += static_cast<double>(hz) / kRate;
        if (phase >= 1.0) phase -= std::floor(phase);
        return s;
    }
};

/// Fixed-frequency sine by recurrence (two multiplies a sample), for long held tones. Kept in
/// double: in float the amplitude wanders over a minute of samples.
struct SineRecurrence {
    double c = 0, y1 = 0, y2 = 0;
    explicit SineRecurrence(float hz, float phaseTurns = 0.0f) {
        double w = 2.0 * 3.14159265358979323846 * hz / kRate, p = 2.0 * 3.14159265358979323846 * phaseTurns;
        c = 2.0 * std::cos(w);
        y1 = std::sin(p - w);
        y2 = std::sin(p - 2.0 * w);
    }
    float next() {
        double y = c * y1 - y2;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
};

/// Attack then exponential decay: 0 at t=0, 1 at `attack`, 1/e every `tau` seconds after.
inline float attackDecay(float t, float attack, float tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

/// Adds `src` into `dst` from sample `at`, clipped to the buffer.
inline void mixAt(std::vector<float>& dst, const std::vector<float>& src, std::size_t at, float gain = 1.0f) {
    for (std::size_t i = 0; i < src.size() && at + i < dst.size(); ++i) dst[at + i] += gain * src[i];
}

/// Feedback echo, in place.
inline void echo(std::vector<float>& x, float seconds, float feedback, float wet) {
    std::size_t d = samplesFor(seconds);
    if (d == 0 || d >= x.size()) return;
    std::vector<float> line(x.size(), 0.0f);
    LowPass damp(3000.0f);
    for (std::size_t i = 0; i < x.size(); ++i) {
        float delayed = i >= d ? line[i - d] : 0.0f;
        line[i] = x[i] + feedback * damp(delayed);
        x[i] += wet * delayed;
    }
}

/// A small room of four combs and two all-passes (Schroeder), mixed in at `wet`.
void reverb(std::vector<float>& x, float wet, float decay);

/// Turns a buffer of loopLength + fade samples into a seamless loop of loopLength: the tail is
/// crossfaded over the start, so the last sample leads into the first as it did in the render.
void makeLoop(std::vector<float>& x, std::size_t loopLength);

/// Scales so the largest magnitude is `peak`; NaN-free input stays NaN-free.
void normalize(std::vector<float>& x, float peak);

/// Short fades at both ends so a one-shot starts and stops without a click.
void fadeEdges(std::vector<float>& x, float inSeconds, float outSeconds);

}  // namespace content::synth
