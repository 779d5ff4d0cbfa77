#pragma once
// The options' second panel ("MORE"): look and stick options, the left-handed layout, vibration.
#include <vector>

#include "engine/core/Scene.hpp"
#include "frontend/MoreOptions.hpp"
#include "localization/LanguageManager.hpp"

namespace content::menu {

/// Builds the panel under `root`, hidden, with its controls handed to `more`; every text it shows is
/// added to `labels` so the menu's language writes it.
engine::SceneObject& morePanel(engine::Scene& scene, engine::SceneObject* root, game::MoreOptions& more,
                               std::vector<game::LanguageManager::Label>& labels);

}  // namespace content::menu
