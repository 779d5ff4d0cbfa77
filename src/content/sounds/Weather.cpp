// Rain, the dry night, thunder and the random sounds of the forest around the player.
#include "content/sounds/Generators.hpp"

namespace content::recipes {
using namespace synth;

Samples rain(Rng& rng, float seconds) {
    // A wash of soft noise, a low roar, and hundreds of drops ticking on leaves every second.
    Samples out(samplesFor(seconds + kLoopFade), 0.0f);
    LowPass wash1(2500.0f), wash2(2500.0f), roar(250.0f);
    HighPass cut(120.0f);
    for (float& s : out) {
        float n = rng.bipolar();
        s = 0.35f * cut(wash2(wash1(n))) + 0.5f * roar(rng.bipolar());
    }
    auto drops = static_cast<int>(seconds * 220.0f);
    for (int d = 0; d < drops; ++d) {
        auto at = static_cast<std::size_t>(rng.uniform() * static_cast<float>(out.size()));
        Resonator r(rng.range(1800.0f, 6500.0f), rng.range(0.002f, 0.005f));
        float g = rng.range(0.2f, 1.0f) * 8.0f;
        for (std::size_t i = 0; i < samplesFor(0.02f) && at + i < out.size(); ++i) out[at + i] += r(i == 0 ? g : 0.0f);
    }
    return out;
}

Samples nightAmbience(Rng& rng, float seconds) {
    // Dry night: a low breath of wind and two crickets answering each other.
    Samples out(samplesFor(seconds + kLoopFade), 0.0f);
    LowPass wind1(400.0f), wind2(400.0f);
    Osc swell;
    for (float& s : out) s = 0.6f * wind2(wind1(rng.bipolar())) * (0.7f + 0.3f * swell.sine(0.13f));
    struct Cricket {
        float hz, period, offset;
    };
    const Cricket crickets[2] = {{4500.0f, rng.range(0.55f, 0.7f), 0.0f}, {4150.0f, rng.range(0.8f, 1.0f), 0.3f}};
    for (const Cricket& c : crickets) {
        Osc tone;
        for (float t0 = c.offset; t0 < seconds + kLoopFade; t0 += c.period * rng.range(0.9f, 1.1f)) {
            // A chirp is three or four quick pulses of one pitch.
            int pulses = 3 + rng.below(2);
            for (int p = 0; p < pulses; ++p) {
                auto from = samplesFor(t0 + 0.03f * static_cast<float>(p));
                for (std::size_t i = 0; i < samplesFor(0.016f) && from + i < out.size(); ++i) {
                    float u = static_cast<float>(i) / static_cast<float>(samplesFor(0.016f));
                    out[from + i] += 0.09f * std::sin(3.14159f * u) * tone.sine(c.hz);
                }
            }
        }
    }
    return out;
}

Samples distantCry(Rng& rng, float seconds) {
    // Something far off calling once: a voiced glide through an open vowel, dulled by distance.
    Samples out(samplesFor(seconds), 0.0f);
    BandPass f1(800.0f, 5.0f), f2(1150.0f, 6.0f), f3(2900.0f, 8.0f);
    LowPass far(1800.0f);
    Osc voice, vib;
    float base = rng.range(430.0f, 520.0f);
    float voiced = std::min(seconds * 0.5f, 1.8f);
    for (std::size_t i = 0; i < samplesFor(voiced) && i < out.size(); ++i) {
        float u = static_cast<float>(i) / static_cast<float>(samplesFor(voiced));
        float contour = u < 0.3f ? 1.0f + 0.45f * (u / 0.3f) : 1.45f - 0.8f * (u - 0.3f) / 0.7f;
        float hz = base * contour * (1.0f + 0.02f * vib.sine(5.5f));
        float src = voice.saw(hz) + 0.1f * rng.bipolar();
        float env = std::sin(3.14159f * u) * std::sin(3.14159f * u);
        out[i] = far(env * (f1(src) + 0.7f * f2(src) + 0.3f * f3(src)));
    }
    reverb(out, 0.8f, 0.82f);
    return out;
}

Samples branchesCracking(Rng& rng, float seconds) {
    // Something heavy moving through the undergrowth: a few dry snaps, each a burst of splinters.
    Samples out(samplesFor(seconds), 0.0f);
    int snaps = 4 + rng.below(4);
    float t0 = 0.05f;
    for (int s = 0; s < snaps && t0 < seconds - 0.8f; ++s) {
        Resonator wood(rng.range(700.0f, 1600.0f), 0.01f), bright(rng.range(2200.0f, 3400.0f), 0.005f);
        auto from = samplesFor(t0), len = samplesFor(rng.range(0.03f, 0.08f));
        for (std::size_t i = 0; i < len * 4 && from + i < out.size(); ++i) {
            float x = i < len && rng.uniform() < 0.08f ? rng.bipolar() * 30.0f : 0.0f;
            out[from + i] += wood(x) + 0.6f * bright(x);
        }
        t0 += rng.range(0.12f, 0.45f);
    }
    reverb(out, 0.6f, 0.75f);
    return out;
}

Samples windGust(Rng& rng, float seconds) {
    // A gust rising through the trees and dying away, with a faint whistle at its height.
    Samples out(samplesFor(seconds), 0.0f);
    BandPass body(400.0f, 0.8f), whistle(900.0f, 18.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float u = static_cast<float>(i) / static_cast<float>(out.size());
        float env = std::pow(std::sin(3.14159f * u), 2.0f);
        if (i % 64 == 0) {
            body.set(300.0f + 600.0f * env, 0.8f);
            whistle.set(700.0f + 500.0f * env, 18.0f);
        }
        float n = rng.bipolar();
        out[i] = env * (body(n) + 1.5f * env * whistle(n));
    }
    return out;
}

Samples owlCall(Rng& rng, float seconds) {
    // Hoo ... hoo-hoo hoo: soft round hoots that sag in pitch, echoing off the trees.
    Samples out(samplesFor(seconds), 0.0f);
    static constexpr float kStarts[] = {0.05f, 0.75f, 1.05f, 1.5f};
    static constexpr float kLengths[] = {0.45f, 0.22f, 0.22f, 0.55f};
    float hz = rng.range(360.0f, 410.0f);
    for (int h = 0; h < 4; ++h) {
        Osc o, o2;
        auto from = samplesFor(kStarts[h]), len = samplesFor(kLengths[h]);
        for (std::size_t i = 0; i < len && from + i < out.size(); ++i) {
            float u = static_cast<float>(i) / static_cast<float>(len);
            float env = std::sin(3.14159f * std::sqrt(u));
            float f = hz * (1.0f - 0.08f * u);
            out[from + i] += env * (o.sine(f) + 0.15f * o2.sine(2.0f * f));
        }
    }
    reverb(out, 0.5f, 0.78f);
    return out;
}

Samples thunder(Rng& rng, float seconds) {
    // A crack (closer storms only) and a long, uneven rumble rolling away.
    Samples out(samplesFor(seconds), 0.0f);
    bool close = rng.uniform() < 0.6f;
    float brown = 0.0f, rumbleLevel = 0.0f, target = 1.0f;
    LowPass rumbleTone(close ? 220.0f : 120.0f), crackTone(5000.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        brown = 0.997f * brown + 0.04f * rng.bipolar();
        // The rumble swells and sags as echoes from far hills arrive.
        if (i % 2205 == 0) target = rng.range(0.3f, 1.0f);
        rumbleLevel += 0.0005f * (target - rumbleLevel);
        float rumble = rumbleTone(brown) * rumbleLevel * attackDecay(t, close ? 0.15f : 0.6f, seconds * 0.3f);
        float crack = 0.0f;
        if (close && t < 0.35f) crack = crackTone(rng.bipolar()) * std::exp(-t / 0.07f) * (rng.uniform() < 0.3f ? 1.5f : 0.6f);
        out[i] = 6.0f * rumble + crack;
    }
    for (float& s : out) s = std::tanh(s);
    return out;
}

}  // namespace content::recipes
