#pragma once
#include <vector>

#include "engine/core/Scene.hpp"
#include "state/Vocabulary.hpp"

namespace content {

// The build indices and scene names live with the rest of the game's words.
using vocab::BuildIndex;
using vocab::kDeathName;
using vocab::kDesert;
using vocab::kFarming;
using vocab::kForest;
using vocab::kMainMenu;
using vocab::kMainMenuName;
using vocab::kWinScreen;
/// Where the application starts, on every platform: the main menu.
inline constexpr int kStartScene = kMainMenu;

/// @brief Starts, on worker threads, what the start scene's first frame waits for and needs no window
/// for (its painted textures): call it first thing, and the window opens meanwhile.
void prepareStartScene();

/// The build table: every scene the game can load, with its builder.
engine::SceneTable gameScenes();

void buildMainMenu(engine::Scene& scene);
void buildWinScreen(engine::Scene& scene);
void buildForest(engine::Scene& scene);
void buildDesert(engine::Scene& scene);
void buildFarming(engine::Scene& scene);
void buildDeathScreen(engine::Scene& scene);
/// The three maps as a load's steps, a frame each, so the loading bar follows the build.
std::vector<engine::BuildStep> forestSteps();
std::vector<engine::BuildStep> desertSteps();
std::vector<engine::BuildStep> farmingSteps();

}  // namespace content
