#pragma once
#include <array>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Slider.hpp"
#include "state/GameState.hpp"

namespace game {

class MonetizationManager;

/// The map panel: a map button asks for confirmation, YES asks for an interstitial and loads the map
/// once no advertisement is on screen, while the menu music fades out.
class MapsMenu : public engine::Behaviour {
public:
    MapsMenu(MenuState& menu, const AdsState& ads) : menu_(menu), ads_(ads) {}
    engine::AudioSource* musicSource = nullptr;         // scene: the main menu's music source
    std::array<engine::SceneObject*, 2> menus{};        // scene: main panel, map panel
    engine::SceneObject* confirmMap = nullptr;          // scene
    engine::SceneObject* startGamePanel = nullptr;      // scene: the loading panel
    engine::Ref<MonetizationManager> monetizationManager; // looked up at creation
    /// Follows the map scene's load (0 waiting, 1 done); optional.
    engine::Slider* loadingBar = nullptr;               // scene

    /// Volume per second the music loses once a map is confirmed.
    static constexpr float kFadePerSecond = 0.5f;

    void create() override;
    void update() override;

    void forestMapButton();
    void desertMapButton();
    void farmingMapButton();
    void noButton();
    void yesButton();
    void backButton();

    engine::Sequence showConfirmMapTime();
    engine::Sequence noButtonTime();
    engine::Sequence backButtonTime();
    engine::Sequence loadMapTime();

private:
    MenuState& menu_;
    const AdsState& ads_;
};

}  // namespace game
