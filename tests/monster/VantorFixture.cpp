/*
 * Builds the bare scene and gives tests handles to steer it. The constructor only registers two
 * scenes; SetUp() picks the menu settings, then loads scene 3, and that load runs buildGround(),
 * which fills the player and vantor rigs. The helpers work through those rigs, so they need scene
 * 3 loaded. The scene's lambda hands volumes over at load time, so that list must be filled before
 * the load that should use it.
 */
#include "monster/VantorFixture.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "harness/GameStateAccess.hpp"

namespace vtest {

using engine::Vec3;

namespace {
void buildGround(engine::Scene& s, std::vector<content::NoGoVolume>& volumes, content::PlayerRig& player,
                 content::VantorRig& vantor) {
    auto& ground = s.createObject("Ground");
    ground.setLayer(content::kGroundLayer);
    // The box is 1 high, so centring it at -0.5 puts its top face at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = Vec3(400, 1, 400);

    auto& body = s.createObject("Player");
    body.setLayer(content::kPlayerLayer);
    player.body = &body;
    auto& target = s.createObject("Player Ray Target", &body);
    target.setTag("Player");
    target.setLayer(content::kPlayerLayer);
    target.transform().setLocalPosition({0, 1.15f, 0});
    auto& shape = target.addComponent<engine::CapsuleCollider>();
    shape.radius = 0.3f;
    shape.height = 1.3f;
    player.rayTarget = &target;
    auto& eye = s.createObject("Camera", &body);
    eye.transform().setLocalPosition({0, 1.62f, 0});
    player.camera = &eye.addComponent<engine::Camera>();
    player.camera->fieldOfView = 62;
    player.camera->farClip = 140;

    content::VantorOptions options;
    options.position = {0, 0, 60};
    options.volumes = volumes;
    vantor = content::addVantor(s, player, options);
}
}  // namespace

VantorTest::VantorTest()
    : h(engine::SceneTable{{0, "Main Menu", [](engine::Scene& s) { s.createObject("Menu"); }},
                           {3, "", [this](engine::Scene& s) { buildGround(s, volumes, player, vantor); }}}) {}

void VantorTest::SetUp() {
    vtest::menu().MainMenu.currentDifficulty = 1;
    vtest::match().GameMenu.drawDistanceValue = 100;
    h.load(3);
    // What the death sequence's creation sets in a match.
    vtest::match().Dead.canStaticEffect = true;
    // Set after the load because the AI object comes from the scene. Queued draws are used first
    // in, first out; once the queue is empty each call gives 0.37, so results repeat from run to
    // run.
    ai().random = [this] {
        if (draws.empty()) return 0.37f;
        float d = draws.front();
        draws.pop_front();
        return d;
    };
}

void VantorTest::placeVantor(float x, float z, int settleFrames) {
    vantor.root->transform().setPosition({x, 0, z});
    h.step(settleFrames);
}

void VantorTest::queueDraws(std::vector<float> d) { draws.insert(draws.end(), d.begin(), d.end()); }

engine::SceneObject& VantorTest::post(float x, float z) {
    auto& o = h.engine.scenes().activeScene().createObject("Trunk");
    o.transform().setPosition({x, 0, z});
    auto& c = o.addComponent<engine::CylinderCollider>();
    c.radius = 0.3f;
    c.height = 4.0f;
    // Half of the height of 4, so the cylinder spans y = 0 to 4 while the object's origin stays on
    // the ground.
    c.center = Vec3(0, 2, 0);
    return o;
}

float VantorTest::fearStep(float start) {
    ai().amountTime = 0;
    vtest::match().VantorAI.fear = start;
    h.step();
    return vtest::match().VantorAI.fear - start;
}

}  // namespace vtest
