// The built-in network behind the service interface: readiness, outcomes, and when and to whom the
// callbacks go.
#include <memory>

#include "ads/AdFixture.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"

using engine::ShowResult;

namespace {

using NetworkTest = vtest::AdTest;

TEST_F(NetworkTest, NothingIsReadyBeforeTheServiceStartsNorInTheFirstSecondsAfter) {
    vtest::AdRecorder rec;
    net().addListener(rec);
    // Time spent before initialize() must not count towards the first load, so ten seconds go by
    // first.
    h.stepSeconds(10);
    EXPECT_FALSE(net().isReady("interstitial"));
    net().initialize("1234567", false);
    // The two steps bracket the limit: 0.1 s before it nothing is ready, 0.1 s after it the
    // advertisement is, with a single callback.
    h.stepSeconds(engine::BuiltInAdNetwork::kFirstLoadSeconds - 0.1);
    EXPECT_FALSE(net().isReady("interstitial"));
    EXPECT_TRUE(rec.calls.empty());
    h.stepSeconds(0.2);
    EXPECT_TRUE(net().isReady("interstitial"));
    EXPECT_EQ(rec.calls, std::vector<std::string>{"ready interstitial"});
}

TEST_F(NetworkTest, AShowAskedWhileNothingIsReadyShowsNothingAndReportsNothing) {
    vtest::AdRecorder rec;
    net().addListener(rec);
    net().initialize("1234567", false);
    h.step();
    net().show("interstitial", engine::AdIntent::Rewarded);
    EXPECT_FALSE(net().isShowing());
    // The refused show must not be kept for later either. The first load is still running after
    // this second, so even a "ready" line would be wrong here.
    h.stepSeconds(1);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(h.engine.overlayDrawList.commands.empty());
}

TEST_F(NetworkTest, EachShowUsesUpTheLoadedAdvertisementAndTheNextLoadsAfterIt) {
    net().initialize("1234567", false);
    h.stepSeconds(engine::BuiltInAdNetwork::kFirstLoadSeconds + 0.1);
    ASSERT_TRUE(net().isReady("interstitial"));
    net().show("interstitial", engine::AdIntent::Rewarded);
    EXPECT_TRUE(net().isShowing());
    // Readiness goes as soon as the show starts, not when it ends.
    EXPECT_FALSE(net().isReady("interstitial"));
    net().show("interstitial", engine::AdIntent::Rewarded);  // a second ask while one shows changes nothing
    // Had the second ask restarted the show or queued another, one would still be showing 0.1 s
    // after the first one's full length.
    h.stepSeconds(engine::AdPolicy{}.rewardedLength + 0.1);
    EXPECT_FALSE(net().isShowing());
    EXPECT_FALSE(net().isReady("interstitial"));
    h.stepSeconds(engine::BuiltInAdNetwork::kReloadSeconds + 0.1);
    EXPECT_TRUE(net().isReady("interstitial"));
}

TEST_F(NetworkTest, TheTestDriverTakesReadinessOverByHand) {
    net().initialize("1234567", false);
    net().setReady(false);
    // Once setReady() has been used, time alone loads nothing: neither these 30 seconds nor the 30
    // after the finished show bring an advertisement back.
    h.stepSeconds(30);
    EXPECT_FALSE(net().isReady("interstitial"));
    net().setReady(true);
    EXPECT_TRUE(net().isReady("interstitial"));
    net().show("interstitial", engine::AdIntent::Rewarded);
    net().finishShow();
    h.stepSeconds(30);
    EXPECT_FALSE(net().isReady("interstitial"));
}

TEST_F(NetworkTest, RepeatedInitialisationWithTheSameIdIsAcceptedAnotherIdIsIgnoredWithALine) {
    vtest::AdLog log;
    net().initialize("1234567", true);
    // The same id with another test mode is accepted silently, but the first call's mode stays, as
    // the testMode() check below shows.
    net().initialize("1234567", false);
    EXPECT_TRUE(log.lines.empty());
    net().initialize("7654321", false);
    EXPECT_EQ(net().gameId(), "1234567");
    EXPECT_TRUE(net().testMode());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("7654321"), std::string::npos);
    // Starting again does not restart the first load.
    h.stepSeconds(engine::BuiltInAdNetwork::kFirstLoadSeconds - 1);
    // The steps add up to 0.1 s past the first load. If this call restarted the timer, only 1.1 s
    // would have counted.
    net().initialize("1234567", true);
    h.stepSeconds(1.1);
    EXPECT_TRUE(net().isReady("interstitial"));
}

// One row of the table below: act brings a running show to its end, result is the outcome the
// listener must hear, and name marks the row in a failure message.
struct Ending {
    const char* name;
    std::function<void(engine::BuiltInAdNetwork&, vtest::GameHarness&)> act;
    ShowResult result;
};

// A plain TEST rather than the fixture, because each row builds its own harness and so inherits no
// show, listener or clock from the row before.
TEST(NetworkEndings, EveryWayAnAdvertisementEndsReachesTheListenerOnce) {
    using Net = engine::BuiltInAdNetwork;
    const Ending endings[] = {
        {"the driver finishes it", [](Net& n, auto&) { n.finishShow(); }, ShowResult::Finished},
        {"the driver skips it", [](Net& n, auto&) { n.skipShow(); }, ShowResult::Skipped},
        {"the driver fails it", [](Net& n, auto&) { n.failShow(); }, ShowResult::Failed},
        {"it runs to the end", [](Net&, vtest::GameHarness& g) { g.stepSeconds(engine::AdPolicy{}.rewardedLength + 0.1); },
         ShowResult::Finished},
        {"it is closed once the close button shows",
         [](Net& n, vtest::GameHarness& g) {
             g.stepSeconds(engine::AdPolicy{}.rewardedCloseAfter + 0.1);
             n.pressClose();
         },
         ShowResult::Skipped},
        {"a close before the button shows does nothing, then it runs out",
         [](Net& n, vtest::GameHarness& g) {
             g.stepSeconds(engine::AdPolicy{}.rewardedCloseAfter - 1);
             n.pressClose();
             // ASSERT leaves only this lambda, so the loop's checks for the row still run after a
             // failure here.
             ASSERT_TRUE(n.isShowing());
             g.stepSeconds(engine::AdPolicy{}.rewardedLength);
         },
         ShowResult::Finished},
        {"a long trip to the background is waited out, then it runs to the end",
         [](Net&, vtest::GameHarness& g) {
             g.event({engine::PlatformEvent::Type::Background});
             // Three times the show's length plus the give-up margin. If the time away counted
             // towards giving up, the outcome would be Failed instead of Finished.
             g.stepSeconds((engine::AdPolicy{}.rewardedLength + Net::kGiveUpMargin) * 3);
             g.event({engine::PlatformEvent::Type::Foreground});
             g.stepSeconds(engine::AdPolicy{}.rewardedLength + 0.1);
         },
         ShowResult::Finished},
        {"slow frames still see it to the end", [](Net&, vtest::GameHarness& g) { g.stepSeconds(engine::AdPolicy{}.rewardedLength + 0.1, 2.0f); },
         ShowResult::Finished},
        // The game's frames go on but its clock measures no time between them: the card never counts
        // down, so the network gives the show up.
        {"the clock stands still: it is given up",
         [](Net& n, vtest::GameHarness& g) {
             const double stopped = g.platform.clock;
             // Putting the clock back before each frame makes every frame last no time. The bound
             // of 20000 frames keeps a network that does not give up from hanging the test; the
             // isShowing() check in the loop below then fails instead.
             for (int i = 0; i < 20000 && n.isShowing(); ++i) {
                 g.platform.clock = stopped;
                 g.engine.frame();
             }
         },
         ShowResult::Failed},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        vtest::GameHarness g{engine::SceneTable{}};
        auto& n = g.systems.adNetwork;
        vtest::AdRecorder rec;
        n.addListener(rec);
        n.initialize("1234567", false);
        n.setReady(true);
        n.show("interstitial", engine::AdIntent::Rewarded);
        // Callbacks wait for a frame, so this step delivers "ready" and "started" before act runs,
        // and the step after act delivers the ending.
        g.step();
        e.act(n, g);
        g.step();
        EXPECT_FALSE(n.isShowing());
        std::vector<std::string> want{"ready interstitial", "started interstitial",
                                      std::string("finished interstitial ") + vtest::resultName(e.result)};
        EXPECT_EQ(rec.calls, want);
        // Two more seconds must add nothing to the three calls, neither a second ending nor a new
        // "ready", since readiness is in the driver's hands.
        g.stepSeconds(2);
        EXPECT_EQ(rec.calls.size(), 3u);
        // The screen is the game's again: a finger reaches it.
        g.touchDown(1, 300, 300);
        g.step();
        EXPECT_EQ(g.engine.service<engine::Input>().touches().size(), 1u);
        g.touchUp(1, 300, 300);
        g.step();
    }
}

TEST_F(NetworkTest, AnErrorReachesEveryListenerWithItsMessage) {
    vtest::AdRecorder a, b;
    net().addListener(a);
    net().addListener(b);
    // Were this second registration kept, a would hold two lines after the step instead of one.
    net().addListener(a);  // once is enough
    net().raiseError("no fill");
    h.step();
    EXPECT_EQ(a.calls, std::vector<std::string>{"error no fill"});
    EXPECT_EQ(b.calls, std::vector<std::string>{"error no fill"});
}

// Counts what reaches it; the counters outlive it, so a call after its death would still be noticed
// (and, under the address sanitizer, be a use after free).
int gHeard = 0;
// Registers itself in create() and has no removal of its own; the test below expects its
// destruction to take it off the network's list. Only endings and errors are counted, so "ready"
// and "started" leave gHeard alone.
struct SceneListener : engine::Behaviour, engine::AdListener {
    void create() override { engine::adService().addListener(*this); }
    void onAdFinished(std::string_view, ShowResult) override { ++gHeard; }
    void onAdError(std::string_view) override { ++gHeard; }
};

TEST_F(NetworkTest, AListenerOfAnUnloadedSceneIsNeverCalledAndAKeptOneStillIs) {
    gHeard = 0;
    build0 = [](engine::Scene& s) {
        s.createObject("Listener").addComponent<SceneListener>();
        auto& kept = s.createObject("Kept");
        kept.addComponent<SceneListener>();
        s.manager().keepAlive(kept);
    };
    h.load(0);
    EXPECT_EQ(net().listenerCount(), 2u);
    startReady();
    net().show("interstitial", engine::AdIntent::Rewarded);
    net().raiseError("first");
    h.load(1);  // the error is delivered before the swap: both hear it
    EXPECT_EQ(gHeard, 2);
    net().finishShow();
    net().raiseError("late");
    h.step(3);
    // Two from the first error, heard by both listeners, plus the ending and the "late" error,
    // heard by the kept one alone.
    EXPECT_EQ(gHeard, 4);  // the kept one, twice
    EXPECT_EQ(net().listenerCount(), 1u);
}

TEST_F(NetworkTest, CallbacksArriveAtTheNextFrameStartNeverInsideTheCallThatCausedThem) {
    vtest::AdRecorder rec;
    net().addListener(rec);
    startReady();
    // Drops the "ready" line that startReady() already delivered, so that only the show's own
    // callbacks are counted.
    rec.calls.clear();
    net().show("interstitial", engine::AdIntent::Rewarded);
    net().finishShow();
    EXPECT_TRUE(rec.calls.empty());
    // A behaviour's per-frame step in the next frame already sees them.
    struct Probe : engine::Behaviour {
        vtest::AdRecorder* rec;
        std::size_t seen = 0;
        void update() override { seen = rec->calls.size(); }
    };
    build0 = [&rec](engine::Scene& s) { s.createObject("Probe").addComponent<Probe>().rec = &rec; };
    h.load(0);
    auto* probe = h.engine.scenes().findObjectOfType<Probe>();
    ASSERT_NE(probe, nullptr);
    // The two are "started" and "finished". Probe takes the count in its own update(), so they
    // must have been handed out before it.
    EXPECT_EQ(probe->seen, 2u);
}

// The first listener destroys the second from inside a callback. The network must then skip the
// dead one, both for the error in hand and for the one still waiting.
TEST_F(NetworkTest, AListenerMayLeaveOrDieWhileTheCallbacksAreBeingHandedOut) {
    struct Leaver : vtest::AdRecorder {
        std::unique_ptr<vtest::AdRecorder>* victim = nullptr;
        void onAdError(std::string_view m) override {
            AdRecorder::onAdError(m);
            // On the second error the pointer is already empty, and resetting it again does
            // nothing.
            victim->reset();
        }
    };
    Leaver first;
    auto second = std::make_unique<vtest::AdRecorder>();
    first.victim = &second;
    net().addListener(first);
    net().addListener(*second);
    // Both errors are queued before the single step, so the victim dies with one of them still to
    // be handed out.
    net().raiseError("a");
    net().raiseError("b");
    h.step();
    EXPECT_EQ(first.calls, (std::vector<std::string>{"error a", "error b"}));
    EXPECT_EQ(net().listenerCount(), 1u);
}

}  // namespace
