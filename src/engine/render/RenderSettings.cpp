/*
 * Picks the sky and fog in use and turns fog density into a draw distance. Attached settings join
 * a list held by the current engine, and active() returns the first enabled one in attach order.
 */
#include "engine/render/RenderSettings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {
namespace {
// Kept on the engine, so one engine's sky never shows in the next.
struct SettingsList {
    std::vector<RenderSettings*> all;
};
std::vector<RenderSettings*>* registry() {
    return Engine::hasCurrent() ? &Engine::current().local<SettingsList>().all : nullptr;
}
}  // namespace

RenderSettings::~RenderSettings() {
    if (list_) std::erase(*list_, this);
}

void RenderSettings::onAttach() {
    list_ = registry();
    if (list_) list_->push_back(this);
}

void RenderSettings::onDetach() {
    if (list_) std::erase(*list_, this);
    list_ = nullptr;
}

float RenderSettings::fogReach(float fogDensity) {
    // Written as a negation so that NaN lands here along with zero and negative densities.
    if (!(fogDensity > 0.0f)) return std::numeric_limits<float>::max();
    // Solves exp(-density * distance) = kFogCullShare for the distance: a density of 0.045 gives
    // 3.51 / 0.045, about 78 units.
    return std::log(1.0f / kFogCullShare) / fogDensity;
}

RenderSettings* RenderSettings::active() {
    if (std::vector<RenderSettings*>* list = registry())
        for (RenderSettings* s : *list)
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace engine
