/*
 * Builds a small scene table, and SetUp loads index 3, whose builder lays the ground and fills
 * rig, flashlight, door, doors, world and culling. The helpers use those handles, so they need
 * SetUp to have run. Each helper changes the scene or input, then steps frames so that a test sees
 * the outcome.
 */
#include "world/WorldFixture.hpp"

#include "engine/physics/Collider.hpp"
#include "harness/GameStateAccess.hpp"

namespace vtest {

using engine::Vec3;

WorldTest::WorldTest()
    : h(engine::SceneTable{{0, "Main Menu", [](engine::Scene& s) { s.createObject("Menu"); }},
                           {3, "", [this](engine::Scene& s) {
                                auto& ground = s.createObject("Grass");
                                ground.setTag("Grass");
                                ground.setLayer(content::kGroundLayer);
                                // The box is 1 high, so a centre at -0.5 puts its top at y = 0,
                                // just below the player's start at 0.02.
                                ground.transform().setPosition({0, -0.5f, 0});
                                ground.addComponent<engine::BoxCollider>().size = Vec3(200, 1, 200);
                                content::PlayerOptions options;
                                options.position = {0, 0.02f, 0};
                                options.intro = false;
                                // The match's own rows, in their order, with a test door and battery.
                                auto hud = content::makeMatchHud(s);
                                rig = content::makePlayer(s, options);
                                rig.hud = hud;
                                content::addPlayerControls(rig);
                                // Battery and door start 40 below the ground, out of the way until
                                // a test places them.
                                const Vec3 spot{0, -40, 0};
                                flashlight = content::addFlashlight(s, rig, {&spot, 1});
                                content::DoorOptions hung;
                                hung.hinge = {0, -40, 5};
                                // Read while the scene is built, so a test must set doorStartsOpen
                                // before SetUp.
                                hung.startsOpen = doorStartsOpen;
                                // An open door is turned so that its open leaf faces the player too.
                                hung.yaw = doorStartsOpen ? -hung.openAngle : 0.0f;
                                door = &content::makeDoor(s, nullptr, hung);
                                doors = content::addDoorInteraction(s, rig);
                                world = content::addWeather(s, rig, content::MapWeather{});
                                content::addIntro(rig, false);
                                content::addBodyAnimator(rig);
                                content::addAimAndPadMode(rig);
                                culling = content::addCulling(s, rig, {});
                            }}}) {}

void WorldTest::SetUp() {
    vtest::match().GameMenu.sensitivityValue = 12;
    h.load(3);
}

Vec3 WorldTest::eye() const { return rig.cameraTransform->position(); }

void WorldTest::placeBattery(float distance) {
    auto* battery = &flashlight.pickups->transform().children().front()->object();
    battery->transform().setRotation(engine::Quat(1, 0, 0, 0));
    const Vec3 forward = rig.cameraTransform->forward();
    // The origin sits 0.07 behind the near face: a distance of 2 puts it 2.07 along the camera's
    // forward.
    battery->transform().setPosition(eye() + forward * (distance + 0.07f));
    h.step();
}

void WorldTest::placeDoor(float distance) {
    // The closed leaf runs along +x from its hinge, 0.06 thick: its middle goes into the crosshair.
    const Vec3 e = eye();
    // Offsets are along world axes, so the player must face +z. For distance 2 the hinge goes 2.03
    // ahead, half the thickness behind the near face.
    door->transform().setPosition({e.x - 0.58f, e.y - 1.0f, e.z + distance + 0.03f});
    h.step();
}

// The step between press and release gives the press a frame of its own.
void WorldTest::tapPad(engine::PadButton b) {
    h.padButton(static_cast<int>(b), true);
    h.step();
    h.padButton(static_cast<int>(b), false);
    h.step();
}

}  // namespace vtest
