/*
 * Supplies the advertising identifier set by the build and resets the shared field groups by
 * assigning each a freshly built struct.
 */
#include "state/SharedState.hpp"

#ifndef VANTOR_ADS_GAME_ID
#error "VANTOR_ADS_GAME_ID must be set by the build"
#endif

namespace shared {

std::string buildAdsGameId() { return VANTOR_ADS_GAME_ID; }

// A group added to the header needs a line here too, or its values outlive the reset.
void resetAll() {
    CharacterMovement = {};
    CharacterCamera = {};
    CanRun = {};
    RunButton = {};
    GroundDetection = {};
    VantorAI = {};
    PagesSystem = {};
    Dead = {};
    GameMenu = {};
    MainMenu = {};
    MapsMenu = {};
    MenuSkinSelect = {};
    LanguageManager = {};
    MonetizationManager = {};
    DetectButtonIsClicked = {};
    UnlockDesert = {};
    UnlockFarming = {};
    UnlockPumpkinSkin = {};
    UnlockEndermanSkin = {};
}

}  // namespace shared
