#pragma once
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/ui/Image.hpp"
#include "localization/TextTable.hpp"
#include "state/GameState.hpp"

namespace game {

/// Decides the game's language in the main menu (stored choice, else the device's) and writes every
/// text of the menu's panels in it, every frame, so a language button switches them all at once.
class LanguageManager : public engine::Behaviour {
public:
    explicit LanguageManager(MenuState& menu) : menu_(menu) {}
    struct Label {
        loc::TextId id;
        engine::Text* text;
    };
    std::vector<Label> labels;                     // scene: every menu text, by its row in the table
    engine::Text* englishLabel = nullptr;          // scene: the three language buttons' labels
    engine::Text* portugueseLabel = nullptr;       // scene
    engine::Text* spanishLabel = nullptr;          // scene
    engine::Text* confirmTitle = nullptr;          // scene: titled after the chosen map

    /// The chosen language button's label colour; the other two are white.
    static constexpr engine::Color32 kChosenColor{128, 80, 93, 255};

    void create() override;
    void update() override;

    void selectEnglish();
    void selectPortuguese();
    void selectSpanish();

private:
    void select(int language);
    const engine::Text* labelOf(loc::TextId id) const;

private:
    MenuState& menu_;
};

}  // namespace game
