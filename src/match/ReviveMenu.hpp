#pragma once
#include <string_view>
#include <vector>

#include "engine/ads/AdService.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "state/GameState.hpp"

namespace game {

class MonetizationManager;

/// The revive offer: an advertisement watched to the end lets the player go on where they died, with
/// eight seconds in which the Vantor is unseen and the meter cannot rise; or back to the main menu.
/// A listener of the advertising service for as long as it exists: the listener base unregisters it
/// when its scene is gone.
class ReviveMenu : public engine::Behaviour, public engine::AdListener {
public:
    ReviveMenu(MatchState& match, AdsState& ads) : match_(match), ads_(ads) {}
    std::vector<engine::AudioSource*> ambienceAudio;          // scene: entries 0..2 back to 1 at the re-arm
    std::vector<engine::SceneObject*> menus;                  // scene: entries 0 and 1 shown at the revive
    engine::SceneObject* characterRaycastCollider = nullptr;  // scene
    engine::Component* vantorRenderer = nullptr;              // scene: the Vantor's visible body
    engine::Button* reviveButton = nullptr;                   // scene
    engine::Text* reviveCaption = nullptr;                    // scene: dimmed with the button

    /// Found at creation; kept alive for the whole run.
    engine::Ref<MonetizationManager> monetizationManager;
    bool rewardedIsReady = false;
    bool rewardedCompleted = false;

    static constexpr double graceSeconds = 8.0;
    static constexpr double closeDelay = 0.5;
    static constexpr double mainMenuDelay = 0.1;
    static constexpr const char* mainMenuScene = "Main Menu";

    void create() override;
    void update() override;
    /// Hides the body again after the frame's timed sequences, before it is drawn.
    void lateUpdate() override;

    /// Bound to the revive button.
    void onReviveButton();
    /// Bound to the main-menu button.
    void mainMenuButton();

    // Advertising callbacks; ready and started change nothing.
    void onAdFinished(std::string_view placementId, engine::ShowResult result) override;
    void onAdError(std::string_view message) override;

private:
    engine::Sequence mainMenuTime();
    engine::Sequence canStaticEffectTime();
    engine::Sequence disableReviveMenu();

private:
    MatchState& match_;
    AdsState& ads_;
};

}  // namespace game
