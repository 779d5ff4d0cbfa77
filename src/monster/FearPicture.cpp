#include "monster/FearPicture.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/render/Renderer.hpp"

namespace game {

namespace {
float ramp(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

engine::PictureGrade FearPicture::gradeAt(float fear, int frame, double seconds) {
    const float f = std::isfinite(fear) ? std::clamp(fear, 0.0f, 1.0f) : 0.0f;
    engine::PictureGrade g;
    // Even a calm night is seen through an old lens; the meter closes it in.
    g.vignette = 0.35f + 0.4f * f;
    g.edge = 0.15f + 0.3f * f;
    g.grain = 0.05f + 0.13f * f;
    // Only a meter near its end splits the colours and shakes the view: they say the end is coming.
    const float high = ramp(0.6f, 1.0f, f);
    g.fringe = 0.006f * high;
    g.grainFrame = frame;
    const float tremble = 0.0025f * ramp(0.7f, 1.0f, f);
    // Two unrelated quick beats, so the tremble never settles into a rhythm.
    const double t = seconds;
    g.shift = engine::Vec2(static_cast<float>(std::sin(t * 71.0) * 0.6 + std::sin(t * 113.0) * 0.4),
                           static_cast<float>(std::sin(t * 89.0) * 0.6 + std::sin(t * 131.0) * 0.4)) *
              tremble;
    return g;
}

void FearPicture::update() {
    if (!renderer_) return;
    renderer_->setPictureGrade(gradeAt(match_.VantorAI.fear, frames_, seconds_));
    ++frames_;
    seconds_ += engine::deltaTime();
}

}  // namespace game
