#include "content/prefabs/Pages.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "content/match/MatchComposer.hpp"
#include "content/prefabs/UiSprites.hpp"
#include "content/prefabs/Widgets.hpp"
#include "content/sounds/SoundBank.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "match/MatchTexts.hpp"
#include "match/PagesSystem.hpp"
#include "match/StartPagePosition.hpp"
#include "state/GameState.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr Vec2 kPageSize{0.3f, 0.4f};
// The sheet's colour, which sets what it gives back of the moon's and the sky's fill: no more than the
// dark planks, bark and stone it is pinned to, so outside the beam a page is as dark as anything round it.
constexpr float kPaperInTheMoon = 0.18f;
// What it gives back of the flashlight's beam: white paper's (a 0.85 grey) with the beam's gain of 2.5.
constexpr float kPaperWhite = 0.85f;
constexpr float kPaperInTheBeam = 2.5f;

// Projects p onto the line through a and b and clamps the result to the segment, so beyond an end
// the distance is to that end point. For a (30, 92), b (32, 112) and p (30, 80) the projection is
// negative, t becomes 0 and the result is 12. The small floor under the division covers a segment
// whose ends coincide.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Plain paper, ruled, with a hand-drawn mark: a ring struck through, and one stroke per page number.
engine::BitmapPtr pagePicture(int number) {
    constexpr int w = 96, h = 128;
    auto b = std::make_shared<engine::Bitmap>(w, h);
    std::mt19937 rng(0x9a6e0u + static_cast<unsigned>(number));
    std::uniform_real_distribution<float> grain(-7.0f, 7.0f);
    std::vector<std::pair<Vec2, Vec2>> strokes;
    const Vec2 c(48, 52);
    for (int k = 0; k < number; ++k) {
        float x = 20.0f + static_cast<float>(k) * 11.0f;
        strokes.push_back({{x, 92}, {x + 2, 112}});
    }
    strokes.push_back({{22, 26}, {74, 78}});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float edge = std::min({p.x, p.y, w - p.x, h - p.y});
            float shade = 228.0f + grain(rng) - std::max(0.0f, 6.0f - edge) * 5.0f;
            Vec3 col(shade, shade * 0.97f, shade * 0.88f);
            if (y > 14 && y % 11 == 0) col = glm::mix(col, Vec3(150, 160, 180), 0.35f);
            // Bold lines: a few steps off, the sheet is a handful of pixels, and a thin line melts into it.
            float ink = std::abs(glm::length(p - c) - 24.0f) - 5.5f;
            for (auto& [a, e] : strokes) ink = std::min(ink, segmentDistance(p, a, e) - 3.5f);
            float cover = std::clamp(0.5f - ink, 0.0f, 1.0f);
            // Ink as black as paper takes it: in a close beam a greyer line would wash into the sheet.
            col = glm::mix(col, Vec3(12, 8, 8), cover);
            auto* px = b->pixel(x, y);
            px[0] = static_cast<std::uint8_t>(std::clamp(col.x, 0.0f, 255.0f));
            px[1] = static_cast<std::uint8_t>(std::clamp(col.y, 0.0f, 255.0f));
            px[2] = static_cast<std::uint8_t>(std::clamp(col.z, 0.0f, 255.0f));
            px[3] = 255;
        }
    b->deviceOnly = true;
    return b;
}

// A sheet with a turned-down corner: what the pick-up button shows.
engine::BitmapPtr pageIcon() {
    struct PageIcon {
        engine::BitmapPtr icon;
    };
    auto make = [] {
        constexpr int n = 128;
        auto b = std::make_shared<engine::Bitmap>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                float d = std::max({34.0f - fx, fx - 94.0f, 22.0f - fy, fy - 106.0f});  // the sheet
                d = std::max(d, (fx - 94.0f) + (22.0f - fy) + 24.0f);                   // its cut corner
                float fold = std::max({fx - 94.0f, 22.0f - fy, 70.0f - fx + (fy - 46.0f)});
                float line = 1e9f;
                for (float ly : {54.0f, 68.0f, 82.0f}) line = std::min(line, std::max(std::abs(fy - ly) - 2.5f, std::max(44.0f - fx, fx - 84.0f)));
                float a = std::clamp(0.5f - d, 0.0f, 1.0f) * (1.0f - 0.65f * std::clamp(0.5f - line, 0.0f, 1.0f));
                a = std::max(a, 0.55f * std::clamp(0.5f - fold, 0.0f, 1.0f));
                auto* px = b->pixel(x, y);
                px[0] = px[1] = px[2] = 255;
                px[3] = static_cast<std::uint8_t>(a * 255.0f);
            }
        b->deviceOnly = true;
        return engine::BitmapPtr(b);
    };
    // Drawn once per engine and kept with it.
    if (!engine::Engine::hasCurrent()) return engine::BitmapPtr(make());
    engine::BitmapPtr& kept = engine::Engine::current().local<PageIcon>().icon;
    if (!kept) kept = make();
    return kept;
}

engine::Quat yawRotation(float yaw) { return engine::angleAxis(yaw, {0, 1, 0}); }

}  // namespace

// Looks the object up by name first, so the first caller creates it and later callers share it, in
// whichever order they come.
engine::SceneObject& matchFlowObject(engine::Scene& scene) {
    if (auto* o = scene.find("Match Flow")) return *o;
    return scene.createObject("Match Flow");
}

engine::SceneObject& makePage(engine::Scene& scene, int number, const PageSpot& spot) {
    std::string name = "Page 0" + std::to_string(number);
    auto& page = scene.createObject(name);
    page.setLayer(kPagesLayer);
    page.transform().setPosition(spot.position);
    page.transform().setRotation(yawRotation(spot.yaw));
    auto& sheet = page.addComponent<engine::SpriteRenderer>(pagePicture(number), kPageSize);
    // Paper catches a beam: fifteen metres off it stands white out of the bark it is pinned to, while the
    // moon alone leaves it as dark as that bark. The colour sets the fill it takes; the gain lifts only the
    // beam's share back to white paper's.
    sheet.setColor(Vec4(kPaperInTheMoon, kPaperInTheMoon, kPaperInTheMoon, 1));
    // Colours are squared into linear light before they are lit, and so is their ratio here.
    sheet.material()->beamGain = kPaperInTheBeam * (kPaperWhite * kPaperWhite) / (kPaperInTheMoon * kPaperInTheMoon);
    page.addComponent<engine::BoxCollider>().size = Vec3(kPageSize.x, kPageSize.y, 0.04f);
    return page;
}

PagesRig makePages(engine::Scene& scene, const PlayerRig& player, const std::array<std::vector<PageSpot>, 6>& spots) {
    PagesRig rig;
    auto& root = scene.createObject("Pages");
    auto& placement = root.addComponent<game::StartPagePosition>();
    rig.placement = &placement;
    engine::Transform* movable[6][3] = {};
    for (int i = 0; i < 6; ++i) {
        if (spots[static_cast<std::size_t>(i)].empty()) continue;
        const auto& list = spots[static_cast<std::size_t>(i)];
        rig.pages[static_cast<std::size_t>(i)] = &makePage(scene, i + 1, list.front());
        movable[i][0] = &rig.pages[static_cast<std::size_t>(i)]->transform();
        for (std::size_t k = 0; k < list.size() && k < 2; ++k) {
            auto& mark = scene.createObject("Page 0" + std::to_string(i + 1) + " Spot " + std::to_string(k + 1), &root);
            mark.transform().setPosition(list[k].position);
            mark.transform().setRotation(yawRotation(list[k].yaw));
            movable[i][k + 1] = &mark.transform();
        }
    }
    placement.page01 = movable[0][0], placement.page01Pos01 = movable[0][1], placement.page01Pos02 = movable[0][2];
    placement.page03 = movable[2][0], placement.page03Pos01 = movable[2][1], placement.page03Pos02 = movable[2][2];
    placement.page04 = movable[3][0], placement.page04Pos01 = movable[3][1], placement.page04Pos02 = movable[3][2];
    placement.page06 = movable[5][0], placement.page06Pos01 = movable[5][1], placement.page06Pos02 = movable[5][2];

    // The counter top left, the notice across the top, the pick-up button above the run button, on
    // an interface group of their own that goes with the match's controls at death and at the finish.
    auto* hud = &widgets::canvas(scene, kPagesHudName, 1);
    rig.hud = hud;
    rig.counter = &widgets::label(scene, "Pages Counter", hud, {0, 1}, {230, -80}, {400, 80}, "PAGES: 0/6", 52);
    rig.counter->alignment = engine::TextAlign::Left;
    auto& notice = widgets::label(scene, "All Pages Notice", hud, {0.5f, 1}, {0, -190}, {1500, 90},
                                  std::string(game::matchText::allPagesNotice.byLanguage[0]), 56);
    notice.color = Vec4(0.95f, 0.82f, 0.7f, 1);
    notice.setEnabled(false);
    rig.notice = &notice;
    // Above the light switch, not on it: a finger that takes a page must not switch the light.
    auto& pick = widgets::rect(scene, "Pickup Button", hud, {1, 0}, {-250, 760}, {190, 190});
    auto& pickImage = pick.addComponent<engine::Image>();
    pickImage.sprite = sprites::disc();
    pickImage.color = Vec4(0.7f, 0.72f, 0.8f, 0.34f);
    auto& pickButton = pick.addComponent<engine::Button>();
    pickButton.targetImage = &pickImage;
    auto& icon = widgets::rect(scene, "Pickup Icon", &pick, {0.5f, 0.5f}, {0, 0}, {130, 130});
    auto& iconImage = icon.addComponent<engine::Image>();
    iconImage.sprite = pageIcon();
    iconImage.color = Vec4(1, 1, 1, 0.85f);
    iconImage.raycastTarget = false;
    pick.setActive(false);
    rig.pickupButton = &pick;

    rig.finish = makeFinishPanel(scene);

    auto& flow = matchFlowObject(scene);
    auto& bank = SoundBank::shared();
    auto boom = [&](const char* name, engine::AudioClipPtr clip) {
        auto& o = scene.createObject(name, &flow);
        auto& a = o.addComponent<engine::AudioSource>();
        a.clip = std::move(clip);
        a.loop = true;
        a.playOnEnable = true;
        a.setVolume(0.0f);
        return &a;
    };
    rig.boom01 = boom("Boom 01", bank.drone1());
    rig.boom02 = boom("Boom 02", bank.drone2());
    auto& pageSound = flow.addComponent<engine::AudioSource>();
    pageSound.clip = bank.pagePickup();

    auto& system = flow.addComponent<game::PagesSystem>(game::currentState().match, game::currentState().menu);
    system.finishPanelAnimator = rig.finish.animator;
    system.boom01Audio = rig.boom01;
    system.boom02Audio = rig.boom02;
    system.pageAudio = &pageSound;
    system.pagesCounter = rig.counter;
    system.allPagesNotice = rig.notice;
    system.crosshair = player.hud.crosshair;
    system.pickupButton = &pick;
    system.UI = {player.hud.canvas, hud};
    system.finishPanel = rig.finish.panel;
    system.layerMask = engine::layerBit(kPagesLayer);
    pickButton.onClick.push_back([&system] { system.pickupPageButton(); });
    rig.system = &system;
    return rig;
}

void addPages(engine::Scene& scene, MatchRig& match) {
    const MapLayout& map = *match.layout;
    std::array<std::vector<PageSpot>, 6> spots;
    const std::size_t movable[] = {0, 2, 3, 5};
    for (std::size_t k = 0; k < 4; ++k) {
        const PageSpots& two = map.movablePages[k];
        spots[movable[k]] = {{two.a, two.yawA, two.a, ""}, {two.b, two.yawB, two.b, ""}};
    }
    spots[1] = {{map.page02, map.page02Yaw, map.page02, ""}};
    spots[4] = {{map.page05, map.page05Yaw, map.page05, ""}};
    PagesRig rig = makePages(scene, match.player, spots);
    match.allPagesNotice = rig.notice;
    for (auto* page : rig.pages)
        if (page) match.pages.push_back(page);
}

}  // namespace content
