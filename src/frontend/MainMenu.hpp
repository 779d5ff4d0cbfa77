#pragma once
#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "state/GameState.hpp"

namespace game {

/// The main menu: switches its four panels, restores the options at creation and applies and saves
/// them at the options' Back, plays the menu music, shows the remove-ads button, opens the outside pages.
class MainMenu : public engine::Behaviour {
public:
    explicit MainMenu(MenuState& menu) : menu_(menu) {}
    engine::AudioSource* musicsSource = nullptr;        // scene
    std::vector<engine::AudioClipPtr> musicClips;       // scene: at least one track
    engine::Slider* graphicsSlider = nullptr;           // scene: 0..2
    engine::Slider* aliasingSlider = nullptr;           // scene: 0..2
    engine::Slider* musicSlider = nullptr;              // scene: 0..10
    engine::Text* musicVolumeLabel = nullptr;           // scene
    engine::Slider* difficultySlider = nullptr;         // scene: 0..2
    engine::Toggle* fpsLimitToggle = nullptr;           // scene
    engine::Toggle* gamepadToggle = nullptr;            // scene
    std::array<engine::SceneObject*, 4> menus{};        // scene: main, options, map, store
    engine::SceneObject* removeAdsButton = nullptr;     // scene

    /// The three outside pages; settings of the build.
    std::string rateGameUrl, gravemoorUrl, youtubeUrl;  // scene

    enum Panel { kMainPanel = 0, kOptionsPanel = 1, kMapPanel = 2, kStorePanel = 3 };

    void create() override;
    void update() override;

    void startGameButton();
    void optionsButton();
    void storeButton();
    void backButton();
    void rateGameButton();
    void quitButton();
    void openYoutube();
    void openGravemoor();

    engine::Sequence startGameButtonTime();
    engine::Sequence optionsButtonTime();
    engine::Sequence storeButtonTime();
    engine::Sequence backButtonTime();
    engine::Sequence rateGameButtonTime();

    /// Anti-aliasing sample counts by slider position.
    static constexpr int kAliasingSamples[3] = {0, 2, 8};

private:
    void show(int panel, bool on);
    void applyFrameRate(bool limited);
    void open(const std::string& url);
    std::minstd_rand random_{0x5eed};
    /// The graphics slider's position when the menu opened, while the device's level is still being
    /// picked (-1 otherwise): the pick moves the slider only if the player has not.
    float graphicsAwaitingFit_ = -1;

private:
    MenuState& menu_;
};

/// True for an address the menu may open: http or https, no blanks or control characters.
bool isOutsidePage(std::string_view url);

}  // namespace game
