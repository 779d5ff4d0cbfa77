#include "state/GameState.hpp"
#include "content/prefabs/EndScreens.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "content/Scenes.hpp"
#include "content/prefabs/Advertising.hpp"
#include "content/prefabs/Widgets.hpp"
#include "content/sounds/SoundBank.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Canvas.hpp"
#include "match/EndMenu.hpp"
#include "match/EndScreenSound.hpp"
#include "match/MatchTexts.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

engine::BitmapPtr endBackdrop(bool death) {
    constexpr int w = 320, h = 180;
    auto b = std::make_shared<engine::Bitmap>(w, h);
    std::mt19937 rng(death ? 0xDEADu : 0x5A1Eu);
    std::uniform_real_distribution<float> uni(0.0f, 1.0f);
    // A ragged skyline of pine tips: one height per column, from a few overlapping cones.
    std::vector<float> skyline(w, 0.0f);
    for (int k = 0; k < 46; ++k) {
        float cx = uni(rng) * w, top = 70.0f + uni(rng) * 60.0f, half = 6.0f + uni(rng) * 10.0f;
        for (int x = 0; x < w; ++x) {
            float d = std::abs(static_cast<float>(x) - cx);
            skyline[static_cast<std::size_t>(x)] = std::max(skyline[static_cast<std::size_t>(x)], top - d * (top - 40.0f) / half * 0.5f);
        }
    }
    const Vec3 skyTop = death ? Vec3(0.05f, 0.0f, 0.01f) : Vec3(0.01f, 0.015f, 0.04f);
    const Vec3 skyLow = death ? Vec3(0.2f, 0.02f, 0.02f) : Vec3(0.06f, 0.08f, 0.12f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float up = 1.0f - static_cast<float>(y) / h;  // rows run top to bottom
            Vec3 col = glm::mix(skyLow, skyTop, up);
            float height = up * h;
            if (height < skyline[static_cast<std::size_t>(x)]) col = Vec3(0.006f, 0.008f, 0.01f);
            col *= 0.92f + 0.08f * uni(rng);
            auto* px = b->pixel(x, y);
            for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(std::clamp(col[c], 0.0f, 1.0f) * 255.0f);
            px[3] = 255;
        }
    b->deviceOnly = true;
    return b;
}

namespace {

template <class Menu>
EndScreen makeEndScreen(engine::Scene& scene, bool death, const game::MatchText& title, std::string buttonText) {
    EndScreen screen;
    // First: the menu finds the advertising manager at its creation (a scene started on its own, too).
    makeAdvertising(scene);
    auto& canvas = widgets::canvas(scene, death ? "Death Screen" : "Win Screen", 0);
    // By the height on wide screens, by the width on narrower ones: the title stays whole in an upright window.
    canvas.getComponent<engine::Canvas>()->scaleMode = engine::CanvasScale::Expand;
    auto& back = widgets::backdrop(scene, "Backdrop", &canvas, {1, 1, 1, 1});
    back.sprite = endBackdrop(death);
    // The top 160 units stay clear for the banner advertisement.
    screen.title = &widgets::label(scene, "Title", &canvas, {0.5f, 0.5f}, {0, 120}, {1600, 200},
                                   std::string(title.byLanguage[0]), 150);
    screen.title->color = death ? Vec4(0.8f, 0.12f, 0.1f, 1) : Vec4(0.9f, 0.88f, 0.8f, 1);
    screen.continueButton = &widgets::textButton(scene, "Continue Button", &canvas, {0, -220}, {680, 150},
                                                 std::move(buttonText), &screen.continueLabel);
    auto& menu = canvas.addComponent<Menu>(game::currentState().menu, game::currentState().ads);
    menu.titleText = screen.title;
    menu.continueText = screen.continueLabel;
    screen.continueButton->onClick.push_back([&menu] { menu.continueButton(); });
    screen.menu = &menu;
    // Each screen's own bed of sound, at the player's music volume, faded in.
    auto& source = canvas.addComponent<engine::AudioSource>();
    source.clip = SoundBank::shared().clip(death ? "deathDrone" : "dawnAmbience");
    auto& sound = canvas.addComponent<game::EndScreenSound>();
    sound.source = &source;
    screen.sound = &sound;
    return screen;
}

}  // namespace

EndScreen makeDeathScreen(engine::Scene& scene) {
    return makeEndScreen<game::DeathMenu>(scene, true, game::matchText::deathTitle,
                                          std::string(game::matchText::deathContinue.byLanguage[0]));
}

EndScreen makeWinScreen(engine::Scene& scene) {
    return makeEndScreen<game::WinMenu>(scene, false, game::matchText::winTitle, std::string(game::matchText::winContinue));
}

// For callers that need no handles: the returned pointers are dropped, the objects stay in the
// scene.
void buildWinScreen(engine::Scene& scene) { makeWinScreen(scene); }
void buildDeathScreen(engine::Scene& scene) { makeDeathScreen(scene); }

}  // namespace content
