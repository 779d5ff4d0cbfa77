#pragma once
// The options' second panel ("MORE"): look and stick options, the left-handed layout, vibration, the
// brightness calibration's button, captions and reduced flashing.
#include <functional>
#include <vector>

#include "engine/core/Scene.hpp"
#include "frontend/MoreOptions.hpp"
#include "localization/LanguageManager.hpp"

namespace content::menu {

/// Builds the panel under `root`, hidden, with its controls handed to `more`; every text it shows is
/// added to `labels` so the menu's language writes it. Its brightness button calls `openBrightness`.
engine::SceneObject& morePanel(engine::Scene& scene, engine::SceneObject* root, game::MoreOptions& more,
                               std::vector<game::LanguageManager::Label>& labels, std::function<void()> openBrightness);

}  // namespace content::menu
