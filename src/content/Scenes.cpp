/*
 * Pairs each scene's index and name with its builder, and starts painting the menu backdrop early.
 */
#include "content/Scenes.hpp"

#include "content/menu/MenuBackdrop.hpp"

namespace content {

void prepareStartScene() { menu::paintBackdropAhead(); }

engine::SceneTable gameScenes() {
    // Only the three maps also pass step lists; the death screen has index -1 and carries a name.
    return engine::SceneTable{
        {kMainMenu, kMainMenuName, buildMainMenu},
        {kWinScreen, "", buildWinScreen},
        {kForest, "", buildForest, forestSteps},
        {kDesert, "", buildDesert, desertSteps},
        {kFarming, "", buildFarming, farmingSteps},
        {-1, kDeathName, buildDeathScreen},
    };
}

}  // namespace content
