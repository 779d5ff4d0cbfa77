#pragma once
#include "engine/core/Behaviour.hpp"

namespace game {

/// Turns finger presses on the run button into RunButton.isPressed. A press while the stick is
/// deflected is ignored and not remembered.
class RunButton : public engine::Behaviour {
public:
    /// Bound to the button's pointer-down event.
    void OnPointerDown();
    /// Bound to the button's pointer-up event.
    void OnPointerUp();
};

}  // namespace game
