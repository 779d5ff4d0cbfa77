#include "engine/render/RenderSettings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {
std::vector<RenderSettings*>& registry() {
    static std::vector<RenderSettings*> all;
    return all;
}
}  // namespace

RenderSettings::~RenderSettings() { std::erase(registry(), this); }
void RenderSettings::onAttach() { registry().push_back(this); }
void RenderSettings::onDetach() { std::erase(registry(), this); }

float RenderSettings::fogReach(float fogDensity) {
    if (!(fogDensity > 0.0f)) return std::numeric_limits<float>::max();
    return std::log(1.0f / kFogCullShare) / fogDensity;
}

RenderSettings* RenderSettings::active() {
    for (RenderSettings* s : registry())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace engine
