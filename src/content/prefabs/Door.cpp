#include "content/prefabs/Door.hpp"

#include <algorithm>

#include "content/prefabs/UiSprites.hpp"
#include "content/prefabs/WorldHud.hpp"
#include "content/render/Textures.hpp"
#include "content/sounds/SoundBank.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "world/DoorInteraction.hpp"
#include "world/DoorState.hpp"
#include "state/GameState.hpp"
#include "state/Vocabulary.hpp"

namespace content {

using engine::Vec3;

namespace {
// A heavy cabin door: a second to swing fully, easing in and out.
constexpr float kSwingSeconds = 1.0f;
}  // namespace

engine::SceneObject& makeDoor(engine::Scene& scene, engine::SceneObject* parent, const DoorOptions& o) {
    auto& door = scene.createObject("Door", parent);
    door.setTag(vocab::tags::kDoor);
    door.setLayer(kUsableLayer);
    door.transform().setLocalPosition(o.hinge);
    door.transform().setLocalRotation(engine::angleAxis(o.yaw + (o.startsOpen ? o.openAngle : 0.0f), {0, 1, 0}));
    // The collider turns with the hinge, so an open door stands aside and a closed one blocks the way.
    auto& box = door.addComponent<engine::BoxCollider>();
    box.size = Vec3(o.width, o.height, o.thickness);
    box.center = Vec3(o.width * 0.5f, o.height * 0.5f, 0);

    auto material = o.material ? o.material : engine::makeMaterial({0.55f, 0.42f, 0.3f, 1}, sharedTexture(makePlanksTexture, 256, 4), 1.0f);
    auto& leaf = scene.createObject("Door Leaf", &door);
    leaf.transform().setLocalPosition(box.center);
    leaf.transform().setLocalScale(box.size);
    leaf.addComponent<engine::MeshRenderer>(engine::Mesh::box(Vec3(1)), material);
    // Three battens across the planks and an iron ring for a handle.
    for (float y : {0.2f, 0.5f, 0.82f}) {
        auto& batten = scene.createObject("Door Batten", &door);
        batten.transform().setLocalPosition({o.width * 0.5f, o.height * y, -o.thickness * 0.5f - 0.015f});
        batten.transform().setLocalScale({o.width * 0.92f, 0.11f, 0.03f});
        batten.addComponent<engine::MeshRenderer>(engine::Mesh::box(Vec3(1)), material);
    }
    auto iron = engine::makeMaterial({0.12f, 0.12f, 0.13f, 1});
    iron->specular = 0.7f;
    for (float side : {-1.0f, 1.0f}) {
        auto& handle = scene.createObject("Door Handle", &door);
        handle.transform().setLocalPosition({o.width - 0.14f, 1.0f, side * (o.thickness * 0.5f + 0.03f)});
        handle.addComponent<engine::MeshRenderer>(engine::Mesh::sphere(0.035f, 8, 6), iron);
    }

    auto& state = door.addComponent<game::DoorState>();
    state.doorIsOpen = o.startsOpen;
    auto& audio = door.addComponent<engine::AudioSource>();
    audio.spatial = true;
    audio.minDistance = 2.0f;

    // The leaf turns towards the angle its "isOpen" asks for, at the swing's pace, from wherever it is.
    auto& animator = door.addComponent<engine::Animator>();
    animator.setBool("isOpen", o.startsOpen);
    auto angle = std::make_shared<float>(o.startsOpen ? o.openAngle : 0.0f);
    auto swing = [&door, angle, o](float target) {
        return [&door, angle, o, target](float, float) {
            const float step = std::abs(o.openAngle) / kSwingSeconds * engine::deltaTime();
            *angle = *angle < target ? std::min(target, *angle + step) : std::max(target, *angle - step);
            door.transform().setLocalRotation(engine::angleAxis(o.yaw + *angle, {0, 1, 0}));
        };
    };
    animator.addState("open", {kSwingSeconds, false, {}, swing(o.openAngle)},
                      [](const engine::Animator& a) { return a.getBool("isOpen"); });
    animator.addState("closed", {kSwingSeconds, false, {}, swing(0.0f)}, nullptr);
    return door;
}

DoorOptions doorAt(const DoorPlace& place) {
    // The leaf fills the doorway less a two-centimetre gap at each post and at the sill, hung on the
    // left post as the map sees the doorway from outside, and swings inward, away from the porch.
    DoorOptions o;
    o.yaw = place.yaw;
    o.width = place.size.x - 0.04f;
    o.height = place.size.y - 0.04f;
    o.thickness = std::min(place.size.z, 0.06f);
    o.hinge = place.position + engine::angleAxis(place.yaw, {0, 1, 0}) * Vec3(-place.size.x * 0.5f + 0.02f, 0.01f, 0);
    return o;
}

DoorParts addDoorInteraction(engine::Scene& scene, PlayerRig& rig) {
    DoorParts parts;
    auto& bank = SoundBank::shared();
    parts.openDoor = &makeIconButton(scene, rig.hud, "Open Door Button", {0.5f, 0.5f}, {230, 40}, 150,
                                     sprites::doorIcon());
    parts.openDoor->object().setActive(false);
    auto& interaction = rig.hud.canvas->addComponent<game::DoorInteraction>(game::currentState().match, game::currentState().menu);
    interaction.openDoorButton = &parts.openDoor->object();
    interaction.doorClips = {bank.doorClose(), bank.doorOpen()};
    interaction.crosshair = rig.hud.crosshair;
    parts.interaction = &interaction;
    parts.openDoor->onClick.push_back([&interaction] { interaction.openDoor(); });
    return parts;
}

}  // namespace content
