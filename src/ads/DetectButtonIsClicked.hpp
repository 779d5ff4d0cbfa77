#pragma once
#include "engine/core/Behaviour.hpp"

namespace game {

/// Holds the offer name of the rewarded offer asked for last (DetectButtonIsClicked.itemButtonName
/// of the game state), through which a finished advertisement reaches the one offer that asked for it.
/// Kept alive across scene loads.
class DetectButtonIsClicked : public engine::Behaviour {
public:
    void create() override;
};

}  // namespace game
