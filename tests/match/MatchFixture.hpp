#pragma once
// A small match for the flow's tests: flat ground, the player without the intro, six pages in a row
// (page n straight ahead of the player standing at x = 6 (n - 1)), death and the revive offer with
// three ambience sources and a stand-in body for the Vantor, the hunt's heartbeat in the monster's
// place in the frame, and the game's own end scenes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/prefabs/Pages.hpp"
#include "engine/ads/BuiltInAdNetwork.hpp"
#include "content/prefabs/Player.hpp"
#include "content/prefabs/ReviveMenu.hpp"
#include "harness/GameHarness.hpp"
#include "monster/DreadSound.hpp"

namespace vtest {

struct MatchWorld {
    content::PlayerRig player;
    content::PagesRig pages;
    content::DeathRig death;
    std::vector<engine::AudioSource*> ambience;
    engine::Component* vantorBody = nullptr;
    game::DreadSound* dread = nullptr;  ///< its heartbeat; the stand-in Vantor has no sting or presence
};

/// The spots of the test match: page n's first spot 1.5 ahead of x = 6 (n - 1), its second 1.5 behind.
std::array<std::vector<content::PageSpot>, 6> testPageSpots();

class MatchTest : public ::testing::Test {
protected:
    MatchTest();
    ~MatchTest() override;
    void SetUp() override;

    /// Stands the player where page `n` (1..6) is straight ahead, 1.5 away, and steps a frame.
    void faceFirstSpot(int n);
    /// Taps a widget's centre with a finger (down, a frame, up, a frame).
    void tap(engine::Widget& w, long long finger = 7);
    /// The built-in advertising network, with its test driver.
    engine::BuiltInAdNetwork& net() { return h.systems.adNetwork; }
    std::string activeScene();
    int activeIndex();
    /// Gives the placement its draws (1 or 2 each) when set before SetUp.
    std::function<std::int32_t()> placementDraw;
    /// Keeps the log for the test to read.
    std::vector<std::string> log;

    MatchWorld world;
    GameHarness h;

private:
    static void sink(std::string_view line, void* user);
};

}  // namespace vtest
