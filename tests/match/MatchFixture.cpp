/*
 * Builds a small match scene in code and lets tests act as its player. The constructor hands the
 * harness a table of scenes; the forest's entry calls buildMatch at load time, which fills world
 * with pointers into the new scene. SetUp does the first load, so whatever the builder reads, such
 * as placementDraw, has to be set before it. Log lines reach the fixture's log from construction
 * to destruction.
 */
#include "match/MatchFixture.hpp"

#include "match/MatchVibration.hpp"
#include "state/GameState.hpp"

#include "content/Scenes.hpp"
#include "content/prefabs/Advertising.hpp"
#include "content/sounds/SoundBank.hpp"
#include "engine/core/Log.hpp"
#include "match/StartPagePosition.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Widget.hpp"
#include "player/CharacterCamera.hpp"
#include "harness/GameStateAccess.hpp"

namespace vtest {

using engine::Vec3;

std::array<std::vector<content::PageSpot>, 6> testPageSpots() {
    std::array<std::vector<content::PageSpot>, 6> spots;
    for (int i = 0; i < 6; ++i) {
        const float x = 6.0f * static_cast<float>(i);
        spots[static_cast<std::size_t>(i)].push_back({{x, 1.62f, 1.5f}, 0.0f, {x, 0, 0}, "ahead"});
        // Indexes 1 and 4 (pages 2 and 5) get a single spot, so no draw can move them and a test
        // can rely on where they are. Index 3 gets both: x is 18, with spots at z 1.5 and -1.5.
        if (i != 1 && i != 4) spots[static_cast<std::size_t>(i)].push_back({{x, 1.62f, -1.5f}, 180.0f, {x, 0, 0}, "behind"});
    }
    return spots;
}

namespace {
void buildMatch(engine::Scene& s, MatchWorld& w, const std::function<std::int32_t()>& draw) {
    content::makeAdvertising(s);
    auto& ground = s.createObject("Ground");
    ground.setTag("Grass");
    ground.setLayer(content::kGroundLayer);
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = Vec3(400, 1, 400);
    // The match's build order, as the composer runs it, with the flow's parts given test content.
    content::MatchHud hud = content::makeMatchHud(s);
    content::PlayerOptions options;
    options.position = Vec3(0, 0.02f, 0);
    options.intro = false;
    w.player = content::makePlayer(s, options);
    w.player.hud = hud;
    content::addPlayerControls(w.player);
    // The hunt's heartbeat where the monster stands in the frame: before the pages, death and the
    // vibration, which feels each beat in the frame it is struck.
    auto& dreadObject = s.createObject("Dread Sound");
    auto& heart = dreadObject.addComponent<engine::AudioSource>();
    heart.clip = content::SoundBank::shared().clip("heartbeat");
    w.dread = &dreadObject.addComponent<game::DreadSound>(game::currentState().match);
    w.dread->heartbeatAudio = &heart;
    w.pages = content::makePages(s, w.player, testPageSpots());
    // An empty function leaves the placement with the draw it already has.
    if (draw) w.pages.placement->draw = draw;
    auto& ambience = s.createObject("Ambience");
    // The world outlives a scene, so without this a second load of the forest would leave the old
    // scene's sources in front of the new ones.
    w.ambience.clear();
    for (int i = 0; i < 3; ++i) {
        auto& a = ambience.addComponent<engine::AudioSource>();
        a.setVolume(1.0f);
        w.ambience.push_back(&a);
    }
    auto& vantor = s.createObject("Vantor");
    vantor.transform().setPosition({0, 0, 30});
    w.vantorBody = &vantor.addComponent<engine::MeshRenderer>(engine::Mesh::box(Vec3(1)), engine::makeMaterial({1, 1, 1, 1}));
    content::DeathOptions death;
    death.ambience = w.ambience;
    death.vantorRenderer = w.vantorBody;
    w.death = content::makeDeathAndRevive(s, w.player, death);
    s.createObject("Vibration").addComponent<game::MatchVibration>(game::currentState().match);
    content::addIntro(w.player, false);
    content::addBodyAnimator(w.player);
    content::addAimAndPadMode(w.player);
    w.player.pause = content::makePauseMenu(s, w.player.animator);
}
}  // namespace

// The lambda reads world and placementDraw through the captured fixture when the forest loads, not
// here. The death screen has index -1, so it is loaded by name.
MatchTest::MatchTest()
    : h(engine::SceneTable{{content::kMainMenu, content::kMainMenuName, content::buildMainMenu},
                           {content::kWinScreen, "", content::buildWinScreen},
                           {content::kForest, "", [this](engine::Scene& s) { buildMatch(s, world, placementDraw); }},
                           {-1, content::kDeathName, content::buildDeathScreen}}) {
    engine::setLogSink(&MatchTest::sink, this);
}

// The sink holds a raw pointer to this fixture, so it is removed before the log it writes to goes
// away.
MatchTest::~MatchTest() { engine::setLogSink(nullptr, nullptr); }

void MatchTest::sink(std::string_view line, void* user) { static_cast<MatchTest*>(user)->log.emplace_back(line); }

// Both canMove flags are raised after the load, so they replace whatever building the scene left
// in them.
void MatchTest::SetUp() {
    vtest::match().GameMenu.sensitivityValue = 12;
    // The game's own calls, served as soon as one is ready: how the network paces plain requests
    // is tested on its own (AdPolicyTest).
    h.systems.adNetwork.setPolicy(engine::AdPolicy::everyRequest());
    h.load(content::kForest);
    vtest::match().CharacterMovement.canMove = true;
    vtest::match().CharacterCamera.canMove = true;
}

// Page 3 puts the player at x = 12, facing positive z. The look keeps its own angle apart from the
// body's rotation, so both are reset before the frame that updates the aim.
void MatchTest::faceFirstSpot(int n) {
    world.player.body->transform().setPosition({6.0f * static_cast<float>(n - 1), 0.02f, 0});
    world.player.body->transform().setRotation(engine::angleAxis(0, {0, 1, 0}));
    world.player.look->rotationY = 0;
    h.step();
}

// The centre is worked out once, before the press, so the release lands on the same point even if
// the press moves or hides the widget.
void MatchTest::tap(engine::Widget& w, long long finger) {
    engine::PixelRect r = w.screenRect();
    const float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.5f;
    h.touchDown(finger, x, y);
    h.step();
    h.touchUp(finger, x, y);
    h.step();
}

std::string MatchTest::activeScene() { return h.engine.scenes().activeScene().name(); }
int MatchTest::activeIndex() { return h.engine.scenes().activeScene().buildIndex(); }

}  // namespace vtest
