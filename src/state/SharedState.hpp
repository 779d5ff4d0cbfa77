#pragma once
// The class-level fields through which the game's behaviours talk: one value each for the whole run,
// surviving scene loads. Grouped by the class that owns them, so code reads shared::VantorAI.fear.
#include <cstdint>
#include <string>

#include "engine/core/Math.hpp"

namespace shared {

struct CharacterMovementFields {
    bool canMove = false;
    bool isWalking = false;
    bool isRunning = false;
};
struct CharacterCameraFields {
    bool canMove = false;
    engine::Vec2 lookInput{0, 0};
};
struct CanRunFields {
    bool canRun = false;
};
struct RunButtonFields {
    bool isPressed = false;
};
/// Surface kinds: 0 grass, 1 dirt, 2 stone, 3 wood, 4 sand.
struct GroundDetectionFields {
    std::int32_t groundNumber = 0;
};

struct VantorAIFields {
    float fear = 0.0f;  ///< the fear meter, 0..1
    bool canTeleport = false;
};

struct PagesSystemFields {
    std::int32_t pagesCount = 0;
};
struct DeadFields {
    bool isDead = false;
    bool reviveMenuEnabled = false;
    bool vantorImageEnabled = false;
    bool canStaticEffect = false;
};
struct GameMenuFields {
    bool isPaused = false;
    std::int32_t sensitivityValue = 0;
    std::int32_t drawDistanceValue = 0;
};

struct MainMenuFields {
    std::int32_t currentGraphics = 0;    ///< 0 low, 1 medium, 2 high
    std::int32_t currentAliasing = 0;    ///< sample count 0, 2 or 8
    std::int32_t currentDifficulty = 0;  ///< 0 easy, 1 normal, 2 hard
    bool isUsingGamepad = false;
};
struct MapsMenuFields {
    std::int32_t mapNumber = 0;  ///< build index: 3 forest, 4 desert, 5 farming
    bool startMap = false;
};
struct MenuSkinSelectFields {
    std::int32_t currentSkin = 0;  ///< 0 default, 1 pumpkin, 2 enderman
};

struct LanguageManagerFields {
    std::int32_t currentLanguage = 0;  ///< 0 English, 1 Portuguese, 2 Spanish
    std::string mainLanguage;          ///< the device language as the platform reports it
};

/// The advertising service's game identifier: a setting of the build.
std::string buildAdsGameId();

struct MonetizationManagerFields {
    bool interstitialIsShowing = false;
    std::string adsID = buildAdsGameId();
};
struct DetectButtonIsClickedFields {
    std::string itemButtonName;  ///< offer name of the rewarded offer asked for last
};
struct UnlockDesertFields {
    std::int32_t desertButtonEnable = 0;
};
struct UnlockFarmingFields {
    std::int32_t farmingButtonEnable = 0;
};
struct UnlockPumpkinSkinFields {
    std::int32_t pumpkinSkinButtonEnable = 0;
};
struct UnlockEndermanSkinFields {
    std::int32_t endermanSkinButtonEnable = 0;
};

inline CharacterMovementFields CharacterMovement;
inline CharacterCameraFields CharacterCamera;
inline CanRunFields CanRun;
inline RunButtonFields RunButton;
inline GroundDetectionFields GroundDetection;
inline VantorAIFields VantorAI;
inline PagesSystemFields PagesSystem;
inline DeadFields Dead;
inline GameMenuFields GameMenu;
inline MainMenuFields MainMenu;
inline MapsMenuFields MapsMenu;
inline MenuSkinSelectFields MenuSkinSelect;
inline LanguageManagerFields LanguageManager;
inline MonetizationManagerFields MonetizationManager;
inline DetectButtonIsClickedFields DetectButtonIsClicked;
inline UnlockDesertFields UnlockDesert;
inline UnlockFarmingFields UnlockFarming;
inline UnlockPumpkinSkinFields UnlockPumpkinSkin;
inline UnlockEndermanSkinFields UnlockEndermanSkin;

/// Sets every field back to its value at application start, as a fresh run would have it.
void resetAll();

}  // namespace shared
