#pragma once
// The game's words, each written once: ground surfaces and what they sound like, the physics layers
// and tags, the scenes of the build table, and the game's buttons and axes (bound in PadMap.hpp).
// Every map, prefab and behaviour reads them from here.
#include <array>
#include <optional>
#include <string_view>


namespace vocab {

// ---- Ground surfaces --------------------------------------------------------------------------

/// Ground surfaces, numbered as GroundDetection.groundNumber numbers them.
enum class Surface : int { Grass = 0, Dirt = 1, Stone = 2, Wood = 3, Sand = 4 };

struct SurfaceRow {
    Surface surface;
    std::string_view tag;            ///< the ground collider's tag
    std::string_view footstepClips;  ///< name prefix of the footstep variants in the sound bank
    float volume;                    ///< footstep volume
    float runPitch;                  ///< footstep pitch while running (1.0 when walking)
};

/// One row per surface, in ground-number order.
inline constexpr std::array<SurfaceRow, 5> kSurfaces{{
    {Surface::Grass, "Grass", "footstepGrass", 1.0f, 1.2f},
    {Surface::Dirt, "Dirt", "footstepDirt", 0.8f, 1.2f},
    {Surface::Stone, "Stone", "footstepStone", 1.0f, 1.2f},
    {Surface::Wood, "Wood", "footstepWood", 1.0f, 1.2f},
    // Soft ground: quieter, and the running steps less sharp; still clear of the night around the player.
    {Surface::Sand, "Sand", "footstepSand", 0.75f, 1.06f},
}};

/// The row of a ground number; null outside 0..4.
constexpr const SurfaceRow* surfaceRow(int groundNumber) {
    if (groundNumber < 0 || groundNumber >= static_cast<int>(kSurfaces.size())) return nullptr;
    return &kSurfaces[static_cast<std::size_t>(groundNumber)];
}
constexpr const SurfaceRow& surfaceRow(Surface s) { return *surfaceRow(static_cast<int>(s)); }
/// The tag a collider of that surface carries (a NUL-terminated literal).
constexpr const char* surfaceTag(Surface s) { return surfaceRow(s).tag.data(); }
/// The surface a tag names, if it names one.
constexpr std::optional<Surface> surfaceOfTag(std::string_view tag) {
    for (const auto& row : kSurfaces)
        if (row.tag == tag) return row.surface;
    return std::nullopt;
}

// ---- Physics layers and tags --------------------------------------------------------------------

/// Layers the maps use.
enum Layer : int {
    kDefaultLayer = 0,
    kIgnoreRaycastLayer = 2,
    kGroundLayer = 8,
    kUsableLayer = 9,    ///< doors: what the crosshair turns red on (with the pages and batteries)
    kPlayerLayer = 10,   ///< the player's own body: never ground for its grounded test
    kPagesLayer = 11,    ///< the six pages: all that the pick-up looks for
    kBatteryLayer = 12,  ///< spare batteries on the map: what the flashlight's aim looks for
};

namespace tags {
/// The player's ray-target collider: what the monster's line of sight looks for.
inline constexpr const char* kPlayer = "Player";
/// The monster's own collider.
inline constexpr const char* kVantor = "Vantor";
/// A door's collider: what the use button opens and shuts.
inline constexpr const char* kDoor = "Door";
}  // namespace tags

// ---- Scenes ---------------------------------------------------------------------------------------

/// Build indices of the game's scenes.
enum BuildIndex : int { kMainMenu = 0, kWinScreen = 2, kForest = 3, kDesert = 4, kFarming = 5 };
inline constexpr const char* kMainMenuName = "Main Menu";
/// Loaded by name only, after a second death.
inline constexpr const char* kDeathName = "Death";

// ---- Gamepad ----------------------------------------------------------------------------------------

/// Game buttons, as the behaviours ask for them.
enum GameButton : int { kReloadButton = 1, kUseButton = 2, kFlashlightButton = 3, kRunButton = 4, kPauseButton = 9 };

/// Named axes the behaviours read.
inline constexpr std::string_view kMoveXAxis = "Player GPad Horizontal";
inline constexpr std::string_view kMoveYAxis = "Player GPad Vertical";
inline constexpr std::string_view kLookXAxis = "Cam GPad Horizontal";
inline constexpr std::string_view kLookYAxis = "Cam GPad Vertical";

}  // namespace vocab
