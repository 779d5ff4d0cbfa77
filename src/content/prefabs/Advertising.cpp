#include "content/prefabs/Advertising.hpp"

#include "content/prefabs/GravemoorAd.hpp"
#include "ads/DetectButtonIsClicked.hpp"
#include "ads/MonetizationManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "state/GameState.hpp"

namespace content {

game::MonetizationManager& makeAdvertising(engine::Scene& scene) {
    // Every scene that asks for advertisements passes here first: the network has what it shows before
    // it can be asked to show it.
    gravemoor::install();
    if (!scene.manager().findObjectOfType<game::DetectButtonIsClicked>(true))
        scene.createObject("DetectButtonIsClicked").addComponent<game::DetectButtonIsClicked>();
    if (game::MonetizationManager* live = game::findMonetizationManager()) return *live;
    return scene.createObject("MonetizationManager").addComponent<game::MonetizationManager>(game::currentState().ads);
}

}  // namespace content
