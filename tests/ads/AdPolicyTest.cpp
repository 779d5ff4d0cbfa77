// How the built-in network serves requests: rewarded ones whenever one is ready, plain ones paced by its
// table of settings (not before the first minute of match play, one per three minutes of play, one per
// screen), and a declined plain request is to every caller of the game exactly what "none ready" is.
#include <string>
#include <vector>

#include "ads/AdFixture.hpp"
#include "ads/MonetizationManager.hpp"
#include "content/Scenes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "frontend/MapsMenu.hpp"
#include "match/Dead.hpp"
#include "match/EndMenu.hpp"
#include "match/GameMenu.hpp"
#include "match/ReviveMenu.hpp"
#include "harness/GameStateAccess.hpp"

namespace {

using engine::AdIntent;

// One step of a player's time with the network: play in a match or elsewhere, change scene, or ask.
struct Op {
    enum Kind { Match, Menu, Change, Plain, Rewarded } kind;
    double seconds = 0;    // Match, Menu: how long
    bool shown = false;    // Plain, Rewarded: whether it should show
};
Op match(double s) { return {Op::Match, s}; }
Op menu(double s) { return {Op::Menu, s}; }
Op change() { return {Op::Change}; }
Op plain(bool shown) { return {Op::Plain, 0, shown}; }
Op rewarded(bool shown) { return {Op::Rewarded, 0, shown}; }

struct PolicyCase {
    const char* name;
    std::vector<Op> ops;
    friend std::ostream& operator<<(std::ostream& o, const PolicyCase& c) { return o << c.name; }
};

class AdPolicy : public vtest::AdTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(AdPolicy, ServesWhatItsSettingsAllow) {
    h.load(0);
    startReady();
    int step = 0;
    for (const Op& op : GetParam().ops) {
        SCOPED_TRACE("step " + std::to_string(step++));
        switch (op.kind) {
            case Op::Match:
            case Op::Menu:
                net().setInMatch(op.kind == Op::Match);
                h.stepSeconds(op.seconds);
                break;
            case Op::Change: h.load(h.engine.scenes().activeScene().buildIndex() == 0 ? 1 : 0); break;
            case Op::Plain:
            case Op::Rewarded: {
                ASSERT_TRUE(net().isReady("interstitial"));
                net().show("interstitial", op.kind == Op::Plain ? AdIntent::Plain : AdIntent::Rewarded);
                EXPECT_EQ(net().isShowing(), op.shown);
                if (net().isShowing()) {
                    // Watched to the end: the network's own clock, not a shortcut.
                    h.stepSeconds(net().length() + 0.1);
                    EXPECT_FALSE(net().isShowing());
                    net().setReady(true);
                }
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AdPolicy,
    ::testing::Values(
        PolicyCase{"PlainNeverBeforeAnyMatch", {menu(600), plain(false)}},
        PolicyCase{"PlainNotInTheFirstMinuteOfMatchPlay", {match(59), plain(false), match(1.5), plain(true)}},
        PolicyCase{"MenuTimeIsNotMatchTime", {match(30), menu(120), plain(false), match(31), plain(true)}},
        PolicyCase{"OnePlainPerThreeMinutesOfPlay",
                   {match(61), plain(true), change(), match(178), plain(false), change(), menu(2), plain(true)}},
        PolicyCase{"NeverTwoPlainOnesBetweenTwoSceneChanges",
                   {match(61), plain(true), match(200), plain(false), change(), plain(true)}},
        PolicyCase{"TimeUnderAnAdvertisementIsNotPlay",
                   {match(61), plain(true), rewarded(true), rewarded(true), change(), match(150), plain(false)}},
        PolicyCase{"RewardedWheneverOneIsReady",
                   {rewarded(true), match(61), plain(true), rewarded(true), rewarded(true), change(), rewarded(true)}},
        PolicyCase{"ADeclinedPlainRequestLeavesTheAdvertisementReadyForAReward",
                   {match(10), plain(false), rewarded(true)}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AdPolicySettings, EachSettingIsSetByItsNameAndABadListChangesNothing) {
    engine::AdPolicy p;
    EXPECT_TRUE(p.parse("plainEvery=30,plainAfterMatch=0,plainOncePerScreen=0,plainLength=8"));
    EXPECT_EQ(p.plainEvery, 30.0f);
    EXPECT_EQ(p.plainAfterMatch, 0.0f);
    EXPECT_FALSE(p.plainOncePerScreen);
    EXPECT_EQ(p.plainLength, 8.0f);
    EXPECT_EQ(p.rewardedLength, 15.0f);
    const engine::AdPolicy before = p;
    for (const char* bad : {"plainEvery", "plainEvery=", "plainEvery=x", "nothing=3", "plainEvery=-1",
                            "plainEvery=5,rewardedLength=nan", "plainLength=4,oops"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(p.parse(bad));
        EXPECT_EQ(p.plainEvery, before.plainEvery);
        EXPECT_EQ(p.plainLength, before.plainLength);
        EXPECT_EQ(p.rewardedLength, before.rewardedLength);
    }
}

// The game's five plain requests, each as its screen makes it, and what the player sees next.
struct Caller {
    const char* name;
    int scene;                                   // where the request is made
    std::function<void(engine::Engine&)> press;  // the press that makes it
    double after;                                // seconds later, what has happened
};

template <class T>
T& find(engine::Engine& e) {
    return *e.scenes().findObjectOfType<T>(true);
}

class DeclinedPlain : public ::testing::TestWithParam<Caller> {
protected:
    // What the player sees `after` seconds from the press: the scene, the revive offer, any advertisement.
    std::string outcome(bool readyButDeclined) {
        vtest::GameHarness h;
        engine::BuiltInAdNetwork& net = h.systems.adNetwork;
        h.load(GetParam().scene);
        h.stepSeconds(0.5);
        // A network with nothing loaded, against one with an advertisement ready whose policy declines
        // the plain request (the first match has not run a minute).
        net.setReady(readyButDeclined);
        vtest::AdRecorder rec;
        net.addListener(rec);
        GetParam().press(h.engine);
        h.stepSeconds(GetParam().after);
        const engine::SceneObject* revive = h.engine.scenes().activeScene().find("Revive Menu");
        std::string out = h.engine.scenes().activeScene().name() + "#" +
                          std::to_string(h.engine.scenes().activeScene().buildIndex()) +
                          (revive && revive->activeSelf() ? " revive offer" : "") +
                          (net.isShowing() ? " advertisement" : "") +
                          (vtest::ads().MonetizationManager.interstitialIsShowing ? " flag" : "");
        for (const std::string& c : rec.calls)
            if (c.rfind("ready", 0) != 0) out += " " + c;
        return out;
    }
};

TEST_P(DeclinedPlain, IsToTheCallerExactlyWhatNoAdvertisementReadyIs) {
    const std::string none = outcome(false);
    const std::string declined = outcome(true);
    EXPECT_EQ(declined, none);
    EXPECT_EQ(declined.find("advertisement"), std::string::npos) << declined;
}

INSTANTIATE_TEST_SUITE_P(
    Callers, DeclinedPlain,
    ::testing::Values(
        Caller{"MapsYes", content::kMainMenu,
               [](engine::Engine& e) {
                   find<game::MapsMenu>(e).forestMapButton();
                   find<game::MapsMenu>(e).yesButton();
               },
               3.0},
        Caller{"Death", content::kForest, [](engine::Engine& e) { find<game::Dead>(e).death(); }, 3.5},
        Caller{"PauseMainMenu", content::kForest, [](engine::Engine& e) { find<game::GameMenu>(e).mainMenuButton(); }, 2.0},
        Caller{"ReviveMainMenu", content::kForest, [](engine::Engine& e) { find<game::ReviveMenu>(e).mainMenuButton(); },
               3.0},
        Caller{"WinContinue", content::kWinScreen, [](engine::Engine& e) { find<game::EndMenu>(e).continueButton(); }, 2.0}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
