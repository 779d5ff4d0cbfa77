/*
 * Drives the main menu and checks which settings it takes from the store when it is created, which
 * it follows from frame to frame, and which wait for Back. A test fills the store first, then
 * calls open(), then steps frames where music or delayed panel changes are involved. Results are
 * read from the menu's widgets, the published vtest::menu().MainMenu values, the renderer and
 * engine, and the store. The harness and its store outlive a menu, so a second open() stands for
 * the next start and sees what Back saved. The later tests cover pages outside the app, notices
 * and the unlock buttons' advertisements.
 */
#include <functional>
#include <ostream>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "localization/TextTable.hpp"
#include "frontend/MenuFixture.hpp"
#include "harness/GameStateAccess.hpp"

namespace {

using vtest::MenuTest;

TEST_F(MenuTest, AFirstStartWithAnEmptyStoreUsesTheDefaults) {
    firstStart = true;
    open();
    h.step(2);  // the music is made after the first frame, and starts in the frame after
    auto& m = main();
    EXPECT_EQ(m.graphicsSlider->value(), 2.0f);
    EXPECT_EQ(h.systems.renderer.qualityLevel(), 2);
    EXPECT_FALSE(m.fpsLimitToggle->isOn());
    EXPECT_FALSE(h.systems.renderer.vSync());
    EXPECT_EQ(h.engine.targetFrameRate, 60);
    EXPECT_FALSE(m.gamepadToggle->isOn());
    EXPECT_FALSE(vtest::menu().MainMenu.isUsingGamepad);
    EXPECT_EQ(m.musicSlider->value(), 4.0f);
    // The volume is a tenth of the slider's value, so position 4 plays at 0.4.
    EXPECT_FLOAT_EQ(m.musicsSource->volume(), 0.4f);
    EXPECT_TRUE(m.musicsSource->isPlaying());
    EXPECT_EQ(m.musicVolumeLabel->text, "4");  // the slider's value, not the volume
    EXPECT_EQ(m.difficultySlider->value(), 1.0f);
    EXPECT_EQ(vtest::menu().MainMenu.currentDifficulty, 1);
    // Zero although the renderer already runs at level 2: the published graphics level is set by
    // Back and not by the menu's start.
    EXPECT_EQ(vtest::menu().MainMenu.currentGraphics, 0);
    EXPECT_TRUE(shown("Main Panel"));
    for (const char* p : {"Options Panel", "Map Panel", "Store Panel", "Confirm Map", "Loading Panel", "Notice Panel"})
        EXPECT_FALSE(shown(p)) << p;
    // The advertising question, over the menu, before anything else.
    EXPECT_TRUE(shown("Consent Panel"));
    // Falling back to the defaults must not write them, or a player who chose nothing would look
    // like one who did.
    EXPECT_FALSE(store().hasPendingChanges());
}

struct StoredFlag {
    int value;
    bool on;
    friend std::ostream& operator<<(std::ostream& o, const StoredFlag& f) { return o << "stored " << f.value; }
};
class StoredFlags : public MenuTest, public ::testing::WithParamInterface<StoredFlag> {};

// One number is stored under both keys, since both follow the same rule: exactly 1 means on, and 2
// or -1 count as off. The limit picks between 30 and 60 frames a second and leaves vertical sync
// off either way.
TEST_P(StoredFlags, OnlyAOneTurnsTheFrameLimitAndGamepadOn) {
    store().setInt("fpsLimit", GetParam().value);
    store().setInt("usingGamepad", GetParam().value);
    open();
    EXPECT_EQ(main().fpsLimitToggle->isOn(), GetParam().on);
    EXPECT_EQ(h.engine.targetFrameRate, GetParam().on ? 30 : 60);
    EXPECT_FALSE(h.systems.renderer.vSync());
    EXPECT_EQ(main().gamepadToggle->isOn(), GetParam().on);
    EXPECT_EQ(vtest::menu().MainMenu.isUsingGamepad, GetParam().on);
}
INSTANTIATE_TEST_SUITE_P(Values, StoredFlags,
                         ::testing::Values(StoredFlag{1, true}, StoredFlag{0, false}, StoredFlag{2, false},
                                           StoredFlag{-1, false}));

// The phone build times the menu's first frames to pick a first start's level: the menu must neither
// cut that short by setting the default nor keep it from a player who chooses.
TEST_F(MenuTest, ADevicesLevelBeingPickedIsLeftRunningUntilThePlayerChooses) {
    // With no graphics level in the store, the menu has no choice of the player's to apply, which
    // is the case where the timing may go on.
    firstStart = true;
    h.systems.renderer.fitLevelToDevice("");
    open();
    h.step(2);
    EXPECT_TRUE(h.systems.renderer.fittingLevel()) << "the menu's start stopped the timing";
    // The slider shows the level in force, whatever the timing has made it so far, so the
    // comparison is with the renderer and not with a fixed number.
    EXPECT_EQ(main().graphicsSlider->value(), static_cast<float>(h.systems.renderer.qualityLevel()));
    main().graphicsSlider->setValue(1);
    main().backButton();
    EXPECT_FALSE(h.systems.renderer.fittingLevel()) << "the player's choice must stop the timing";
    // With the timing given up there is no fitted level to report, and -1 says so.
    EXPECT_EQ(h.systems.renderer.fittedLevel(), -1);
    EXPECT_EQ(h.systems.renderer.qualityLevel(), 1);
    EXPECT_EQ(store().getInt("graphics"), 1);
    // A stored choice: the next menu sets it, whatever timing was asked for.
    h.systems.renderer.fitLevelToDevice("");
    // Back stored level 1 above, so this start finds a choice and sets it, which ends the timing
    // just asked for.
    open();
    h.step();
    EXPECT_FALSE(h.systems.renderer.fittingLevel());
    EXPECT_EQ(h.systems.renderer.qualityLevel(), 1);
}

// Restoring a level and publishing it are separate steps. Creation hands the stored 1 to the
// renderer, while currentGraphics changes only when Back is pressed.
TEST_F(MenuTest, StoredOptionsComeBackAndTheGraphicsLevelWaitsForBack) {
    store().setInt("graphics", 1);
    store().setInt("musicVolume", 7);
    store().setInt("difficulty", 2);
    open();
    h.step();
    EXPECT_EQ(h.systems.renderer.qualityLevel(), 1);
    EXPECT_FLOAT_EQ(main().musicsSource->volume(), 0.7f);
    EXPECT_EQ(vtest::menu().MainMenu.currentDifficulty, 2);
    // The quality level is restored, but the published level stays 0 until Back.
    EXPECT_EQ(vtest::menu().MainMenu.currentGraphics, 0);
    // Half a second of frames shows that no per-frame update publishes the level, unlike the
    // difficulty, which is copied from its slider each frame.
    h.step(30);
    EXPECT_EQ(vtest::menu().MainMenu.currentGraphics, 0);
    main().backButton();
    EXPECT_EQ(vtest::menu().MainMenu.currentGraphics, 1);
}

TEST_F(MenuTest, DifficultyFollowsItsSliderEveryFrameButIsStoredOnlyAtBack) {
    open();
    // Position 0 differs from the default of 1, so the published value can reach 0 only by
    // following the slider.
    main().difficultySlider->setValue(0);
    h.step();
    EXPECT_EQ(vtest::menu().MainMenu.currentDifficulty, 0);
    EXPECT_EQ(store().getInt("difficulty"), 0);
    // A missing key also reads as 0, the very value chosen here, so hasKey is what tells "not
    // stored yet" from "stored as 0".
    EXPECT_FALSE(store().hasKey("difficulty"));
    main().backButton();
    EXPECT_EQ(store().getInt("difficulty"), 0);
}

// A slider position and the sample count it selects. They are different numbers: position 2 means
// 8 samples, and the store keeps the position.
struct Aliasing {
    float position;
    int samples;
    friend std::ostream& operator<<(std::ostream& o, const Aliasing& a) { return o << "position " << a.position; }
};
class AntiAliasingAtBack : public MenuTest, public ::testing::WithParamInterface<Aliasing> {};

// Traced for position 1: the next frame publishes 2 samples, Back sets level 1 and then 2 samples
// over that level's own count, and the store receives 1. The next open() applies level 1 alone, so
// the 2 samples are gone and the key is removed.
TEST_P(AntiAliasingAtBack, TakesEffectAtBackAndIsLostAtTheNextCreation) {
    open();
    main().aliasingSlider->setValue(GetParam().position);
    h.step();
    EXPECT_EQ(vtest::menu().MainMenu.currentAliasing, GetParam().samples);
    // Not before Back: the quality level's own anti-aliasing is still in force.
    EXPECT_EQ(h.systems.renderer.antiAliasing(), engine::Renderer::kQualityLevels[2].antiAliasing);
    main().graphicsSlider->setValue(1);
    main().backButton();
    EXPECT_EQ(h.systems.renderer.qualityLevel(), 1);
    EXPECT_EQ(h.systems.renderer.antiAliasing(), GetParam().samples);  // set after the level, so it wins
    EXPECT_EQ(store().getInt("aliasing"), static_cast<int>(GetParam().position));

    // Back to the menu: the level is set again from the store, bringing its own anti-aliasing, and the
    // stored position is dropped unread.
    open();
    EXPECT_EQ(h.systems.renderer.qualityLevel(), 1);
    EXPECT_EQ(h.systems.renderer.antiAliasing(), engine::Renderer::kQualityLevels[1].antiAliasing);
    EXPECT_FALSE(store().hasKey("aliasing"));
}
INSTANTIATE_TEST_SUITE_P(Positions, AntiAliasingAtBack,
                         ::testing::Values(Aliasing{0, 0}, Aliasing{1, 2}, Aliasing{2, 8}));

// Changes are made on the widgets and checked twice after Back: once as effects on the engine and
// the published values, once as what a reload of the store brings back.
TEST_F(MenuTest, BackAppliesAndSavesEveryOptionAtThePress) {
    open();
    auto& m = main();
    m.graphicsSlider->setValue(0);
    m.musicSlider->setValue(9);
    m.difficultySlider->setValue(2);
    m.fpsLimitToggle->setIsOn(true);
    m.gamepadToggle->setIsOn(true);
    language().selectSpanish();
    h.step();
    m.backButton();
    EXPECT_EQ(h.engine.targetFrameRate, 30);
    EXPECT_TRUE(vtest::menu().MainMenu.isUsingGamepad);
    EXPECT_FALSE(store().hasPendingChanges());
    // Reading again from lasting storage drops anything held only in memory, so the loop below
    // proves that Back saved and did not merely set the values.
    store().reload();  // what lasting storage holds
    // The anti-aliasing slider was not touched, yet its position 2 is expected: Back writes the
    // options as they stand, changed or not.
    const std::pair<const char*, int> expected[] = {{"currentLanguage", 2}, {"graphics", 0}, {"aliasing", 2},
                                                    {"musicVolume", 9},     {"difficulty", 2}, {"fpsLimit", 1},
                                                    {"usingGamepad", 1}};
    for (auto [key, value] : expected) {
        EXPECT_TRUE(store().hasKey(key)) << key;
        EXPECT_EQ(store().getInt(key), value) << key;
    }
}

TEST_F(MenuTest, MusicAtZeroPlaysOnSilentlyAndStartsNoNewTrack) {
    open();
    auto& m = main();
    auto shortTrack = engine::makeAudioClip("short", 1000, std::vector<float>(500, 0.0f));  // half a second
    m.musicClips = {shortTrack};
    // Stopping the current track makes the next frame look for a new one, and the list now holds
    // just the short clip, so the choice is certain.
    m.musicsSource->stop();
    h.step();
    ASSERT_TRUE(m.musicsSource->isPlaying());
    EXPECT_EQ(m.musicsSource->clip, shortTrack);

    m.musicSlider->setValue(0);
    h.step();
    EXPECT_TRUE(m.musicsSource->isPlaying());  // goes on, silently
    EXPECT_EQ(m.musicsSource->volume(), 0.0f);
    EXPECT_EQ(m.musicVolumeLabel->text, "0");
    // Longer than the half-second clip, so the track surely runs out. At volume zero the menu then
    // leaves the source stopped instead of picking another.
    h.stepSeconds(1.0);
    EXPECT_FALSE(m.musicsSource->isPlaying());  // ended, and nothing new started

    // Raising the slider is enough to bring music back: the next frame finds nothing playing and a
    // volume above zero, and starts a track at 3 / 10.
    m.musicSlider->setValue(3);
    h.step();
    EXPECT_TRUE(m.musicsSource->isPlaying());
    EXPECT_FLOAT_EQ(m.musicsSource->volume(), 0.3f);
}

struct RemoveAds {
    int stored;  // -1: no key
    bool shown;
    friend std::ostream& operator<<(std::ostream& o, const RemoveAds& r) { return o << "removeADS " << r.stored; }
};
class RemoveAdsButton : public MenuTest, public ::testing::WithParamInterface<RemoveAds> {};

// A stored 0 and a stored 2 leave the button up just as a missing key does; a purchase counts only
// when the value is exactly 1.
TEST_P(RemoveAdsButton, IsHiddenOnlyForExactlyOne) {
    if (GetParam().stored >= 0) store().setInt("removeADS", GetParam().stored);
    open();
    h.step();
    EXPECT_EQ(main().removeAdsButton->activeSelf(), GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(Stored, RemoveAdsButton,
                         ::testing::Values(RemoveAds{-1, true}, RemoveAds{0, true}, RemoveAds{1, false},
                                           RemoveAds{2, true}));

// from and to are indices into the menu's panel list: 0 is the main panel, 1 the options, 2 the
// maps and 3 the store.
struct Switch {
    const char* name;
    void (game::MainMenu::*press)();
    int from;  // panel shown before the press
    int to;
    friend std::ostream& operator<<(std::ostream& o, const Switch& s) { return o << s.name; }
};
class PanelSwitch : public MenuTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(PanelSwitch, HappensATenthOfASecondAfterThePress) {
    open();
    auto& m = main();
    // Puts up the starting panel directly instead of walking there, so that a single press and its
    // delay are all that is measured.
    for (int i = 0; i < 4; ++i) m.menus[static_cast<std::size_t>(i)]->setActive(i == GetParam().from);
    (m.*GetParam().press)();
    // At 60 frames a second five frames are still short of 0.1 s and the old panel must stay; the
    // sixth reaches it. The pair of checks pins the delay to that very frame.
    h.step(5);  // 0.083 s
    EXPECT_TRUE(m.menus[static_cast<std::size_t>(GetParam().from)]->activeSelf());
    h.step();  // 0.1 s
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.menus[static_cast<std::size_t>(i)]->activeSelf(), i == GetParam().to) << "panel " << i;
}
INSTANTIATE_TEST_SUITE_P(
    Buttons, PanelSwitch,
    ::testing::Values(Switch{"StartGame", &game::MainMenu::startGameButton, 0, 2},
                      Switch{"Options", &game::MainMenu::optionsButton, 0, 1},
                      Switch{"Store", &game::MainMenu::storeButton, 0, 3},
                      Switch{"BackFromOptions", &game::MainMenu::backButton, 1, 0},
                      Switch{"BackFromStore", &game::MainMenu::backButton, 3, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuTest, TheOutsidePagesOpenOnlyAsWebAddresses) {
    open();
    auto& m = main();
    m.rateGameButton();
    EXPECT_TRUE(h.platform.openedUrls.empty());  // a tenth of a second later
    // Lets the delay of the rating button pass before the other two are called. They open their
    // pages at once, so the addresses arrive in the order checked below.
    h.stepSeconds(0.11);
    m.openYoutube();
    m.openGravemoor();
    // An assertion rather than an expectation, because the lines after it index three entries.
    ASSERT_EQ(h.platform.openedUrls.size(), 3u);
    EXPECT_EQ(h.platform.openedUrls[0], m.rateGameUrl);
    EXPECT_EQ(h.platform.openedUrls[1], m.youtubeUrl);
    EXPECT_EQ(h.platform.openedUrls[2], m.gravemoorUrl);
    // The address is checked at the moment of opening, so one replaced while the menu runs is
    // refused as well and the count stays at 3.
    m.youtubeUrl = "file:///etc/passwd";
    m.openYoutube();
    EXPECT_EQ(h.platform.openedUrls.size(), 3u);
}

TEST(OutsidePage, AcceptsOnlyHttpAndHttpsWithoutBlanks) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/app", true}, {"HTTP://example.org", true},  {"http://", false},
        {"ftp://example.org", false},      {"javascript:alert(1)", false}, {"https://a b", false},
        {"https://a\n--x", false},         {"", false},                    {"example.org", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(game::isOutsidePage(url), ok) << url;
}

TEST_F(MenuTest, QuitAsksThePlatformToEnd) {
    open();
    main().quitButton();
    EXPECT_TRUE(h.platform.quitCalled);
}

TEST_F(MenuTest, ButtonsWithNothingBehindThemOpenANoticeThatOneTapCloses) {
    open();
    h.step();
    for (const char* button : {"Remove Ads Button", "Multiplayer Button"}) {
        // The click is given to the button component directly, and the notice is up without a
        // frame in between: it does not share the delay of the panel switches.
        object(button).getComponent<engine::Button>()->click();
        EXPECT_TRUE(shown("Notice Panel")) << button;
        // A tap on the card itself closes it too: nothing on the notice keeps the finger.
        h.touchDown(1, 640, 360);
        // The press and the lift need a frame each to be seen as a tap.
        h.step();
        h.touchUp(1, 640, 360);
        h.step();
        EXPECT_FALSE(shown("Notice Panel")) << button;
        EXPECT_TRUE(shown("Main Panel"));
    }
}

}  // namespace

namespace {

// Each unlock button, on its panel, in each language: while no advertisement is ready it says that one
// is loading, with a mark that moves, and cannot be pressed; the frame one is ready it reads UNLOCK
// again and a tap shows the advertisement.
struct LoadingCase {
    const char* button;
    bool store;  // on the store panel, else on the maps panel
    int language;
    friend std::ostream& operator<<(std::ostream& o, const LoadingCase& c) {
        return o << c.button << " language " << c.language;
    }
};
class UnlockWhileLoading : public vtest::MenuTest, public ::testing::WithParamInterface<LoadingCase> {};

// Looks through the direct children only and returns the first match, or null. The unlock buttons
// use the same child names, so a search of the whole scene could return another button's caption.
engine::SceneObject* childNamed(engine::SceneObject& parent, std::string_view name) {
    for (auto* child : parent.transform().children())
        if (child->object().name() == name) return &child->object();
    return nullptr;
}

TEST_P(UnlockWhileLoading, SaysSoUntilAnAdvertisementIsReady) {
    const LoadingCase& c = GetParam();
    store().setInt("currentLanguage", c.language);
    // Set before open(), so the menu's first frames already find no advertisement and the button
    // never gets the chance to read UNLOCK.
    h.systems.adNetwork.setReady(false);
    open();
    if (c.store) main().storeButton();
    else main().startGameButton();
    h.stepSeconds(0.2);
    engine::SceneObject& button = object(c.button);
    ASSERT_TRUE(button.activeInHierarchy());
    engine::SceneObject* loading = childNamed(button, "Loading Caption");
    engine::SceneObject* mark = childNamed(button, "Loading Mark");
    engine::SceneObject* caption = childNamed(button, "Caption");
    // Checked together before use, since childNamed gives null for a child that is not there.
    ASSERT_TRUE(loading && mark && caption);
    EXPECT_TRUE(loading->activeInHierarchy());
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_FALSE(caption->activeInHierarchy());
    EXPECT_EQ(loading->getComponent<engine::Text>()->text, loc::text(loc::TextId::AdLoading, c.language));
    EXPECT_FALSE(button.getComponent<engine::Button>()->interactable());
    // The place is copied now and compared five frames later. A change in either x or y counts, so
    // the test does not depend on how the mark moves.
    const engine::PixelRect before = mark->getComponent<engine::RectTransform>()->screenRect();
    h.step(5);
    const engine::PixelRect after = mark->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(before.x != after.x || before.y != after.y) << "the mark stands still";

    h.systems.adNetwork.setReady(true);
    // One frame is enough: the button asks about readiness each frame, and caption, mark and
    // pressability must change together.
    h.step();
    EXPECT_FALSE(loading->activeInHierarchy());
    EXPECT_FALSE(mark->activeInHierarchy());
    EXPECT_TRUE(caption->activeInHierarchy());
    EXPECT_EQ(caption->getComponent<engine::Text>()->text, loc::text(loc::TextId::UnlockWithAd, c.language));
    EXPECT_TRUE(button.getComponent<engine::Button>()->interactable());
    EXPECT_TRUE(h.tap(c.button));
    EXPECT_TRUE(h.systems.adNetwork.isShowing());
}
// The rows cover both panels and all three languages, without pairing each button with each
// language.
INSTANTIATE_TEST_SUITE_P(
    Offers, UnlockWhileLoading,
    ::testing::Values(LoadingCase{"Desert Unlock Button", false, 0}, LoadingCase{"Farming Unlock Button", false, 1},
                      LoadingCase{"Pumpkin Unlock Button", true, 2}, LoadingCase{"Wraith Unlock Button", true, 0},
                      LoadingCase{"Desert Unlock Button", false, 2}, LoadingCase{"Wraith Unlock Button", true, 1}));

}  // namespace

namespace {

// The advertisement over the menu closes itself; the player's tap on RATE THE GAME comes down in the
// next frame's events, before the picture without it is up: it was meant for the advertisement and
// opens nothing. The tap after that is the menu's.
TEST_F(MenuTest, ATapMeantForAClosingAdvertisementOpensNoPage) {
    auto& net = h.systems.adNetwork;
    open();
    h.stepSeconds(0.2);
    net.setReady(true);
    net.show("interstitial", engine::AdIntent::Rewarded);
    // Stops at the first frame without the advertisement, which is the moment the next tap has to
    // hit. The extra second over the rewarded length keeps a failure from waiting forever.
    ASSERT_TRUE(h.stepUntil([&] { return !net.isShowing(); }, engine::AdPolicy{}.rewardedLength + 1));
    ASSERT_TRUE(h.tap("Rate Game Button"));
    // Waits past the rating button's tenth of a second. Checked sooner, the list would be empty
    // even if the tap had gone through.
    h.stepSeconds(0.2);
    EXPECT_TRUE(h.platform.openedUrls.empty()) << "the tap fell through the advertisement";
    ASSERT_TRUE(h.tap("Rate Game Button"));
    h.stepSeconds(0.2);
    EXPECT_EQ(h.platform.openedUrls.size(), 1u);
}

}  // namespace
