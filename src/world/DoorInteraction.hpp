#pragma once
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/RectTransform.hpp"
#include "state/GameState.hpp"

namespace game {

/// Opens and closes the door in the crosshair, for every door of the map: shows the open-door button
/// while one is within reach, toggles it on the button or gamepad button 2, then locks briefly.
class DoorInteraction : public engine::Behaviour {
public:
    DoorInteraction(const MatchState& match, const MenuState& menu) : match_(match), menu_(menu) {}
    engine::SceneObject* openDoorButton = nullptr;  // scene
    std::vector<engine::AudioClipPtr> doorClips;    // scene: [0] closing, [1] opening
    engine::RectTransform* crosshair = nullptr;     // scene: its screen position is the aim point
    bool canDoorInteract = true;
    bool isAimingDoor = false;

    static constexpr float reach = 2.5f;
    static constexpr float lockSeconds = 0.1f;

    void create() override;
    void update() override;

    /// Bound to the open-door button: toggles the door in the crosshair.
    void openDoor();

    engine::Sequence canDoorInteractTime();

private:
    const MatchState& match_;
    const MenuState& menu_;
};

}  // namespace game
