// The four rewarded unlocks and the routing of a finished advertisement to the offer asked for last.
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "ads/UnlockRig.hpp"
#include "engine/core/Engine.hpp"
#include "engine/settings/SettingsStore.hpp"

using engine::ShowResult;
using vtest::UnlockTest;

namespace {

struct Route {
    const char* offer;
    ShowResult result;
    const char* granted;  ///< the flags set afterwards
};

// GoogleTest prints a parameter with this operator, so a failing row reads as "desert Skipped ->
// none" in spirit rather than as raw bytes. It has to stay in the same namespace as Route to be
// found.
std::ostream& operator<<(std::ostream& os, const Route& r) {
    return os << r.offer << " " << vtest::resultName(r.result) << " -> " << r.granted;
}

class RoutingTest : public UnlockTest, public ::testing::WithParamInterface<Route> {};

// Runs one offer from the request to the end of the advertisement, then checks the flags in memory
// and the stored keys separately, since a grant has to reach both.
TEST_P(RoutingTest, OnlyTheOfferAskedForGainsAndOnlyWhenWatchedToTheEnd) {
    const Route& r = GetParam();
    startReady();
    ask(r.offer);
    ASSERT_TRUE(net().isShowing());
    end(r.result);
    EXPECT_EQ(granted(), r.granted);
    EXPECT_EQ(vtest::ads().DetectButtonIsClicked.itemButtonName, r.offer);  // never cleared
    for (auto& c : vtest::unlockCases()) {
        // When the row grants "none" no case matches, so each key below must be unset. The
        // std::string makes this a comparison of text, not of pointers.
        bool won = std::string(r.granted) == c.offer;
        EXPECT_EQ(h.engine.settings().getInt(c.key), won ? 1 : 0) << c.key;
        // getInt also gives 0 for a key that was never written, so only hasKey shows that a lost
        // offer left no trace in the settings.
        EXPECT_EQ(h.engine.settings().hasKey(c.key), won) << c.key;
    }
    EXPECT_FALSE(h.engine.settings().hasPendingChanges());
}

constexpr auto F = ShowResult::Finished, S = ShowResult::Skipped, X = ShowResult::Failed;
// Five offers times three results make fifteen rows. "revive" appears with "none" even when
// finished, because it sets none of the four unlock flags.
INSTANTIATE_TEST_SUITE_P(EveryOffer, RoutingTest,
                         ::testing::Values(Route{"revive", F, "none"}, Route{"revive", S, "none"},
                                           Route{"revive", X, "none"}, Route{"desert", F, "desert"},
                                           Route{"desert", S, "none"}, Route{"desert", X, "none"},
                                           Route{"farming", F, "farming"}, Route{"farming", S, "none"},
                                           Route{"farming", X, "none"}, Route{"pumpkin", F, "pumpkin"},
                                           Route{"pumpkin", S, "none"}, Route{"pumpkin", X, "none"},
                                           Route{"enderman", F, "enderman"}, Route{"enderman", S, "none"},
                                           Route{"enderman", X, "none"}));

// The skip leaves "pumpkin" as the last name asked for, and the interstitial does not replace it.
// The grant therefore follows that name and not the call that opened the advertisement.
TEST_F(UnlockTest, APlainInterstitialWatchedAfterASkippedPumpkinOfferUnlocksThePumpkin) {
    startReady();
    ask("pumpkin");
    end(S);
    EXPECT_EQ(granted(), "none");
    net().setReady(true);
    rig.manager->showInterstitial();
    end(F);
    EXPECT_EQ(granted(), "pumpkin");
    EXPECT_EQ(h.engine.settings().getInt("pumpkinSkin"), 1);
}

TEST_F(UnlockTest, AFinishedAdvertisementPaysNothingWithoutAnOfferOrUnderAnotherPlacement) {
    startReady();
    rig.manager->showInterstitial();
    end(F);
    EXPECT_EQ(granted(), "none");
    // Written directly instead of through ask(), so that an offer is named while the show below
    // runs under a different placement; the placement alone then decides that nothing is paid.
    vtest::ads().DetectButtonIsClicked.itemButtonName = "desert";
    net().setReady(true);
    net().show("rewardedVideo", engine::AdIntent::Rewarded);
    ASSERT_TRUE(net().isShowing());
    end(F);
    EXPECT_EQ(granted(), "none");
}

TEST_F(UnlockTest, ButtonsFollowTheFlagAndTheUnlockButtonFollowsReadiness) {
    net().initialize("1234567", false);
    net().setReady(false);
    // The buttons take up readiness in the per-frame step, so each change of readiness needs a
    // step before it can be checked.
    h.step();
    for (auto& c : vtest::unlockCases()) {
        SCOPED_TRACE(c.offer);
        EXPECT_TRUE(c.adsButton(rig)->object().activeSelf());
        EXPECT_FALSE(c.adsButton(rig)->interactable());
        EXPECT_FALSE(c.guarded(rig)->interactable());
        // Not each case has a caption object, hence the null check here and after the grant.
        if (c.caption(rig)) {
            EXPECT_FALSE(c.caption(rig)->activeSelf());
        }
    }
    net().setReady(true);
    h.step();
    for (auto& c : vtest::unlockCases()) EXPECT_TRUE(c.adsButton(rig)->interactable()) << c.offer;
    // The unlocks are won one after another in the same scene, so earlier grants must survive
    // later ones; the final check expects all four together.
    for (auto& c : vtest::unlockCases()) {
        SCOPED_TRACE(c.offer);
        net().setReady(true);
        h.step();
        c.adsButton(rig)->click();
        ASSERT_TRUE(net().isShowing());
        h.step();
        // While an advertisement is showing no offer can be started, including the ones that were
        // not clicked.
        for (auto& other : vtest::unlockCases()) EXPECT_FALSE(other.adsButton(rig)->interactable());
        end(F);
        // Shown at the next per-frame step after the callback: here, the same frame's.
        EXPECT_FALSE(c.adsButton(rig)->object().activeSelf());
        EXPECT_TRUE(c.guarded(rig)->interactable());
        if (c.caption(rig)) {
            EXPECT_TRUE(c.caption(rig)->activeSelf());
        }
    }
    EXPECT_EQ(granted(), "desert farming pumpkin enderman");
}

TEST_F(UnlockTest, StoredUnlocksAreReadAtCreationAndOnlyAOneCountsAsSet) {
    h.engine.settings().setInt("desertUnlocked", 1);
    h.engine.settings().setInt("pumpkinSkin", 1);
    // A stored 0 must count the same as a missing key: enderman has the 0, farming has no entry,
    // and neither may show up as granted.
    h.engine.settings().setInt("endermanSkin", 0);
    // Scene 0 has to be left and entered again, because the flags are read from the settings when
    // its objects are created. The values set above would otherwise go unnoticed.
    h.load(1);
    h.load(0);
    EXPECT_EQ(granted(), "desert pumpkin");
    EXPECT_TRUE(rig.desert->guardedButton->interactable());
    EXPECT_FALSE(rig.farming->guardedButton->interactable());
}

TEST_F(UnlockTest, TheMapUnlocksLogTheServiceErrorsAndTheSkinsStayQuiet) {
    vtest::AdLog log;
    // One error reaches all the unlocks, yet exactly two lines are expected, one for each map
    // unlock.
    net().raiseError("no fill");
    h.step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Error ADS: no fill", "Error ADS: no fill"}));
}

TEST_F(UnlockTest, AnUnlockIsOnDiskTheMomentItIsGranted) {
    startReady();
    ask("farming");
    end(F);
    // Read back the way a later start of the app does: from the file alone.
    engine::SettingsStore reopened(std::make_unique<engine::FileSettingsStorage>(h.dir.file("settings.txt")));
    EXPECT_EQ(reopened.getInt("farmingUnlocked"), 1);
}

TEST_F(UnlockTest, AnUnlockSurvivesTheAppBeingKilledRightAfterTheGrant) {
    startReady();
    ask("enderman");
    // The advertisement is already showing when the process splits, so the child can finish it at
    // once. The two processes share the settings file but not their memory.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, 0 for granted and 3 for not, and must not return
    // into the test runner, which would carry on with the remaining tests a second time.
    if (child == 0) {
        net().finishShow();
        h.step();
        // Killed here: no destructor, no save on the way out.
        _exit(vtest::ads().UnlockEndermanSkin.endermanSkinButtonEnable == 1 ? 0 : 3);
    }
    int status = 0;
    // Waiting for the child to end makes sure its write is complete before the file is read.
    // WEXITSTATUS has a meaning only once WIFEXITED holds.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    engine::SettingsStore reopened(std::make_unique<engine::FileSettingsStorage>(h.dir.file("settings.txt")));
    EXPECT_EQ(reopened.getInt("endermanSkin"), 1);
    EXPECT_EQ(vtest::ads().UnlockEndermanSkin.endermanSkinButtonEnable, 0);  // the grant happened in the child only
}

TEST_F(UnlockTest, AGrantedUnlockIsNeverTakenBackBySkipsOrFailures) {
    startReady();
    ask("desert");
    end(F);
    // Asks for the same offer again with each losing result; the reload afterwards shows that the
    // stored value, and not just the flag in memory, was left alone.
    for (ShowResult r : {S, X}) {
        net().setReady(true);
        ask("desert");
        end(r);
    }
    h.load(1);
    h.load(0);
    EXPECT_EQ(granted(), "desert");
    EXPECT_EQ(h.engine.settings().getInt("desertUnlocked"), 1);
}

}  // namespace
