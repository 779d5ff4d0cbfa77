#pragma once
// The menu's comfort screens: the brightness calibration and the card of comfort switches.
#include <vector>

#include "engine/core/Scene.hpp"
#include "localization/LanguageManager.hpp"

namespace game {
class BrightnessCalibration;
class MainMenu;
}  // namespace game

namespace content::menu {

/// The calibration: black, the mark barely above it, the hint, the slider and DONE. Over every other
/// panel (but the advertising question) while shown.
engine::SceneObject& brightnessPanel(engine::Scene& scene, engine::SceneObject* root, game::BrightnessCalibration& calibration,
                                     std::vector<game::LanguageManager::Label>& labels);

/// The card reached from the options: the brightness calibration's button and the captions and
/// reduced-flashing switches, which the options' Back keeps with the others.
engine::SceneObject& accessibilityPanel(engine::Scene& scene, engine::SceneObject* root, game::MainMenu& main,
                                        game::BrightnessCalibration& calibration,
                                        std::vector<game::LanguageManager::Label>& labels);

}  // namespace content::menu
