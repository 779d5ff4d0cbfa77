#pragma once
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

/// Lays the match's touch controls out as the options ask, once, at its creation: mirrored for a
/// left-handed player (the stick on the right, the run button and the rest on the left), the stick's
/// dead zone, and the floating stick, which takes a thumb anywhere in the lower part of its side.
class ControlsLayout : public engine::Behaviour {
public:
    std::vector<engine::RectTransform*> controls;  // scene: every control of the match's screen
    engine::Joystick* joystick = nullptr;          // scene: one of the controls

    /// The floating stick's part of the screen, in the HUD's canvas units from its bottom corner, and
    /// where in it the stick rests (its fixed place) while no thumb holds it.
    static constexpr engine::Vec2 kFloatingArea{600, 620};
    static constexpr engine::Vec2 kFloatingAreaCentre{320, 330};

    void create() override;

    /// Moves a control to the mirror image of its place: the other side, as far from that edge.
    static void mirror(engine::RectTransform& rt);
};

}  // namespace game
