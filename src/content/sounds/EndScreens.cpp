// The two end screens' beds: the death screen's low drone under a cold wind, the win screen's calm dawn.
#include "content/sounds/Generators.hpp"

namespace content::recipes {
using namespace synth;

namespace {

// A tone that fits a whole number of cycles in the loop, so the loop's seam falls on the same phase.
float fitted(float hz, float seconds) { return std::round(hz * seconds) / seconds; }

}  // namespace

Samples deathDrone(Rng& rng, float seconds) {
    // Under: a low root and its flattened neighbour beating against each other, with a dull fifth that
    // swells and sinks twice a loop. Over: wind that rises and falls on its own slow breath, and a thin
    // whistle riding the gusts.
    Samples out(samplesFor(seconds + kLoopFade), 0.0f);
    SineRecurrence root(fitted(36.7f, seconds)), rub(fitted(36.7f, seconds) + 3.0f / seconds),
        fifth(fitted(55.0f, seconds)), octave(fitted(73.4f, seconds)), swell(2.0f / seconds);
    LowPass wind1(380.0f), wind2(380.0f);
    BandPass whistle(700.0f, 24.0f);
    Osc gust, slow;
    const float a = rng.range(0.11f, 0.15f), b = rng.range(0.04f, 0.06f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float sw = 0.6f + 0.4f * swell.next();
        const float drone = root.next() + 0.8f * rub.next() + 0.45f * sw * fifth.next() + 0.15f * octave.next();
        const float g = 0.5f + 0.32f * gust.sine(a) + 0.18f * slow.sine(b);
        if (i % 64 == 0) whistle.set(560.0f + 300.0f * g, 24.0f);
        const float n = rng.bipolar();
        const float wind = 2.2f * g * wind2(wind1(n)) + 0.35f * g * g * whistle(n);
        out[i] = 0.55f * drone + wind;
    }
    return out;
}

Samples dawnAmbience(Rng& rng, float seconds) {
    // A warm open chord held low, breathing slowly, a soft breeze, and now and then a far bird: two or
    // three short rising chirps.
    Samples out(samplesFor(seconds + kLoopFade), 0.0f);
    const float chord[4] = {fitted(146.8f, seconds), fitted(220.0f, seconds), fitted(293.7f, seconds),
                            fitted(370.0f, seconds)};
    SineRecurrence t0(chord[0]), t1(chord[1]), t2(chord[2]), t3(chord[3]), swell(2.0f / seconds),
        shimmer(5.0f / seconds);
    LowPass air1(900.0f), air2(900.0f);
    Osc breeze;
    for (float& s : out) {
        const float sw = 0.7f + 0.3f * swell.next();
        const float sh = 0.5f + 0.5f * shimmer.next();
        const float pad = t0.next() + 0.7f * t1.next() + 0.45f * t2.next() + 0.25f * sh * t3.next();
        s = 0.09f * sw * pad + 0.9f * (0.7f + 0.3f * breeze.sine(0.09f)) * air2(air1(rng.bipolar()));
    }
    // Birds: never in the last second and a half, so no call is cut by the loop's crossfade.
    for (float t = rng.range(0.8f, 2.0f); t < seconds - 1.5f; t += rng.range(2.2f, 4.5f)) {
        const int chirps = 2 + rng.below(2);
        const float base = rng.range(2600.0f, 3600.0f), level = rng.range(0.05f, 0.09f);
        for (int c = 0; c < chirps; ++c) {
            const std::size_t from = samplesFor(t + 0.13f * static_cast<float>(c));
            const std::size_t len = samplesFor(0.07f);
            Osc tone;
            for (std::size_t i = 0; i < len && from + i < out.size(); ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(len);
                out[from + i] += level * std::sin(3.14159f * u) * tone.sine(base * (1.0f + 0.35f * u));
            }
        }
    }
    return out;
}

}  // namespace content::recipes
