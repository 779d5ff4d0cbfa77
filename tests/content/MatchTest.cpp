// The match composer's build order, the forest's match layout, and the interface kit's thumb rule,
// on the real forest and on screens made of every kind of kit button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "content/Scenes.hpp"
#include "content/forest/ForestMap.hpp"
#include "content/match/MatchComposer.hpp"
#include "content/ui/UiKit.hpp"
#include "engine/core/SceneObject.hpp"
#include "content/prefabs/VantorArt.hpp"
#include "content/sounds/SoundBank.hpp"
#include "engine/ui/Image.hpp"
#include "match/Dead.hpp"
#include "harness/GameHarness.hpp"
#include "harness/GameStateAccess.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"
#include "world/WorldRandom.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

std::ptrdiff_t rowOf(std::string_view name) {
    auto stages = content::matchStages();
    auto it = std::find_if(stages.begin(), stages.end(), [name](const auto& s) { return s.name == name; });
    return it == stages.end() ? -1 : it - stages.begin();
}

TEST(MatchComposer, TheBuildOrderKeepsWhatMustComeBeforeWhat) {
    // Each pair: the first stage's behaviours must be created (and updated) before the second's.
    const std::pair<std::string_view, std::string_view> before[] = {
        {"start options", "hud"},           // the gamepad mode is known when the touch controls are made
        {"scenery", "player"},              // the player starts on built ground
        {"hud", "controls"},                // the controls point at the widgets
        {"player", "monster"},              // the monster looks for the player's ray target
        {"monster", "death and revive"},    // death reads the fear the monster set this frame
        {"controls", "intro"},              // the intro takes the look back after the look's creation
        {"intro", "body animator"},         // the animator plays what movement and intro set
        {"body animator", "pause menu"},    // the pause menu stops the animator
    };
    for (const auto& [first, second] : before) {
        ASSERT_GE(rowOf(first), 0) << first;
        ASSERT_GE(rowOf(second), 0) << second;
        EXPECT_LT(rowOf(first), rowOf(second)) << first << " before " << second;
    }
}

TEST(MatchComposer, TheForestIsBuiltByTheComposerAndEveryBuiltStageRuns) {
    vtest::GameHarness forest;
    forest.load(content::kForest);
    auto& scene = forest.engine.scenes().activeScene();
    for (const char* name : {"Start Options", "Ground", "Match HUD", "Player", "Camera", "Pause Canvas"})
        EXPECT_NE(scene.find(name), nullptr) << name;
    // A map with no scenery of its own still gets a whole player.
    content::MatchRig rig;
    vtest::GameHarness h(engine::SceneTable{{3, "", [&rig](engine::Scene& s) {
                                                 content::MapLayout layout;
                                                 layout.intro = false;
                                                 rig = content::makeMatch(s, layout);
                                             }}});
    h.load(3);
    std::vector<std::string_view> filled;
    for (const auto& s : content::matchStages())
        if (s.build) filled.push_back(s.name);
    EXPECT_EQ(rig.built, filled);
    EXPECT_NE(rig.player.movement, nullptr);
    EXPECT_NE(rig.player.pause.menu, nullptr);
    EXPECT_EQ(rig.player.intro, nullptr);
    EXPECT_NE(rig.hudCanvas(), nullptr);
}

// What a scene holds, in the order it was made: each object's path and its components' kinds.
std::vector<std::string> inventory(vtest::GameHarness& h) {
    std::vector<std::string> out;
    for (const auto& o : h.engine.scenes().activeScene().objects()) {
        std::string line = o->name();
        for (const engine::SceneObject* p = o->parent(); p; p = p->parent()) line = p->name() + "/" + line;
        for (const auto& c : o->components()) line += std::string(" ") + typeid(*c).name();
        out.push_back(line);
    }
    return out;
}

struct MapBuilders {
    const char* name;
    int index;
    engine::SceneBuilder build;
    engine::StagedBuilder steps;
    friend std::ostream& operator<<(std::ostream& o, const MapBuilders& m) { return o << m.name; }
};
class StagedMap : public ::testing::TestWithParam<MapBuilders> {};

TEST_P(StagedMap, BuiltAStepAFrameItHoldsWhatTheOneCallBuildMakes) {
    const MapBuilders& map = GetParam();
    game::world_random::seed(7);
    vtest::GameHarness whole(engine::SceneTable{{map.index, "", map.build}});
    whole.load(map.index);
    game::world_random::seed(7);
    vtest::GameHarness staged(engine::SceneTable{{map.index, "", {}, map.steps}});
    auto op = staged.engine.scenes().loadSceneAsync(map.index);
    int frames = 0;
    for (float last = 0.0f; !op->isDone(); ++frames) {
        staged.step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_GT(frames, 3);
    EXPECT_EQ(staged.engine.scenes().activeScene().buildIndex(), map.index);
    EXPECT_EQ(inventory(staged), inventory(whole));
}
// The sounds a match hands its sources are made on a worker from the monster's step on: no step makes
// one itself (the list the composer hands the worker is whole), and none is left made and untaken (nor
// any it names wrongly).
TEST_P(StagedMap, ItsSoundsComeMadeFromTheWorkerAndNoneIsLeftOver) {
    const MapBuilders& map = GetParam();
    vtest::GameHarness staged(engine::SceneTable{{map.index, "", {}, map.steps}});
    content::SoundBank& bank = staged.engine.local<content::SoundBank>();
    auto op = staged.engine.scenes().loadSceneAsync(map.index);
    while (!op->isDone()) staged.step();
    EXPECT_EQ(bank.madeOnAsk(), 0u);
    EXPECT_EQ(bank.preparedUntaken(), 0u);
    EXPECT_GT(bank.synthesizedCount(), 20u);
}
INSTANTIATE_TEST_SUITE_P(Maps, StagedMap,
                         ::testing::Values(MapBuilders{"forest", content::kForest, content::buildForest, content::forestSteps},
                                           MapBuilders{"desert", content::kDesert, content::buildDesert, content::desertSteps},
                                           MapBuilders{"farm", content::kFarming, content::buildFarming, content::farmingSteps}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ForestMap, EverySpotLiesOnTheGroundInsideTheMapAndClearOfTrees) {
    const auto forest = content::makeForestLayout();
    const auto map = content::forestMap(forest);
    std::vector<std::pair<const char*, Vec3>> spots;
    for (const Vec3& b : map.batteries) spots.emplace_back("battery", b);
    for (const auto& d : map.doors) spots.emplace_back("door", d.position);
    for (const auto& [what, p] : spots) {
        SCOPED_TRACE(what);
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), forest.halfSize - 5.0f);
        // On the ground or on the cabin's floor, never buried or floating.
        EXPECT_GE(p.y, forest.groundHeight(p.x, p.z) - 0.05f);
        EXPECT_LE(p.y, forest.groundHeight(p.x, p.z) + 1.5f);
        for (const auto& t : forest.trees)
            ASSERT_GT(glm::length(Vec2(t.position.x - p.x, t.position.z - p.z)), t.trunkRadius + 0.3f)
                << p.x << ", " << p.z;
    }
    // Pages hang on trees, walls and fences, inside the map, between knee and head height.
    std::vector<Vec3> pages{map.page02, map.page05};
    for (const auto& p : map.movablePages) pages.insert(pages.end(), {p.a, p.b});
    for (const Vec3& p : pages) {
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), forest.halfSize - 5.0f);
        EXPECT_GE(p.y, forest.groundHeight(p.x, p.z) + 0.5f);
        EXPECT_LE(p.y, forest.groundHeight(p.x, p.z) + 1.9f);
    }
    // The two spots of a page are far apart: a page that moves moves somewhere else.
    for (const auto& p : map.movablePages) EXPECT_GT(glm::length(p.a - p.b), 4.0f);
    EXPECT_EQ(map.playerStart.x, forest.playerStart.x);
    EXPECT_GT(map.playerStart.y, forest.playerStart.y);
}

// ---- the interface kit ----

struct InsetCase {
    float left, right, top, bottom;  // safe-area insets in pixels
};
class KitButtons : public ::testing::TestWithParam<InsetCase> {};

TEST_P(KitButtons, EveryButtonIsThumbSizedAndInsideTheSafeArea) {
    const InsetCase c = GetParam();
    vtest::GameHarness h(content::gameScenes(), 2400, 1080);  // a 20:9 phone held sideways
    h.platform.safeLeft = c.left;
    h.platform.safeRight = c.right;
    h.platform.safeTop = c.top;
    h.platform.safeBottom = c.bottom;
    h.load(content::kForest);
    auto& scene = h.engine.scenes().activeScene();
    // A screen with one of every pressable kit part, all asked for smaller than a thumb.
    auto& canvas = content::ui::canvas(scene, "Kit Screen", 20);
    using content::ui::at;
    content::ui::textButton(scene, "Small Text", &canvas.object(), at({0, 0}, {200, 100}, {200, 60}), "OK");
    content::ui::imageButton(scene, "Small Image", &canvas.object(), at({1, 1}, {-80, -80}, {64, 64}), nullptr,
                             {1, 1, 1, 1});
    content::ui::toggle(scene, "Small Toggle", &canvas.object(), at({0.5f, 0.5f}, {0, 0}, {40, 40}), true);
    // After the walk-in the run button shows; the pause menu is opened over everything.
    ASSERT_TRUE(h.stepUntil([] { return vtest::match().CharacterMovement.canMove; }, 20.0));
    scene.find("Pause Menu")->setActive(true);
    h.step(2);

    std::vector<std::string> checked;
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        const engine::Widget* w = o->getComponent<engine::Button>();
        if (!w) w = o->getComponent<engine::Toggle>();
        if (!w) continue;
        SCOPED_TRACE(o->name());
        const Vec2 units = o->getComponent<engine::RectTransform>()->sizeDelta;
        EXPECT_GE(std::min(units.x, units.y), content::ui::kMinTouchSize);
        const engine::PixelRect r = w->screenRect();
        const float scale = h.platform.safeArea().height / content::ui::kReferenceSize.y;
        EXPECT_GE(std::min(r.width, r.height), content::ui::kMinTouchSize * scale - 0.5f);
        // What the finger aims at is the face the button shows, not its pad: 44 CSS pixels or more on a
        // page 390 pixels tall.
        if (const auto* b = o->getComponent<engine::Button>(); b && b->targetImage) {
            EXPECT_GE(engine::layoutOf(b->targetImage->object()).rect.height,
                      content::ui::kMinFaceHeight * scale - 0.5f) << "its face is too short to aim at";
        }
        const engine::PixelRect safe = h.platform.safeArea();
        EXPECT_GE(r.x, safe.x - 0.5f);
        EXPECT_GE(r.y, safe.y - 0.5f);
        EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.5f);
        EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.5f);
        checked.push_back(o->name());
    }
    for (const char* name : {"Run Button", "Pause Button", "Continue Button", "Main Menu Button", "Small Text",
                             "Small Image", "Small Toggle"})
        EXPECT_NE(std::find(checked.begin(), checked.end(), name), checked.end()) << name;
}

INSTANTIATE_TEST_SUITE_P(Kit, KitButtons,
                         ::testing::Values(InsetCase{0, 0, 0, 0}, InsetCase{132, 132, 0, 63},  // a notch both sides, a home bar
                                           InsetCase{0, 96, 40, 0}));

TEST(UiKit, StacksPlacePartsGapApartEdgeToEdge) {
    using content::ui::Stack;
    Stack down({0.5f, 0.5f}, {0, 100}, 30);
    EXPECT_EQ(down.next({520, 110}).position, Vec2(0, 100));
    EXPECT_EQ(down.next({520, 150}).position, Vec2(0, 100 - 55 - 30 - 75));
    Stack right({0, 1}, {100, -50}, 20, Stack::Direction::Right);
    EXPECT_EQ(right.next({200, 80}).position, Vec2(100, -50));
    EXPECT_EQ(right.next({100, 80}).position, Vec2(100 + 100 + 20 + 50, -50));
    const auto third = right.next({300, 80});
    EXPECT_EQ(third.position, Vec2(100 + 100 + 20 + 50 + 50 + 20 + 150, -50));
    EXPECT_EQ(third.anchor, Vec2(0, 1));
}

// The picture a death shows in a composed match is the stored skin's own; a number of no skin shows
// the default one.
struct DeathSkin {
    const char* name;
    bool stored;
    std::int32_t value;
    int shown;
    friend std::ostream& operator<<(std::ostream& o, const DeathSkin& d) { return o << d.name; }
};
class DeathPicture : public ::testing::TestWithParam<DeathSkin> {};

TEST_P(DeathPicture, IsTheStoredSkinsOwn) {
    const DeathSkin& c = GetParam();
    vtest::GameHarness h(engine::SceneTable{{3, "Match", [](engine::Scene& s) {
                                                 static const content::MapLayout layout;
                                                 content::makeMatch(s, layout);
                                             }}});
    if (c.stored) h.engine.settings().setInt(keys::skinSelected.name, c.value);
    h.load(3);
    // The moment of death, as a full meter brings it.
    game::Dead* dead = nullptr;
    for (const auto& o : h.engine.scenes().activeScene().objects())
        if (auto* d = o->getComponent<game::Dead>()) dead = d;
    ASSERT_NE(dead, nullptr);
    dead->death();
    h.step(3);
    ASSERT_TRUE(vtest::match().Dead.vantorImageEnabled);
    // What is up over the match at that moment: every shown picture on a shown canvas.
    std::vector<engine::BitmapPtr> shownPictures;
    for (const auto& o : h.engine.scenes().activeScene().objects())
        if (auto* image = o->getComponent<engine::Image>();
            o->activeInHierarchy() && image && image->enabled() && image->sprite)
            shownPictures.push_back(image->sprite);
    const auto& skin = content::vantor::skin(c.shown);
    EXPECT_NE(std::find(shownPictures.begin(), shownPictures.end(), skin.jumpscare), shownPictures.end());
    for (int other = 0; other < content::vantor::kSkinCount; ++other) {
        if (other == c.shown) continue;
        EXPECT_EQ(std::find(shownPictures.begin(), shownPictures.end(), content::vantor::skin(other).jumpscare),
                  shownPictures.end())
            << "skin " << other;
    }
}
INSTANTIATE_TEST_SUITE_P(Skins, DeathPicture,
                         ::testing::Values(DeathSkin{"NoKey", false, 0, 0}, DeathSkin{"Default", true, 0, 0},
                                           DeathSkin{"Pumpkin", true, 1, 1}, DeathSkin{"Wraith", true, 2, 2},
                                           DeathSkin{"PastTheList", true, 3, 0}, DeathSkin{"Negative", true, -1, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// The pause menu over the composed match: the last full-window quad drawn is its own opaque backdrop,
// and every text drawn after it is the menu's own, whatever else of the match is up at that moment.
struct PausedOver {
    const char* name;
    std::function<void(content::MatchRig&)> show;
    std::function<engine::Text*(content::MatchRig&)> under;  // a text of that moment, up under the menu
    friend std::ostream& operator<<(std::ostream& o, const PausedOver& p) { return o << p.name; }
};
class PauseOverTheMatch : public ::testing::TestWithParam<PausedOver> {};

TEST_P(PauseOverTheMatch, HidesEverythingOfTheMatch) {
    content::MatchRig rig;
    vtest::GameHarness h(engine::SceneTable{{3, "Match", [&rig](engine::Scene& s) {
                                                 static const content::MapLayout layout;  // with the walk-in
                                                 rig = content::makeMatch(s, layout);
                                             }}});
    h.load(3);
    h.step(5);
    GetParam().show(rig);
    h.step();
    // Going to the background pauses in any moment of the match.
    h.event({engine::PlatformEvent::Type::Background});
    h.stepSeconds(0.2);
    h.event({engine::PlatformEvent::Type::Foreground});
    h.step();
    ASSERT_TRUE(vtest::match().GameMenu.isPaused);
    std::vector<std::string> menuTexts;
    for (const auto& o : h.engine.scenes().activeScene().objects())
        for (const engine::SceneObject* p = o.get(); p; p = p->parent())
            if (p == rig.player.pause.panel) {
                for (const auto* t : o->getComponents<engine::Text>()) menuTexts.push_back(t->text);
                break;
            }
    const auto& commands = h.engine.uiDrawList.commands;
    std::size_t backdrop = commands.size();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const auto& r = commands[i].rect;
        if (commands[i].kind == engine::UiDrawCommand::Kind::Quad && r.x <= 0 && r.y <= 0 && r.x + r.width >= 1280 &&
            r.y + r.height >= 720)
            backdrop = i;
    }
    ASSERT_LT(backdrop, commands.size()) << "no quad covers the window";
    EXPECT_EQ(commands[backdrop].color.a, 1.0f);
    EXPECT_EQ(commands[backdrop].bitmap, nullptr);
    const std::string covered = GetParam().under(rig)->text;
    bool sawCovered = false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].kind != engine::UiDrawCommand::Kind::Text) continue;
        if (i < backdrop) {
            sawCovered = sawCovered || commands[i].text == covered;
            continue;
        }
        EXPECT_NE(std::find(menuTexts.begin(), menuTexts.end(), commands[i].text), menuTexts.end())
            << "\"" << commands[i].text << "\" shows over the pause menu";
    }
    EXPECT_TRUE(sawCovered) << "\"" << covered << "\" is up under the menu";
}
INSTANTIATE_TEST_SUITE_P(
    Moments, PauseOverTheMatch,
    ::testing::Values(PausedOver{"TheWalkIn", [](content::MatchRig&) {},
                                 [](content::MatchRig& m) { return m.player.hud.collectPagesHint; }},
                      PausedOver{"AllPagesNotice", [](content::MatchRig& m) { m.allPagesNotice->setEnabled(true); },
                                 [](content::MatchRig& m) { return m.allPagesNotice; }},
                      PausedOver{"ReviveOffer", [](content::MatchRig&) { vtest::match().Dead.reviveMenuEnabled = true; },
                                 [](content::MatchRig& m) { return m.reviveTitle; }}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
