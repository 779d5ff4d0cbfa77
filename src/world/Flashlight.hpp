#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "state/GameState.hpp"

namespace game {

/// The player's flashlight: its level is its light's intensity, it drains, it is reloaded with spare
/// batteries, switched on and off, and sways a little with the look. Spare batteries lie on the map.
class Flashlight : public engine::Behaviour {
public:
    Flashlight(const MatchState& match, const MenuState& menu) : match_(match), menu_(menu) {}
    engine::RectTransform* crosshair = nullptr;          // scene: its screen position is the aim point
    engine::SceneObject* pickupBatteryButton = nullptr;  // scene
    engine::SceneObject* batteriesObjects = nullptr;     // scene: parent of every battery pickup
    engine::SceneObject* batteryUI = nullptr;            // scene: the spare-battery counter
    engine::AudioSource* lightAudio = nullptr;           // scene
    std::vector<engine::AudioClipPtr> buttonsAudios;     // scene: [0] switch click, [1] reload
    engine::Text* batteriesValue = nullptr;              // scene: the counter's text
    std::vector<engine::SceneObject*> buttons;           // scene: [0] switch on, [1] switch off, [2] reload
    engine::LayerMask layerMask = 0;                     // scene: the layers of battery pickups
    engine::Light* _light = nullptr;                     // scene
    float _battery = 10.0f;
    float reloadValue = 10.0f;  // scene: the level of a fresh battery
    std::int32_t batteries = 0;
    bool isReloading = false;
    float maxAmount = 0.5f;
    float amount = 0.5f;
    float smoothAmount = 5.0f;
    engine::Vec3 initialPosition{0};
    bool isAimmingBat = false;
    bool canReload = false;

    static constexpr float drainPerSecond = 0.18f;
    static constexpr float drainFloor = 3.0f;
    static constexpr float reloadOfferedAt = 5.0f;
    static constexpr float reloadSeconds = 1.8f;
    static constexpr float aimReach = 2.5f;
    static constexpr float pickupReach = 2.8f;
    // Pickups are offered while fewer than this are held, one more than the counter's "/8" suggests.
    static constexpr std::int32_t pickupBelow = 9;
    static constexpr std::int32_t hardSpares = 2;
    static constexpr std::int32_t unlimitedSpares = 99999;

    void create() override;
    void update() override;

    /// Bound to the switch-on button.
    void lightOn();
    /// Bound to the switch-off button.
    void lightOff();
    /// Bound to the reload button.
    void reloadLight();
    /// Bound to the pick-up button.
    void pickupBattery();

    engine::Sequence reloadTime();

private:
    void show(std::size_t button, bool on);
    void playClip(std::size_t clip);
    bool aimRay(float reach, engine::RaycastHit& hit) const;

private:
    const MatchState& match_;
    const MenuState& menu_;
};

}  // namespace game
