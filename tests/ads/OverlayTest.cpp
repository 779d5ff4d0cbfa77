// The advertisement on screen: it takes every input, holds the game's sounds, and draws over everything.
#include <algorithm>
#include <functional>
#include <ostream>

#include "ads/AdFixture.hpp"
#include "content/prefabs/GravemoorAd.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/core/Keys.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "harness/GameStateAccess.hpp"

using engine::ShowResult;
using Net = engine::BuiltInAdNetwork;

namespace {

// One big button over the whole screen, counting its clicks.
class OverlayTest : public vtest::AdTest {
protected:
    // The button is centred and covers 1920 by 1080 canvas units, so a touch that leaks past the
    // advertisement lands on it and shows up in clicks. build0 must be set before the load that
    // runs it.
    void SetUp() override {
        build0 = [this](engine::Scene& s) {
            auto& canvas = s.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            auto& o = s.createObject("Button", &canvas);
            o.addComponent<engine::RectTransform>().place(engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(1920, 1080));
            o.addComponent<engine::Image>();
            button = &o.addComponent<engine::Button>();
            button->onClick.push_back([this] { ++clicks; });
        };
        h.load(0);
        // What the game hands the network, as every scene with advertisements does.
        net().setCreative(content::gravemoor::creative());
        net().addListener(rec);
        startReady();
    }
    // Down and up go in separate frames, so the press is seen before the release. A tap therefore
    // costs two frames of the advertisement's time.
    void tap(float x, float y, long long finger = 1) {
        h.touchDown(finger, x, y);
        h.step();
        h.touchUp(finger, x, y);
        h.step();
    }
    engine::Input& input() { return h.systems.input; }

public:
    /// The advertisement on screen runs to its end and closes itself.
    void stepUntilClosed() { ASSERT_TRUE(h.stepUntil([&] { return !net().isShowing(); }, engine::AdPolicy{}.rewardedLength + 1)); }
    /// Once it shows, a finger taps the close button; `alsoTapUnder` puts another finger down on the
    /// button under it in the batch of the X's lift.
    void closeWithTheButton(bool alsoTapUnder) {
        // Waits until the close button may be used, then aims at its middle. The X acts on the
        // lift, and a touch queued before that same step arrives in one batch with it.
        h.stepSeconds(engine::AdPolicy{}.rewardedCloseAfter);
        const engine::PixelRect r = net().closeButtonRect();
        const float x = r.x + r.width / 2, y = r.y + r.height / 2;
        h.touchDown(1, x, y);
        h.step();
        h.touchUp(1, x, y);
        if (alsoTapUnder) h.touchDown(kUnder, 640, 360);
        h.step();
    }
    /// The finger the close button's row puts down with the X's lift; lifted with the test's own.
    static constexpr long long kUnder = 3;
    // Escape is subject to the same wait as the X. The key's release is only queued, with no step
    // after it, so the frame that closed the advertisement is still the last one stepped, as
    // Closing requires.
    void closeWithEscape() {
        h.stepSeconds(engine::AdPolicy{}.rewardedCloseAfter);
        h.key(static_cast<int>(engine::Key::Escape), true);
        h.step();
        h.key(static_cast<int>(engine::Key::Escape), false);
    }

protected:
    engine::Button* button = nullptr;
    // Clicks that reached the game's button; a tap meant for the advertisement must leave it
    // unchanged.
    int clicks = 0;
    vtest::AdRecorder rec;
};

TEST_F(OverlayTest, TheGameHearsNoFingerKeyOrPadWhileTheAdvertisementShows) {
    // Proves that the button does answer a tap at this point, so a count that stays at 1 later
    // means the input was withheld.
    tap(640, 360);
    ASSERT_EQ(clicks, 1);
    net().show("interstitial", engine::AdIntent::Rewarded);
    h.step();
    h.touchDown(2, 640, 360);
    h.key(static_cast<int>(engine::Key::W), true);
    h.padButton(static_cast<int>(engine::PadButton::South), true);
    h.padButton(static_cast<int>(engine::PadButton::East), true);
    h.step();
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_FALSE(input().getKey(engine::Key::W));
    for (int n : {1, 2, 3, 4, 9}) EXPECT_FALSE(input().getButton(n)) << n;
    // The pointer asked about is finger 2, which is down over the button at this moment. The
    // interface must not see it either, or game code that asks would learn of the touch.
    EXPECT_FALSE(h.engine.service<engine::Ui>().isPointerOverUi(2));
    h.touchUp(2, 640, 360);
    h.step();
    EXPECT_EQ(clicks, 0 + 1);
    net().finishShow();
    // This frame has to pass first: a finger put down straight after the close would still belong
    // to the advertisement.
    h.step();
    tap(640, 360, 3);
    EXPECT_EQ(clicks, 2);
}

// Covers input that was already down when the advertisement opened. The key must read as up at
// once, while the finger may spend one frame as cancelled and must be gone by the next. Ownership
// goes by finger and lasts until it lifts, even if that happens after the close.
TEST_F(OverlayTest, WhatTheGameHeldWhenTheAdvertisementBeganIsLetGoAndStaysWithIt) {
    h.touchDown(5, 100, 100);
    h.key(static_cast<int>(engine::Key::W), true);
    h.step();
    ASSERT_EQ(input().touchCount(), 1);
    ASSERT_TRUE(input().getKey(engine::Key::W));
    net().show("interstitial", engine::AdIntent::Rewarded);
    h.step();
    // The finger ends as cancelled (no click), the key is up.
    EXPECT_TRUE(input().touchCount() == 0 || input().touch(0).phase == engine::TouchPhase::Canceled);
    EXPECT_FALSE(input().getKey(engine::Key::W));
    h.step();
    EXPECT_EQ(input().touchCount(), 0);
    net().finishShow();
    h.step();
    // The old finger moving and lifting after the advertisement is still not the game's.
    h.touchMove(5, 640, 360);
    h.step();
    EXPECT_EQ(input().touchCount(), 0);
    // The lift comes over the middle of the button, where a finger handed back to the game would
    // be most likely to click.
    h.touchUp(5, 640, 360);
    h.step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(OverlayTest, ATapOnTheCloseButtonClosesItOnceTheButtonShows) {
    net().show("interstitial", engine::AdIntent::Rewarded);
    h.step();
    // The rectangle can be read before the button is shown, which lets the test tap the right spot
    // too early.
    engine::PixelRect r = net().closeButtonRect();
    float x = r.x + r.width / 2, y = r.y + r.height / 2;
    tap(x, y);
    EXPECT_TRUE(net().isShowing());  // not yet shown: the tap is swallowed and does nothing
    h.stepSeconds(engine::AdPolicy{}.rewardedCloseAfter);
    EXPECT_TRUE(net().closeButtonShown());
    tap(x, y);
    EXPECT_FALSE(net().isShowing());
    // Closing with the X is reported as skipped; running to the end is reported as finished.
    EXPECT_EQ(rec.calls.back(), "finished interstitial skipped");
    EXPECT_EQ(clicks, 0);
}

// Held means paused in place: the position stands still but the source still counts as playing, so
// the music goes on from where it was instead of starting again.
TEST_F(OverlayTest, TheGameSoundsHoldWhileItShowsAndGoOnAfter) {
    engine::AudioSource* music = nullptr;
    build1 = [&music](engine::Scene& s) {
        music = &s.createObject("Music").addComponent<engine::AudioSource>();
        music->clip = engine::makeAudioClip("hum", 1000, std::vector<float>(60000, 0.1f));
        music->loop = true;
    };
    h.load(1);
    music->play();
    h.stepSeconds(1);
    float before = music->time();
    net().setReady(true);
    net().show("interstitial", engine::AdIntent::Rewarded);
    h.stepSeconds(engine::AdPolicy{}.rewardedCloseAfter);
    EXPECT_TRUE(h.systems.audio->paused());
    EXPECT_FLOAT_EQ(music->time(), before);
    EXPECT_TRUE(music->isPlaying());
    // Together with the wait above this passes the full length, so the advertisement closes by
    // itself. The music already runs for the rest of this stretch, so the last check is only a
    // lower bound.
    h.stepSeconds(engine::AdPolicy{}.rewardedLength);
    EXPECT_FALSE(net().isShowing());
    EXPECT_FALSE(h.systems.audio->paused());
    h.stepSeconds(1);
    EXPECT_GT(music->time(), before + 0.9f);
}

// Both the background and the advertisement call for silence. Coming to the foreground ends only
// the first reason, so the sound must stay paused until the show is finished.
TEST_F(OverlayTest, ComingBackFromTheBackgroundDuringAnAdvertisementKeepsTheSoundHeld) {
    net().show("interstitial", engine::AdIntent::Rewarded);
    h.step();
    h.event({engine::PlatformEvent::Type::Background});
    h.step();
    h.event({engine::PlatformEvent::Type::Foreground});
    h.step();
    EXPECT_TRUE(h.systems.audio->paused());
    EXPECT_TRUE(net().isShowing());
    net().finishShow();
    h.step();
    EXPECT_FALSE(h.systems.audio->paused());
}

// Touching edges count as inside, and the hundredth of a pixel allows for rounding in the float
// sums.
bool within(const engine::PixelRect& inner, const engine::PixelRect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.x + inner.width <= outer.x + outer.width + 0.01f &&
           inner.y + inner.height <= outer.y + outer.height + 0.01f;
}

// The first command must be as large as the 1280 by 720 screen, since whatever comes later is
// drawn on top of it. Before the show and a frame after its end the list must be empty, so nothing
// of the card lingers.
TEST_F(OverlayTest, ItDrawsAfterTheInterfaceCoveringTheScreenWithACountdown) {
    EXPECT_TRUE(h.engine.overlayDrawList.commands.empty());
    net().show("interstitial", engine::AdIntent::Rewarded);
    h.stepSeconds(2);
    const auto& cmds = h.engine.overlayDrawList.commands;
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds.front().rect.width, 1280);
    EXPECT_EQ(cmds.front().rect.height, 720);
    auto has = [&](const std::string& t) {
        for (auto& c : cmds)
            if (c.text == t) return true;
        return false;
    };
    // The rewarded card lasts 15 seconds by default and two have passed, which leaves 13.
    EXPECT_TRUE(has("Reward in 13"));
    EXPECT_TRUE(has("GRAVEMOOR"));
    EXPECT_FALSE(has("X"));
    // Time already stepped counts, so this brings the total since the show to the moment when the
    // X is due.
    h.stepSeconds(engine::AdPolicy{}.rewardedCloseAfter - 2);
    EXPECT_TRUE(has("X"));
    net().finishShow();
    h.step();
    EXPECT_TRUE(h.engine.overlayDrawList.commands.empty());
}

// With 60 pixels cut from each side, 1160 of 1280 remain and their centre is at 60 + 580 = 640.
// Here y grows upwards, so the banner's top edge is y + height, and it must meet 720 - 30 = 690.
TEST_F(OverlayTest, TheBannerStandsAtTheTopCentreInsideTheSafeAreaOnceAskedFor) {
    h.platform.safeLeft = 60;
    h.platform.safeRight = 60;
    h.platform.safeTop = 30;
    net().setBannerPosition(engine::BannerPosition::TopCenter);
    net().showBanner("1234567");
    h.step();
    engine::PixelRect b = net().bannerRect();
    EXPECT_TRUE(within(b, h.platform.safeArea()));
    EXPECT_NEAR(b.x + b.width / 2, 60 + 1160 / 2.0f, 0.5f);
    EXPECT_NEAR(b.y + b.height, 690, 0.5f);
    ASSERT_FALSE(h.engine.overlayDrawList.commands.empty());
    EXPECT_TRUE(h.engine.overlayDrawList.commands.front().bitmap != nullptr);
    h.load(1);
    // Unlike a card, the banner has no running time: it outlives both the scene change and half a
    // minute of play.
    h.stepSeconds(30);
    EXPECT_TRUE(net().bannerShown());
    EXPECT_FALSE(h.engine.overlayDrawList.commands.empty());
}

// However the advertisement closes, a finger or click that comes down before the first picture without
// it has been presented (in the same batch of events as the close, or the next one) was aimed at it:
// it stays the advertisement's until it ends. The one after that is the game's.
struct Closing {
    const char* name;
    // The rows' functions stand outside the fixture and receive it as a plain OverlayTest, which
    // is why the closing helpers are public there.
    std::function<void(OverlayTest&)> close;  // leaves it closed in the last frame stepped
    // Chooses the device for the presses after the close, not for the close itself: in
    // CloseButtonMouse a finger still taps the X and the mouse comes next.
    bool mouse;
    friend std::ostream& operator<<(std::ostream& o, const Closing& c) { return o << c.name; }
};
class AfterTheAdvertisement : public OverlayTest, public ::testing::WithParamInterface<Closing> {
protected:
    // Sends one half of a press with the row's device. The finger number matters only for touches.
    void press(bool down, float x, float y, long long finger) {
        using T = engine::PlatformEvent::Type;
        if (!GetParam().mouse) down ? h.touchDown(finger, x, y) : h.touchUp(finger, x, y);
        else h.event({down ? T::MouseDown : T::MouseUp, 0, x, y, 1});
    }
};

TEST_P(AfterTheAdvertisement, AFingerDownBeforeThePictureWithoutItIsStillItsOwn) {
    net().show("interstitial", engine::AdIntent::Rewarded);
    h.step();
    GetParam().close(*this);
    ASSERT_FALSE(net().isShowing());
    // Queued after the closing frame and before another step, so it arrives in the first frame
    // without the advertisement, while the player may still be looking at the card.
    press(true, 640, 360, 8);
    h.step();
    EXPECT_EQ(input().touchCount(), 0);
    // Keeps the press down for several frames: it must not turn into the game's touch merely
    // because time passes.
    h.step(3);
    press(false, 640, 360, 8);
    h.touchUp(kUnder, 640, 360);  // the close button row's other finger; a finger never down for the rest
    h.step();
    EXPECT_EQ(clicks, 0) << "a tap meant for the advertisement fell through";
    // A fresh press, made once the empty picture has been up for some frames, must click. This
    // guards against input staying blocked for good after a close.
    press(true, 640, 360, 9);
    h.step();
    press(false, 640, 360, 9);
    h.step();
    EXPECT_EQ(clicks, 1);
}

// Running out, the X and Escape are each followed by a press. The row with a finger in the same
// batch also has that finger down on the game's button as the X is lifted.
INSTANTIATE_TEST_SUITE_P(
    Closings, AfterTheAdvertisement,
    ::testing::Values(
        Closing{"FinishesItselfFinger",
                [](OverlayTest& test) { test.stepUntilClosed(); }, false},
        Closing{"FinishesItselfMouse", [](OverlayTest& test) { test.stepUntilClosed(); }, true},
        Closing{"CloseButtonFinger", [](OverlayTest& test) { test.closeWithTheButton(false); }, false},
        Closing{"CloseButtonMouse", [](OverlayTest& test) { test.closeWithTheButton(false); }, true},
        Closing{"CloseButtonWithAFingerInTheSameBatch", [](OverlayTest& test) { test.closeWithTheButton(true); }, false},
        Closing{"EscapeMouse", [](OverlayTest& test) { test.closeWithEscape(); }, true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace

namespace {

// The card's words as the player reads them, in the language chosen now, for each kind of request.
struct CardWords {
    // An index into the game's languages; by the expected texts, 0 is English, 1 Portuguese and 2
    // Spanish.
    int language;
    engine::AdIntent intent;
    std::vector<std::string> shown;  // every one of these is on the card two seconds in
    // Looked for inside each text, not as a whole one. So "Advert" catches an English label left
    // on a translated card, and "Reward" catches a promise of a reward on a plain one.
    const char* never;               // and this is not
};

class CardTexts : public OverlayTest, public ::testing::WithParamInterface<CardWords> {};

TEST_P(CardTexts, AreTheGamesTextsInTheCurrentLanguage) {
    // Set before the show, so the card is in this language from its first frame; a change during
    // the show has its own test below.
    vtest::menu().LanguageManager.currentLanguage = GetParam().language;
    // With the default settings the plain rows would be declined, since no match has been played
    // here.
    net().setPolicy(engine::AdPolicy::everyRequest());
    net().show("interstitial", GetParam().intent);
    // The two kinds count towards different moments. A rewarded card counts to its end, 15 - 2 =
    // 13, and a plain one to its close button, 5 - 2 = 3.
    h.stepSeconds(2);
    const std::vector<std::string> texts = net().shownTexts();
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    for (const std::string& t : GetParam().shown) EXPECT_TRUE(has(t)) << t;
    for (const std::string& t : texts) EXPECT_EQ(t.find(GetParam().never), std::string::npos) << t;
}

using engine::AdIntent;
INSTANTIATE_TEST_SUITE_P(
    Languages, CardTexts,
    ::testing::Values(
        CardWords{0, AdIntent::Rewarded, {"Advertisement", "Reward in 13", "PLAY FREE", "The dead keep watch. Will you?"}, "·"},
        CardWords{0, AdIntent::Plain, {"Advertisement \u00B7 3", "PLAY FREE", "GRAVEMOOR"}, "Reward"},
        CardWords{1, AdIntent::Rewarded, {"Anúncio", "Recompensa em 13", "JOGUE GRÁTIS", "Os mortos vigiam. E você?"}, "Advert"},
        CardWords{1, AdIntent::Plain, {"Anúncio \u00B7 3", "JOGUE GRÁTIS"}, "Recompensa"},
        CardWords{2, AdIntent::Rewarded, {"Anuncio", "Recompensa en 13", "JUEGA GRATIS", "Los muertos vigilan. ¿Y tú?"}, "Advert"},
        CardWords{2, AdIntent::Plain, {"Anuncio \u00B7 3", "JUEGA GRATIS"}, "Recompensa"}));

TEST_F(OverlayTest, TheCardFollowsALanguageChangedWhileItShowsAndThePlainOneGetsItsCloseButtonAtFive) {
    vtest::menu().LanguageManager.currentLanguage = 0;
    net().setPolicy(engine::AdPolicy::everyRequest());
    net().show("interstitial", engine::AdIntent::Plain);
    h.stepSeconds(1);
    // Changed between frames with no call to the network, so the card has to look its words up
    // again while it shows.
    vtest::menu().LanguageManager.currentLanguage = 2;
    h.step();
    auto texts = net().shownTexts();
    // One second and a frame have passed, so just under four of the five remain, shown as 4. The
    // count carries on in the new language and does not start over.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Anuncio \u00B7 4"), texts.end());
    EXPECT_FALSE(net().closeButtonShown());
    // Makes the total five seconds and a frame, just past the moment when the button appears. The
    // number then leaves the label and the bare word stays.
    h.stepSeconds(engine::AdPolicy{}.plainCloseAfter - 1);
    EXPECT_TRUE(net().closeButtonShown());
    texts = net().shownTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Anuncio"), texts.end());
    // Left alone it ends by itself at its length, watched to the end.
    h.stepSeconds(engine::AdPolicy{}.plainLength - engine::AdPolicy{}.plainCloseAfter + 0.1);
    EXPECT_FALSE(net().isShowing());
    // Must come first, because back() on an empty list is undefined.
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.calls.back(), "finished interstitial finished");
}

}  // namespace

namespace {

// The first tap lands on the card but away from its play button and must open nothing. The second
// opens the link exactly once, leaves the card up, and neither one reaches the game's button
// underneath.
TEST_F(OverlayTest, ATapOnTheCardsPlayButtonOpensTheGamesLinkAndNothingElseDoes) {
    net().show("interstitial", engine::AdIntent::Rewarded);
    h.step();
    const engine::PixelRect card = net().cardRect();
    tap(card.x + card.width * 0.2f, card.y + card.height * 0.5f);
    EXPECT_TRUE(h.platform.openedUrls.empty());
    const engine::PixelRect play = net().playRect();
    tap(play.x + play.width * 0.5f, play.y + play.height * 0.5f);
    ASSERT_EQ(h.platform.openedUrls.size(), 1u);
    EXPECT_FALSE(content::gravemoor::creative().link.empty());
    EXPECT_EQ(h.platform.openedUrls[0], content::gravemoor::creative().link);
    EXPECT_TRUE(net().isShowing());
    EXPECT_EQ(clicks, 0);
}

}  // namespace
