/*
 * Pairs each build index with its name and builder in one table; the death screen is entered under
 * index -1.
 */
#include "content/Scenes.hpp"

namespace content {

engine::SceneTable gameScenes() {
    return engine::SceneTable{
        {kMainMenu, kMainMenuName, buildMainMenu},
        {kUnused, "", {}},  // never loaded
        {kWinScreen, "", buildWinScreen},
        {kForest, "", buildForest},
        {kDesert, "", buildDesert},
        {kFarming, "", buildFarming},
        {-1, kDeathName, buildDeathScreen},
    };
}

}  // namespace content
