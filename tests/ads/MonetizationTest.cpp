// The advertising manager: one for the whole run, the service started with the game's id, the
// on-screen flag a frame behind the service, interstitials and the banner on request.
#include "harness/GameStateAccess.hpp"
#include "ads/DetectButtonIsClicked.hpp"
#include "ads/UnlockRig.hpp"
#include "content/Scenes.hpp"
#include "engine/core/Engine.hpp"

namespace {

using vtest::UnlockTest;

// Counts the behaviours that are a T or derive from it, in the engine's whole list. Objects
// already marked destroyed are left out, so a duplicate that has stepped aside does not count
// while it is still listed.
template <class T>
int live(engine::Engine& eng) {
    int n = 0;
    for (engine::Behaviour* b : eng.scenes().behaviours())
        if (dynamic_cast<T*>(b) && !b->object().isDestroyed()) ++n;
    return n;
}

// Nothing here starts the service: loading the rig's scene in SetUp is enough. The desert unlock
// holds a game id of its own, which must be the same one.
TEST_F(UnlockTest, TheManagerStartsTheServiceWithTheGameIdInLiveMode) {
    EXPECT_TRUE(net().isInitialized());
    EXPECT_EQ(net().gameId(), vtest::ads().MonetizationManager.adsID);
    EXPECT_EQ(vtest::ads().MonetizationManager.adsID.size(), 7u);
    EXPECT_FALSE(net().testMode());
    EXPECT_EQ(rig.desert->gameID, vtest::ads().MonetizationManager.adsID);
}

TEST_F(UnlockTest, OneManagerAndOneOfferHolderLiveHoweverOftenTheMenuIsBuilt) {
    // Taken before the loop because each build of scene 0 writes rig.manager again, so the rig's
    // pointer cannot be relied on to name the first manager afterwards.
    game::MonetizationManager* first = rig.manager;
    for (int i = 0; i < 3; ++i) {
        h.load(1);
        h.load(0);
        h.step();
    }
    EXPECT_EQ(live<game::MonetizationManager>(h.engine), 1);
    EXPECT_EQ(live<game::DetectButtonIsClicked>(h.engine), 1);
    EXPECT_EQ(game::findMonetizationManager(), first);
    // Living in the persistent scene is what carries the manager through the loads above.
    EXPECT_EQ(&first->object().scene(), &h.engine.scenes().persistentScene());
    // A manager made directly beside the live one steps aside.
    build1 = [](engine::Scene& s) { s.createObject("Extra").addComponent<game::MonetizationManager>(vtest::ads()); };
    // Scene 1 is built by this load, so the replaced build1 takes effect here, and the step gives
    // the extra manager a frame before the count.
    h.load(1);
    h.step();
    EXPECT_EQ(live<game::MonetizationManager>(h.engine), 1);
    EXPECT_EQ(game::findMonetizationManager(), first);
}

// The network's own state changes within the call, while the game's flag changes only on a step.
// Each half of the test therefore checks the flag twice, before the step and after it, once for
// opening and once for closing.
TEST_F(UnlockTest, TheOnScreenFlagFollowsTheServiceOneFrameBehind) {
    startReady();
    rig.manager->showInterstitial();
    EXPECT_TRUE(net().isShowing());
    EXPECT_FALSE(vtest::ads().MonetizationManager.interstitialIsShowing);
    h.step();
    EXPECT_TRUE(vtest::ads().MonetizationManager.interstitialIsShowing);
    net().finishShow();
    EXPECT_TRUE(vtest::ads().MonetizationManager.interstitialIsShowing);
    h.step();
    EXPECT_FALSE(vtest::ads().MonetizationManager.interstitialIsShowing);
}

// startReady is left out on purpose. The step after the request shows that it was dropped and not
// kept for a later frame.
TEST_F(UnlockTest, AnInterstitialAskedBeforeOneIsReadyIsNothingAndTheCallerGoesOn) {
    rig.manager->showInterstitial();
    h.step();
    EXPECT_FALSE(net().isShowing());
    EXPECT_FALSE(vtest::ads().MonetizationManager.interstitialIsShowing);
}

// The banner needs no startReady, unlike an interstitial. Where a top-centre banner stands in
// pixels is measured in OverlayTest.
TEST_F(UnlockTest, TheBannerIsAskedForAtTheTopCentreUnderTheGameId) {
    EXPECT_FALSE(net().bannerShown());
    rig.manager->showBannerUpCenter();
    EXPECT_TRUE(net().bannerShown());
}

// Uses a harness of its own with the game's real scenes instead of the rig, so it is the forest's
// own content that must bring the manager. The same pointer after the reload means that it
// survived, not that an equal one was made.
TEST(ForestAdvertising, TheForestHasALiveManagerThatOutlivesItsReload) {
    vtest::GameHarness g;
    g.load(content::kForest);
    game::MonetizationManager* m = game::findMonetizationManager();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(g.systems.adNetwork.isInitialized());
    g.load(content::kForest);
    EXPECT_EQ(game::findMonetizationManager(), m);
    EXPECT_EQ(live<game::MonetizationManager>(g.engine), 1);
}

}  // namespace
