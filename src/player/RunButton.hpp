#pragma once
#include "engine/core/Behaviour.hpp"
#include "state/GameState.hpp"

namespace game {

/// Turns finger presses on the run button into RunButton.isPressed. A press while the stick is
/// deflected is ignored and not remembered.
class RunButton : public engine::Behaviour {
public:
    explicit RunButton(MatchState& match) : match_(match) {}
    /// Bound to the button's pointer-down event.
    void onPointerDown();
    /// Bound to the button's pointer-up event.
    void onPointerUp();

private:
    MatchState& match_;
};

}  // namespace game
