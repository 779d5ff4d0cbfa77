#pragma once
// The game's gamepad bindings, handed to the input system at start: the engine knows pads, the game
// knows what its buttons mean.
#include "engine/input/Input.hpp"
#include "state/Vocabulary.hpp"

namespace vocab {

/// What the game hands the input system at start: which standard-pad controls press which game
/// button, and which stick each named axis reads.
inline engine::PadMap padMap() {
    using engine::PadAxis;
    using engine::PadButton;
    engine::PadMap map;
    map.buttons = {
        {kReloadButton, PadButton::West},
        {kUseButton, PadButton::South},
        {kFlashlightButton, PadButton::North},
        // Run is held, so either shoulder does, whichever hand is free.
        {kRunButton, PadButton::RightShoulder},
        {kRunButton, PadButton::LeftShoulder},
        {kPauseButton, PadButton::Start},
    };
    map.axes = {
        {std::string(kMoveXAxis), PadAxis::LeftX, 1.0f},
        {std::string(kMoveYAxis), PadAxis::LeftY, 1.0f},
        {std::string(kLookXAxis), PadAxis::RightX, 1.0f},
        {std::string(kLookYAxis), PadAxis::RightY, 1.0f},
    };
    return map;
}

}  // namespace vocab
