// Wind over open ground, where no trees break it up: the desert's dry ambience.
#include "content/sounds/Generators.hpp"

namespace content::recipes {
using namespace synth;

Samples desertWind(Rng& rng, float seconds) {
    // A low moan that swells and dies every few seconds, a thin whistle riding the swells, and a
    // hiss of blown sand that follows them a little late.
    Samples out(samplesFor(seconds + kLoopFade), 0.0f);
    LowPass moan1(260.0f), moan2(260.0f), hissLow(5000.0f);
    HighPass hissHigh(1800.0f);
    BandPass whistle(620.0f, 22.0f);
    Osc swell, slow;
    const float a = rng.range(0.09f, 0.13f), b = rng.range(0.035f, 0.05f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float g = 0.55f + 0.3f * swell.sine(a) + 0.15f * slow.sine(b);
        if (i % 64 == 0) whistle.set(520.0f + 260.0f * g, 22.0f);
        float n = rng.bipolar();
        float low = moan2(moan1(n)) * 1.4f;
        float hiss = hissHigh(hissLow(rng.bipolar())) * 0.16f * g * g;
        out[i] = g * low + 0.5f * g * g * whistle(n) + hiss;
    }
    return out;
}

}  // namespace content::recipes
