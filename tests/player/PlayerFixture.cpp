/*
 * Builds the test match and gives the player tests their shared controls. The constructor only
 * registers two scenes, a bare menu as 0 and the match as 3; SetUp loads the match, which runs
 * buildPlayerWorld and fills the rig that the helpers use. The helpers therefore work only after
 * SetUp. The joystick helpers also step one frame, so their input has been processed when they
 * return.
 */
#include "player/PlayerFixture.hpp"

#include <cmath>

#include "content/match/MatchComposer.hpp"
#include "engine/physics/Collider.hpp"
#include "monster/VantorAI.hpp"
#include "player/CharacterMovement.hpp"
#include "harness/GameStateAccess.hpp"

namespace vtest {

using engine::Vec3;

namespace {
// The position is the centre of the box, so the top lies half the height above it: the ledge at
// 2.5 with height 5 tops out at 5. A null tag leaves the object untagged.
engine::SceneObject& slab(engine::Scene& s, const char* name, Vec3 center, Vec3 size, const char* tag) {
    auto& o = s.createObject(name);
    if (tag) o.setTag(tag);
    o.setLayer(content::kGroundLayer);
    o.transform().setPosition(center);
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
}
}  // namespace

void buildPlayerWorld(engine::Scene& s, PlayerWorld& world, content::PlayerOptions options) {
    // A match like any map's, on a test ground of slabs.
    content::MapLayout map;
    map.playerStart = options.position;
    map.playerYaw = options.yaw;
    map.intro = options.intro;
    // The pages hang far below the test ground, out of every walk's way.
    const Vec3 away(60, -40, 60);
    map.page02 = map.page05 = away;
    for (auto& spots : map.movablePages) spots = {away, away};
    // Captured by reference, so the world must outlive the scene building that calls this.
    map.scenery = [&world](engine::Scene& ground) {
        slab(ground, "Grass", {0, -0.5f, 0}, {200, 1, 200}, "Grass");
        slab(ground, "Stone Slab", {15, -0.49f, 0}, {10, 1, 100}, "Stone");
        slab(ground, "Plain Slab", {25, -0.49f, 0}, {10, 1, 100}, nullptr);
        slab(ground, "Ledge", {-35, 2.5f, 0}, {10, 5, 100}, "Dirt");
        world.usable = &ground.createObject("Usable Box");
        world.usable->setLayer(content::kUsableLayer);
        // Parked far below the ground until a test moves it.
        world.usable->transform().setPosition({0, -50, 0});
        world.usable->addComponent<engine::BoxCollider>().size = Vec3(0.4f);
    };
    content::MatchRig match = content::makeMatch(s, map);
    world.rig = match.player;
    // The meter stays where a test puts it: no recovery on this ground.
    if (match.monster) match.monster->getComponent<game::VantorAI>()->recoverFear = 0.0f;
}

// The scene builder reads the options when the scene loads, not here, so filling them in the body
// is early enough.
PlayerTest::PlayerTest(bool intro, Vec3 start)
    : h(engine::SceneTable{{0, "Main Menu", [](engine::Scene& s) { s.createObject("Menu"); }},
                           {3, "", [this](engine::Scene& s) { buildPlayerWorld(s, world, options); }}}) {
    options.position = start;
    options.intro = intro;
}

void PlayerTest::SetUp() {
    // The look tests count on 12, at which ten pixels turn two degrees. A sensitivity in the
    // settings store replaces it when the match starts.
    vtest::match().GameMenu.sensitivityValue = 12;
    h.load(3);
}

void PlayerTest::giveControl() {
    vtest::match().CharacterMovement.canMove = true;
    vtest::match().CharacterCamera.canMove = true;
}

void PlayerTest::holdJoystick(engine::Vec2 value, long long finger) {
    engine::PixelRect r = world.rig.hud.joystick->screenRect();
    // Half the shorter side, so a full deflection has the same length in each direction.
    float radius = std::min(r.width, r.height) * 0.5f;
    engine::Vec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    engine::Vec2 p = c + value * radius;
    h.touchDown(finger, p.x, p.y);
    h.step();
}

void PlayerTest::releaseJoystick(long long finger) {
    // The finger is known by its id, which must match the one given to holdJoystick; the position
    // does not matter.
    h.touchUp(finger, 0, 0);
    h.step();
}

float PlayerTest::yawDegrees() const {
    Vec3 f = world.rig.body->transform().forward();
    // 0 faces +z and 90 faces +x. The result wraps at 180, so differences are only meaningful for
    // turns that do not cross it.
    return std::atan2(f.x, f.z) * engine::kRadToDeg;
}

}  // namespace vtest
