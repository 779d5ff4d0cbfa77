#include "content/prefabs/Batteries.hpp"

#include "content/prefabs/UiSprites.hpp"
#include "content/prefabs/WorldHud.hpp"
#include "content/sounds/SoundBank.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "world/Flashlight.hpp"
#include "state/GameState.hpp"

namespace content {

using engine::Vec3;

namespace {

engine::MeshPtr batteryMesh() {
    // A D cell lying on its side: the body, a brass cap and the band of its label.
    auto mesh = std::make_shared<engine::Mesh>();
    const engine::Mat4 lay = glm::rotate(engine::Mat4(1), engine::kPi / 2, Vec3(0, 0, 1));
    mesh->append(*engine::Mesh::cylinder(0.034f, 0.12f, 12), lay * glm::translate(engine::Mat4(1), Vec3(0, -0.06f, 0)));
    mesh->append(*engine::Mesh::cylinder(0.012f, 0.012f, 8), lay * glm::translate(engine::Mat4(1), Vec3(0, 0.06f, 0)));
    return mesh;
}

void addBatteries(engine::Scene& scene, engine::SceneObject& parent, std::span<const Vec3> spots) {
    auto mesh = batteryMesh();
    // A faint glint of its label, so a careful player spots one at the edge of the beam.
    auto material = engine::makeMaterial({0.75f, 0.62f, 0.18f, 1});
    material->emission = Vec3(0.05f, 0.04f, 0.01f);
    material->specular = 0.6f;
    int n = 0;
    for (const Vec3& at : spots) {
        auto& battery = scene.createObject("Battery " + std::to_string(++n), &parent);
        battery.setLayer(kBatteryLayer);
        battery.transform().setPosition(at + Vec3(0, 0.035f, 0));
        battery.transform().setRotation(engine::angleAxis(37.0f * static_cast<float>(n), {0, 1, 0}));
        battery.addComponent<engine::MeshRenderer>(mesh, material);
        // A little larger than the cell, so the crosshair need not find a 7-centimetre target.
        battery.addComponent<engine::BoxCollider>().size = Vec3(0.22f, 0.14f, 0.14f);
    }
}

}  // namespace

FlashlightParts addFlashlight(engine::Scene& scene, PlayerRig& rig, std::span<const Vec3> batterySpots) {
    FlashlightParts parts;
    auto& canvas = *rig.hud.canvas;
    auto& bank = SoundBank::shared();

    // The lamp itself is placed by the body's stride each frame; the sway moves a hand between the
    // camera and the lamp, so the two never fight over one position.
    auto& lamp = rig.flashlight->object().transform().parent()->object();
    auto& hand = scene.createObject("Flashlight Hand", &rig.cameraTransform->object());
    lamp.transform().setParent(&hand.transform(), false);

    parts.lightOff = &makeIconButton(scene, rig.hud, "Light Off Button", {1, 0}, {-250, 560}, 150,
                                     sprites::flashlightIcon(true));
    parts.lightOn = &makeIconButton(scene, rig.hud, "Light On Button", {1, 0}, {-250, 560}, 150,
                                    sprites::flashlightIcon(false));
    // Low beside the run button: higher up it would meet the buttons beside the crosshair on a 4:3 screen.
    parts.reload = &makeIconButton(scene, rig.hud, "Reload Button", {1, 0}, {-470, 160}, 140, sprites::batteryIcon());
    parts.pickup = &makeIconButton(scene, rig.hud, "Pickup Battery Button", {0.5f, 0.5f}, {230, -150}, 150,
                                   sprites::batteryIcon());
    // The light starts on: the button shown is the one that switches it off.
    parts.lightOn->object().setActive(false);
    parts.reload->object().setActive(false);
    parts.pickup->object().setActive(false);

    auto& counter = scene.createObject("Battery Counter", &canvas);
    // Left of the pause button, clear of it.
    counter.addComponent<engine::RectTransform>().place({1, 1}, {-420, -80}, {240, 80});
    auto& counterIcon = scene.createObject("Battery Counter Icon", &counter);
    counterIcon.addComponent<engine::RectTransform>().place({0, 0.5f}, {30, 0}, {60, 60});
    auto& icon = counterIcon.addComponent<engine::Image>();
    icon.sprite = sprites::batteryIcon();
    icon.color = engine::Vec4(1, 1, 1, 0.8f);
    icon.raycastTarget = false;
    auto& countLabel = scene.createObject("Battery Count", &counter);
    countLabel.addComponent<engine::RectTransform>().place({1, 0.5f}, {-80, 0}, {160, 80});
    auto& countText = countLabel.addComponent<engine::Text>();
    countText.fontSize = 50;
    countText.color = engine::Vec4(0.9f, 0.88f, 0.82f, 1);
    parts.counter = &counter;

    auto& pickups = scene.createObject("Batteries");
    addBatteries(scene, pickups, batterySpots);
    parts.pickups = &pickups;

    // The beam leans a little further down than the lamp, so its pool lands on the path two to
    // fifteen steps ahead, wide enough to show the trunks on either side.
    auto& beam = rig.flashlight->object().transform();
    beam.setLocalRotation(engine::fromEuler({5.0f, 0, 0}));
    rig.flashlight->spotAngle = 58.0f;
    rig.flashlight->range = 28.0f;
    rig.flashlight->fullIntensity = kFreshBattery;

    auto& audio = lamp.addComponent<engine::AudioSource>();
    auto& f = hand.addComponent<game::Flashlight>(game::currentState().match, game::currentState().menu);
    f.crosshair = rig.hud.crosshair;
    f.pickupBatteryButton = &parts.pickup->object();
    f.batteriesObjects = &pickups;
    f.batteryUI = &counter;
    f.lightAudio = &audio;
    f.buttonsAudios = {bank.flashlightClick(), bank.reload()};
    f.batteriesValue = &countText;
    f.buttons = {&parts.lightOn->object(), &parts.lightOff->object(), &parts.reload->object()};
    f.layerMask = engine::layerBit(kBatteryLayer);
    f._light = rig.flashlight;
    f.reloadValue = kFreshBattery;
    // The lamp trails the look by a few centimetres; the behaviour's own half-unit would throw it
    // out of the view.
    f.amount = -0.004f;
    f.maxAmount = 0.035f;
    f.smoothAmount = 5.0f;
    parts.flashlight = &f;

    parts.lightOn->onClick.push_back([&f] { f.lightOn(); });
    parts.lightOff->onClick.push_back([&f] { f.lightOff(); });
    parts.reload->onClick.push_back([&f] { f.reloadLight(); });
    parts.pickup->onClick.push_back([&f] { f.pickupBattery(); });
    return parts;
}

}  // namespace content
