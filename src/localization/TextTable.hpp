#pragma once
// Every text the player reads, one row per text with its English, Portuguese and Spanish.
#include <array>
#include <span>
#include <string_view>

namespace loc {

/// Language indices, as every localized screen reads them.
enum Language : int { kEnglish = 0, kPortuguese = 1, kSpanish = 2 };
inline constexpr int kLanguageCount = 3;
/// Readers write texts for 0, 1 and 2 and leave them alone for any other index.
constexpr bool isLanguage(int index) { return index >= 0 && index < kLanguageCount; }

enum class TextId : int {
    // Main panel.
    StartGame, Multiplayer, Options, Quit, RateGame, RemoveAds, FollowNewGame,
    // Options panel.
    OptionsTitle, OptionsBack, Graphics, GraphicsLow, GraphicsMedium, GraphicsHigh, Volume, Difficulty,
    DifficultyEasy, DifficultyNormal, DifficultyHard, FpsLimit, Gamepad, LanguageCaption,
    // Map, confirm and loading panels.
    ForestMap, DesertMap, FarmingMap, Soon, No, Yes, MapBack, CollectPagesHint, Loading, ConfirmPrefix,
    // Store panel.
    StoreTitle, StoreBack, SkinDefault, SkinPumpkin, SkinWraith,
    // The notice behind buttons that lead nowhere yet.
    NotAvailable, TapToClose,
    // The unlock buttons of the locked maps and skins: one advertisement each.
    UnlockWithAd,
    // An offer's button (unlock, revive) while no advertisement is ready yet.
    AdLoading,
    // Anti-aliasing caption and its positions (not in the original menu wording, ours).
    AntiAliasing, AntiAliasingOff,
    // Over the menu while the window is narrower than 4:3: the menu is laid out for a screen held sideways.
    TurnSideways,
    // The match.
    AllPagesCollected, Sensitivity, DrawDistance, PauseMainMenu, Continue, YouAreDead, ReviveMainMenu, Revive,
    // The six pages' lines.
    Page1, Page2, Page3, Page4, Page5, Page6,
    // The built-in network's advertisement: its corner labels ({n}: seconds left), then the card's words.
    AdLabel, AdPlainCountdown, AdRewardIn, AdRewardEarned, AdBannerTag, AdTagline, AdPlayFree,
    // The advertising question at the first start, and its line in the options.
    ConsentTitle, ConsentLine1, ConsentLine2, ConsentPersonalised, ConsentNotPersonalised, AdChoice,
    // Said once when the device refuses to keep the settings (storage full, refused, or none given).
    ProgressNotSaved,
    // Said by the page when the phone takes the graphics context and does not give it back, and its button.
    GraphicsLost, Reload,
    // The options' second panel: look, stick, hands and vibration.
    More, MoreTitle, PadLook, StickDeadZone, InvertLook, FloatingStick, LeftHanded, Vibration,
    // The brightness calibration (the first start and the options) and the comfort switches.
    BrightnessTitle, BrightnessHint, BrightnessDone, BrightnessButton, CaptionsOption, ReducedFlashingOption,
    // The match's captions of the sounds that matter.
    CaptionStaticRising, CaptionSecondStatic, CaptionDoorOpens, CaptionDoorCloses, CaptionThunder, CaptionJumpscare,
    CaptionHeartbeat, CaptionSting, CaptionPresence, CaptionVantorNear,
    // The trailhead boards: their heading, the start's mark, and the landmarks they name.
    BoardHeading, BoardYouAreHere,
    MarkCabin, MarkFallenTree, MarkOutcrop, MarkFootbridge, MarkTruck, MarkStoneRing, MarkLookout, MarkWell,
    MarkGasStation, MarkWreckedCar, MarkWestShack, MarkEastShack, MarkWaterTower, MarkCamp, MarkBillboard, MarkBridge,
    MarkFarmhouse, MarkBarn, MarkWindmill, MarkScarecrow, MarkJetty, MarkHayStack, MarkTractor, MarkSilo,
    Count
};

struct TextRow {
    TextId id;
    std::array<std::string_view, kLanguageCount> text;  ///< English, Portuguese, Spanish
};

/// The table, in TextId order.
std::span<const TextRow> textTable();
/// The text of `id` in `language` (0..2; any other index gives English, for scene defaults only).
std::string_view text(TextId id, int language = kEnglish);
/// The language of a device language tag ("pt-BR" → Portuguese, "es" → Spanish, anything else English).
Language languageOfDevice(std::string_view tag);

}  // namespace loc
