#pragma once
#include "engine/core/Behaviour.hpp"

namespace game {

/// Whether one door stands open; the door's animator follows it through "isOpen".
class DoorState : public engine::Behaviour {
public:
    bool doorIsOpen = false;  // scene: a door may start open
};

}  // namespace game
