#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/SceneObject.hpp"

namespace game {

/// The advertising question: on the first start, before any advertisement, the panel asks whether
/// advertisements may be personalised; one tap answers it for good (kept in the settings), and the
/// options' line opens it again. The answer goes to the advertising service, which starts once it has one.
class AdConsent : public engine::Behaviour {
public:
    engine::SceneObject* panel = nullptr;  // scene: covers the menu until answered

    /// Opens the panel while the player has never answered.
    void create() override;
    void open();
    void personalisedButton() { choose(true); }
    void notPersonalisedButton() { choose(false); }

private:
    void choose(bool personalised);
};

}  // namespace game
