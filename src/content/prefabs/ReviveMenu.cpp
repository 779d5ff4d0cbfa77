/*
 * Puts together what the player sees at death, a scare picture followed by the revive offer, and
 * the two behaviours that run it. addDeathAndRevive gathers the options from the match, has
 * makeDeathAndRevive build everything, and copies the text pointers back into the match. Both
 * screens start hidden, and Dead and ReviveMenu sit on one flow object, sharing the same interface
 * groups and player ray target. The HUD, the pages' group, the monster and its picture have to be
 * in place first, because they are looked up once, during the build.
 */
#include "content/prefabs/ReviveMenu.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "content/match/MatchComposer.hpp"
#include "content/prefabs/OfferLoading.hpp"
#include "content/prefabs/Pages.hpp"
#include "content/prefabs/Widgets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Drawable.hpp"
#include "localization/TextTable.hpp"
#include "match/Dead.hpp"
#include "match/MatchTexts.hpp"
#include "match/ReviveMenu.hpp"
#include "state/GameState.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Paints the face pixel by pixel from signed distances, negative inside a shape, and keeps the
// result with the current engine. With no engine there is nowhere to keep it, so each call paints
// a new one.
engine::BitmapPtr vantorFacePicture() {
    struct FacePicture {
        engine::BitmapPtr picture;
    };
    auto make = [] {
        constexpr int w = 256, h = 256;
        auto b = std::make_shared<engine::Bitmap>(w, h);
        // A fixed seed gives the same grain at every painting. One value is drawn per pixel in row
        // order, so an added or skipped draw shifts the grain of all the pixels after it.
        std::mt19937 rng(0x5CA7Eu);
        std::uniform_real_distribution<float> grain(-0.06f, 0.06f);
        // An approximate distance, exact only for a circle. For radii {17, 24}, a point 36 below
        // the centre gives (1.5 - 1) * 17 = 8.5, though the edge is 12 away; the sign is still
        // right, and close to the edge the error is small.
        auto ellipse = [](Vec2 p, Vec2 c, Vec2 r) { return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y); };
        // Distance to the nearest point of the segment, less the radius. The ends a and e must
        // differ, or the division is by zero.
        auto capsule = [](Vec2 p, Vec2 a, Vec2 e, float r) {
            Vec2 ab = e - a;
            float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            return glm::length(p - (a + ab * t)) - r;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // A long, narrow head, pinched at the jaw.
                const float jaw = 1.0f - 0.25f * std::clamp((p.y - 150.0f) / 90.0f, 0.0f, 1.0f);
                // The jaw factor is 1 down to y = 150 and reaches 0.75 at y = 240. At y = 195 it
                // is 0.875, so the half-width shrinks from 62 to 54.25.
                float head = ellipse(p, {128, 124}, {62 * jaw, 112});
                // Eyes of unequal size, running down the cheeks; a mouth stretched far too long.
                float holes = std::min(ellipse(p, {98, 100}, {17, 24}), ellipse(p, {160, 96}, {13, 20}));
                // The minimum of distances joins shapes. This streak starts at y = 110, inside an
                // eye that reaches down to 124, so no seam shows between them.
                holes = std::min(holes, capsule(p, {98, 110}, {95, 150}, 3.5f));
                holes = std::min(holes, capsule(p, {160, 104}, {163, 132}, 2.5f));
                holes = std::min(holes, ellipse(p, {128, 190}, {20, 38}));
                // Turns distance into coverage with an edge one pixel wide: 1 from half a pixel
                // inside, 0.5 on the outline, 0 from half a pixel outside.
                float skin = std::clamp(0.5f - head, 0.0f, 1.0f);
                float hole = std::clamp(0.5f - holes, 0.0f, 1.0f);
                // Darker towards the outline: 0.35 at the edge, rising to 0.85 once 55 deep. The
                // head's centre, at -62, is already at full brightness before the grain.
                float shade = 0.35f + 0.5f * std::clamp(-head / 55.0f, 0.0f, 1.0f) + grain(rng);
                Vec3 col = Vec3(0.82f, 0.8f, 0.74f) * shade;
                col = glm::mix(col, Vec3(0.03f, 0.0f, 0.0f), hole);
                // A dot of radius 2.2 in each eye, mixed in after the holes because they would
                // otherwise paint over it.
                float glint = std::min(glm::length(p - Vec2(100, 104)), glm::length(p - Vec2(159, 99))) - 2.2f;
                col = glm::mix(col, Vec3(0.85f, 0.08f, 0.05f), std::clamp(0.5f - glint, 0.0f, 1.0f));
                auto* px = b->pixel(x, y);
                for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(std::clamp(col[c], 0.0f, 1.0f) * 255.0f);
                // Only the head's outline sets the alpha; eyes and mouth are dark paint, not
                // openings.
                px[3] = static_cast<std::uint8_t>(skin * 255.0f);
            }
        b->deviceOnly = true;
        return engine::BitmapPtr(b);
    };
    // Drawn once per engine and kept with it.
    if (!engine::Engine::hasCurrent()) return engine::BitmapPtr(make());
    // A reference into the engine's own storage, so the assignment below fills the cache itself; a
    // copy would be lost and the face painted again each time.
    engine::BitmapPtr& kept = engine::Engine::current().local<FacePicture>().picture;
    if (!kept) kept = make();
    return kept;
}

DeathRig makeDeathAndRevive(engine::Scene& scene, const PlayerRig& player, const DeathOptions& options) {
    DeathRig rig;
    if (options.deathPicture) {
        // The picture the monster's part dresses for the chosen skin is the one the death shows.
        rig.vantorImage = &options.deathPicture->object();
    } else {
        // No monster to give one: a default face over the whole screen on black.
        auto& scareCanvas = widgets::canvas(scene, "Jumpscare Canvas", 20);
        auto& scare = widgets::backdrop(scene, "Vantor Image", &scareCanvas, {0, 0, 0, 1});
        auto& face = widgets::rect(scene, "Vantor Face", &scare.object(), {0.5f, 0.5f}, {0, 0}, {1000, 1000});
        auto& faceImage = face.addComponent<engine::Image>();
        faceImage.sprite = vantorFacePicture();
        faceImage.raycastTarget = false;
        rig.vantorImage = &scare.object();
    }
    // Under the offer that follows it.
    rig.vantorImage->setActive(false);

    auto& offerCanvas = widgets::canvas(scene, "Revive Canvas", 30);
    auto& shade = widgets::backdrop(scene, "Revive Menu", &offerCanvas, {0.03f, 0.0f, 0.0f, 0.9f});
    auto* panel = &shade.object();
    rig.title = &widgets::label(scene, "Revive Title", panel, {0.5f, 0.5f}, {0, 250}, {1400, 160},
                                std::string(game::matchText::reviveTitle.byLanguage[0]), 120);
    rig.title->color = Vec4(0.78f, 0.1f, 0.08f, 1);
    // The caption comes back through the last argument and must be set before addOfferLoading
    // dereferences it.
    rig.reviveButton = &widgets::textButton(scene, "Revive Button", panel, {0, 10}, {640, 140},
                                            std::string(game::matchText::reviveButton.byLanguage[0]), &rig.reviveCaption);
    rig.mainMenuButton = &widgets::textButton(scene, "Revive Main Menu Button", panel, {0, -180}, {640, 140},
                                              std::string(game::matchText::reviveMainMenu.byLanguage[0]),
                                              &rig.mainMenuCaption);
    // Until an advertisement is ready the revive button says that one is loading.
    rig.reviveLoadingCaption = addOfferLoading(scene, *rig.reviveButton, *rig.reviveCaption,
                                               std::string(loc::text(loc::TextId::AdLoading)), 44)
                                   .caption;
    panel->setActive(false);
    rig.revivePanel = panel;

    // An empty list means the default groups, not that nothing is hidden. The pages' group is
    // found by name, so it must already be in the scene.
    std::vector<engine::SceneObject*> groups = options.interfaceGroups;
    if (groups.empty()) groups = {player.hud.canvas, scene.find(kPagesHudName)};
    auto& flow = matchFlowObject(scene);
    auto& dead = flow.addComponent<game::Dead>(game::currentState().match);
    dead.ambienceAudio = options.ambience;
    dead.menus = groups;
    dead.reviveMenu = panel;
    dead.vantorImage = rig.vantorImage;
    dead.characterRaycastCollider = player.rayTarget;
    rig.dead = &dead;

    auto& revive = flow.addComponent<game::ReviveMenu>(game::currentState().match, game::currentState().ads);
    revive.ambienceAudio = options.ambience;
    revive.menus = groups;
    revive.characterRaycastCollider = player.rayTarget;
    // Null when the match has no monster or its object has no drawable.
    revive.vantorRenderer = options.vantorRenderer;
    revive.reviveButton = rig.reviveButton;
    revive.reviveCaption = rig.reviveCaption;
    // The handlers hold the behaviour by reference, so it must last as long as the buttons can be
    // clicked.
    rig.reviveButton->onClick.push_back([&revive] { revive.onReviveButton(); });
    rig.mainMenuButton->onClick.push_back([&revive] { revive.mainMenuButton(); });
    rig.revive = &revive;
    return rig;
}

// Leaves interfaceGroups empty, which selects the default groups, and passes no ambience sounds.
// The DeathRig is dropped on return; just the four text pointers below survive in the match.
void addDeathAndRevive(engine::Scene& scene, MatchRig& match) {
    DeathOptions options;
    // The Vantor's body, once its part stands in the match.
    if (match.monster) options.vantorRenderer = match.monster->getComponentInChildren<engine::Drawable>();
    options.deathPicture = match.jumpscarePicture;
    DeathRig rig = makeDeathAndRevive(scene, match.player, options);
    match.reviveTitle = rig.title;
    match.reviveButtonCaption = rig.reviveCaption;
    match.reviveMainMenuCaption = rig.mainMenuCaption;
    match.reviveLoadingCaption = rig.reviveLoadingCaption;
}

}  // namespace content
