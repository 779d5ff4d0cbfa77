#pragma once
#include "engine/core/Scene.hpp"

namespace content {

/// Build indices of the game's scenes.
enum BuildIndex : int { kMainMenu = 0, kUnused = 1, kWinScreen = 2, kForest = 3, kDesert = 4, kFarming = 5 };
inline constexpr const char* kMainMenuName = "Main Menu";
inline constexpr const char* kDeathName = "Death";
/// Where the application starts: the forest, until the main menu is built.
inline constexpr int kStartScene = kForest;

/// The build table: every scene the game can load, with its builder.
engine::SceneTable gameScenes();

void buildMainMenu(engine::Scene& scene);
void buildWinScreen(engine::Scene& scene);
void buildForest(engine::Scene& scene);
void buildDesert(engine::Scene& scene);
void buildFarming(engine::Scene& scene);
void buildDeathScreen(engine::Scene& scene);

}  // namespace content
