#include "content/prefabs/ReviveMenu.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/prefabs/Pages.hpp"
#include "content/prefabs/Widgets.hpp"
#include "match/Dead.hpp"
#include "match/MatchTexts.hpp"
#include "match/ReviveMenu.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

engine::BitmapPtr vantorFacePicture() {
    static auto picture = [] {
        constexpr int w = 256, h = 256;
        auto b = std::make_shared<engine::Bitmap>(w, h);
        auto ellipse = [](Vec2 p, Vec2 c, Vec2 r) { return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y); };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                float head = ellipse(p, {128, 120}, {70, 104});
                float eyes = std::min(ellipse(p, {100, 104}, {15, 22}), ellipse(p, {156, 104}, {15, 22}));
                float mouth = ellipse(p, {128, 186}, {24, 30});
                float skin = std::clamp(0.5f - head, 0.0f, 1.0f);
                float hole = std::clamp(0.5f - std::min(eyes, mouth), 0.0f, 1.0f);
                // Pale skin, darker towards the edge of the face; the holes black, with a faint glint.
                float shade = 0.55f + 0.4f * std::clamp(-head / 60.0f, 0.0f, 1.0f);
                Vec3 col = Vec3(0.86f, 0.84f, 0.8f) * shade;
                col = glm::mix(col, Vec3(0.02f, 0.0f, 0.0f), hole);
                float glint = std::min(glm::length(p - Vec2(100, 108)), glm::length(p - Vec2(156, 108))) - 2.5f;
                col = glm::mix(col, Vec3(0.9f, 0.1f, 0.08f), std::clamp(0.5f - glint, 0.0f, 1.0f));
                auto* px = b->pixel(x, y);
                px[0] = static_cast<std::uint8_t>(col.x * 255.0f);
                px[1] = static_cast<std::uint8_t>(col.y * 255.0f);
                px[2] = static_cast<std::uint8_t>(col.z * 255.0f);
                px[3] = static_cast<std::uint8_t>(skin * 255.0f);
            }
        return engine::BitmapPtr(b);
    }();
    return picture;
}

DeathRig makeDeathAndRevive(engine::Scene& scene, const PlayerRig& player, const DeathOptions& options) {
    DeathRig rig;
    // The jumpscare over the whole screen on black, under the offer that follows it.
    auto& scareCanvas = widgets::canvas(scene, "Jumpscare Canvas", 20);
    auto& scare = widgets::backdrop(scene, "Vantor Image", &scareCanvas, {0, 0, 0, 1});
    auto& face = widgets::rect(scene, "Vantor Face", &scare.object(), {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    auto& faceImage = face.addComponent<engine::Image>();
    faceImage.sprite = vantorFacePicture();
    faceImage.raycastTarget = false;
    scare.object().setActive(false);
    rig.vantorImage = &scare.object();

    auto& offerCanvas = widgets::canvas(scene, "Revive Canvas", 30);
    auto& shade = widgets::backdrop(scene, "Revive Menu", &offerCanvas, {0.03f, 0.0f, 0.0f, 0.9f});
    auto* panel = &shade.object();
    rig.title = &widgets::label(scene, "Revive Title", panel, {0.5f, 0.5f}, {0, 250}, {1400, 160},
                                std::string(game::matchText::reviveTitle.byLanguage[0]), 120);
    rig.title->color = Vec4(0.78f, 0.1f, 0.08f, 1);
    rig.reviveButton = &widgets::textButton(scene, "Revive Button", panel, {0, 10}, {640, 140},
                                            std::string(game::matchText::reviveButton.byLanguage[0]), &rig.reviveCaption);
    rig.mainMenuButton = &widgets::textButton(scene, "Revive Main Menu Button", panel, {0, -180}, {640, 140},
                                              std::string(game::matchText::reviveMainMenu.byLanguage[0]),
                                              &rig.mainMenuCaption);
    panel->setActive(false);
    rig.revivePanel = panel;

    std::vector<engine::SceneObject*> groups{player.hud.canvas, player.pause.canvas};
    auto& flow = matchFlowObject(scene);
    auto& dead = flow.addComponent<game::Dead>();
    dead.ambienceAudio = options.ambience;
    dead.menus = groups;
    dead.reviveMenu = panel;
    dead.vantorImage = rig.vantorImage;
    dead.characterRaycastCollider = player.rayTarget;
    rig.dead = &dead;

    auto& revive = flow.addComponent<game::ReviveMenu>();
    revive.ambienceAudio = options.ambience;
    revive.menus = groups;
    revive.characterRaycastCollider = player.rayTarget;
    revive.vantorRenderer = options.vantorRenderer;
    revive.reviveButton = rig.reviveButton;
    revive.reviveCaption = rig.reviveCaption;
    rig.reviveButton->onClick.push_back([&revive] { revive.ReviveButton(); });
    rig.mainMenuButton->onClick.push_back([&revive] { revive.MainMenuButton(); });
    rig.revive = &revive;
    return rig;
}

}  // namespace content
