/*
 * Turns a panel's name into calls on the menu's own components, looked up afresh each time, with
 * no state kept here. The two first-start panels are settled first, opened if named and otherwise
 * hidden; after that the name picks button handlers to run or panels to switch directly.
 */
#include "content/menu/MenuPanels.hpp"

#include "engine/ui/Slider.hpp"
#include "frontend/AdConsent.hpp"
#include "frontend/BrightnessCalibration.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/MapsMenu.hpp"
#include "frontend/MoreOptions.hpp"
#include "frontend/NoticePanel.hpp"

namespace content::menu {

bool openPanel(engine::SceneManager& scenes, std::string_view panel, LoadShot loading) {
    auto* main = scenes.findObjectOfType<game::MainMenu>();
    auto* maps = scenes.findObjectOfType<game::MapsMenu>();
    auto* notice = scenes.findObjectOfType<game::NoticePanel>();
    // All three must exist whichever panel is named, and this comes before anything is changed.
    if (!main || !maps || !notice) return false;
    // The first start's advertising question stands over every panel: a picture of another panel
    // sets it aside unanswered.
    if (auto* consent = scenes.findObjectOfType<game::AdConsent>()) {
        if (panel == "consent") {
            consent->open();
            return true;
        }
        // Hidden before the name is fully checked, so an unknown name returns false with this
        // panel already put away.
        if (consent->panel) consent->panel->setActive(false);
    }
    // So does the first start's brightness calibration, under it.
    if (auto* calibration = scenes.findObjectOfType<game::BrightnessCalibration>()) {
        if (panel == "brightness") {
            calibration->open();
            return true;
        }
        if (calibration->panel) calibration->panel->setActive(false);
    }
    // Presses nothing, so an options or maps panel opened by an earlier call stays as it is.
    if (panel == "main") return true;
    if (panel == "options") main->optionsButton();
    else if (panel == "more") {
        auto* more = scenes.findObjectOfType<game::MoreOptions>();
        if (!more) return false;
        // The panel it opens from, open already: the two changes land in the same frame.
        if (auto* p = main->menus[game::MainMenu::kMainPanel]) p->setActive(false);
        if (auto* p = main->menus[game::MainMenu::kOptionsPanel]) p->setActive(true);
        more->moreButton();
    }
    else if (panel == "maps") main->startGameButton();
    else if (panel == "confirm") {
        main->startGameButton();
        maps->forestMapButton();
    } else if (panel == "loading" && loading == LoadShot::Real) {
        // The same two presses as "confirm", then YES, all within one call.
        main->startGameButton();
        maps->forestMapButton();
        maps->yesButton();
    } else if (panel == "loading") {
        // Switched directly, without yesButton(); a null panel or bar is skipped and the result is
        // still true.
        if (auto* p = maps->menus[0]) p->setActive(false);
        if (auto* p = maps->startGamePanel) p->setActive(true);
        if (maps->loadingBar) maps->loadingBar->setValue(0.5f);
    } else if (panel == "store") main->storeButton();
    else if (panel == "notice") notice->showNotice();
    else return false;
    return true;
}

}  // namespace content::menu
