// The end screens: their texts in each language, and the way back to the main menu past an
// advertisement on screen.
#include <gtest/gtest.h>

#include "content/Scenes.hpp"
#include "engine/ads/BuiltInAdNetwork.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "harness/GameHarness.hpp"
#include "match/EndMenu.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

struct ScreenTexts {
    int language;
    const char* deathTitle;
    const char* deathButton;
    const char* winTitle;
};

class EndScreenTexts : public ::testing::TestWithParam<ScreenTexts> {
protected:
    vtest::GameHarness h;
    std::string text(const char* object, const char* child = nullptr) {
        SceneObject* o = h.engine.scenes().activeScene().find(object);
        if (o && child)
            for (Transform* c : o->transform().children())
                if (c->object().name() == child) o = &c->object();
        return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "?";
    }
};

TEST_P(EndScreenTexts, TitlesFollowTheLanguageAndTheWinButtonKeepsItsOwnText) {
    vtest::menu().LanguageManager.currentLanguage = GetParam().language;
    h.load(content::kDeathName);
    EXPECT_EQ(text("Title"), GetParam().deathTitle);
    EXPECT_EQ(text("Continue Button", "Caption"), GetParam().deathButton);
    h.load(content::kWinScreen);
    EXPECT_EQ(text("Title"), GetParam().winTitle);
    EXPECT_EQ(text("Continue Button", "Caption"), "CONTINUE");
}

// Language 3 is none of the game's: the scenes' own (English) texts stay.
INSTANTIATE_TEST_SUITE_P(Languages, EndScreenTexts,
                         ::testing::Values(ScreenTexts{0, "YOU ARE DEAD", "MAIN MENU", "YOU WIN"},
                                           ScreenTexts{1, "VOCÊ MORREU", "MENU PRINCIPAL", "VOCÊ VENCEU"},
                                           ScreenTexts{2, "MORISTE", "MENÚ PRINCIPAL", "GANASTE"},
                                           ScreenTexts{3, "YOU ARE DEAD", "MAIN MENU", "YOU WIN"}));

class EndScreenExit : public ::testing::TestWithParam<const char*> {
protected:
    vtest::GameHarness h;
    void SetUp() override {
        if (std::string(GetParam()) == "win")
            h.load(content::kWinScreen);
        else
            h.load(content::kDeathName);
    }
    game::EndMenu& menu() { return *h.engine.scenes().findObjectOfType<game::EndMenu>(); }
    void tap() {
        PixelRect r = h.engine.scenes().activeScene().find("Continue Button")->getComponent<Button>()->screenRect();
        h.touchDown(5, r.x + r.width / 2, r.y + r.height / 2);
        h.step();
        h.touchUp(5, r.x + r.width / 2, r.y + r.height / 2);
        h.step();
    }
    int index() { return h.engine.scenes().activeScene().buildIndex(); }
    engine::BuiltInAdNetwork& net() { return h.systems.adNetwork; }
};

TEST_P(EndScreenExit, ShowsTheBannerAtTheTop) {
    EXPECT_TRUE(net().bannerShown());
}

TEST_P(EndScreenExit, APressDuringAnAdvertisementStaysAndTheNextOneLeavesAfterASecond) {
    const int here = index();
    net().setReady(true);
    net().show("interstitial");
    h.step();  // the manager's once-a-frame look at the service
    ASSERT_TRUE(vtest::ads().MonetizationManager.interstitialIsShowing);
    // The card takes every finger: a press can only come from the button's own binding here.
    menu().ContinueButton();
    EXPECT_EQ(menu().runningSequences(), 0u);
    h.stepSeconds(3);
    EXPECT_EQ(index(), here);
    net().finishShow();
    h.step(2);
    tap();
    h.stepSeconds(0.9);
    EXPECT_EQ(index(), here);
    h.stepSeconds(0.15);
    EXPECT_EQ(index(), content::kMainMenu);
}

TEST_P(EndScreenExit, EachPressAsksForAnInterstitialAndStartsItsOwnWayOut) {
    net().setReady(true);
    h.step();
    // Two presses in one frame (a tap and the pad's confirm, say): the first asks for the
    // advertisement, and neither sees it in the flag, which the manager refreshes once a frame.
    menu().ContinueButton();
    EXPECT_TRUE(net().isShowing());
    menu().ContinueButton();
    EXPECT_EQ(menu().runningSequences(), 2u);
    h.stepSeconds(1.1);
    EXPECT_EQ(index(), content::kMainMenu);
}

INSTANTIATE_TEST_SUITE_P(Screens, EndScreenExit, ::testing::Values("win", "death"));

}  // namespace
