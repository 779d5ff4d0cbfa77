// One-shot effects and the two static loops of the fear meter.
#include "content/sounds/Generators.hpp"

namespace content::recipes {
using namespace synth;

namespace {

// A sharp mechanical tick: an impulse into two bright modes.
void tick(Samples& out, float start, float hz, float gain) {
    Resonator a(hz, 0.004f), b(hz * 1.63f, 0.0025f);
    auto from = samplesFor(start);
    for (std::size_t i = from; i < std::min(out.size(), from + samplesFor(0.04f)); ++i) {
        float x = i == from ? 60.0f : 0.0f;
        out[i] += gain * (a(x) + 0.7f * b(x));
    }
}

// Wood under strain: a stick-slip pulse train whose rate wanders, ringing a door's body.
void creak(Samples& out, Rng& rng, float start, float length, float rateFrom, float rateTo, float gain) {
    Resonator body[4] = {{240.0f, 0.03f}, {590.0f, 0.02f}, {1130.0f, 0.012f}, {2350.0f, 0.006f}};
    auto from = samplesFor(start), n = samplesFor(length);
    float phase = 0.0f, wobble = 0.0f;
    for (std::size_t i = 0; i < n && from + i < out.size(); ++i) {
        float u = static_cast<float>(i) / static_cast<float>(n);
        wobble += 0.002f * (rng.bipolar() - wobble * 0.01f);
        float rate = (rateFrom + (rateTo - rateFrom) * u) * (1.0f + 0.3f * std::sin(9.0f * u + wobble));
        phase += rate / kRate;
        float x = 0.0f;
        if (phase >= 1.0f) {
            phase -= 1.0f;
            x = 30.0f * (0.6f + 0.4f * rng.uniform());
        }
        float env = std::sin(3.14159f * u);
        float y = body[0](x) + body[1](x) + 0.8f * body[2](x) + 0.5f * body[3](x);
        out[from + i] += gain * env * y;
    }
}

void lowThud(Samples& out, float start, float hz, float tau, float gain) {
    Osc o;
    auto from = samplesFor(start);
    for (std::size_t i = from; i < out.size(); ++i) {
        float t = static_cast<float>(i - from) / kRate;
        float env = attackDecay(t, 0.003f, tau);
        if (t > tau * 8.0f) break;
        out[i] += gain * env * o.sine(hz * (1.0f + 0.5f * std::exp(-t / 0.015f)));
    }
}

}  // namespace

Samples staticNoise(Rng& rng, float seconds) {
    // Dead-channel hiss: bright noise with a faint, restless flutter and sparse crackle.
    Samples out(samplesFor(seconds + kLoopFade));
    HighPass hp(180.0f);
    LowPass lp(7000.0f), flutter(6.0f);
    for (float& s : out) {
        float f = flutter(rng.bipolar());
        float crackle = rng.uniform() < 0.0015f ? rng.bipolar() * 2.0f : 0.0f;
        s = lp(hp(rng.bipolar() + crackle)) * (0.85f + 2.0f * f);
    }
    return out;
}

Samples staticNoise2(Rng& rng, float seconds) {
    // Interference: noise chopped by a mains-like buzz under a slowly sweeping band.
    Samples out(samplesFor(seconds + kLoopFade));
    BandPass sweep(1500.0f, 1.2f);
    Osc buzz, lfo;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float l = lfo.sine(0.37f);
        // Retuning the filter every sample costs a cosine; every 64 samples is smooth enough.
        if (i % 64 == 0) sweep.set(1500.0f + 1100.0f * l, 1.2f);
        float gate = buzz.saw(100.0f) > 0.2f ? 1.0f : 0.35f;
        float n = rng.bipolar();
        float y = sweep(n) * 1.6f * gate + 0.25f * n;
        out[i] = std::tanh(2.2f * y);
    }
    return out;
}

Samples jumpscare(Rng& rng, float seconds) {
    // A dissonant brass-like stab with a screech on top and a burst of noise at the hit.
    Samples out(samplesFor(seconds), 0.0f);
    static constexpr float kCluster[] = {98.0f, 103.8f, 138.6f, 146.8f, 207.7f};
    Osc osc[5], screech, vib;
    LowPass tone(2600.0f);
    HighPass air(1500.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = attackDecay(t, 0.006f, 0.55f);
        float bend = 1.0f - 0.06f * t;
        float body = 0.0f;
        for (int k = 0; k < 5; ++k) body += osc[k].saw(kCluster[k] * bend * (1.0f + 0.002f * rng.bipolar()));
        float shriek = screech.sine(1850.0f * bend + 90.0f * vib.sine(11.0f)) * attackDecay(t, 0.02f, 0.35f);
        float hit = air(rng.bipolar()) * std::exp(-t / 0.08f);
        out[i] = std::tanh(1.6f * (tone(body) * 0.5f * env + 0.45f * shriek + 0.9f * hit));
    }
    reverb(out, 0.35f, 0.72f);
    return out;
}

Samples pagePickup(Rng& rng, float seconds) {
    // Paper crinkling in the hand, over a soft low swell that marks the page as taken.
    Samples out(samplesFor(seconds), 0.0f);
    BandPass paper(3800.0f, 0.9f);
    float crinkle = 0.0f;
    Osc low, low2;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        if (rng.uniform() < 60.0f / kRate) crinkle = rng.range(0.4f, 1.0f);
        crinkle *= 0.9985f;
        float hand = attackDecay(t, 0.02f, 0.18f);
        float swell = attackDecay(t, 0.05f, 0.35f);
        out[i] = 0.8f * hand * crinkle * paper(rng.bipolar()) +
                 0.25f * swell * (low.sine(110.0f) + 0.5f * low2.sine(164.8f));
    }
    return out;
}

Samples flashlightClick(Rng& rng, float seconds) {
    Samples out(samplesFor(seconds), 0.0f);
    tick(out, 0.0f, 2600.0f * rng.range(0.97f, 1.03f), 1.0f);
    // The switch's spring settling a moment later.
    tick(out, 0.022f, 4100.0f, 0.45f);
    return out;
}

Samples reload(Rng& rng, float seconds) {
    // Cover off, old cells out, new cells sliding in, a clunk as they seat, cover snapped shut.
    Samples out(samplesFor(seconds), 0.0f);
    tick(out, 0.02f, 2100.0f, 0.8f);
    BandPass slide(1700.0f, 1.5f);
    for (std::size_t i = samplesFor(0.22f); i < samplesFor(0.42f) && i < out.size(); ++i) {
        float u = static_cast<float>(i - samplesFor(0.22f)) / static_cast<float>(samplesFor(0.2f));
        out[i] += 0.6f * std::sin(3.14159f * u) * slide(rng.bipolar());
    }
    lowThud(out, 0.48f, 180.0f, 0.03f, 0.7f);
    tick(out, 0.5f, 1300.0f, 0.6f);
    tick(out, 0.78f, 2400.0f, 1.0f);
    tick(out, 0.8f, 3300.0f, 0.6f);
    return out;
}

Samples doorOpen(Rng& rng, float seconds) {
    Samples out(samplesFor(seconds), 0.0f);
    tick(out, 0.0f, 900.0f, 0.5f);  // the latch lets go
    creak(out, rng, 0.08f, seconds - 0.25f, 28.0f, 75.0f, 1.0f);
    return out;
}

Samples doorClose(Rng& rng, float seconds) {
    Samples out(samplesFor(seconds), 0.0f);
    creak(out, rng, 0.0f, 0.4f, 60.0f, 35.0f, 0.8f);
    lowThud(out, 0.42f, 85.0f, 0.08f, 1.0f);
    tick(out, 0.43f, 1100.0f, 0.7f);
    reverb(out, 0.15f, 0.6f);
    return out;
}

}  // namespace content::recipes
