// What the hunt sounds like from inside the player: a heartbeat, breath, the sting of being seen, and
// the wrongness that hangs about the Vantor; and the advertisement card's own soft chime.
#include "content/sounds/Generators.hpp"

namespace content::recipes {
using namespace synth;

namespace {

// A tone that fits a whole number of cycles in the loop, so the loop's seam falls on the same phase.
float fitted(float hz, float seconds) { return std::round(hz * seconds) / seconds; }

// One thump of the heart: a dull, falling low tone with a soft knock of muffled noise at its front.
void thump(Samples& out, Rng& rng, float start, float hz, float gain) {
    Osc tone;
    LowPass muffle(240.0f);
    const std::size_t from = samplesFor(start), n = samplesFor(0.22f);
    for (std::size_t i = 0; i < n && from + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float body = tone.sine(hz * (1.0f + 0.6f * std::exp(-t / 0.02f))) * attackDecay(t, 0.006f, 0.055f);
        const float knock = muffle(rng.bipolar()) * std::exp(-t / 0.012f);
        out[from + i] += gain * (body + 1.5f * knock);
    }
}

}  // namespace

Samples heartbeat(Rng& rng, float seconds) {
    // Lub, then the softer dub a fifth of a second later: heard from inside, so all low and dull.
    Samples out(samplesFor(seconds), 0.0f);
    thump(out, rng, 0.0f, 52.0f, 1.0f);
    thump(out, rng, 0.19f, 64.0f, 0.65f);
    return out;
}

Samples breathing(Rng& rng, float seconds) {
    // Two ragged breaths a loop: a quick rasping draw in, a longer sigh out, both air through a throat
    // (noise in two moving bands), with a little unevenness so the loop does not tick like a machine.
    Samples out(samplesFor(seconds + kLoopFade), 0.0f);
    const float cycle = seconds / 2.0f;
    BandPass throat(900.0f, 1.4f), mouth(2200.0f, 1.1f);
    LowPass soft(3500.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = std::fmod(static_cast<float>(i) / kRate, cycle) / cycle;  // 0..1 through a breath
        // In over the first 35 %, a short stop, out over the next 50 %.
        float env = 0.0f, colour = 0.0f;
        if (t < 0.35f) {
            env = 0.8f * std::sin(3.14159f * t / 0.35f);
            colour = 1.0f;
        } else if (t > 0.42f && t < 0.92f) {
            env = std::pow(std::sin(3.14159f * (t - 0.42f) / 0.5f), 1.5f);
            colour = 0.0f;
        }
        if (i % 64 == 0) {
            throat.set(colour > 0.5f ? 1100.0f + 500.0f * t : 750.0f - 200.0f * t, 1.4f);
            mouth.set(colour > 0.5f ? 2600.0f : 1800.0f, 1.1f);
        }
        const float n = rng.bipolar();
        out[i] = env * soft(throat(n) + 0.5f * mouth(n)) * (0.9f + 0.1f * rng.uniform());
    }
    return out;
}

Samples sting(Rng& rng, float seconds) {
    // Being seen: a deep blow with a low cluster that swells and hangs, and a faint high scrape over it.
    Samples out(samplesFor(seconds), 0.0f);
    static constexpr float kCluster[] = {41.2f, 43.7f, 61.7f, 82.4f};
    Osc osc[4];
    LowPass tone(500.0f), rumble(120.0f);
    BandPass air(3100.0f, 6.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = attackDecay(t, 0.02f, 0.9f);
        float body = 0.0f;
        for (int k = 0; k < 4; ++k) body += osc[k].saw(kCluster[k] * (1.0f - 0.03f * t));
        const float blow = rumble(rng.bipolar()) * std::exp(-t / 0.25f);
        const float hiss = air(rng.bipolar()) * attackDecay(t, 0.3f, 0.7f);
        out[i] = std::tanh(1.4f * (0.45f * env * tone(body) + 3.0f * blow + 0.25f * hiss));
    }
    reverb(out, 0.3f, 0.7f);
    return out;
}

Samples presence(Rng& rng, float seconds) {
    // Something wrong nearby: two low tones a hair apart that beat slowly against each other under a
    // faint, uneasy hum, and now and then a far-off knock, as on wood, twice or three times.
    Samples out(samplesFor(seconds + kLoopFade), 0.0f);
    SineRecurrence a(fitted(46.0f, seconds)), b(fitted(46.0f, seconds) + 2.0f / seconds), hum(fitted(138.0f, seconds)),
        swell(1.0f / seconds);
    for (float& s : out) {
        const float sw = 0.65f + 0.35f * swell.next();
        s = 0.5f * sw * (a.next() + b.next()) + 0.12f * hum.next();
    }
    // Knocks: never in the last second and a half, so no knock is cut by the loop's crossfade.
    for (float t = rng.range(0.8f, 1.6f); t < seconds - 1.5f; t += rng.range(2.5f, 4.0f)) {
        const int knocks = 2 + rng.below(2);
        for (int k = 0; k < knocks; ++k) {
            Resonator wood(rng.range(180.0f, 240.0f), 0.05f), ring(rng.range(520.0f, 640.0f), 0.02f);
            LowPass far(900.0f);
            const std::size_t from = samplesFor(t + 0.32f * static_cast<float>(k));
            for (std::size_t i = 0; i < samplesFor(0.3f) && from + i < out.size(); ++i) {
                const float x = i == 0 ? 18.0f : 0.0f;
                out[from + i] += 0.5f * far(wood(x) + 0.5f * ring(x));
            }
        }
    }
    reverb(out, 0.35f, 0.75f);
    return out;
}

Samples adChime(Rng& rng, float seconds) {
    // Two soft bell tones, a fourth apart, with a breath of air under them: quiet, and plainly on purpose.
    Samples out(samplesFor(seconds), 0.0f);
    Osc t1, t2, t3;
    LowPass air(1200.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float first = attackDecay(t, 0.004f, 0.35f);
        const float second = t > 0.18f ? attackDecay(t - 0.18f, 0.004f, 0.5f) : 0.0f;
        out[i] = first * (t1.sine(880.0f) + 0.2f * t3.sine(2640.0f)) + second * t2.sine(1174.7f) +
                 0.05f * air(rng.bipolar()) * std::exp(-t / 0.3f);
    }
    reverb(out, 0.25f, 0.5f);
    return out;
}

}  // namespace content::recipes
