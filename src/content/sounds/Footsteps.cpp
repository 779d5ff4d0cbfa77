// Footfalls: a heel strike and a softer toe roll, coloured by what the ground is made of.
#include "content/sounds/Generators.hpp"

namespace content::recipes {
using namespace synth;

namespace {

// Time of the toe roll after the heel, varied per step so repeats do not sound stamped.
float toeDelay(Rng& rng) { return rng.range(0.055f, 0.095f); }

// Band-limited noise bursts with random sparse grains: the body of soft ground.
void noiseBurst(Samples& out, Rng& rng, float start, float attack, float tau, float hz, float q, float gain,
                float grainRate) {
    BandPass bp(hz, q);
    auto from = samplesFor(start);
    for (std::size_t i = from; i < out.size(); ++i) {
        float t = static_cast<float>(i - from) / kRate;
        float env = attackDecay(t, attack, tau);
        if (env < 1e-4f && t > attack) break;
        float grain = rng.uniform() < grainRate / kRate ? rng.bipolar() * 6.0f : 0.0f;
        out[i] += gain * env * bp(rng.bipolar() + grain);
    }
}

// A falling low sine: the weight of the body landing.
void thump(Samples& out, float start, float hz, float tau, float gain) {
    Osc o;
    auto from = samplesFor(start);
    for (std::size_t i = from; i < out.size(); ++i) {
        float t = static_cast<float>(i - from) / kRate;
        float env = attackDecay(t, 0.004f, tau);
        if (env < 1e-4f && t > 0.004f) break;
        out[i] += gain * env * o.sine(hz * (1.0f + 0.6f * std::exp(-t / 0.02f)));
    }
}

// An impulse with a little noise into a set of ringing modes: hard ground and boards.
void knock(Samples& out, Rng& rng, float start, const float* modes, const float* taus, int count, float gain,
           float pitch) {
    std::vector<Resonator> rs;
    for (int k = 0; k < count; ++k) rs.emplace_back(modes[k] * pitch, taus[k]);
    auto from = samplesFor(start);
    float longest = *std::max_element(taus, taus + count);
    auto to = std::min(out.size(), from + samplesFor(longest * 7.0f));
    for (std::size_t i = from; i < to; ++i) {
        float t = static_cast<float>(i - from) / kRate;
        float x = (i == from ? 40.0f : 0.0f) + rng.bipolar() * 3.0f * std::exp(-t / 0.003f);
        float y = 0;
        for (auto& r : rs) y += r(x);
        out[i] += gain * y;
    }
}

}  // namespace

Samples footstepGrass(Rng& rng, float seconds) {
    Samples out(samplesFor(seconds), 0.0f);
    float toe = toeDelay(rng);
    float hz = rng.range(2600.0f, 3800.0f);
    noiseBurst(out, rng, 0.0f, 0.008f, 0.05f, hz, 0.9f, 0.9f, 300.0f);
    noiseBurst(out, rng, toe, 0.012f, 0.06f, hz * 0.8f, 0.8f, 0.6f, 400.0f);
    thump(out, 0.0f, rng.range(70.0f, 90.0f), 0.03f, 0.25f);
    return out;
}

Samples footstepDirt(Rng& rng, float seconds) {
    Samples out(samplesFor(seconds), 0.0f);
    float toe = toeDelay(rng);
    thump(out, 0.0f, rng.range(55.0f, 75.0f), 0.05f, 0.9f);
    noiseBurst(out, rng, 0.002f, 0.004f, 0.045f, rng.range(700.0f, 1000.0f), 0.7f, 0.7f, 900.0f);
    noiseBurst(out, rng, toe, 0.006f, 0.05f, rng.range(1200.0f, 1700.0f), 0.8f, 0.45f, 1200.0f);
    return out;
}

Samples footstepStone(Rng& rng, float seconds) {
    Samples out(samplesFor(seconds), 0.0f);
    float pitch = rng.range(0.9f, 1.12f);
    static constexpr float kModes[] = {1250.0f, 2330.0f, 3710.0f, 5100.0f};
    static constexpr float kTaus[] = {0.012f, 0.009f, 0.006f, 0.004f};
    knock(out, rng, 0.0f, kModes, kTaus, 4, 0.5f, pitch);
    knock(out, rng, toeDelay(rng), kModes, kTaus, 4, 0.3f, pitch * 1.07f);
    // Grit scraping under the sole.
    noiseBurst(out, rng, 0.01f, 0.01f, 0.04f, 4200.0f, 1.2f, 0.35f, 0.0f);
    thump(out, 0.0f, 95.0f, 0.02f, 0.3f);
    return out;
}

Samples footstepWood(Rng& rng, float seconds) {
    Samples out(samplesFor(seconds), 0.0f);
    float pitch = rng.range(0.92f, 1.1f);
    static constexpr float kModes[] = {185.0f, 410.0f, 760.0f, 1340.0f};
    static constexpr float kTaus[] = {0.07f, 0.045f, 0.025f, 0.012f};
    knock(out, rng, 0.0f, kModes, kTaus, 4, 0.6f, pitch);
    knock(out, rng, toeDelay(rng), kModes, kTaus, 4, 0.35f, pitch * 1.05f);
    thump(out, 0.0f, 80.0f, 0.04f, 0.4f);
    return out;
}

Samples footstepSand(Rng& rng, float seconds) {
    Samples out(samplesFor(seconds), 0.0f);
    // Sand gives way: a slow, dense, dull crunch with no hard edge.
    float hz = rng.range(1300.0f, 1800.0f);
    noiseBurst(out, rng, 0.0f, 0.03f, 0.07f, hz, 0.6f, 0.8f, 2500.0f);
    noiseBurst(out, rng, toeDelay(rng) + 0.02f, 0.03f, 0.08f, hz * 1.2f, 0.6f, 0.55f, 3000.0f);
    thump(out, 0.0f, 60.0f, 0.04f, 0.2f);
    LowPass lp(3000.0f);
    for (float& s : out) s = lp(s);
    return out;
}

}  // namespace content::recipes
