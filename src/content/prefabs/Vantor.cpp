/*
 * Builds the Vantor into a scene and wires its parts together. addMonster turns the map's layout
 * into options, calls addVantor, and keeps the root and the face picture in the match. addVantor
 * works in stages: figure and collider, AI and skin, the two effect canvases, sounds, then the
 * face and no-go components. Later stages take pointers to objects made in earlier ones, so the
 * order matters. The pictures and meshes come from content::vantor, which keeps one set per
 * engine, and the effect components share the current match state.
 */
#include "content/prefabs/Vantor.hpp"

#include <memory>

#include "content/prefabs/VantorArt.hpp"
#include "content/sounds/SoundBank.hpp"
#include "engine/core/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "monster/DreadSound.hpp"
#include "monster/FearPicture.hpp"
#include "monster/JumpscareLunge.hpp"
#include "monster/ReteleportVolumes.hpp"
#include "monster/StaticEffect.hpp"
#include "monster/VantorAI.hpp"
#include "monster/VantorReteleport.hpp"
#include "monster/VantorJumpscareUI.hpp"
#include "monster/VantorSkin.hpp"
#include "state/GameState.hpp"
#include "state/Vocabulary.hpp"

namespace content {

using engine::Vec3;
using engine::Vec4;

namespace {

engine::Image& fullScreenImage(engine::Scene& scene, const char* name, engine::SceneObject& canvas) {
    auto& o = scene.createObject(name, &canvas);
    o.addComponent<engine::RectTransform>().stretch();
    auto& image = o.addComponent<engine::Image>();
    // Pictures over the whole screen must never take the player's fingers.
    image.raycastTarget = false;
    return image;
}

// Snow that never holds still: each frame shows another window of a large square of it.
void animateSnow(engine::Image& image, float window, const std::string& flag) {
    // The step functions live in the animator on the image's own object, which is why they may
    // hold the image by reference. The frame counter is shared instead, since it must outlast this
    // call.
    auto& animator = image.object().addComponent<engine::Animator>();
    auto frame = std::make_shared<std::uint32_t>(0);
    auto jitter = [&image, window, frame](float t, float) {
        std::uint32_t h = ++*frame * 2654435761u;
        // The product wraps at 32 bits, and its low and high halves pick the window's left and top
        // edges. Scaling by 1 - window keeps the window inside the picture. With window 0.5, frame
        // 1 gives h = 0x9E3779B1, so u is about 0.238 and v about 0.309. The 0.5625 is 9/16, which
        // keeps the grain square on a 16:9 screen, and the uv becomes (0.238, 0.309, 0.738,
        // 0.590).
        float u = static_cast<float>(h & 0xffffu) / 65535.0f * (1.0f - window);
        float v = static_cast<float>((h >> 16) & 0xffffu) / 65535.0f * (1.0f - window);
        (void)t;
        image.uv = Vec4(u, v, u + window, v + window * 0.5625f);
    };
    if (!flag.empty()) {
        // The death static rolls as well as crawls while its flag is up; otherwise it holds.
        animator.addState("rolling", {0.35f, true, {}, [&image, window, frame](float t, float) {
                                          std::uint32_t h = ++*frame * 2246822519u;
                                          float u = static_cast<float>(h & 0xffffu) / 65535.0f * (1.0f - window);
                                          // Only the sideways place is drawn from the hash here;
                                          // the height follows t, which makes the roll. With
                                          // window 0.45, t from 0 to 1 moves the top edge from 0
                                          // to 0.55 and the bottom edge no further than about
                                          // 0.803.
                                          float v = t * (1.0f - window);
                                          image.uv = Vec4(u, v, u + window, v + window * 0.5625f);
                                      }},
                          [flag](const engine::Animator& a) { return a.getBool(flag); });
        // This state has no step function, so it writes no uv and the last window stays on screen.
        animator.addState("still", {1.0f, true, {}, nullptr}, nullptr);
    } else {
        animator.addState("snow", {1.0f, true, {}, jitter}, nullptr);
    }
}

}  // namespace

// Needs player.body and player.rayTarget to be set, as both are dereferenced here. The returned
// rig holds plain pointers that own nothing, so it must not be used after the scene's objects are
// gone.
VantorRig addVantor(engine::Scene& scene, const PlayerRig& player, const VantorOptions& options) {
    VantorRig rig;
    // Only the skin chosen now is made; another is made should the choice change.
    const auto& art = vantor::skin(static_cast<int>(game::VantorSkin::chosenSkin(vantor::kSkinCount)));
    auto& bank = SoundBank::shared();

    auto& root = scene.createObject("Vantor");
    root.setTag(vocab::tags::kVantor);
    root.transform().setPosition(options.position);
    root.transform().setRotation(engine::angleAxis(options.yaw, {0, 1, 0}));
    auto& shape = root.addComponent<engine::CapsuleCollider>();
    shape.radius = kVantorRadius;
    shape.height = vantor::kHeight;
    // Raising the centre by half the height leaves the root's position at ground level, where the
    // body mesh has its feet (near y = 0).
    shape.center = Vec3(0, vantor::kHeight * 0.5f, 0);
    rig.root = &root;

    auto material = engine::makeMaterial({1, 1, 1, 1}, art.texture);
    material->specular = 0.2f;  // a damp sheen when the light finds it
    material->doubleSided = true;
    auto& bodyObject = scene.createObject("Vantor Body", &root);
    rig.body = &bodyObject.addComponent<engine::MeshRenderer>(art.body, material);

    // The base colour is black, so what shows is the emission alone. Its parts may exceed 1, as
    // the dark skin's (2.2, 1.3, 3.2) do.
    auto glowMaterial = engine::makeMaterial({0, 0, 0, 1});
    glowMaterial->emission = art.glowColor;
    glowMaterial->castsShadow = false;
    auto& glowObject = scene.createObject("Vantor Eyes", &root);
    rig.glow = &glowObject.addComponent<engine::MeshRenderer>(art.glow, glowMaterial);

    auto& eye = scene.createObject("Vantor Ray Origin", &root);
    // A child of the root, so the point that sight rays start from moves and turns with the
    // figure.
    eye.transform().setLocalPosition(vantor::kEyePoint);
    rig.rayOrigin = &eye.transform();

    rig.jumpscareAudio = &root.addComponent<engine::AudioSource>();
    rig.jumpscareAudio->clip = bank.jumpscare();

    auto& ai = root.addComponent<game::VantorAI>(game::currentState().match, game::currentState().menu);
    ai.character = &player.body->transform();
    ai.characterRayPoint = &player.rayTarget->transform();
    ai.jumpscareAudio = rig.jumpscareAudio;
    ai.vantorRenderer = rig.body;
    ai.vantorRaycast = rig.rayOrigin;
    rig.ai = &ai;

    auto& skin = root.addComponent<game::VantorSkin>();
    // This is the same material the body renderer was given, so a texture set on it shows on the
    // figure without replacing the material.
    skin.vantorMaterial = material;
    skin.body = rig.body;
    skin.glow = rig.glow;
    skin.skinCount = vantor::kSkinCount;
    // Asking for a look may build that whole skin, meshes and pictures included. With a current
    // engine the result is kept, so a second request is cheap, and an index out of range gives the
    // default skin.
    skin.lookOf = [](std::size_t i) {
        const vantor::SkinArt& s = vantor::skin(static_cast<int>(i));
        return game::VantorSkin::Look{s.texture, s.body, s.glow, s.glowColor, s.pallor};
    };

    // The fear effects. The static lies under the controls, so a frightened player can still find
    // the stick and the run button; the face and the death static cover everything.
    auto canvasOf = [&scene](const char* name, int order) -> engine::SceneObject& {
        auto& o = scene.createObject(name);
        auto& canvas = o.addComponent<engine::Canvas>();
        canvas.referenceResolution = {1920, 1080};
        // The pictures must reach the physical edges of the screen, beyond the safe area the
        // controls keep to.
        canvas.ignoreSafeArea = true;
        canvas.sortOrder = order;
        return o;
    };
    auto& staticCanvas = canvasOf("Fear Static", -10);
    auto& canvasObject = canvasOf("Fear Effects", 20);
    rig.fearCanvas = &canvasObject;

    rig.staticImage = &fullScreenImage(scene, "Static", staticCanvas);
    rig.staticImage->sprite = vantor::staticNoise();
    // The noise bitmap is grey, so its colour comes from here: 0.85 * 235/250 is 0.799, giving
    // about (0.799, 0.828, 0.92). Alpha 0 keeps it unseen at the start.
    rig.staticImage->color = Vec4(Vec3(0.85f, 0.87f, 0.92f) * vantor::staticNoiseTint(), 0.0f);
    animateSnow(*rig.staticImage, 0.5f, "");

    rig.jumpscareImage = &fullScreenImage(scene, "Vantor Jumpscare", canvasObject);
    rig.jumpscareImage->sprite = art.jumpscare;
    rig.jumpscareImage->object().setActive(false);

    rig.deadStaticImage = &fullScreenImage(scene, "Dead Static", canvasObject);
    rig.deadStaticImage->sprite = vantor::deathStatic();
    // The tint is about (1, 0.588, 0.588), so a grey of 0.5 in the bitmap comes out as a dull red
    // (0.5, 0.294, 0.294).
    rig.deadStaticImage->color = Vec4(vantor::deathStaticTint(), 0.55f);
    animateSnow(*rig.deadStaticImage, 0.45f, "isDead");
    rig.deadStaticImage->object().setActive(false);

    auto noise = [&](engine::AudioClipPtr clip) {
        auto& src = canvasObject.addComponent<engine::AudioSource>();
        src.clip = std::move(clip);
        src.loop = true;
        src.playOnEnable = true;
        // Both noises loop at volume 0, so they stay unheard until their volume is raised.
        src.setVolume(0.0f);
        return &src;
    };
    auto& effect = canvasObject.addComponent<game::StaticEffect>(game::currentState().match);
    effect.static01Audio = noise(bank.staticNoise());
    effect.static02Audio = noise(bank.staticNoise2());
    effect.staticImage = rig.staticImage;
    effect.deadStaticImage = rig.deadStaticImage;
    rig.staticEffect = &effect;
    canvasObject.addComponent<game::FearPicture>(game::currentState().match, engine::tryService<engine::Renderer>());

    // The hunt's sounds, flat in the player's head. Their clips are the bank's while a match holds them.
    auto& dreadObject = scene.createObject("Dread Sound");
    auto flat = [&](std::string_view name) {
        auto& src = dreadObject.addComponent<engine::AudioSource>();
        // Only the clip is set; unlike in noise() above, looping and volume keep the source's
        // defaults.
        src.clip = bank.clip(name);
        return &src;
    };
    auto& dread = dreadObject.addComponent<game::DreadSound>(game::currentState().match);
    dread.heartbeatAudio = flat("heartbeat");
    dread.breathAudio = flat("breathing");
    dread.stingAudio = flat("sting");
    dread.presenceAudio = flat("presence");
    dread.vantor = &ai;
    dread.stamina = player.hud.staminaSlider;
    rig.dread = &dread;

    auto& faces = canvasObject.addComponent<game::VantorJumpscareUI>();
    faces.vantorJumpscareUI = rig.jumpscareImage;
    faces.skinCount = vantor::kSkinCount;
    // skin() returns by value, so the picture handed back is a shared pointer of its own and does
    // not dangle when the temporary goes.
    faces.faceOf = [](std::size_t i) { return vantor::skin(static_cast<int>(i)).jumpscare; };
    rig.jumpscareUI = &faces;
    auto& lunge = canvasObject.addComponent<game::JumpscareLunge>(engine::tryService<engine::Renderer>());
    lunge.picture = rig.jumpscareImage;
    lunge.deathStatic = rig.deadStaticImage;

    // The map's no-go places, looked at after each teleport.
    auto& volumesRoot = scene.createObject("Re-teleport Volumes");
    auto& reteleport = volumesRoot.addComponent<game::VantorReteleport>();
    reteleport.vantorAI = &ai;
    reteleport.vantorRenderer = rig.body;
    auto& watch = volumesRoot.addComponent<game::ReteleportVolumes>();
    watch.vantorAI = &ai;
    watch.reteleport = &reteleport;
    // Taken from the collider so both agree on the body's size. These are copies: resizing the
    // collider later must update them too.
    watch.bodyRadius = shape.radius;
    watch.bodyHeight = shape.height;
    for (const NoGoVolume& v : options.volumes) watch.places.push_back({v.center, v.size, v.yaw});
    rig.reteleport = &reteleport;
    rig.volumeWatch = &watch;
    return rig;
}

// match.layout must be set and match.player filled before this call.
void addMonster(engine::Scene& scene, MatchRig& match) {
    VantorOptions options;
    const MapLayout& map = *match.layout;
    // A map that does not say keeps it out of play: well behind the start, facing it.
    const Vec3 behind = map.playerStart - engine::angleAxis(map.playerYaw, {0, 1, 0}) * Vec3(0, 0, 80);
    // With the start at (5, 1, 10) and yaw 0, the point 80 units behind is (5, 1, -70), and its
    // height is dropped to 0, giving (5, 0, -70).
    options.position = map.monsterStart.value_or(Vec3(behind.x, 0, behind.z));
    // Chosen by the same test as the position, so the two always come from the same source. The
    // figure's face looks along +z, the direction the fallback steps back from, so the player's
    // yaw turns it toward the start.
    options.yaw = map.monsterStart ? map.monsterYaw : map.playerYaw;
    for (const MapVolume& v : map.noMonsterVolumes) options.volumes.push_back({v.center, v.size, v.yaw});
    VantorRig rig = addVantor(scene, match.player, options);
    match.monster = rig.root;
    match.jumpscarePicture = rig.jumpscareImage;
}

}  // namespace content
