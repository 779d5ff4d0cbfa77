// Background drones of the match and the menu's slow, sparse music.
#include "content/sounds/Generators.hpp"

namespace content::recipes {
using namespace synth;

namespace {

// A felt-piano-like note: a few slightly stretched partials, each a struck sine dying away by
// recurrence (r^n sin(wn)); run side by side in one loop so the four chains overlap in the CPU.
void note(Samples& out, float start, float hz, float amp) {
    static constexpr float kPartial[] = {1.0f, 2.005f, 3.012f, 4.03f};
    static constexpr float kLevel[] = {1.0f, 0.45f, 0.2f, 0.08f};
    static constexpr float kTau[] = {1.6f, 0.9f, 0.45f, 0.25f};
    float c[4], r2[4], y1[4], y2[4];
    for (int k = 0; k < 4; ++k) {
        // A partial above the band would alias: silence it.
        float level = hz * kPartial[k] < 0.45f * kRate ? amp * kLevel[k] : 0.0f;
        float w = kTwoPi * hz * kPartial[k] / kRate, r = std::exp(-1.0f / (kTau[k] * kRate));
        c[k] = 2.0f * r * std::cos(w);
        r2[k] = r * r;
        y2[k] = 0.0f;
        y1[k] = level * r * std::sin(w);
    }
    std::size_t from = samplesFor(start), len = samplesFor(kTau[0] * 3.5f);
    std::size_t end = std::min(out.size(), from + len);
    // The last tenth fades, so the cut after 3.5 time constants does not click.
    std::size_t fadeLen = len / 10, fadeFrom = from + len - fadeLen;
    for (std::size_t i = from + 1; i < end; ++i) {
        float fade = i < fadeFrom ? 1.0f : static_cast<float>(from + len - i) / static_cast<float>(fadeLen);
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            sum += y1[k];
            float y = c[k] * y1[k] - r2[k] * y2[k];
            y2[k] = y1[k];
            y1[k] = y;
        }
        out[i] += sum * fade;
    }
}

float semitones(float root, int steps) { return root * std::pow(2.0f, static_cast<float>(steps) / 12.0f); }

struct Tune {
    float root;             ///< lowest melody note, Hz
    const int* scale;       ///< semitone steps of the mode
    int scaleSize;
    float beat;             ///< seconds per beat
    float density;          ///< chance of a note on a beat
    float padHz[3];         ///< held tones under the melody
    bool heartbeat;         ///< a low double pulse every few bars
};

Samples music(Rng& rng, float seconds, const Tune& tune) {
    float total = seconds + kLoopFade;
    Samples out(samplesFor(total), 0.0f);
    // Pad: held tones whose swell repeats a whole number of times per loop, so it meets itself.
    SineRecurrence pad0(tune.padHz[0]), pad1(tune.padHz[1]), pad2(tune.padHz[2]), swell(4.0f / seconds);
    for (float& s : out) {
        float sw = 0.6f + 0.4f * swell.next();
        s = 0.12f * sw * (pad0.next() + 0.6f * pad1.next() + 0.35f * pad2.next());
    }
    // Melody: a slow random walk over the mode, with rests; phrases lean back toward the root.
    int degree = 0;
    for (float t = tune.beat; t < seconds - 0.5f; t += tune.beat) {
        if (rng.uniform() > tune.density) continue;
        int stepBy = rng.below(5) - 2;
        if (degree > 6) stepBy = -std::abs(stepBy);
        if (degree < 0) stepBy = std::abs(stepBy);
        degree = std::clamp(degree + stepBy, -2, 9);
        int octave = degree >= 0 ? degree / tune.scaleSize : -1;
        int index = ((degree % tune.scaleSize) + tune.scaleSize) % tune.scaleSize;
        float hz = semitones(tune.root, 12 * octave + tune.scale[index]);
        float swing = rng.range(-0.03f, 0.03f);
        note(out, t + swing, hz, rng.range(0.35f, 0.6f));
        // Now and then a low fifth underneath gives the phrase weight.
        if (rng.uniform() < 0.2f) note(out, t + swing, hz * 0.5f * 0.749f, 0.3f);
    }
    if (tune.heartbeat) {
        for (float t = 4.0f * tune.beat; t < seconds - 1.0f; t += 8.0f * tune.beat) {
            note(out, t, 46.0f, 0.5f);
            note(out, t + 0.28f, 44.0f, 0.35f);
        }
    }
    echo(out, tune.beat * 0.75f, 0.38f, 0.35f);
    return out;
}

}  // namespace

Samples drone1(Rng& rng, float seconds) {
    // Low fifths beating slowly against each other; every tone fits a whole number of cycles
    // in the loop, and a breath of dark noise rides on top.
    Samples out(samplesFor(seconds + kLoopFade), 0.0f);
    auto cycles = [seconds](float hz) { return std::round(hz * seconds) / seconds; };
    const float tones[4] = {cycles(55.0f), cycles(55.0f) + 2.0f / seconds, cycles(82.4f), cycles(110.3f)};
    SineRecurrence t0(tones[0]), t1(tones[1]), t2(tones[2]), t3(tones[3]), swell(2.0f / seconds);
    LowPass breath1(300.0f), breath2(300.0f);
    for (float& s : out) {
        float sw = 0.65f + 0.35f * swell.next();
        s = sw * (t0.next() + t1.next() + 0.5f * t2.next() + 0.25f * t3.next()) +
            1.5f * breath2(breath1(rng.bipolar()));
    }
    return out;
}

Samples drone2(Rng& rng, float seconds) {
    // Darker and more uneasy: a low root rubbing against its minor second and tritone, with a
    // thin high whine that wavers.
    Samples out(samplesFor(seconds + kLoopFade), 0.0f);
    auto cycles = [seconds](float hz) { return std::round(hz * seconds) / seconds; };
    const float tones[4] = {cycles(41.2f), cycles(43.65f), cycles(58.27f), cycles(880.0f)};
    SineRecurrence t0(tones[0]), t1(tones[1]), t2(tones[2]), tremolo(12.0f / seconds), waver(3.0f / seconds);
    Osc whineOsc;
    LowPass grit(600.0f);
    for (float& s : out) {
        float tr = 0.75f + 0.25f * tremolo.next();
        float whine = whineOsc.sine(tones[3] + 6.0f * waver.next());
        s = tr * (t0.next() + 0.7f * t1.next() + 0.5f * t2.next()) + 0.05f * whine + 0.6f * grit(rng.bipolar());
    }
    return out;
}

Samples menuMusic1(Rng& rng, float seconds) {
    static constexpr int kAeolian[] = {0, 2, 3, 5, 7, 8, 10};
    const Tune tune{220.0f, kAeolian, 7, 1.0f, 0.45f, {55.0f, 82.4f, 110.0f}, false};
    return music(rng, seconds, tune);
}

Samples menuMusic2(Rng& rng, float seconds) {
    static constexpr int kPhrygian[] = {0, 1, 3, 5, 7, 8, 10};
    const Tune tune{164.8f, kPhrygian, 7, 1.25f, 0.35f, {41.2f, 61.7f, 82.4f}, true};
    return music(rng, seconds, tune);
}

}  // namespace content::recipes
