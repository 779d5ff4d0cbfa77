// The advertisement on screen: it takes every input, holds the game's sounds, and draws over everything.
#include "ads/AdFixture.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/core/Keys.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

using engine::ShowResult;
using Net = engine::BuiltInAdNetwork;

namespace {

// One big button over the whole screen, counting its clicks.
class OverlayTest : public vtest::AdTest {
protected:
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
        net().addListener(rec);
        startReady();
    }
    void tap(float x, float y, long long finger = 1) {
        h.touchDown(finger, x, y);
        h.step();
        h.touchUp(finger, x, y);
        h.step();
    }
    engine::Input& input() { return h.systems.input; }

    engine::Button* button = nullptr;
    int clicks = 0;
    vtest::AdRecorder rec;
};

TEST_F(OverlayTest, TheGameHearsNoFingerKeyOrPadWhileTheAdvertisementShows) {
    tap(640, 360);
    ASSERT_EQ(clicks, 1);
    net().show("interstitial");
    h.step();
    h.touchDown(2, 640, 360);
    h.key(static_cast<int>(engine::Key::W), true);
    h.padButton(static_cast<int>(engine::PadButton::South), true);
    h.padButton(static_cast<int>(engine::PadButton::East), true);
    h.step();
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_FALSE(input().getKey(engine::Key::W));
    for (int n : {1, 2, 3, 4, 9}) EXPECT_FALSE(input().getButton(n)) << n;
    EXPECT_FALSE(h.engine.service<engine::Ui>().isPointerOverUi(2));
    h.touchUp(2, 640, 360);
    h.step();
    EXPECT_EQ(clicks, 0 + 1);
    net().finishShow();
    h.step();
    tap(640, 360, 3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(OverlayTest, WhatTheGameHeldWhenTheAdvertisementBeganIsLetGoAndStaysWithIt) {
    h.touchDown(5, 100, 100);
    h.key(static_cast<int>(engine::Key::W), true);
    h.step();
    ASSERT_EQ(input().touchCount(), 1);
    ASSERT_TRUE(input().getKey(engine::Key::W));
    net().show("interstitial");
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
    h.touchUp(5, 640, 360);
    h.step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(OverlayTest, ATapOnTheCloseButtonClosesItOnceTheButtonShows) {
    net().show("interstitial");
    h.step();
    engine::PixelRect r = net().closeButtonRect();
    float x = r.x + r.width / 2, y = r.y + r.height / 2;
    tap(x, y);
    EXPECT_TRUE(net().isShowing());  // not yet shown: the tap is swallowed and does nothing
    h.stepSeconds(Net::kCloseAfterSeconds);
    EXPECT_TRUE(net().closeButtonShown());
    tap(x, y);
    EXPECT_FALSE(net().isShowing());
    EXPECT_EQ(rec.calls.back(), "finished interstitial skipped");
    EXPECT_EQ(clicks, 0);
}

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
    net().show("interstitial");
    h.stepSeconds(Net::kCloseAfterSeconds);
    EXPECT_TRUE(h.systems.audio->paused());
    EXPECT_FLOAT_EQ(music->time(), before);
    EXPECT_TRUE(music->isPlaying());
    h.stepSeconds(Net::kLengthSeconds);
    EXPECT_FALSE(net().isShowing());
    EXPECT_FALSE(h.systems.audio->paused());
    h.stepSeconds(1);
    EXPECT_GT(music->time(), before + 0.9f);
}

TEST_F(OverlayTest, ComingBackFromTheBackgroundDuringAnAdvertisementKeepsTheSoundHeld) {
    net().show("interstitial");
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

bool within(const engine::PixelRect& inner, const engine::PixelRect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.x + inner.width <= outer.x + outer.width + 0.01f &&
           inner.y + inner.height <= outer.y + outer.height + 0.01f;
}

TEST_F(OverlayTest, ItDrawsAfterTheInterfaceCoveringTheScreenWithACountdown) {
    EXPECT_TRUE(h.engine.overlayDrawList.commands.empty());
    net().show("interstitial");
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
    EXPECT_TRUE(has("Reward in 13"));
    EXPECT_TRUE(has("GRAVEMOOR"));
    EXPECT_FALSE(has("X"));
    h.stepSeconds(Net::kCloseAfterSeconds - 2);
    EXPECT_TRUE(has("X"));
    net().finishShow();
    h.step();
    EXPECT_TRUE(h.engine.overlayDrawList.commands.empty());
}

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
    h.stepSeconds(30);
    EXPECT_TRUE(net().bannerShown());
    EXPECT_FALSE(h.engine.overlayDrawList.commands.empty());
}

}  // namespace
