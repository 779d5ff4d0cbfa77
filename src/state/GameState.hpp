#pragma once
// The fields through which the game's behaviours talk, grouped by the class that writes them
// (state.match.VantorAI.fear). They belong to one engine, not to the process: each behaviour is handed
// the parts it reads and writes when its scene is built.
#include <cstdint>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {
class Engine;
}

namespace game {

/// The movement's own flags. Each step of the match that takes the body from the player or gives it
/// back writes them too, since each is the one moment it happens: the walk-in (CharacterStartAnimation:
/// off, walking, then handed over), the finish (PagesSystem: off), death (Dead: all off) and the revive
/// offer (ReviveMenu: not running when it opens, free to move through the grace after a revive).
struct CharacterMovementFields {
    bool canMove = false;
    bool isWalking = false;
    bool isRunning = false;
};
struct CharacterCameraFields {
    /// Look's own switch (CharacterCamera: on when made); the walk-in holds it off until it hands over
    /// (CharacterStartAnimation), and the finish turns it off for good (PagesSystem).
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
    /// The fear meter, 0..1. Two writers by design: the Vantor raises and lowers it every frame while
    /// it sees the player (VantorAI, which also clears it when it is made), and death handling (Dead)
    /// pins it full at the moment of death and empties it when the revive offer opens, so the pause
    /// menu and the fear effects read the death's value, not the last frame's sight.
    float fear = 0.0f;
    /// The Vantor is active. Two writers by design: the Vantor switches itself off when it is made
    /// (VantorAI), and the pages switch it on each frame once one is held (PagesSystem), since the hunt
    /// starts with the first page.
    bool canTeleport = false;
};

struct PagesSystemFields {
    std::int32_t pagesCount = 0;
};
struct DeadFields {
    bool isDead = false;
    /// The revive offer is open: death opens it (Dead), the offer closes it when it is answered
    /// (ReviveMenu), and the panel follows the flag.
    bool reviveMenuEnabled = false;
    bool vantorImageEnabled = false;
    /// Fear effects allowed: on when death handling is made and off once the revive offer has opened
    /// (Dead), on again at the revive's re-arm (ReviveMenu), which is the one that knows when the grace
    /// ends.
    bool canStaticEffect = false;
};
/// The heartbeat's clock, kept by the hunt's sounds (DreadSound) whether or not the beat is audible
/// (music at 0, no sound device), so the felt beat (MatchVibration, later in the frame) lands on it.
struct DreadSoundFields {
    std::int32_t heartbeats = 0;  ///< beats struck this match; one more in each frame that strikes one
    float beatFear = 0.0f;        ///< the meter the last beat was struck at, before later writers move it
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

/// What a match's behaviours share: the player's flags, the fear, the pages, death and pause. One per
/// engine, so the fields a match's creation does not set back (the run button held, the ground last
/// probed, the look input) carry into the next match as they always have; each match's creation steps
/// set back the rest. The match's builders (content/prefabs) hand each behaviour they make this part of
/// the engine being built.
struct MatchState {
    CharacterMovementFields CharacterMovement;
    CharacterCameraFields CharacterCamera;
    CanRunFields CanRun;
    RunButtonFields RunButton;
    GroundDetectionFields GroundDetection;
    VantorAIFields VantorAI;
    PagesSystemFields PagesSystem;
    DeadFields Dead;
    DreadSoundFields DreadSound;
    GameMenuFields GameMenu;
};

/// The choices made in the menus, which every later scene reads: options, map, skin, language.
struct MenuState {
    MainMenuFields MainMenu;
    MapsMenuFields MapsMenu;
    MenuSkinSelectFields MenuSkinSelect;
    LanguageManagerFields LanguageManager;
};

/// The advertising manager's word, the offer asked for last and the unlock flags.
struct AdsState {
    MonetizationManagerFields MonetizationManager;
    DetectButtonIsClickedFields DetectButtonIsClicked;
    UnlockDesertFields UnlockDesert;
    UnlockFarmingFields UnlockFarming;
    UnlockPumpkinSkinFields UnlockPumpkinSkin;
    UnlockEndermanSkinFields UnlockEndermanSkin;
};

/// One game's state: made with its engine at each field's start value, gone with it. A new engine is a
/// new game; two engines in one process never see each other's.
struct GameState {
    MatchState match;
    MenuState menu;
    AdsState ads;
};

/// The game state of `engine`.
GameState& stateOf(engine::Engine& engine);
/// The game state of the engine running now (for builders, which run inside their engine's load).
GameState& currentState();

}  // namespace game
