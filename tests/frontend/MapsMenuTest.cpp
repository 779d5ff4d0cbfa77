/*
 * Presses the menu's buttons through their handlers and steps the headless game's clock to check
 * what follows a map choice: the confirm card, the interstitial, the loading panel and the scene
 * change. The map cases start from chooseForest(), which builds the menu from whatever the store
 * then holds, so settings must be written before it. Waits end just short of or just past a tenth
 * of a second, the delay on panel changes and on the load. The last cases turn to the scenery,
 * whose detail is set when its scene is created.
 */
#include <ostream>
#include "engine/ads/BuiltInAdNetwork.hpp"
#include "engine/audio/AudioSource.hpp"
#include "frontend/ForestMenu.hpp"
#include "frontend/MenuFixture.hpp"
#include "harness/GameStateAccess.hpp"

namespace {

using vtest::MenuTest;

class MapsTest : public MenuTest {
protected:
    // Our built-in network with its test driver: the menu's advertising manager talks to it.
    engine::BuiltInAdNetwork& ads() { return h.systems.adNetwork; }
    // The player's way to the confirm card: START GAME, then a map.
    void chooseForest() {
        // Each wait of 0.11 s outlasts the tenth of a second a panel change may take, so the
        // confirm card is up on return.
        open();
        main().startGameButton();
        h.stepSeconds(0.11);
        maps().forestMapButton();
        h.stepSeconds(0.11);
    }
};

TEST_F(MapsTest, YesWithNoAdvertisementLoadsATenthOfASecondAfterTheNextFrame) {
    chooseForest();
    ads().setReady(false);
    ASSERT_TRUE(shown("Confirm Map"));
    maps().yesButton();
    EXPECT_TRUE(vtest::menu().MapsMenu.startMap);
    h.step();  // the first run of the loading sequence: the loading panel replaces the map panel
    EXPECT_TRUE(shown("Loading Panel"));
    EXPECT_FALSE(shown("Map Panel"));
    // The delay runs from the step above, not from the press: 0.09 s later the menu is still
    // active, and by 0.12 s the forest has replaced it.
    h.stepSeconds(0.09);
    EXPECT_EQ(sceneIndex(), content::kMainMenu);
    h.stepSeconds(0.03);
    EXPECT_EQ(sceneIndex(), content::kForest);
}

TEST_F(MapsTest, YesAsksForAnInterstitialAndItsShowingHoldsTheLoadingPanelUntilItCloses) {
    chooseForest();
    ads().setReady(true);
    maps().yesButton();
    EXPECT_TRUE(ads().isShowing());  // YES asked for it
    // Thirty times the usual load delay, so a load that ignored the showing would have happened by
    // now.
    h.stepSeconds(3.0);
    EXPECT_TRUE(vtest::ads().MonetizationManager.interstitialIsShowing);
    EXPECT_EQ(sceneIndex(), content::kMainMenu);
    EXPECT_TRUE(shown("Loading Panel"));
    ads().finishShow();
    // The load delay starts only once the showing ends: at 0.05 s the flag is down but the menu
    // remains, and by 0.17 s the map is in.
    h.stepSeconds(0.05);
    EXPECT_FALSE(vtest::ads().MonetizationManager.interstitialIsShowing);
    EXPECT_EQ(sceneIndex(), content::kMainMenu);
    h.stepSeconds(0.12);
    EXPECT_EQ(sceneIndex(), content::kForest);
}

struct Fade {
    float slider;
    // Seconds until silence. The volume starts at slider / 10 and drops by 0.5 a second, so slider
    // 4 takes 0.4 / 0.5 = 0.8 s.
    double silentAfter;
    friend std::ostream& operator<<(std::ostream& o, const Fade& f) { return o << "slider " << f.slider; }
};
class MusicFade : public MapsTest, public ::testing::WithParamInterface<Fade> {};

TEST_P(MusicFade, LosesHalfTheVolumeEachSecondOnceAMapIsConfirmed) {
    store().setInt("musicVolume", static_cast<int>(GetParam().slider));
    chooseForest();
    auto* music = main().musicsSource;
    ASSERT_FLOAT_EQ(music->volume(), GetParam().slider / 10.0f);
    ads().setReady(true);  // the interstitial YES asks for keeps the menu up while the music fades
    maps().yesButton();
    ASSERT_TRUE(ads().isShowing());
    // For slider 4 this stops at 0.75 s, with 0.4 - 0.375 = 0.025 left. The next check, at 0.81 s,
    // wants exactly zero, so the fade must clamp there.
    h.stepSeconds(GetParam().silentAfter - 0.05);
    EXPECT_GT(music->volume(), 0.0f);
    h.stepSeconds(0.06);
    EXPECT_EQ(music->volume(), 0.0f);
}
INSTANTIATE_TEST_SUITE_P(FromVolume, MusicFade, ::testing::Values(Fade{4, 0.8}, Fade{10, 2.0}));

TEST_F(MapsTest, ASecondMapPressOnlyChangesTheTitleAndYesStartsTheLastOne) {
    store().setInt("desertUnlocked", 1);
    chooseForest();
    h.step();
    EXPECT_EQ(language().confirmTitle->text, "START FOREST MAP");
    maps().desertMapButton();
    h.step();
    EXPECT_EQ(vtest::menu().MapsMenu.mapNumber, 4);
    EXPECT_TRUE(shown("Confirm Map"));
    EXPECT_EQ(language().confirmTitle->text, "START DESERT MAP");
    // Long enough for a delayed close to take effect, had the second press also dismissed the
    // card.
    h.stepSeconds(0.2);
    EXPECT_TRUE(shown("Confirm Map"));
    maps().yesButton();
    h.stepSeconds(0.2);
    EXPECT_EQ(sceneIndex(), content::kDesert);
}

TEST_F(MapsTest, NoClosesTheCardAndBackReturnsWithoutSavingOrForgettingTheMap) {
    chooseForest();
    maps().noButton();
    h.stepSeconds(0.05);
    EXPECT_TRUE(shown("Confirm Map"));
    h.stepSeconds(0.06);
    EXPECT_FALSE(shown("Confirm Map"));
    maps().backButton();
    h.stepSeconds(0.11);
    EXPECT_TRUE(shown("Main Panel"));
    EXPECT_FALSE(shown("Map Panel"));
    EXPECT_EQ(vtest::menu().MapsMenu.mapNumber, 3);
    // open() saves the settings it writes itself, so a pending change here would come from the
    // menu.
    EXPECT_FALSE(store().hasPendingChanges());
}

TEST_F(MapsTest, ComingBackToTheMenuClearsTheConfirmedMap) {
    chooseForest();
    maps().yesButton();
    h.stepSeconds(0.2);
    ASSERT_EQ(sceneIndex(), content::kForest);
    // The choice outlives the scene, so creating the menu has to reset startMap; mapNumber keeps
    // the forest's 3.
    open();
    EXPECT_FALSE(vtest::menu().MapsMenu.startMap);
    EXPECT_FALSE(shown("Confirm Map"));
    EXPECT_EQ(vtest::menu().MapsMenu.mapNumber, 3);
}

// ForestMenu on a small scene of its own: three tree groups and the grass.
struct Detail {
    int graphics;
    bool shown[4];  // trees 0, 1, 2, grass
    friend std::ostream& operator<<(std::ostream& o, const Detail& d) { return o << "graphics " << d.graphics; }
};
class SceneryDetail : public ::testing::TestWithParam<Detail> {};

TEST_P(SceneryDetail, ThinsTreesAndGrassByTheGraphicsLevel) {
    std::array<engine::SceneObject*, 4> parts{};
    engine::SceneTable table{{0, "Detail", [&parts](engine::Scene& s) {
                                  for (auto& p : parts) p = &s.createObject("Part");
                                  // The references are filled in after addComponent returns, so
                                  // ForestMenu can't use them in its constructor.
                                  auto& f = s.createObject("Detail").addComponent<game::ForestMenu>(vtest::menu());
                                  f.trees = {parts[0], parts[1], parts[2]};
                                  f.grass = parts[3];
                              }}};
    vtest::GameHarness h(table);
    // Set before the load, because the level is read as the scene comes up.
    vtest::menu().MainMenu.currentGraphics = GetParam().graphics;
    h.load(0);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(parts[i]->activeSelf(), GetParam().shown[i]) << "part " << i;
}
// Level 0 keeps one tree group and level 1 two, both without grass; 2, 3 and the out-of-range -1
// show everything.
INSTANTIATE_TEST_SUITE_P(Levels, SceneryDetail,
                         ::testing::Values(Detail{0, {true, false, false, false}}, Detail{1, {true, true, false, false}},
                                           Detail{2, {true, true, true, true}}, Detail{3, {true, true, true, true}},
                                           Detail{-1, {true, true, true, true}}));

TEST_F(MenuTest, TheMenuSceneryFollowsThePublishedLevelAtItsCreation) {
    store().setInt("graphics", 2);  // restored to the renderer, but not published before Back
    open();
    EXPECT_TRUE(shown("Trees Near"));
    EXPECT_FALSE(shown("Trees Middle"));
    EXPECT_FALSE(shown("Grass"));
    // Back publishes the stored level 2, yet the scenery already built keeps the look of level 0
    // until the menu is loaded again.
    main().backButton();
    h.step();
    EXPECT_FALSE(shown("Grass"));  // only at the next creation
    open();
    EXPECT_TRUE(shown("Trees Far"));
    EXPECT_TRUE(shown("Grass"));
}

}  // namespace
