#pragma once
// Reaching one of the menu's panels by the menu's own buttons, as a player would: for the screenshot
// program and the browser's test page, which picture every panel.
#include <string_view>

#include "engine/core/SceneManager.hpp"

namespace content::menu {

enum class LoadShot {
    Real,  ///< "loading" presses YES on the forest: the map really loads behind the panel
    Held,  ///< "loading" shows the panel with its bar half way and asks for no load
};

/// Opens `panel` (main, options, more, brightness, maps, confirm, loading, store, notice, consent) on the loaded menu; the panels
/// appear a tenth of a second later, as after a tap. False with no menu loaded or for an unknown name.
bool openPanel(engine::SceneManager& scenes, std::string_view panel, LoadShot loading = LoadShot::Real);

}  // namespace content::menu
