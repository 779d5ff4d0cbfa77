#pragma once
// The brightness calibration of the menu.
#include <vector>

#include "engine/core/Scene.hpp"
#include "localization/LanguageManager.hpp"

namespace game {
class BrightnessCalibration;
}  // namespace game

namespace content::menu {

/// The calibration: black, the mark barely above it, the hint, the slider and DONE. Over every other
/// panel (but the advertising question) while shown.
engine::SceneObject& brightnessPanel(engine::Scene& scene, engine::SceneObject* root, game::BrightnessCalibration& calibration,
                                     std::vector<game::LanguageManager::Label>& labels);


}  // namespace content::menu
