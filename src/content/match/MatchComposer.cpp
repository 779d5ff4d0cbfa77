#include "content/match/MatchComposer.hpp"

#include <memory>

#include "content/match/WorldStages.hpp"
#include "content/prefabs/Captions.hpp"
#include "content/prefabs/VantorArt.hpp"
#include "content/sounds/SoundBank.hpp"
#include "content/prefabs/Advertising.hpp"
#include "content/prefabs/MatchLanguage.hpp"
#include "content/prefabs/Vantor.hpp"
#include "content/prefabs/Pages.hpp"
#include "content/prefabs/ReviveMenu.hpp"
#include "content/prefabs/Wayfinding.hpp"
#include "frontend/GamepadModeAtStart.hpp"
#include "match/MatchVibration.hpp"
#include "monster/VantorSkin.hpp"
#include "state/GameState.hpp"

namespace content {

namespace {

void addStartOptions(engine::Scene& s, MatchRig&) { s.createObject("Start Options").addComponent<game::GamepadModeAtStart>(game::currentState().menu); }

void addAdvertising(engine::Scene& s, MatchRig&) { makeAdvertising(s); }

void addScenery(engine::Scene& s, MatchRig& m) {
    if (m.layout->scenery) m.layout->scenery(s);
}

void addHud(engine::Scene& s, MatchRig& m) { m.player.hud = makeMatchHud(s); }

void addPlayerBody(engine::Scene& s, MatchRig& m) {
    PlayerOptions options;
    options.position = m.layout->playerStart;
    options.yaw = m.layout->playerYaw;
    PlayerRig body = makePlayer(s, options);
    body.hud = m.player.hud;
    m.player = body;
}

void addControls(engine::Scene&, MatchRig& m) { addPlayerControls(m.player); }
void addWalkIn(engine::Scene&, MatchRig& m) { addIntro(m.player, m.layout->intro); }
void addAnimator(engine::Scene&, MatchRig& m) { addBodyAnimator(m.player); }
void addAim(engine::Scene&, MatchRig& m) { addAimAndPadMode(m.player); }
void addPause(engine::Scene& s, MatchRig& m) { m.player.pause = makePauseMenu(s, m.player.animator); }
void addLanguage(engine::Scene& s, MatchRig& m) { addMatchLanguage(s, m); }
void addHandsAndStick(engine::Scene& s, MatchRig& m) { addControlsLayout(m.player, {s.find(kPagesHudName)}); }
void addVibration(engine::Scene& s, MatchRig&) {
    s.createObject("Vibration").addComponent<game::MatchVibration>(game::currentState().match);
}
void addCaptionsStage(engine::Scene& s, MatchRig& m) { addCaptions(s, m); }

}  // namespace

std::span<const MatchStage> matchStages() {
    // Behaviours are created, and then updated each frame, in the order they were added, so this table
    // is also the order in which the match runs. A part still to come is a row with no builder: its
    // author writes one file with `void addX(engine::Scene&, MatchRig&)` and names it here.
    static const MatchStage stages[] = {
        // First: the interface's gamepad switch and the movement read the mode at their own creation.
        {"start options", addStartOptions},
        // The advertising manager, kept alive across loads: made by the first scene that asks.
        {"advertising", addAdvertising},
        // The map's ground and props, before anything is set to stand on them.
        {"scenery", addScenery, 0.3f},
        // The landmarks' warm lights and the trailhead board, which stand on the scenery's ground.
        {"wayfinding", addWayfinding},
        // Widgets only, no behaviour: everything below may point at them.
        {"hud", addHud},
        // Body, camera and flashlight lamp, no behaviour yet.
        {"player", addPlayerBody},
        // Stamina, then movement (whose word on the run button is the frame's last), ground probe,
        // look, run button.
        {"controls", addControls},
        // After the player: the monster aims its line of sight at the player's ray target.
        {"monster", addMonster, 0.3f},
        // Pages and their counter; after the monster, whose fear the page count raises.
        {"pages", addPages},
        // After monster and pages: reads the fear this frame's monster set, and stops the walk.
        {"death and revive", addDeathAndRevive},
        // After pages and death: feels this frame's page and jumpscare.
        {"vibration", addVibration},
        // Before the crosshair and the gamepad switch, which read the buttons these three add to the HUD.
        {"flashlight", addFlashlightStage},
        {"doors", addDoorsStage, 0.5f},
        {"weather", addWeatherStage, 0.5f},
        // After every part whose sounds it names (monster, doors, weather): hears them in the frame they start.
        {"captions", addCaptionsStage},
        // After look's creation, which hands the look over: the intro's creation takes it back until
        // the walk-in ends.
        {"intro", addWalkIn},
        // After every behaviour that sets its parameters (movement, intro), so it plays this frame's state.
        {"body animator", addAnimator},
        // The crosshair reads where the camera ended up this frame.
        {"aim and pad mode", addAim},
        // Above the HUD; stops the body animator when paused, so it comes after it.
        {"pause menu", addPause},
        // Once every control and the pause button stand: mirrors them for the left hand, sets the stick.
        {"hands and stick", addHandsAndStick},
        // Once every screen with words is built: writes them in the menu's language at its creation.
        {"language", addLanguage},
        // Last: hides what is out of sight once everything has moved.
        {"culling", addCullingStage},
    };
    return stages;
}

MatchRig makeMatch(engine::Scene& scene, const MapLayout& layout) {
    MatchRig rig;
    rig.layout = &layout;
    for (const MatchStage& stage : matchStages()) {
        if (!stage.build) continue;
        stage.build(scene, rig);
        rig.built.push_back(stage.name);
    }
    return rig;
}

std::vector<std::string_view> matchSounds(std::string_view dryAmbience) {
    std::vector<std::string_view> names{"jumpscare", "staticNoise", "staticNoise2"};
    for (const SoundSpec& spec : SoundBank::table())
        if (spec.name.starts_with("footstep")) names.push_back(spec.name);
    for (std::string_view name : {"heartbeat", "breathing", "sting", "presence", "drone1", "drone2", "pagePickup",
                                  "flashlightClick", "reload", "doorClose", "doorOpen"})
        names.push_back(name);
    names.push_back(dryAmbience);
    names.push_back("rain");
    return names;
}

std::vector<engine::BuildStep> matchSteps(std::vector<engine::BuildStep> prepare,
                                          std::function<const MapLayout&()> layout) {
    std::vector<engine::BuildStep> steps = std::move(prepare);
    // The monster's figure and textures (of the skin chosen) are the heaviest thing a first load makes:
    // a frame of their own, then its pictures and sounds, made once per process/engine. The match's
    // sounds are made on a worker meanwhile, for the steps after it to find made.
    steps.push_back({[layout](engine::Scene&) {
                         SoundBank::shared().prepare(matchSounds(layout().weather.dryAmbience));
                         vantor::skin(static_cast<int>(game::VantorSkin::chosenSkin(vantor::kSkinCount)));
                     },
                     4.0f});
    steps.push_back({[](engine::Scene&) {
                         vantor::staticNoise();
                         vantor::deathStatic();
                         SoundBank& bank = SoundBank::shared();
                         bank.jumpscare();
                         bank.staticNoise();
                         bank.staticNoise2();
                     },
                     0.3f});
    auto rig = std::make_shared<MatchRig>();
    std::vector<const MatchStage*> group;
    float groupCost = 0.0f;
    auto close = [&] {
        if (group.empty()) return;
        steps.push_back({[rig, layout, group](engine::Scene& s) {
                             if (!rig->layout) rig->layout = &layout();
                             for (const MatchStage* stage : group) {
                                 stage->build(s, *rig);
                                 rig->built.push_back(stage->name);
                             }
                         },
                         groupCost});
        group.clear();
        groupCost = 0.0f;
    };
    for (const MatchStage& stage : matchStages()) {
        if (!stage.build) continue;
        group.push_back(&stage);
        groupCost += stage.cost;
        if (groupCost >= 1.0f) close();
    }
    close();
    return steps;
}

}  // namespace content
