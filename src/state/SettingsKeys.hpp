#pragma once
// Every key the game keeps in the settings store, with the value a reader uses when the key is missing.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class SettingsStore;
}

namespace keys {

struct Key {
    std::string_view name;
    /// What a reader uses when the key is missing; nullopt where nothing reads it, or where another rule
    /// decides (the language follows the device).
    std::optional<std::int32_t> whenMissing;
};

inline constexpr Key graphics{"graphics", 2};
inline constexpr Key aliasing{"aliasing", std::nullopt};
inline constexpr Key musicVolume{"musicVolume", 4};
inline constexpr Key difficulty{"difficulty", 1};
inline constexpr Key fpsLimit{"fpsLimit", 0};
inline constexpr Key usingGamepad{"usingGamepad", 0};
inline constexpr Key currentLanguage{"currentLanguage", std::nullopt};
inline constexpr Key sensitivity{"sensitivity", 12};
inline constexpr Key drawDistance{"drawDistance", std::nullopt};
inline constexpr Key skinSelected{"skinSelected", 0};
inline constexpr Key desertUnlocked{"desertUnlocked", 0};
inline constexpr Key farmingUnlocked{"farmingUnlocked", 0};
inline constexpr Key pumpkinSkin{"pumpkinSkin", 0};
inline constexpr Key endermanSkin{"endermanSkin", 0};
inline constexpr Key removeADS{"removeADS", 0};
/// The player's answer to the advertising question: 1 personalised, 0 not; missing until asked.
inline constexpr Key adsPersonalised{"adsPersonalised", std::nullopt};

// The comfort options; each default is the game as it played before they existed.
/// 1 turns the vertical look upside down (finger or stick up looks down).
inline constexpr Key invertLook{"invertLook", 0};
/// The gamepad's look speed, in percent of the look sensitivity.
inline constexpr Key padSensitivity{"padSensitivity", 100};
/// The on-screen stick's dead zone, in percent of its reach.
inline constexpr Key stickDeadZone{"stickDeadZone", 10};
/// 1 puts the stick's centre where the left thumb lands instead of at its fixed place.
inline constexpr Key floatingStick{"floatingStick", 0};
/// 1 mirrors the match's controls: the stick on the right, the look and the buttons on the left.
inline constexpr Key leftHanded{"leftHanded", 0};
/// 0 keeps the phone (or the gamepad) still; anything else lets it vibrate.
inline constexpr Key vibration{"vibration", 1};

/// The picture's brightness: the calibration slider's position 0..15, 5 leaving the picture as drawn;
/// missing until the player first closes the calibration, which the first start opens.
inline constexpr Key brightness{"brightness", 5};
/// 1 shows short captions for the sounds that matter in a match.
inline constexpr Key captions{"captions", 0};
/// 1 softens the thunder's flash and the static's changes, and turns off effects that shake or fringe.
inline constexpr Key reducedFlashing{"reducedFlashing", 0};

inline constexpr std::array<Key, 25> all{graphics,        aliasing,     musicVolume,  difficulty,      fpsLimit,
                                         usingGamepad,    currentLanguage, sensitivity, drawDistance, skinSelected,
                                         desertUnlocked,  farmingUnlocked, pumpkinSkin, endermanSkin, removeADS,
                                         adsPersonalised, invertLook,   padSensitivity, stickDeadZone, floatingStick,
                                         leftHanded,      vibration,    brightness,   captions,     reducedFlashing};

/// Developer option, not one of the player's: 1 shows the frame counter in a match.
inline constexpr Key showFrameRate{"showFrameRate", 0};

/// The stored value, or the key's default when it is missing (0 where the key has none).
std::int32_t readOr(const engine::SettingsStore& store, const Key& key);
/// A stored boolean: on exactly when the stored value is 1.
bool readFlag(const engine::SettingsStore& store, const Key& key);

}  // namespace keys
