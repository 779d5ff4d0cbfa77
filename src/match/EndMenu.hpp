#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Image.hpp"
#include "state/GameState.hpp"

namespace game {

class MonetizationManager;

/// What the two end screens share: the banner at creation, and a button back to the main menu that
/// first asks for an interstitial and stays put while one is on screen.
class EndMenu : public engine::Behaviour {
public:
    EndMenu(const MenuState& menu, const AdsState& ads) : menu_(menu), ads_(ads) {}
    engine::Text* titleText = nullptr;     // scene
    engine::Text* continueText = nullptr;  // scene
    /// Found at creation; kept alive for the whole run.
    engine::Ref<MonetizationManager> monetizationManager;

    static constexpr double mainMenuDelay = 1.0;
    static constexpr int mainMenuIndex = 0;

    void create() override;
    /// Bound to the screen's button.
    void continueButton();

protected:
    /// Sets the labels for the current language.
    virtual void writeTexts() = 0;

private:
    engine::Sequence continueTime();

protected:
    const MenuState& menu_;
    const AdsState& ads_;
};

/// The death screen, in the scene "Death".
class DeathMenu : public EndMenu {
public:
    using EndMenu::EndMenu;

protected:
    void writeTexts() override;
};

/// The win screen, in the win scene; its button keeps the scene's own text.
class WinMenu : public EndMenu {
public:
    using EndMenu::EndMenu;

protected:
    void writeTexts() override;
};

}  // namespace game
