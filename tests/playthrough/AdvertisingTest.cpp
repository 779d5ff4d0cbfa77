// Twenty minutes of the scripted player's games from the main menu, counting the advertisements it
// meets: the plain ones the game puts between screens, and the rewarded ones it asks for. Played once
// with the network serving every request (plain ones as long as rewarded ones, as a network without a
// policy does) and once with the network's own policy, from the same seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/Scenes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "playthrough/ScriptedPlayer.hpp"

namespace {

struct Count : engine::AdListener {
    engine::BuiltInAdNetwork* net = nullptr;
    int plain = 0, rewarded = 0;
    void onAdStarted(std::string_view) override {
        (net->showingIntent() == engine::AdIntent::Plain ? plain : rewarded)++;
    }
};

struct Session {
    int plain = 0, rewarded = 0, matches = 0, deaths = 0;
    double minutes = 0;
};

Session play(const engine::AdPolicy& policy, std::uint32_t seed, double seconds) {
    vtest::GameHarness h(vtest::seededScenes(seed));
    auto& net = h.systems.adNetwork;
    net.setPolicy(policy);
    Count count;
    count.net = &net;
    net.addListener(count);
    h.load(content::kMainMenu);
    Session s;
    std::string why;
    EXPECT_TRUE(vtest::ScriptedPlayer(h).unlockMaps(why)) << why;
    const int maps[] = {content::kForest, content::kDesert, content::kFarming};
    while (h.engine.time().time < seconds) {
        // A player fresh to each game: what it learned of the last map's paths stays with that game.
        vtest::ScriptedPlayer player(h);
        if (!player.startMap(maps[s.matches % 3], why)) {
            engine::SceneObject* b = h.engine.scenes().activeScene().find("Desert Map Button");
            ADD_FAILURE() << why << " scene " << h.engine.scenes().activeScene().name() << " button " << (b ? 1 : 0)
                          << " shown " << (b && b->activeInHierarchy()) << " unlocked " << h.engine.settings().getInt("desertUnlocked");
            break;
        }
        const vtest::MatchOutcome out = player.playMatch(seconds - h.engine.time().time + 1.0);
        ++s.matches;
        s.deaths += out.deaths;
        if (!(out.won || out.died)) {
            // Lost its way: it leaves by the pause menu, as a player who gives up does. The Vantor may
            // have it in its grip as it gives up (no pause button then) and catch it, so the revive
            // offer's way out is taken when that is what stands on the screen.
            std::printf("  match %d given up (%s)\n", s.matches, out.note.c_str());
            const auto shown = [&](const char* name) {
                const engine::SceneObject* o = h.engine.scenes().activeScene().find(name);
                return o && o->activeInHierarchy();
            };
            const bool back = h.stepUntil([&] {
                if (net.isShowing()) {
                    if (net.closeButtonShown()) net.pressClose();
                } else if (shown("Revive Menu")) {
                    h.tap("Revive Main Menu Button");
                } else if (shown("Pause Menu")) {
                    h.tap("Main Menu Button");
                } else if (shown("Pause Button")) {
                    h.tap("Pause Button");
                    h.stepSeconds(0.3);
                }
                return h.engine.scenes().activeScene().name() == content::kMainMenuName;
            }, 30.0);
            if (!back) {
                ADD_FAILURE() << "the pause menu's way out did not lead to the main menu";
                break;
            }
        } else if (!player.backToMenu(why)) {
            ADD_FAILURE() << why;
            break;
        }
        // An advertisement the way out brought may still cover the menu: closed as soon as it can be.
        h.stepUntil([&] {
            if (net.isShowing() && net.closeButtonShown()) net.pressClose();
            return !net.isShowing();
        }, 30.0);
        h.stepSeconds(1.0);
    }
    s.plain = count.plain;
    s.rewarded = count.rewarded;
    s.minutes = h.engine.time().time / 60.0;
    return s;
}

std::uint32_t seedOf() {
    const char* s = std::getenv("VANTOR_AD_SESSION_SEED");
    return s ? static_cast<std::uint32_t>(std::atoi(s)) : 3u;
}

TEST(AdvertisingOverTwentyMinutes, PlainOnesAtMostOnceInThreeMinutesRewardedOnesAsAsked) {
    engine::AdPolicy everything = engine::AdPolicy::everyRequest();
    everything.plainLength = everything.rewardedLength;
    const Session before = play(everything, seedOf(), 1200.0);
    const Session after = play(engine::AdPolicy{}, seedOf(), 1200.0);
    for (auto [name, s] : {std::pair{"every request", before}, std::pair{"the policy", after}})
        std::printf("  %-13s: %d plain, %d rewarded in %.1f minutes (%d matches, %d deaths)\n", name, s.plain, s.rewarded,
                    s.minutes, s.matches, s.deaths);
    EXPECT_GE(after.minutes, 20.0);
    EXPECT_LE(after.plain * 3.0, after.minutes) << after.plain << " plain advertisements in " << after.minutes << " minutes";
    // The two map unlocks at least, and every revive the player asked for.
    EXPECT_GE(after.rewarded, 2);
    EXPECT_GT(before.plain, after.plain);
}

}  // namespace
