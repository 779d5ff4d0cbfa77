// The end screens: their texts in each language, and the way back to the main menu past an
// advertisement on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "content/Scenes.hpp"
#include "engine/ads/BuiltInAdNetwork.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "harness/GameHarness.hpp"
#include "harness/Listening.hpp"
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
        // The game's own calls, served as soon as one is ready: how the network paces plain requests
        // is tested on its own (AdPolicyTest).
        h.systems.adNetwork.setPolicy(engine::AdPolicy::everyRequest());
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
    net().show("interstitial", engine::AdIntent::Rewarded);
    h.step();  // the manager's once-a-frame look at the service
    ASSERT_TRUE(vtest::ads().MonetizationManager.interstitialIsShowing);
    // The card takes every finger: a press can only come from the button's own binding here.
    menu().continueButton();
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
    menu().continueButton();
    EXPECT_TRUE(net().isShowing());
    menu().continueButton();
    EXPECT_EQ(menu().runningSequences(), 2u);
    h.stepSeconds(1.1);
    EXPECT_EQ(index(), content::kMainMenu);
}

INSTANTIATE_TEST_SUITE_P(Screens, EndScreenExit, ::testing::Values("win", "death"));

// What an end screen sounds like through the memory audio device, as a player's ears would take it.
using Level = vtest::SoundLevel;

class EndScreenSound : public ::testing::TestWithParam<const char*> {
protected:
    static engine::SystemsOptions withMemoryDevice() {
        engine::SystemsOptions o;
        o.draw = false;
        o.audio.backend = engine::AudioBackend::Loopback;
        return o;
    }
    vtest::GameHarness h{content::gameScenes(), 1280, 720, withMemoryDevice()};
    bool death() const { return std::string(GetParam()) == "death"; }
    void open(int musicVolume) {
        h.engine.settings().setInt("musicVolume", musicVolume);
        if (death()) h.load(content::kDeathName);
        else h.load(content::kWinScreen);
    }
    /// Both channels over `seconds` of frames.
    Level listen(double seconds) { return vtest::listen(h, seconds); }
};

TEST_P(EndScreenSound, PlaysItsOwnBedAtTheChosenMusicVolumeFadedIn) {
    if (!h.systems.audio->hasOutput()) GTEST_SKIP() << "no memory audio device: " << h.systems.audio->outputName();
    open(4);
    const Level first = listen(0.5);
    listen(4.5);
    const Level settled = listen(10.0);
    std::printf("[ %s screen at music volume 4: %.1f dBFS RMS, peak %.3f (%.1f dBFS); first half second %.1f dBFS ]\n",
                GetParam(), settled.dbfs(), settled.peak, 20.0 * std::log10(std::max(settled.peak, 1e-9)), first.dbfs());
    EXPECT_GT(settled.dbfs(), -40.0) << "the screen is (nearly) silent";
    EXPECT_LT(settled.peak, 0.5) << "the bed is louder than a bed";
    EXPECT_LT(first.rms, settled.rms * 0.25) << "the sound starts at once instead of fading in";
}

TEST_P(EndScreenSound, FollowsTheMusicVolumeAndIsSilentWithTheMusicOff) {
    if (!h.systems.audio->hasOutput()) GTEST_SKIP() << "no memory audio device: " << h.systems.audio->outputName();
    struct Row {
        int volume;
        double ratioToFive;  // expected RMS over the RMS at volume 5; 0 = silent
    };
    double atFive = 0;
    for (const Row& row : {Row{5, 1.0}, Row{10, 2.0}, Row{2, 0.4}, Row{0, 0.0}}) {
        SCOPED_TRACE(row.volume);
        open(row.volume);
        listen(5.0);
        const Level l = listen(6.0);
        if (row.volume == 5) {
            atFive = l.rms;
            ASSERT_GT(atFive, 0.0);
        }
        if (row.ratioToFive == 0.0) EXPECT_LT(l.rms, 1e-5) << "heard with the music turned off";
        else EXPECT_NEAR(l.rms / atFive, row.ratioToFive, 0.1 * row.ratioToFive);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EndScreenSound, ::testing::Values("win", "death"));

// The end screens in every window shape from upright (9:21) to wide (21:9): the title whole on one line
// inside the window, the button inside it and clear of the title.
struct EndShape {
    const char* name;
    int width, height;
    bool death;
    friend std::ostream& operator<<(std::ostream& o, const EndShape& s) { return o << s.name << (s.death ? " death" : " win"); }
};

class EndScreenShapes : public ::testing::TestWithParam<EndShape> {
protected:
    vtest::GameHarness h{content::gameScenes(), GetParam().width, GetParam().height};
};

TEST_P(EndScreenShapes, TitleAndButtonStayWholeInsideTheWindow) {
    const EndShape& shape = GetParam();
    if (shape.death) h.load(content::kDeathName);
    else h.load(content::kWinScreen);
    h.step();
    auto inside = [&](const PixelRect& r) {
        return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= static_cast<float>(shape.width) + 0.5f &&
               r.y + r.height <= static_cast<float>(shape.height) + 0.5f;
    };
    SceneObject* title = h.engine.scenes().activeScene().find("Title");
    ASSERT_TRUE(title);
    const Text* t = title->getComponent<Text>();
    const UiLayout layout = layoutOf(*title);
    const float px = t->fontSize * layout.pixelsPerUnit().y;
    EXPECT_LE(h.systems.renderer.measureText(t->text, px), layout.rect.width + 0.5f) << "the title is cut";
    EXPECT_TRUE(inside(layout.rect)) << "the title leaves the window";
    EXPECT_GE(px, 16.0f) << "the title is too small to read";
    const PixelRect button = h.engine.scenes().activeScene().find("Continue Button")->getComponent<Button>()->screenRect();
    EXPECT_TRUE(inside(button)) << "the button leaves the window";
    const float textBottom = layout.rect.y + layout.rect.height * 0.5f - px * 0.6f;
    EXPECT_LT(button.y + button.height, textBottom) << "the button runs into the title";
}

INSTANTIATE_TEST_SUITE_P(Windows, EndScreenShapes,
                         ::testing::Values(EndShape{"Phone844x390", 844, 390, true}, EndShape{"Ultra21x9", 2520, 1080, false},
                                           EndShape{"Tablet4x3", 1024, 768, true}, EndShape{"Desktop390x700", 390, 700, true},
                                           EndShape{"Desktop390x700", 390, 700, false}, EndShape{"Upright9x21", 1080, 2520, true}),
                         [](const auto& row) { return std::string(row.param.name) + (row.param.death ? "_death" : "_win"); });

}  // namespace
