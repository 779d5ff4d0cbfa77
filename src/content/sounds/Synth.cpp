/*
 * Finishing passes that rework a buffer of samples in place: an echoing room, a seamless loop, a
 * set peak and soft edges. Only the loop pass changes the length, so a reverb tail running past
 * the end is lost. Delay lines live within one call, and nothing carries over between buffers.
 */
#include "content/sounds/Synth.hpp"

namespace content::synth {

void reverb(std::vector<float>& x, float wet, float decay) {
    // Mutually prime delays keep the echoes from piling into a tone.
    static constexpr int kComb[4] = {1116, 1188, 1277, 1356};
    static constexpr int kAll[2] = {225, 556};
    std::vector<float> comb[4], all[2];
    int ci[4] = {}, ai[2] = {};
    float damp[4] = {};
    for (int k = 0; k < 4; ++k) comb[k].assign(static_cast<std::size_t>(kComb[k] / 2), 0.0f);
    for (int k = 0; k < 2; ++k) all[k].assign(static_cast<std::size_t>(kAll[k] / 2), 0.0f);
    for (float& s : x) {
        float in = s * 0.25f, out = 0.0f;
        for (int k = 0; k < 4; ++k) {
            float& slot = comb[k][static_cast<std::size_t>(ci[k])];
            // Low-passes the feedback, so high tones die away sooner than low ones; decay must
            // stay below 1 for the echoes to fade.
            damp[k] += 0.35f * (slot - damp[k]);
            out += slot;
            slot = in + decay * damp[k];
            if (++ci[k] == static_cast<int>(comb[k].size())) ci[k] = 0;
        }
        for (int k = 0; k < 2; ++k) {
            float& slot = all[k][static_cast<std::size_t>(ai[k])];
            // An all-pass step: it smears the echoes in time but leaves the level of each
            // frequency alone.
            float y = slot - 0.5f * out;
            slot = out + 0.5f * y;
            out = y;
            if (++ai[k] == static_cast<int>(all[k].size())) ai[k] = 0;
        }
        s += wet * out;
    }
}

void makeLoop(std::vector<float>& x, std::size_t loopLength) {
    if (x.size() <= loopLength) return;
    std::size_t fade = std::min(x.size() - loopLength, loopLength);
    for (std::size_t i = 0; i < fade; ++i) {
        // Equal-power, so uncorrelated noise keeps its loudness through the seam.
        float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        float in = std::sin(0.5f * 3.14159265f * w), out = std::cos(0.5f * 3.14159265f * w);
        // At the start the tail dominates, so x[0] nearly equals x[loopLength], the sample that
        // naturally follows the loop's last one.
        x[i] = x[i] * in + x[loopLength + i] * out;
    }
    x.resize(loopLength);
}

void normalize(std::vector<float>& x, float peak) {
    float m = 0.0f;
    for (float s : x) m = std::max(m, std::fabs(s));
    // Silence or an empty buffer has no peak to scale by, and dividing by it would fail.
    if (!(m > 0.0f)) return;
    float g = peak / m;
    for (float& s : x) s *= g;
}

void fadeEdges(std::vector<float>& x, float inSeconds, float outSeconds) {
    std::size_t in = std::min(samplesFor(inSeconds), x.size()), out = std::min(samplesFor(outSeconds), x.size());
    for (std::size_t i = 0; i < in; ++i) x[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace content::synth
