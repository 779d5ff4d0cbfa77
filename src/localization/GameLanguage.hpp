#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Image.hpp"
#include "state/GameState.hpp"

namespace game {

/// Writes the fixed texts of the match's screens in the language chosen in the main menu, once, at the
/// match's creation. Labels left null are skipped (a screen the map does not have).
class GameLanguage : public engine::Behaviour {
public:
    explicit GameLanguage(const MenuState& menu) : menu_(menu) {}
    engine::Text* collectPagesHint = nullptr;      // scene
    engine::Text* allPagesNotice = nullptr;        // scene
    engine::Text* loadingLabel = nullptr;          // scene
    engine::Text* sensitivityCaption = nullptr;    // scene
    engine::Text* drawDistanceCaption = nullptr;   // scene
    engine::Text* pauseMainMenuButton = nullptr;   // scene
    engine::Text* continueButton = nullptr;        // scene
    engine::Text* reviveTitle = nullptr;           // scene
    engine::Text* reviveMainMenuButton = nullptr;  // scene
    engine::Text* reviveButton = nullptr;          // scene
    engine::Text* reviveLoadingCaption = nullptr;  // scene: the revive button while no advertisement is ready

    void create() override;

private:
    const MenuState& menu_;
};

}  // namespace game
